#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fd_device_posix.h"
#include "platform/print_job.h"

namespace roofspan {

// The system print spooler as the printer: everything printed in one run is one print
// job for the program "lp", found along PATH. The job's bytes are gathered in a
// temporary file that has no name (so it never stays behind), made at the first byte;
// lp is started only when the program ends, with that file as its standard input;
// cancelled before then, the file is dropped: no lp is started and nothing is queued.
// lp's own output goes to the error output, or nowhere when that is closed.
class PrintSpooler final : public PrintJob {
 public:
  // path is searched for lp; errorOutput is told why printing failed; lp is given the
  // options before its input (a title, a document format).
  PrintSpooler(std::string path, OutputDevice& errorOutput, std::vector<std::string> options = {});
  // Ends the job if finish() has not.
  ~PrintSpooler() override;
  PrintSpooler(const PrintSpooler&) = delete;
  PrintSpooler& operator=(const PrintSpooler&) = delete;

  // Adds the bytes to the job, beginning it first. When lp cannot be found or the job's
  // file cannot be made or written, the cause is told once and this and every later
  // write are refused.
  WriteResult write(const char* bytes, std::size_t size) override;

  // Begins the job, unless it has begun or could not be: lp must be found along the
  // path, and the temporary file made.
  bool open() override;

  // Hands the whole job to lp and waits for it; a job whose bytes could not all be
  // kept is dropped instead. Returns the status to end the program with: status, or 1
  // instead of 0 when the job failed or lp said so.
  int finish(int status) override;
  bool ranOutOfRoom() const override { return failed_ && refusal_ == WriteFailure::NoSpace; }

  // Asks the spooler, once, whether it has the destination lp would print to, and tells
  // in one line when it has not: the tables printed would be lost.
  bool askPrinter() override;

  // Before the job is handed over: drops it.
  void cancel() noexcept override;

 private:
  bool begin();
  long startLp(int job);
  bool fail(std::string_view cause, int error);
  bool checkEnd(int waitStatus);
  void tell(std::string_view message);

  std::string path_;
  OutputDevice& errorOutput_;
  std::vector<std::string> options_;
  std::string program_;                 // where lp was found
  std::optional<FdOutputDevice> file_;  // writes the job's file and tells its failure
  // Changed only with interruptions held, as cancel() reads it.
  int job_ = -1;  // the job's temporary file until it is handed over or dropped
  bool failed_ = false;
  bool asked_ = false;                                 // the destination has been asked for
  WriteFailure refusal_ = WriteFailure::AccessDenied;  // what a refused write says
};

}  // namespace roofspan
