#include "textio/units.h"

namespace roofspan {
namespace {

// The units live for the whole run. The program makes one connection of its own, the
// printer's on channel 6, so the printer unit is made at the first connection and
// stays until the end.
struct Units {
  Host host;
  OutputUnit console;
  InputUnit input;
  OutputUnit printer;
  bool printerConnected = false;
};

Units units;

}  // namespace

void startUnits(const Host& host) {
  resetWriteState();
  units.host = host;
  startUnit(units.console, "CON", host.console.output, host.console.outputInBlocks);
  units.input = InputUnit{};
  units.printerConnected = false;
  InputUnit& input = units.input;
  input.device = host.console.input;
  input.deviceInput = host.console.inputIsDevice;
  input.terminalInput = host.console.inputIsTerminal;
  // With both standard handles on devices one console unit serves both directions.
  input.shared = host.console.inputIsDevice && host.console.outputIsDevice;
}

const Host& host() { return units.host; }

OutputUnit& consoleUnit() { return units.console; }

InputUnit& consoleInput() { return units.input; }

OutputUnit& channelUnit(int channel) {
  return channel == kPrinterChannel && units.printerConnected ? units.printer : units.console;
}

void connectPrinter() {
  if (units.printerConnected) return;  // it goes on with its buffer and its flags
  startUnit(units.printer, "PRN", units.host.printer, units.host.printerInBlocks);
  units.printerConnected = true;
}

void clearScreen() { writeCharItems(units.console, {"\x1b", "[2J"}); }

OutputUnit* connectedPrinter() { return units.printerConnected ? &units.printer : nullptr; }

}  // namespace roofspan
