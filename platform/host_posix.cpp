#include "platform/host.h"

#include <csignal>

#include "platform/printer_device.h"

namespace roofspan {

Host systemHost() {
  // A reader that went away is a write failure to report, not a reason to die silently.
  std::signal(SIGPIPE, SIG_IGN);
  Host host;
  host.console = standardConsole();
  host.printer = &standardPrinter();
  host.interpreter = &systemInterpreter();
  host.exit = &systemExit();
  return host;
}

}  // namespace roofspan
