#include <csignal>

#include "platform/host.h"

namespace roofspan {

// A reader that went away, or a file-size limit reached, is a write failure to report,
// not a reason to die silently.
void ignoreBrokenPipes() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));  // cannot fail for SIGPIPE
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

}  // namespace roofspan
