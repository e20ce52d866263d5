#pragma once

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

// Where the pause looks for its command interpreter.
struct InterpreterSearch {
  std::string comspec;  // COMSPEC; empty when not set
  std::string path;     // PATH, searched for "command.com"; empty when not set
};

// The interpreter named by comspec, else "command.com" along path, each started with
// "/c" and the line; on a host with neither, /bin/sh with "-c" and the line.
std::unique_ptr<CommandInterpreter> searchingInterpreter(InterpreterSearch search);

// The same search with this process's COMSPEC and PATH, read when a line is run.
std::unique_ptr<CommandInterpreter> systemInterpreter();

}  // namespace roofspan
