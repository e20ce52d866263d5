#pragma once

#include <cstdlib>
#include <string_view>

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

// The report of a printer write that found no room, for a job that runs out of room
// only as it is completed: its bytes, where they go, and the status they end with.
struct NoRoomReport {
  OutputDevice* output = nullptr;
  std::string_view bytes;
  int status = 1;
};

// Ends the process after completing a print job, whose outcome can change the status.
class JobClosingExit final : public ProcessExit {
 public:
  // Finishes job, then ends through next.
  JobClosingExit(PrintJob& job, ProcessExit& next, const NoRoomReport& noRoom = {})
      : job_(job), next_(next), noRoom_(noRoom) {}
  [[noreturn]] void exit(int status) override {
    int end = job_.finish(status);
    // A run that ends well has written no report. The pages it printed last may reach
    // the disk only now, and a disk that is full then is told as it is when it fills
    // earlier: the cause, then the report.
    if (status == 0 && noRoom_.output != nullptr && job_.ranOutOfRoom()) {
      noRoom_.output->write(noRoom_.bytes.data(), noRoom_.bytes.size());
      end = noRoom_.status;
    }
    next_.exit(end);
    std::abort();  // an exit service that returned
  }

 private:
  PrintJob& job_;
  ProcessExit& next_;
  NoRoomReport noRoom_;
};

}  // namespace roofspan
