#include "platform/fd_device_posix.h"
#include "platform/standard_handles.h"
#include "platform/terminal_display.h"
#include "platform/user_locale.h"

namespace roofspan {

OutputDevice& standardErrorOutput() {
  static FdOutputDevice errorOutput(2);
  return errorOutput;
}

StandardHandles standardHandles() {
  static FdInputDevice input(0, isTerminal(0), standardInputCharset());
  static FdOutputDevice output(1, "CON: cannot write standard output", &standardErrorOutput());
  StandardHandles handles;
  handles.input = &input;
  handles.output = &output;
  if (isTerminal(1)) {
    // Only a terminal is shown to; a file or pipe gets the program's bytes as they are,
    // and the run opens no converter for them.
    static TerminalDisplay display(output, standardOutputCharset());
    handles.output = &display;
  }
  // Off a terminal nobody watches the pieces arrive: they go out in large blocks.
  handles.outputInBlocks = !isTerminal(1);
  handles.errorOutput = &standardErrorOutput();
  handles.inputIsDevice = isCharacterDevice(0);
  handles.outputIsDevice = isCharacterDevice(1);
  handles.inputIsTerminal = isTerminal(0);
  handles.outputIsTerminal = isTerminal(1);
  handles.inputIsFile = isRegularFile(0);
  return handles;
}

bool standardErrorIsTerminal() { return isTerminal(2); }

}  // namespace roofspan
