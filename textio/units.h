#pragma once

#include <string_view>

#include "platform/host.h"
#include "textio/input_unit.h"
#include "textio/output_unit.h"

namespace roofspan {

// Channel numbers as the dialogues name them.
inline constexpr int kConsoleChannel = 0;
inline constexpr int kPrinterChannel = 6;

// Entries of the connection table; entry 0 is the console.
inline constexpr int kConnectionEntries = 20;

// Sets up the console unit or units on the host's services; writes nothing.
void startUnits(const Host& host);

// The services the units run on.
const Host& host();

// The output side of the console.
OutputUnit& consoleUnit();

// The input side of the console.
InputUnit& consoleInput();

// The unit a channel is connected to; the console for a channel not connected.
OutputUnit& channelUnit(int channel);

// Connects channel 6 to the device PRN, unless it already is.
void connectPrinter();

// The clear-screen record on the console.
void clearScreen();

// Called before the unit's device takes bytes: what another unit's device holds back
// goes out first, so that everything the user sees keeps its order.
void unitWrites(OutputUnit& unit);

// Writes out what every unit's device holds back, as before a read of standard input
// or a command; with check, a failure ends the program with its report.
void flushAllUnits(bool check);

// Whether a failed write has been reported: the program is ending, and what its
// units still write on the way out is not reported again.
bool writeFailureReported();
void markWriteFailureReported();

// Writes the bytes to the standard error output, after what the units hold back;
// failures are ignored.
void writeErrorOutput(std::string_view bytes);

// Closes the printer, then the console, each writing the line end it owes, and
// ends the process with the status.
[[noreturn]] void closeAllUnits(int status);

}  // namespace roofspan
