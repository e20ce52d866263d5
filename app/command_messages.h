#pragma once

#include <string>
#include <string_view>

#include "engine/option_table.h"
#include "engine/request.h"
#include "platform/device.h"

namespace roofspan {

// Where a command's messages go: each a line on the error output, after the command's
// name ("roofspan span: ...").
class CommandMessages {
 public:
  CommandMessages(std::string_view command, OutputDevice& errorOutput)
      : name_("roofspan " + std::string(command)), errorOutput_(errorOutput) {}

  // The text as one line.
  void line(std::string_view text);
  // The line after the command's name.
  void say(std::string_view text) { line(name_ + ": " + std::string(text)); }
  // Tells the fault as the command line tells it, and returns its status: a refusal
  // with the hint, a run-time error's report as the dialogue writes it, the printer's
  // own line, or the line after the command's name.
  int tell(const Fault& fault);
  // Writes the bytes as the whole of the output named; 0, or 1 after saying why not.
  int writeOutput(const std::string& name, std::string_view bytes);

  OutputDevice& errorOutput() { return errorOutput_; }

 private:
  std::string name_;
  OutputDevice& errorOutput_;
};

// A format whose bytes are no text for a terminal to show, and could set it going: true,
// after saying so, when the options would write it to standard output and that is a
// terminal.
bool refusesForTerminal(const CommandOptions& options, CommandMessages& messages);

}  // namespace roofspan
