#include <cerrno>
#include <cstdlib>

#include "platform/command_interpreter.h"
#include "platform/interruption.h"
#include "platform/path_search.h"
#include "platform/spawn_posix.h"

namespace roofspan {
namespace {

// Starts program with its switch and the line, without any shell in between, and waits.
// Meanwhile the keyboard's signals are the command's, as under system().
StartOutcome startAndWait(const std::string& program, const char* option, const std::string& line) {
  KeyboardInterruptsIgnored commandRuns;
  pid_t child;
  int error = spawnProgram(program, {program, option, line}, {}, child);
  if (error != 0) {
    return (error == ENOENT || error == EACCES || error == ENOTDIR) ? StartOutcome::Missing
                                                                    : StartOutcome::Failed;
  }
  return waitForChild(child) == kWaitInterrupted ? StartOutcome::Interrupted : StartOutcome::Ran;
}

// A host without the original interpreter still has its own.
constexpr const char* kHostShell = "/bin/sh";

// False when an interruption ended the wait for the command.
bool runWith(const InterpreterSearch& search, std::string_view commandLine) {
  const ProgramStarter& start = search.start ? search.start : ProgramStarter(&startAndWait);
  std::string line(commandLine);
  StartOutcome outcome = StartOutcome::Missing;
  if (!search.comspec.empty()) outcome = start(search.comspec, "/c", line);
  if (outcome == StartOutcome::Missing) {
    std::string commandCom = findAlongPath("command.com", search.path, PathMatch::RegularFile);
    if (!commandCom.empty()) outcome = start(commandCom, "/c", line);
  }
  if (outcome == StartOutcome::Missing) outcome = start(kHostShell, "-c", line);
  return outcome != StartOutcome::Interrupted;
}

class SearchingInterpreter final : public CommandInterpreter {
 public:
  explicit SearchingInterpreter(InterpreterSearch search) : search_(std::move(search)) {}
  bool run(std::string_view commandLine) override { return runWith(search_, commandLine); }

 private:
  InterpreterSearch search_;
};

class SystemInterpreter final : public CommandInterpreter {
 public:
  bool run(std::string_view commandLine) override {
    const char* comspec = std::getenv("COMSPEC");
    return runWith({comspec != nullptr ? comspec : "", searchPath(), {}}, commandLine);
  }
};

}  // namespace

std::unique_ptr<CommandInterpreter> searchingInterpreter(InterpreterSearch search) {
  return std::make_unique<SearchingInterpreter>(std::move(search));
}

std::unique_ptr<CommandInterpreter> systemInterpreter() {
  return std::make_unique<SystemInterpreter>();
}

}  // namespace roofspan
