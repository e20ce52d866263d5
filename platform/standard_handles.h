#pragma once

#include "platform/device.h"

namespace roofspan {

// The three standard handles of the process and what stands behind them.
struct StandardHandles {
  InputDevice* input = nullptr;         // standard input, handle 0
  OutputDevice* output = nullptr;       // standard output, handle 1
  OutputDevice* errorOutput = nullptr;  // standard error output, handle 2
  bool inputIsDevice = false;           // handle 0 is a character device
  bool outputIsDevice = false;          // handle 1 is a character device
  bool inputIsTerminal = false;         // handle 0 is an interactive terminal
  bool outputIsTerminal = false;        // handle 1 is an interactive terminal
  // Handle 0 is a regular file: it holds every answer already, so nobody waits for a
  // prompt before the next is read.
  bool inputIsFile = false;
  bool outputInBlocks = false;  // nobody watches handle 1: send it in large blocks
};

// Whether the standard output, and the standard error output, are interactive
// terminals, which someone watches.
bool standardOutputIsTerminal();
bool standardErrorIsTerminal();

}  // namespace roofspan
