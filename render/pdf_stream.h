#pragma once

#include <cairo.h>

#include "platform/device.h"
#include "render/pdf_outline.h"

namespace roofspan {

// Where a PDF surface writes its document: the output device, and the first failure of
// a write to it, after which cairo is told that every write fails.
struct PdfStream {
  OutputDevice* out = nullptr;
  WriteFailure failure = WriteFailure::None;
  PdfOutline* outline = nullptr;  // when set, sees every byte written
};

// cairo's write callback; closure is the PdfStream.
cairo_status_t writePdfStream(void* closure, const unsigned char* data, unsigned int length);

}  // namespace roofspan
