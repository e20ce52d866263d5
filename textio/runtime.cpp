#include "textio/runtime.h"

#include "platform/interruption.h"
#include "textio/run_time_error.h"

namespace roofspan {

void startRuntime(Runtime& runtime, const Host& host) {
  runtime.host = host;
  runtime.order = WriteOrder{};
  startUnit(runtime.console, runtime.order, "CON", host.console.output,
            host.console.outputInBlocks);
  // The program makes one connection of its own, the printer's on channel 6: the printer
  // unit is made at the first connection and stays until the end.
  runtime.printerConnected = false;
  runtime.printingReport = false;
  runtime.reportsPrinted = 0;
  runtime.input = InputUnit{};
  InputUnit& input = runtime.input;
  input.device = host.console.input;
  input.order = &runtime.order;
  input.deviceInput = host.console.inputIsDevice;
  input.terminalInput = host.console.inputIsTerminal;
  input.fileInput = host.console.inputIsFile;
  // With both standard handles on devices one console unit serves both directions.
  input.shared = host.console.inputIsDevice && host.console.outputIsDevice;
}

OutputUnit& channelUnit(Runtime& runtime, int channel) {
  return channel == kPrinterChannel && runtime.printerConnected ? runtime.printer : runtime.console;
}

void connectPrinter(Runtime& runtime) {
  if (runtime.printerConnected) return;  // it goes on with its buffer and its flags
  startUnit(runtime.printer, runtime.order, "PRN", runtime.host.printer,
            runtime.host.printerInBlocks);
  runtime.printerConnected = true;
}

void printingChosen(Runtime& runtime) {
  PrintedReports* reports = runtime.host.printedReports;
  if (reports == nullptr) return;
  flushWriteOrder(runtime.order, true);  // the screen so far, then what the printer says
  if (reports->printingChosen() == WriteFailure::Interrupted) raiseInterruption();
}

OutputUnit& startPrintedReport(Runtime& runtime) {
  connectPrinter(runtime);  // on every report; a connected printer stays as it is
  runtime.printingReport = true;
  return channelUnit(runtime, kPrinterChannel);
}

void endPrintedReport(Runtime& runtime) {
  // A signal that came while the report was being made has cut it, though nothing has
  // waited since to see it. One that comes as it is handed over does not: the printer
  // takes it whole (descriptor 4 finishes the write; a job keeps it in storage).
  if (pendingInterruption() != 0) raiseInterruption();
  flushUnit(runtime.printer, true);
  runtime.printingReport = false;
  ++runtime.reportsPrinted;
  if (PrintedReports* reports = runtime.host.printedReports) {
    raiseWriteFailure(runtime.printer, reports->reportEnded());
  }
}

void clearScreen(Runtime& runtime) { writeCharItems(runtime.console, {"\x1b", "[2J"}); }

OutputUnit* connectedPrinter(Runtime& runtime) {
  return runtime.printerConnected ? &runtime.printer : nullptr;
}

}  // namespace roofspan
