#include "textio/program_end.h"

#include <cstdlib>

#include "textio/units.h"

namespace roofspan {
namespace {

constexpr std::string_view kStopText = "Stop - Program terminated.\r\n";

// A unit's last line end, written and sent out.
void closeUnit(OutputUnit& unit) {
  writePendingLineEnd(unit);
  flushUnit(unit, true);
}

}  // namespace

void flushAllUnits(bool check) {
  flushUnit(consoleUnit(), check);
  if (OutputUnit* printer = connectedPrinter()) flushUnit(*printer, check);
}

void flushBeforeRead() {
  if (!host().console.inputIsFile) return flushAllUnits(true);
  markBytesBeforeRead(consoleUnit());
  if (OutputUnit* printer = connectedPrinter()) markBytesBeforeRead(*printer);
}

void writeErrorOutput(std::string_view bytes) {
  flushAllUnits(false);
  host().console.errorOutput->write(bytes.data(), bytes.size());
}

void closeAllUnits(int status) {
  // Bytes held back and the last line ends are checked as every write is, unless a
  // report has been written: a failure here reports itself and comes back through this
  // function once, with the checks then off.
  flushAllUnits(true);
  if (OutputUnit* printer = connectedPrinter()) closeUnit(*printer);
  closeUnit(consoleUnit());
  host().exit->exit(status);
  std::abort();  // an exit service that returned
}

void stopProgram() {
  writePendingLineEnd(consoleUnit());
  writeOutsideRecord(consoleUnit(), kStopText);
  closeAllUnits(0);
}

void endWithReport(std::string_view report, int status) {
  // Only the unit that wrote last holds bytes; a failure to send them is the report.
  sendBytesBeforeRead(consoleUnit());
  if (OutputUnit* printer = connectedPrinter()) sendBytesBeforeRead(*printer);
  markReportWritten();
  writeErrorOutput(report);
  closeAllUnits(status);
}

}  // namespace roofspan
