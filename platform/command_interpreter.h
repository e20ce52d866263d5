#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace roofspan {

// Runs a command line the user typed at the pause, and waits for it.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Starts the interpreter with the line and waits for it; failures and status are
  // ignored. False when an interruption ended the wait (the command goes on alone).
  virtual bool run(std::string_view commandLine) = 0;
};

// How a program the search names went when it was started with its switch and the
// line and waited for: a program that is not there, or cannot be run, is Missing and
// the search goes on to the next.
enum class StartOutcome { Ran, Missing, Failed, Interrupted };
using ProgramStarter = std::function<StartOutcome(const std::string& program, const char* option,
                                                  const std::string& line)>;

// Where the pause looks for its command interpreter.
struct InterpreterSearch {
  std::string comspec;   // COMSPEC; empty when not set
  std::string path;      // PATH, searched for "command.com"; empty when not set
  ProgramStarter start;  // how each is started; none: spawned and waited for
};

// The interpreter named by comspec, else "command.com" along path, each started with
// "/c" and the line; on a host with neither, /bin/sh with "-c" and the line.
std::unique_ptr<CommandInterpreter> searchingInterpreter(InterpreterSearch search);

// The same search with this process's COMSPEC and PATH, read when a line is run.
std::unique_ptr<CommandInterpreter> systemInterpreter();

}  // namespace roofspan
