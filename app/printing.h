#pragma once

#include <memory>
#include <string>

#include "app/finished_reports.h"
#include "pages/pdf_job.h"
#include "platform/host.h"
#include "platform/pending_file.h"
#include "platform/print_spooler.h"

namespace roofspan {

// Where the printed reports go, as the command line asks.
struct PrintingChoice {
  enum class Target {
    Standard,  // descriptor 4 when it is the printer, else lp with a PDF document
    File,      // a PDF file, no spooler
    Raw,       // lp -o raw with the printer's own bytes
  };
  Target target = Target::Standard;
  std::string file;  // the PDF file's name, for Target::File
};

// The printer of a run and the job behind it: made before the run starts, finished
// when it ends. A host whose printer is already descriptor 4 keeps it, unless an option
// chose another.
class Printing {
 public:
  // Gives the host its printer.
  Printing(Host& host, const PrintingChoice& choice);
  // Begins what must be there before the first prompt: the file printed to, made in its
  // directory. False when it cannot be (the cause told) or an interruption ended the
  // wait for it.
  bool begin();
  // Completes the print job, if there is one; returns the status to end the program
  // with: status, or 1 instead of 0 when printing failed.
  int finish(int status);
  // After an interruption, when finished reports had reached their end: the job is
  // completed with them, the one being printed (reportCut) dropped; descriptor 4, which
  // has them already, gets the line end the last one owes. Returns the line that says
  // so, for tell(); empty when nothing was printed.
  std::string finishInterrupted(int finished, bool reportCut);
  // Writes the line on the error output, ended as the program's reports there.
  void tell(const std::string& line);

 private:
  void useJob(Host& host, PrintJob& job);

  OutputDevice* descriptor_ = nullptr;  // descriptor 4, the printer itself
  std::unique_ptr<PrintSpooler> spooler_;
  std::unique_ptr<PendingFile> file_;
  std::unique_ptr<PdfJob> pdf_;
  std::unique_ptr<FinishedReports> reports_;
  OutputDevice* errorOutput_;
};

}  // namespace roofspan
