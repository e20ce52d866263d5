#pragma once

#include <memory>

#include "pages/line_printer.h"
#include "platform/device.h"
#include "render/renderers.h"

namespace roofspan {

// A printer that takes the printer unit's bytes and makes them a PDF document on
// another device: a file, a print job, or anything a test gives it. The document is
// started at the first byte; each page is rendered when the next one begins.
class PdfPrinter final : public OutputDevice {
 public:
  // document takes the PDF; errorOutput is told when no usable font is installed.
  PdfPrinter(OutputDevice& document, OutputDevice& errorOutput)
      : document_(document), errorOutput_(errorOutput) {}

  // Starts the document, once; false without a usable font or without the drawing
  // module, after one line on the error output that names what is missing.
  bool open();

  // Prints the bytes, opening first. Without a usable font this and every later write is
  // refused as access denied; a failure of the document's device is returned as it was.
  WriteResult write(const char* bytes, std::size_t size) override;

  // Prints the last page and completes the document (nothing when nothing was printed).
  // Returns the first failure of the document's device.
  WriteFailure finish();

 private:
  OutputDevice& document_;
  OutputDevice& errorOutput_;
  std::unique_ptr<DocumentRenderer> renderer_;
  std::unique_ptr<LinePrinter> printer_;
  bool failed_ = false;  // no usable font: nothing can be printed
  bool finished_ = false;
};

}  // namespace roofspan
