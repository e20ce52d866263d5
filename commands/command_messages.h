#pragma once

#include <string>
#include <string_view>

#include "commands/command_options.h"
#include "platform/device.h"
#include "textio/run_time_error.h"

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
  // A bad option: the line and the hint; returns the status 2.
  int refuse(std::string_view error);
  // The run-time error report, as the dialogue writes it; returns its status.
  int report(const RunTimeFault& fault);
  // Writes the bytes as the whole of the output named; 0, or 1 after saying why not.
  int writeOutput(const std::string& name, std::string_view bytes);

  OutputDevice& errorOutput() { return errorOutput_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  OutputDevice& errorOutput_;
};

// A PDF's bytes are no text for a terminal to show, and could set it going: true, after
// saying so, when the options would write one to standard output and that is a terminal.
bool refusesPdfForTerminal(const CommandOptions& options, CommandMessages& messages);

// The words of the fault's report on one line: "run-time error M6202: MATH - log: SING error".
std::string faultText(const RunTimeFault& fault);

}  // namespace roofspan
