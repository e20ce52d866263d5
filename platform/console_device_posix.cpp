#include "platform/console_device.h"

#include "platform/fd_device_posix.h"

namespace roofspan {

ConsoleDevice standardConsole() {
  static FdInputDevice input(0, isTerminal(0));
  static FdOutputDevice output(1);
  static FdOutputDevice errorOutput(2);
  ConsoleDevice console;
  console.input = &input;
  console.output = &output;
  console.errorOutput = &errorOutput;
  console.inputIsDevice = isCharacterDevice(0);
  console.outputIsDevice = isCharacterDevice(1);
  console.inputIsTerminal = isTerminal(0);
  return console;
}

}  // namespace roofspan
