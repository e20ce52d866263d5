/*
 * Printed bytes pass through the line printer, which makes pages of them, to the renderer, which
 * is its page sink and draws on the document device. The first write with bytes builds both, the
 * renderer first, because the line printer keeps a reference to it. Once finish() has completed
 * the document, further bytes are refused.
 */
#include "pages/pdf_printer.h"

#include <string>

#include "platform/message_text.h"

namespace roofspan {

WriteResult PdfPrinter::write(const char* bytes, std::size_t size) {
  if (size == 0) return {};
  if (finished_ || !open()) return {0, WriteFailure::AccessDenied};
  printer_->feed({bytes, size});
  WriteFailure failure = renderer_->failure();
  // On a failure no byte counts as written, although the line printer has taken them.
  return {failure == WriteFailure::None ? size : 0, failure};
}

WriteFailure PdfPrinter::finish() {
  if (renderer_ == nullptr) return WriteFailure::None;
  if (!finished_) {
    finished_ = true;
    printer_->finish();
    renderer_->finish();
  }
  return renderer_->failure();
}

bool PdfPrinter::open() {
  if (renderer_ != nullptr) return true;
  // A failed start is remembered, so the message appears once.
  if (failed_) return false;
  RenderersLoad drawing = loadRenderers(Drawing::Pages);
  if (drawing.renderers != nullptr) renderer_ = drawing.renderers->openPdf(document_);
  if (renderer_ == nullptr) {
    failed_ = true;
    const std::string line = messageLine(
        drawing.renderers == nullptr
            ? "PRN: the printed pages cannot be drawn: " + drawing.error
            : std::string("PRN: no font with Japanese characters for the printed pages; ") +
                  "install the Debian package " + kPageFontPackage,
        "\r\n");
    errorOutput_.write(line.data(), line.size());
    return false;
  }
  printer_ = std::make_unique<LinePrinter>(*renderer_);
  return true;
}

}  // namespace roofspan
