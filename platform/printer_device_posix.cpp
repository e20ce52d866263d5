#include "platform/printer_device.h"

#include <fcntl.h>

#include "platform/fd_device_posix.h"
#include "platform/standard_handles.h"

namespace roofspan {
namespace {

constexpr int kStandardPrinter = 4;

}  // namespace

OutputDevice& standardPrinter() {
  static FdOutputDevice printer(kStandardPrinter, "PRN: cannot write descriptor 4",
                                &standardErrorOutput());
  return printer;
}

bool standardPrinterOpen() { return ::fcntl(kStandardPrinter, F_GETFD) != -1; }

}  // namespace roofspan
