#pragma once

#include "platform/device.h"

namespace roofspan {

// The standard printer handle (4), open from the start and never opened or closed here.
OutputDevice& standardPrinter();

// Whether the standard printer handle was open when the program started.
bool standardPrinterOpen();

}  // namespace roofspan
