/*
 * Hands each block of cairo's bytes to the outline's scan, if set, then to the device, until a
 * write fails.
 */
#include "render/pdf_stream.h"

namespace roofspan {

cairo_status_t writePdfStream(void* closure, const unsigned char* data, unsigned int length) {
  auto& stream = *static_cast<PdfStream*>(closure);
  if (stream.failure != WriteFailure::None) return CAIRO_STATUS_WRITE_ERROR;
  if (stream.outline != nullptr) stream.outline->scan(reinterpret_cast<const char*>(data), length);
  WriteResult result = stream.out->write(reinterpret_cast<const char*>(data), length);
  if (result.written == length) return CAIRO_STATUS_SUCCESS;
  // A short write without a reason becomes Other: left at None, the next call would write on past
  // the gap.
  stream.failure = result.failure == WriteFailure::None ? WriteFailure::Other : result.failure;
  return CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace roofspan
