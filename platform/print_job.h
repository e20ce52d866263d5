#pragma once

#include <cstdlib>

#include "platform/device.h"
#include "platform/interruption.h"
#include "platform/process_exit.h"

namespace roofspan {

// A printer whose output is complete only when the program ends: a print job handed to
// the spooler, or a file that appears under its name at the end. An interruption
// cancels it instead (CancellableJob): a job not yet handed to the spooler is dropped,
// a file never appears.
class PrintJob : public OutputDevice, public CancellableJob {
 public:
  // Readies the job for its first byte, once; false, with the cause told on the error
  // output, when it cannot be started. Every write is refused after that.
  virtual bool open() = 0;
  // Completes the output. Returns the status to end the program with: status, or 1
  // instead of 0 when the output failed (the cause told).
  virtual int finish(int status) = 0;
  // Whether the output was lost for want of room: a full file system, a quota, the
  // file-size limit.
  virtual bool ranOutOfRoom() const = 0;
};

// Ends the process after completing a print job, whose outcome can change the status.
class JobClosingExit final : public ProcessExit {
 public:
  // Finishes job, then ends through next.
  JobClosingExit(PrintJob& job, ProcessExit& next) : job_(job), next_(next) {}
  [[noreturn]] void exit(int status) override {
    next_.exit(job_.finish(status));
    std::abort();  // an exit service that returned
  }

 private:
  PrintJob& job_;
  ProcessExit& next_;
};

}  // namespace roofspan
