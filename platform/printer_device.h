#pragma once

#include "platform/device.h"

namespace roofspan {

// The standard printer handle, open from the start and never opened or closed here.
inline constexpr int kStandardPrinterHandle = 4;

// Whether the standard printer handle is the printer: open for writing when the
// program started, and not a descriptor that the environment hands to another protocol
// (make's jobserver: a pipe or a FIFO that MAKEFLAGS names). Any other descriptor 4 is
// left alone.
bool standardPrinterUsable();

}  // namespace roofspan
