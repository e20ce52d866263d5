#pragma once

#include <cstdint>

#include "platform/device.h"
#include "platform/interruption.h"

namespace roofspan {

// A printer whose output is complete only when the program ends: a print job handed to
// the spooler, or a file that appears under its name at the end. When an interruption
// ends the program at once it is cancelled instead (CancellableJob): a job not yet
// handed to the spooler is dropped, a file never appears.
class PrintJob : public OutputDevice, public CancellableJob {
 public:
  // Readies the job for its first byte, once; false, with the cause told on the error
  // output, when it cannot be started. Every write is refused after that.
  virtual bool open() = 0;
  // Asked when the user first chooses to print: a printer that can say now whether it
  // will print (the spooler's destination) is asked, and tells on the error output when
  // it will not; the printing goes on either way. False when an interruption ended the
  // asking.
  virtual bool askPrinter() { return true; }
  // Completes the output. Returns the status to end the program with: status, or 1
  // instead of 0 when the output failed (the cause told).
  virtual int finish(int status) = 0;
  // Whether the output was lost for want of room: a full file system, a quota, the
  // file-size limit.
  virtual bool ranOutOfRoom() const = 0;
  // The bytes that have reached a reader for good, however the output ends: those
  // written straight to a device or a pipe. A file named only when it is complete, or a
  // job handed over only at the end, has handed over none before.
  virtual std::uint64_t handedOver() const { return 0; }
};

// The printer's side of the dialogue's printed reports, for a printer that keeps whole
// reports: told when the user first chooses to print and where each printed report
// ends, so that an interruption drops only a report it cut in the middle.
class PrintedReports {
 public:
  // Asks the printer whether it will print (PrintJob::askPrinter); Interrupted when an
  // interruption ended the asking, else None.
  virtual WriteFailure printingChosen() = 0;
  // The report printed since the last end is whole; how handing it on failed, if it did.
  virtual WriteFailure reportEnded() = 0;

 protected:
  ~PrintedReports() = default;
};

}  // namespace roofspan
