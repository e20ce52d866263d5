#include "app/dialogue_run.h"

#include <memory>

#include "app/main_menu.h"
#include "textio/program_end.h"

namespace roofspan {

int runDialogue(const PrintingChoice& choice) {
  Host host = systemHost();
  Printing printing(host, choice);
  // The units' blocks are large: the runtime lives on the heap, for the whole run.
  auto runtime = std::make_unique<Runtime>();
  startRuntime(*runtime, host);
  const int status = runToEnd(*runtime, [&] { MainMenu(*runtime); });
  // The units are closed: the printer's last bytes have reached the job.
  return printing.finish(status);
}

}  // namespace roofspan
