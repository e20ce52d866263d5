#include "platform/command_interpreter.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace roofspan {
namespace {

enum class StartOutcome { Ran, Missing, Failed };

// Starts program with "/c" and the line, without any shell in between, and waits.
StartOutcome startAndWait(const std::string& program, const std::string& line) {
  std::string slashC = "/c";
  std::string arg0 = program;
  std::string arg2 = line;
  char* argv[] = {arg0.data(), slashC.data(), arg2.data(), nullptr};
  pid_t child;
  int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    return (error == ENOENT || error == EACCES || error == ENOTDIR) ? StartOutcome::Missing
                                                                    : StartOutcome::Failed;
  }
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return StartOutcome::Ran;
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first "command.com" along PATH; an empty PATH entry is the current directory.
std::string findCommandCom() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string entries = path;
  std::size_t start = 0;
  while (start <= entries.size()) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    std::string dir = entries.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/command.com";
    if (isRegularFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

class SystemInterpreter final : public CommandInterpreter {
 public:
  void run(std::string_view commandLine) override {
    std::string line(commandLine);
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != '\0' &&
        startAndWait(comspec, line) != StartOutcome::Missing) {
      return;
    }
    std::string fallback = findCommandCom();
    if (!fallback.empty()) startAndWait(fallback, line);
  }
};

}  // namespace

CommandInterpreter& systemInterpreter() {
  static SystemInterpreter instance;
  return instance;
}

}  // namespace roofspan
