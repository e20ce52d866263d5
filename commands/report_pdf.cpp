/*
 * Renders the report's printer bytes as a PDF held in memory and hands the document over only when
 * it is complete.
 */
#include "commands/report_pdf.h"

#include "commands/report_text.h"
#include "pages/pdf_printer.h"
#include "platform/memory_device.h"

namespace roofspan {

std::optional<std::string> reportPdf(const TableModel& model, OutputDevice& errorOutput) {
  std::string report = reportBytes(model);
  MemoryDevice document;
  PdfPrinter printer(document, errorOutput);
  WriteResult printed = printer.write(report.data(), report.size());
  // A short write returns at once, without calling finish; the partial document is dropped.
  if (printed.written < report.size() || printer.finish() != WriteFailure::None)
    return std::nullopt;
  return std::move(document.bytes);
}

}  // namespace roofspan
