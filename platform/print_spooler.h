#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_job.h"

namespace roofspan {

// The system print spooler as the printer: the program "lp", found along PATH and
// started at the first byte with a pipe as its standard input, so that everything
// printed in one run is one print job. Its own output goes to the error output, or
// nowhere when that is closed. An interruption cancels a job whose input has not
// ended: lp is ended before it sees the end of its input, so no part of a job is
// queued.
class PrintSpooler final : public PrintJob {
 public:
  // path is searched for lp; errorOutput is told why printing failed; lp is given the
  // options before its input (a title, a document format).
  PrintSpooler(std::string path, OutputDevice& errorOutput, std::vector<std::string> options = {});
  // Ends the job if finish() has not.
  ~PrintSpooler() override;
  PrintSpooler(const PrintSpooler&) = delete;
  PrintSpooler& operator=(const PrintSpooler&) = delete;

  // Passes the bytes to lp, starting it first. When lp cannot be started or no longer
  // takes its input, the cause is told once and this and every later write are refused.
  WriteResult write(const char* bytes, std::size_t size) override;

  // Starts lp, unless it is running or could not be started.
  bool open() override;

  // Ends the job: closes lp's input and waits for lp. Returns the status to end the
  // program with: status, or 1 instead of 0 when the job failed or lp said so.
  int finish(int status) override;

  // While lp's input is open: ends lp with SIGTERM (SIGKILL if it has not ended within 5
  // seconds) before its input ends, and tells that the job was cancelled.
  void cancel() noexcept override;

 private:
  bool start();
  bool fail(std::string_view cause, int error);
  bool checkEnd(int waitStatus);
  void tell(std::string_view message);

  std::string path_;
  OutputDevice& errorOutput_;
  std::vector<std::string> options_;
  // Changed only with interruptions held, as cancel() reads them.
  int input_ = -1;   // the write end of lp's standard input
  long child_ = -1;  // lp's process id once started
  bool failed_ = false;
};

}  // namespace roofspan
