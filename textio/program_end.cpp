#include "textio/program_end.h"

namespace roofspan {
namespace {

constexpr std::string_view kStopText = "Stop - Program terminated.\r\n";

// A unit's last line end, written and sent out.
void closeUnit(OutputUnit& unit) {
  writePendingLineEnd(unit);
  flushUnit(unit, true);
}

// Bytes held back and the last line ends are checked as every write is, unless a
// report has been written.
void closeUnits(Runtime& runtime) {
  flushWriteOrder(runtime.order, true);
  if (OutputUnit* printer = connectedPrinter(runtime)) closeUnit(*printer);
  closeUnit(runtime.console);
}

}  // namespace

void writeErrorOutput(Runtime& runtime, std::string_view bytes) {
  flushWriteOrder(runtime.order, false);
  runtime.host.console.errorOutput->write(bytes.data(), bytes.size());
}

void stopProgram(Runtime& runtime) {
  writePendingLineEnd(runtime.console);
  writeOutsideRecord(runtime.console, kStopText);
}

int closeRun(Runtime& runtime, int status) {
  try {
    closeUnits(runtime);
  } catch (const RunTimeFault& fault) {
    // A failure here is reported once; closing again then reports nothing.
    return endWithReport(runtime, fault);
  }
  return status;
}

int endWithReport(Runtime& runtime, const RunTimeFault& fault) {
  // Bytes reads of a file left unsent go first, checked: a failure to write them is the
  // report, as it would have been at the read.
  try {
    sendBytesBeforeRead(runtime.order);
  } catch (const RunTimeFault& writeFault) {
    return endWithReport(runtime, writeFault);
  }
  runtime.order.reportWritten = true;
  char report[kReportSize];
  const std::size_t size = formatReport(fault.code(), fault.unitName(), report);
  writeErrorOutput(runtime, std::string_view(report, size));
  closeUnits(runtime);
  return exitStatusOf(fault.code());
}

}  // namespace roofspan
