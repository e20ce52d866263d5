#include "platform/command_interpreter.h"

#include <cerrno>
#include <cstdlib>

#include "platform/interruption.h"
#include "platform/path_search.h"
#include "platform/spawn_posix.h"

namespace roofspan {
namespace {

enum class StartOutcome { Ran, Missing, Failed };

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
  waitForChild(child);
  return StartOutcome::Ran;
}

// A host without the original interpreter still has its own.
constexpr const char* kHostShell = "/bin/sh";

void runWith(const InterpreterSearch& search, std::string_view commandLine) {
  std::string line(commandLine);
  if (!search.comspec.empty() &&
      startAndWait(search.comspec, "/c", line) != StartOutcome::Missing) {
    return;
  }
  std::string commandCom = findAlongPath("command.com", search.path, PathMatch::RegularFile);
  if (!commandCom.empty() && startAndWait(commandCom, "/c", line) != StartOutcome::Missing) return;
  startAndWait(kHostShell, "-c", line);
}

class SearchingInterpreter final : public CommandInterpreter {
 public:
  explicit SearchingInterpreter(InterpreterSearch search) : search_(std::move(search)) {}
  void run(std::string_view commandLine) override { runWith(search_, commandLine); }

 private:
  InterpreterSearch search_;
};

class SystemInterpreter final : public CommandInterpreter {
 public:
  void run(std::string_view commandLine) override {
    const char* comspec = std::getenv("COMSPEC");
    runWith({comspec != nullptr ? comspec : "", searchPath()}, commandLine);
  }
};

}  // namespace

std::unique_ptr<CommandInterpreter> searchingInterpreter(InterpreterSearch search) {
  return std::make_unique<SearchingInterpreter>(std::move(search));
}

CommandInterpreter& systemInterpreter() {
  static SystemInterpreter instance;
  return instance;
}

}  // namespace roofspan
