/*
 * Drives a program in a detached tmux session as a person at its terminal would. Each action is a
 * separate tmux client started by run(), and all reach the same server through the socket in dir_.
 * Typing does not wait for the program, so answer() waits for each prompt before it types; the
 * exit status arrives in a file that the pane's command writes.
 */
#include "tests/tmux_pane.h"

#include "platform/path_search.h"

namespace roofspan::testing {

TmuxPane::TmuxPane(const std::string& command)
    : tmux_(findAlongPath("tmux", searchPath(), PathMatch::Executable)) {
  if (tmux_.empty()) return;
  started_ = run({"new-session", "-d", "-x", "100", "-y", "100", command}).status == 0;
}

TmuxPane::~TmuxPane() {
  if (started_) run({"kill-server"});
}

ChildResult TmuxPane::run(std::vector<std::string> args) const {
  ChildOptions options;
  // An empty configuration and a socket of its own keep the user's tmux settings and running
  // sessions out of the test.
  options.argv = {tmux_, "-u", "-f", "/dev/null", "-S", dir_.file("socket")};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}, {"SHELL", "/bin/sh"}};
  options.unsetEnvironment = {"TMUX", "TMUX_PANE"};
  options.timeoutMilliseconds = 10000;
  return runChild(options);
}

std::vector<std::string> TmuxPane::screen() const {
  std::string text = run({"capture-pane", "-p", "-N"}).output;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

void TmuxPane::type(const std::string& text) const {
  // With -l the text goes in as characters, so a typed word such as Enter is not taken for a key
  // name.
  if (!text.empty()) run({"send-keys", "-l", text});
  run({"send-keys", "Enter"});
}

bool TmuxPane::waitForText(const std::string& text) const {
  return waitUntil([&] {
    for (const std::string& line : screen()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  });
}

::testing::AssertionResult TmuxPane::answer(
    const std::vector<std::pair<std::string, std::string>>& answers) const {
  for (const auto& [prompt, typed] : answers) {
    if (!waitForText(prompt)) return ::testing::AssertionFailure() << "no prompt: " << prompt;
    type(typed);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult exitedWith(const TempDir& dir, int status) {
  const std::string expected = "exit " + std::to_string(status) + "\n";
  // A missing or half-written file only means another round; a different status is reported only
  // after the whole timeout.
  if (waitUntil([&] { return dir.read("status") == expected; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the status file holds: " << dir.read("status");
}

void PrintTo(const TerminalLocale& locale, std::ostream* out) {
  *out << "env " << locale.environment;
  if (!locale.luit.empty()) *out << " under luit -encoding " << locale.luit;
}

std::string startedAt(const TerminalLocale& locale, const std::string& program) {
  std::string command = "env " + locale.environment + " " + program;
  if (locale.luit.empty()) return command;
  // For SJIS this gives luit -encoding 'SJIS' -- env LC_ALL=ja_JP.SJIS and the program, so the
  // locale is set inside luit, not for it.
  return "luit -encoding '" + locale.luit + "' -- " + command;
}

std::string missingTool(const TerminalLocale& locale) {
  if (locale.luit.empty() || !findAlongPath("luit", searchPath(), PathMatch::Executable).empty()) {
    return {};
  }
  return "luit";
}

}  // namespace roofspan::testing
