#pragma once

#include <string_view>

namespace roofspan {

// Runs a command line the user typed at the pause, and waits for it.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Starts the interpreter with "/c" and the line; failures and status are ignored.
  virtual void run(std::string_view commandLine) = 0;
};

// The interpreter named by COMSPEC, else "command.com" found along PATH.
CommandInterpreter& systemInterpreter();

}  // namespace roofspan
