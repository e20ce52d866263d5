#include "commands/report_pdf.h"

#include "commands/drawing_fault.h"
#include "commands/report_text.h"
#include "pages/pdf_printer.h"
#include "platform/memory_device.h"

namespace roofspan {

std::string reportPdf(const TableModel& model) {
  std::string report = reportBytes(model);
  MemoryDevice document;
  // The printer says in its own line, as the dialogue's printing does, why it cannot
  // print: that line is the fault's.
  MemoryDevice said;
  PdfPrinter printer(document, said);
  WriteResult printed = printer.write(report.data(), report.size());
  if (printed.written < report.size() || printer.finish() != WriteFailure::None) {
    std::string line = std::move(said.bytes);
    while (line.ends_with('\n') || line.ends_with('\r')) line.pop_back();
    throw DrawingFault(std::move(line), true);
  }
  return std::move(document.bytes);
}

}  // namespace roofspan
