#include <csignal>
#include <optional>

#include "platform/fd_device_posix.h"
#include "platform/interruption.h"
#include "platform/printer_device.h"
#include "platform/process_handles.h"
#include "platform/terminal_display.h"
#include "platform/user_locale.h"

namespace roofspan {

struct ProcessHandles::Devices {
  FdOutputDevice errorOutput{2};
  std::optional<FdInputDevice> input;
  std::optional<FdOutputDevice> output;
  std::optional<TerminalDisplay> display;
  std::optional<FdOutputDevice> printer;
  std::unique_ptr<CommandInterpreter> interpreter;
};

ProcessHandles::ProcessHandles() : devices_(std::make_unique<Devices>()) {}

ProcessHandles::~ProcessHandles() = default;

OutputDevice& ProcessHandles::errorOutput() { return devices_->errorOutput; }

StandardHandles ProcessHandles::standard() {
  Devices& d = *devices_;
  if (!d.input) d.input.emplace(0, isTerminal(0), standardInputCharset());
  if (!d.output) d.output.emplace(1, "CON: cannot write standard output", &d.errorOutput);
  StandardHandles handles;
  handles.input = &*d.input;
  handles.output = &*d.output;
  if (isTerminal(1)) {
    // Only a terminal is shown to; a file or pipe gets the program's bytes as they are,
    // and the run opens no converter for them.
    if (!d.display) d.display.emplace(*d.output, standardOutputCharset());
    handles.output = &*d.display;
  }
  // Off a terminal nobody watches the pieces arrive: they go out in large blocks.
  handles.outputInBlocks = !isTerminal(1);
  handles.errorOutput = &d.errorOutput;
  handles.inputIsDevice = isCharacterDevice(0);
  handles.outputIsDevice = isCharacterDevice(1);
  handles.inputIsTerminal = isTerminal(0);
  handles.outputIsTerminal = isTerminal(1);
  handles.inputIsFile = isRegularFile(0);
  return handles;
}

Host ProcessHandles::host() {
  ignoreBrokenPipes();
  // Whatever the parent chose, a job's end can be waited for and learnt.
  static_cast<void>(std::signal(SIGCHLD, SIG_DFL));
  catchInterruptions();
  // Asked before anything is opened, so that no descriptor of ours is taken for it.
  const bool printerOpen = standardPrinterUsable();
  Devices& d = *devices_;
  Host host;
  host.console = standard();
  if (!d.interpreter) d.interpreter = systemInterpreter();
  host.interpreter = d.interpreter.get();
  if (printerOpen) {
    // A printed report is handed over in one write, which a reader of the pipe or FIFO
    // gets whole: a signal meanwhile ends the run only after it.
    if (!d.printer) {
      d.printer.emplace(kStandardPrinterHandle, "PRN: cannot write descriptor 4", &d.errorOutput,
                        InterruptedWrites::Finished);
    }
    host.printer = &*d.printer;
    // A printer on descriptor 4 takes its report in large blocks, unless it is a terminal.
    host.printerInBlocks = !isTerminal(kStandardPrinterHandle);
  }
  return host;
}

}  // namespace roofspan
