#include "app/printing.h"

#include <vector>

#include "platform/path_search.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// Every job is titled with the program's name, as the spooler's queue shows it.
std::vector<std::string> lpOptions(bool raw) {
  std::vector<std::string> options = {"-t", "roofspan"};
  if (raw) options.insert(options.end(), {"-o", "raw"});
  return options;
}

}  // namespace

Printing::Printing(Host& host, const PrintingChoice& choice)
    : errorOutput_(host.console.errorOutput) {
  OutputDevice& errors = *errorOutput_;
  switch (choice.target) {
    case PrintingChoice::Target::Standard:
      if (host.printer != nullptr) return;  // descriptor 4
      spooler_ = std::make_unique<PrintSpooler>(searchPath(), errors, lpOptions(false));
      pdf_ = std::make_unique<PdfJob>(*spooler_, errors);
      useJob(host, *pdf_, *pdf_, false);
      return;
    case PrintingChoice::Target::File:
      file_ = std::make_unique<PendingFile>(choice.file, errors);
      pdf_ = std::make_unique<PdfJob>(*file_, errors);
      useJob(host, *pdf_, *pdf_, false);
      return;
    case PrintingChoice::Target::Raw:
      // The printer's own bytes in large blocks, as descriptor 4 would take them.
      spooler_ = std::make_unique<PrintSpooler>(searchPath(), errors, lpOptions(true));
      useJob(host, *spooler_, *spooler_, true);
      return;
  }
}

void Printing::useJob(Host& host, OutputDevice& printer, PrintJob& job, bool inBlocks) {
  host.printer = &printer;
  host.printerInBlocks = inBlocks;
  job_ = &job;
}

int Printing::finish(int status) {
  if (job_ == nullptr) return status;
  int end = job_->finish(status);
  // A run that ends well has written no report. The pages it printed last may reach the
  // disk only now, and a disk that is full then is told as it is when it fills earlier:
  // the cause, then the printer's report.
  if (status == 0 && job_->ranOutOfRoom()) {
    char report[kReportSize];
    const std::size_t size = formatReport(ErrorCode::NoSpaceLeft, "PRN", report);
    errorOutput_->write(report, size);
    end = exitStatusOf(ErrorCode::NoSpaceLeft);
  }
  return end;
}

}  // namespace roofspan
