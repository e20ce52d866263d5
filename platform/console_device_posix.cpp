#include "platform/buffered_device.h"
#include "platform/console_device.h"
#include "platform/fd_device_posix.h"
#include "platform/terminal_display.h"
#include "platform/user_locale.h"

namespace roofspan {

OutputDevice& standardErrorOutput() {
  static FdOutputDevice errorOutput(2);
  return errorOutput;
}

ConsoleDevice standardConsole() {
  static const bool utf8 = userLocaleIsUtf8();
  static FdInputDevice input(0, isTerminal(0), utf8);
  static FdOutputDevice output(1, "CON: cannot write standard output", &standardErrorOutput());
  // Only a terminal is shown to; a file or pipe gets the program's bytes as they are.
  static TerminalDisplay display(output, utf8);
  // Off a terminal nobody watches the pieces arrive: they go out in large blocks.
  static BufferedOutputDevice buffered(output);
  ConsoleDevice console;
  console.input = &input;
  console.output = isTerminal(1) ? static_cast<OutputDevice*>(&display) : &buffered;
  console.errorOutput = &standardErrorOutput();
  console.inputIsDevice = isCharacterDevice(0);
  console.outputIsDevice = isCharacterDevice(1);
  console.inputIsTerminal = isTerminal(0);
  return console;
}

}  // namespace roofspan
