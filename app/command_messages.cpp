/*
 * Turns a command's faults, remarks and output failures into lines on the error output and an exit
 * status. tell words a fault by its kind and hands back the status the fault carries, which
 * callers use as the exit status; writeOutput takes bytes that are already complete and gives its
 * own 0 or 1.
 */
#include "app/command_messages.h"

#include "platform/interruption.h"
#include "platform/message_text.h"
#include "platform/output_file.h"
#include "platform/standard_handles.h"
#include "textio/run_time_error.h"

namespace roofspan {

void CommandMessages::line(std::string_view text) {
  const std::string bytes = messageLine(text);
  errorOutput_.write(bytes.data(), bytes.size());
}

int CommandMessages::tell(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::Refused:
      say(fault.message);
      line("Try '" + name_ + " --help' for the options.");
      break;
    case FaultKind::RunTime: {
      char report[kReportSize];
      // The report goes out as formatReport made it, size bytes long and without the command's
      // name in front.
      const std::size_t size = formatReport(fault.code, fault.unit, report);
      errorOutput_.write(report, size);
      break;
    }
    case FaultKind::Input:
    case FaultKind::Drawing:
      if (fault.printerLine) {
        const std::string bytes = messageLine(fault.message, "\r\n");
        errorOutput_.write(bytes.data(), bytes.size());
      } else {
        say(fault.message);
      }
      break;
  }
  return fault.status;
}

int CommandMessages::writeOutput(const std::string& name, std::string_view bytes) {
  std::string failure = writeWholeOutput(name, bytes);
  // An interruption, which ends any wait for the output, ends the command by its signal
  // without a file.
  if (const int signal = takeInterruption()) endByInterruption(signal);
  if (failure.empty()) return 0;
  say((name == "-" ? std::string("standard output") : shownName(name)) + ": " + failure);
  return 1;
}

bool refusesForTerminal(const CommandOptions& options, CommandMessages& messages) {
  const std::string_view bytes = options.format->notForTerminal;
  // Any one of these lets the output through. A split directory does so whatever output says, as
  // the tables then go to files in it.
  if (bytes.empty() || options.output != "-" || !options.splitDirectory.empty() ||
      !standardOutputIsTerminal()) {
    return false;
  }
  messages.say("refusing to write " + std::string(bytes) + " to a terminal; use -o FILE");
  return true;
}

}  // namespace roofspan
