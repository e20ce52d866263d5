#pragma once

#include "platform/host.h"
#include "textio/input_unit.h"
#include "textio/output_unit.h"

namespace roofspan {

// The unit registry: the channels the dialogues write to, the console unit (its output
// and input sides) and the printer unit connected to channel 6 at its first use.

// Channel numbers as the dialogues name them.
inline constexpr int kConsoleChannel = 0;
inline constexpr int kPrinterChannel = 6;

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

// The printer unit once channel 6 is connected; nullptr before.
OutputUnit* connectedPrinter();

}  // namespace roofspan
