/*
 * Sends a command's messages, fault reports and output bytes to their devices and gives back the
 * exit status for each outcome. Refusals and write failures go through say to line and so carry
 * the command's name, while a fault's report is written as formatted. The two free functions serve
 * callers that need a fault's words on one line or must decide whether a PDF may go to standard
 * output.
 */
#include "commands/command_messages.h"

#include "platform/interruption.h"
#include "platform/message_text.h"
#include "platform/output_file.h"
#include "platform/standard_handles.h"

namespace roofspan {

void CommandMessages::line(std::string_view text) {
  const std::string bytes = messageLine(text);
  errorOutput_.write(bytes.data(), bytes.size());
}

int CommandMessages::refuse(std::string_view error) {
  say(error);
  line("Try '" + name_ + " --help' for the options.");
  return 2;
}

int CommandMessages::report(const RunTimeFault& fault) {
  char report[kReportSize];
  const std::size_t size = formatReport(fault.code(), fault.unitName(), report);
  errorOutput_.write(report, size);
  return exitStatusOf(fault.code());
}

int CommandMessages::writeOutput(const std::string& name, std::string_view bytes) {
  std::string failure = writeWholeOutput(name, bytes);
  // An interruption, which ends any wait for the output, ends the command by its signal
  // without a file.
  if (const int signal = takeInterruption()) endByInterruption(signal);
  // Looked at only after the interruption, so a write cut short by a signal is not reported as
  // status 1.
  if (failure.empty()) return 0;
  say((name == "-" ? std::string("standard output") : shownName(name)) + ": " + failure);
  return 1;
}

std::string faultText(const RunTimeFault& fault) {
  char report[kReportSize];
  const std::string_view bytes(report, formatReport(fault.code(), fault.unitName(), report));
  // The report's lines, its empty first line and its line ends left out.
  std::string text;
  // With "\r\nA\r\nB\r\n" the first pass finds an empty line and adds nothing; the next two add
  // "A" and " B".
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > at) text += (text.empty() ? "" : " ") + std::string(bytes.substr(at, end - at));
    at = end + 2;
  }
  return text;
}

bool refusesPdfForTerminal(const CommandOptions& options, CommandMessages& messages) {
  const bool pdf = options.format == OutputFormat::Pdf || options.format == OutputFormat::Printout;
  // Under --split the output keeps its default "-", so the directory has to be tested as well.
  if (!pdf || options.output != "-" || !options.splitDirectory.empty() ||
      !standardHandles().outputIsTerminal) {
    return false;
  }
  messages.say("refusing to write a PDF to a terminal; use -o FILE");
  return true;
}

}  // namespace roofspan
