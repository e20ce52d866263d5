#pragma once

#include <string>

#include "platform/print_job.h"

namespace roofspan {

// The printer of a run that prints to a print job (the spooler's, a file's): each
// printed report is kept back until the dialogue marks its end, and only then handed to
// the job, so that an interruption leaves the job with whole reports.
class FinishedReports final : public OutputDevice, public PrintedReports {
 public:
  explicit FinishedReports(PrintJob& job) : job_(job) {}

  // Takes bytes of the report being printed. The job is readied at the first of them,
  // so that a printer that cannot print fails there.
  WriteResult write(const char* bytes, std::size_t size) override;
  WriteFailure printingChosen() override;
  // Hands the whole report on to the job.
  WriteFailure reportEnded() override;

  // The run has ended by itself: everything printed goes to the job, a report that a
  // fault cut short too, and the job is completed. The status as PrintJob::finish.
  int finish(int status);
  // The run was interrupted after finished reports had reached their end: they are
  // completed as the job, the bytes after them dropped (a job with none is cancelled).
  // Returns the line that says what was printed; empty when nothing ever was.
  std::string finishInterrupted(int finished, bool reportCut);
  bool ranOutOfRoom() const { return job_.ranOutOfRoom(); }

 private:
  WriteFailure handOn();

  PrintJob& job_;
  std::string report_;  // the bytes printed since the last report's end
  bool begun_ = false;  // something was printed
};

// The line that says what an interrupted run printed: the finished reports, and whether
// the one being printed was dropped; empty when nothing was printed nor dropped.
std::string printedLine(int finished, bool reportCut);

}  // namespace roofspan
