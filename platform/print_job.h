#pragma once

#include "platform/device.h"
#include "platform/interruption.h"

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

}  // namespace roofspan
