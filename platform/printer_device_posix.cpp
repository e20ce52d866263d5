#include "platform/printer_device.h"

#include "platform/fd_device_posix.h"

namespace roofspan {

OutputDevice& standardPrinter() {
  static FdOutputDevice printer(4);
  return printer;
}

}  // namespace roofspan
