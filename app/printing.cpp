#include "app/printing.h"

#include <vector>

#include "platform/message_text.h"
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
      // Descriptor 4 gets each report whole from the printer unit, at its end.
      descriptor_ = host.printer;
      if (host.printer != nullptr) return;
      spooler_ = std::make_unique<PrintSpooler>(searchPath(), errors, lpOptions(false));
      pdf_ = std::make_unique<PdfJob>(*spooler_, errors);
      useJob(host, *pdf_);
      return;
    case PrintingChoice::Target::File:
      file_ = std::make_unique<PendingFile>(choice.file, errors);
      pdf_ = std::make_unique<PdfJob>(*file_, errors);
      useJob(host, *pdf_);
      return;
    case PrintingChoice::Target::Raw:
      spooler_ = std::make_unique<PrintSpooler>(searchPath(), errors, lpOptions(true));
      useJob(host, *spooler_);
      return;
  }
}

// The reports are kept in storage until each is whole, so the printer unit may hand
// them over in large blocks.
void Printing::useJob(Host& host, PrintJob& job) {
  reports_ = std::make_unique<FinishedReports>(job);
  host.printer = reports_.get();
  host.printerInBlocks = true;
  host.printedReports = reports_.get();
}

bool Printing::begin() { return file_ == nullptr || file_->open(); }

int Printing::finish(int status) {
  if (reports_ == nullptr) return status;
  int end = reports_->finish(status);
  // A run that ends well has written no report. The pages it printed last may reach the
  // disk only now, and a disk that is full then is told as it is when it fills earlier:
  // the cause, then the printer's report.
  if (status == 0 && reports_->ranOutOfRoom()) {
    char report[kReportSize];
    const std::size_t size = formatReport(ErrorCode::NoSpaceLeft, "PRN", report);
    errorOutput_->write(report, size);
    end = exitStatusOf(ErrorCode::NoSpaceLeft);
  }
  return end;
}

std::string Printing::finishInterrupted(int finished, bool reportCut) {
  if (reports_ != nullptr) return reports_->finishInterrupted(finished, reportCut);
  if (descriptor_ == nullptr) return {};
  // The last finished report's last row still owes its line end, as for a job.
  if (finished > 0) descriptor_->write("\r\n", 2);
  return printedLine(finished, reportCut);
}

void Printing::tell(const std::string& line) {
  if (line.empty()) return;
  const std::string bytes = messageLine(line, "\r\n");
  errorOutput_->write(bytes.data(), bytes.size());
}

}  // namespace roofspan
