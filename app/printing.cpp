#include "app/printing.h"

#include <vector>

#include "pages/pdf_job.h"
#include "platform/path_search.h"
#include "platform/pending_file.h"
#include "platform/print_spooler.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// Every job is titled with the program's name, as the spooler's queue shows it.
std::vector<std::string> lpOptions(bool raw) {
  std::vector<std::string> options = {"-t", "roofspan"};
  if (raw) options.insert(options.end(), {"-o", "raw"});
  return options;
}

// The job is the printer; the program's end completes it, and reports a job that runs
// out of room only then as a printer write that found the disk full.
void useJob(Host& host, OutputDevice& printer, PrintJob& job, bool inBlocks) {
  static char report[kReportSize];
  static const std::size_t size = formatReport(ErrorCode::NoSpaceLeft, "PRN", report);
  static JobClosingExit exit(job, *host.exit,
                             {host.console.errorOutput, std::string_view(report, size),
                              exitStatusOf(ErrorCode::NoSpaceLeft)});
  host.printer = &printer;
  host.printerInBlocks = inBlocks;
  host.exit = &exit;
}

void usePdfSpooler(Host& host) {
  static PrintSpooler spooler(searchPath(), *host.console.errorOutput, lpOptions(false));
  static PdfJob pdf(spooler, *host.console.errorOutput);
  useJob(host, pdf, pdf, false);
}

void usePdfFile(Host& host, const std::string& file) {
  static PendingFile pending(file, *host.console.errorOutput);
  static PdfJob pdf(pending, *host.console.errorOutput);
  useJob(host, pdf, pdf, false);
}

// The printer's own bytes in large blocks, as descriptor 4 would take them.
void useRawSpooler(Host& host) {
  static PrintSpooler spooler(searchPath(), *host.console.errorOutput, lpOptions(true));
  useJob(host, spooler, spooler, true);
}

}  // namespace

void choosePrinter(Host& host, const PrintingChoice& choice) {
  switch (choice.target) {
    case PrintingChoice::Target::Standard:
      if (host.printer == nullptr) usePdfSpooler(host);
      return;
    case PrintingChoice::Target::File:
      usePdfFile(host, choice.file);
      return;
    case PrintingChoice::Target::Raw:
      useRawSpooler(host);
      return;
  }
}

}  // namespace roofspan
