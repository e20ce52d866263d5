#include "commands/report_pdf.h"

#include "commands/report_text.h"
#include "pages/pdf_printer.h"
#include "textio/units.h"

namespace roofspan {
namespace {

// Keeps the document the renderer writes.
class MemoryDocument final : public OutputDevice {
 public:
  WriteResult write(const char* bytes, std::size_t size) override {
    this->bytes.append(bytes, size);
    return {size, WriteFailure::None};
  }
  std::string bytes;
};

}  // namespace

std::optional<std::string> reportPdf(const CommandOptions& options) {
  std::string report = reportBytes(options);
  MemoryDocument document;
  PdfPrinter printer(document, *host().console.errorOutput);
  WriteResult printed = printer.write(report.data(), report.size());
  if (printed.written < report.size() || printer.finish() != WriteFailure::None)
    return std::nullopt;
  return std::move(document.bytes);
}

}  // namespace roofspan
