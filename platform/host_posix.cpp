#include <csignal>

#include "platform/fd_device_posix.h"
#include "platform/host.h"
#include "platform/interruption.h"
#include "platform/printer_device.h"

namespace roofspan {

Host systemHost() {
  ignoreBrokenPipes();
  // Whatever the parent chose, a job's end can be waited for and learnt.
  static_cast<void>(std::signal(SIGCHLD, SIG_DFL));
  catchInterruptions();
  // Asked before anything is opened, so that no descriptor of ours is taken for it.
  bool printerOpen = standardPrinterUsable();
  Host host;
  host.console = standardHandles();
  host.interpreter = &systemInterpreter();
  if (printerOpen) {
    host.printer = &standardPrinter();
    // A printer on descriptor 4 takes its report in large blocks, unless it is a terminal.
    host.printerInBlocks = !isTerminal(4);
  }
  return host;
}

// A reader that went away, or a file-size limit reached, is a write failure to report,
// not a reason to die silently.
void ignoreBrokenPipes() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));  // cannot fail for SIGPIPE
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

}  // namespace roofspan
