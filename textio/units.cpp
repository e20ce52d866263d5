#include "textio/units.h"

#include <cstdlib>

#include "textio/run_time_error.h"

namespace roofspan {
namespace {

struct Connection {
  int channel = -1;
  OutputUnit* unit = nullptr;
};

// The units live for the whole run; the printer unit is made at its first connection.
struct Units {
  Host host;
  OutputUnit console;
  InputUnit input;
  OutputUnit printer;
  Connection table[kConnectionEntries];
  OutputUnit* lastWriter = nullptr;  // the unit whose device took bytes last
  bool writeFailureReported = false; // later failures are not reported again
};

Units units;

OutputUnit* connectedUnit(int channel) {
  for (Connection& entry : units.table) {
    if (entry.unit != nullptr && entry.channel == channel) return entry.unit;
  }
  return nullptr;
}

}  // namespace

void startUnits(const Host& host) {
  units = Units{};
  units.host = host;
  units.console.name = "CON";
  units.console.device = host.console.output;
  InputUnit& input = units.input;
  input.device = host.console.input;
  input.deviceInput = host.console.inputIsDevice;
  input.terminalInput = host.console.inputIsTerminal;
  // With both standard handles on devices one console unit serves both directions.
  input.shared = host.console.inputIsDevice && host.console.outputIsDevice;
  input.buffer = input.shared ? recordBuffer(units.console) : input.ownBuffer;
  units.console.bufferShared = input.shared;
  units.table[0] = {kConsoleChannel, &units.console};
}

const Host& host() { return units.host; }

OutputUnit& consoleUnit() { return units.console; }

InputUnit& consoleInput() { return units.input; }

OutputUnit& channelUnit(int channel) {
  OutputUnit* unit = connectedUnit(channel);
  return unit != nullptr ? *unit : units.console;
}

void connectPrinter() {
  OutputUnit* unit = connectedUnit(kPrinterChannel);
  if (unit != nullptr && unit->name == "PRN") return;
  for (int i = 1; i < kConnectionEntries; ++i) {
    if (units.table[i].unit != nullptr) continue;
    units.printer = OutputUnit{};
    units.printer.name = "PRN";
    units.printer.device = units.host.printer;
    units.table[i] = {kPrinterChannel, &units.printer};
    return;
  }
  runTimeError(ErrorCode::TooManyUnits, "PRN");
}

void clearScreen() { writeCharItems(units.console, {"\x1b", "[2J"}); }

void unitWrites(OutputUnit& unit) {
  OutputUnit* last = units.lastWriter;
  units.lastWriter = &unit;
  unit.lastWriter = true;
  if (last == nullptr || last == &unit) return;
  last->lastWriter = false;
  flushUnit(*last, true);
}

void flushAllUnits(bool check) {
  for (Connection& entry : units.table) {
    if (entry.unit != nullptr) flushUnit(*entry.unit, check);
  }
}

void writeErrorOutput(std::string_view bytes) {
  flushAllUnits(false);
  units.host.console.errorOutput->write(bytes.data(), bytes.size());
}

bool writeFailureReported() { return units.writeFailureReported; }

void markWriteFailureReported() { units.writeFailureReported = true; }

// A unit's last line end, written and sent out.
void closeUnit(OutputUnit& unit) {
  writePendingLineEnd(unit);
  flushUnit(unit, true);
}

void closeAllUnits(int status) {
  // Bytes held back and the last line ends are checked as every write is; a failure
  // here reports itself and comes back through this function once, with the check
  // then off.
  flushAllUnits(true);
  for (int i = 1; i < kConnectionEntries; ++i) {
    if (units.table[i].unit != nullptr) closeUnit(*units.table[i].unit);
  }
  closeUnit(units.console);
  units.host.exit->exit(status);
  std::abort();  // an exit service that returned
}

}  // namespace roofspan
