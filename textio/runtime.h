#pragma once

#include "platform/host.h"
#include "textio/input_unit.h"
#include "textio/output_unit.h"

namespace roofspan {

// Channel numbers as the dialogues name them.
inline constexpr int kConsoleChannel = 0;
inline constexpr int kPrinterChannel = 6;

// The state of one run of the dialogue: the services it runs on, the console unit (its
// output and input sides), the printer unit connected to channel 6 at its first use, and
// the order the units write in. The owner (the program's entry, a test) passes it by
// reference to everything that reads or writes; two runs never share one.
struct Runtime {
  Host host;
  WriteOrder order;
  OutputUnit console;
  InputUnit input;
  OutputUnit printer;
  bool printerConnected = false;
  bool printingReport = false;  // a printed report has begun and not reached its end
  int reportsPrinted = 0;       // printed reports that reached their end, handed over whole
};

// Sets up the console unit or units on the host's services; writes nothing.
void startRuntime(Runtime& runtime, const Host& host);

// The unit a channel is connected to; the console for a channel not connected.
OutputUnit& channelUnit(Runtime& runtime, int channel);

// Connects channel 6 to the device PRN, unless it already is.
void connectPrinter(Runtime& runtime);

// The user has chosen to print: a printer that can say now whether it will print is
// asked, and tells on the standard error output when it will not.
void printingChosen(Runtime& runtime);

// Connects the printer for a report to be printed, and returns its unit; the report is
// being printed until endPrintedReport.
OutputUnit& startPrintedReport(Runtime& runtime);

// The printed report has reached its end: its bytes go to the printer at once, which is
// told, so that an interruption from now on keeps it. Until then the printer unit has
// held them all (a report is far smaller than its block): a printer never gets part of
// a report an interruption cuts.
void endPrintedReport(Runtime& runtime);

// The clear-screen record on the console.
void clearScreen(Runtime& runtime);

// The printer unit once channel 6 is connected; nullptr before.
OutputUnit* connectedPrinter(Runtime& runtime);

}  // namespace roofspan
