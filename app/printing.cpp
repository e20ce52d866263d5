#include "app/printing.h"

#include <vector>

#include "platform/path_search.h"

namespace roofspan {
namespace {

// Every job is titled with the program's name, as the spooler's queue shows it.
std::vector<std::string> lpOptions(bool raw) {
  std::vector<std::string> options = {"-t", "roofspan"};
  if (raw) options.insert(options.end(), {"-o", "raw"});
  return options;
}

}  // namespace

Printing::Printing(Host& host, const PrintingChoice& choice) {
  OutputDevice& errors = *host.console.errorOutput;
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

int Printing::finish(int status) { return job_ != nullptr ? job_->finish(status) : status; }

}  // namespace roofspan
