#include "app/dialogue_run.h"

#include <memory>

#include "app/main_menu.h"
#include "platform/interruption.h"
#include "textio/program_end.h"

namespace roofspan {

int runDialogue(const PrintingChoice& choice, ProcessHandles& process) {
  Host host = process.host();
  Printing printing(host, choice);
  // Nothing is asked of a user whose printing cannot even begin.
  if (!printing.begin()) {
    if (const int signal = takeInterruption()) endByInterruption(signal);
    return 1;
  }
  // The units' blocks are large: the runtime lives on the heap, for the whole run. Its
  // blocks are left as they come: only bytes collected in them are ever read, and
  // clearing them would touch every page of both units' blocks at the start of every run.
  auto runtime = std::make_unique_for_overwrite<Runtime>();
  startRuntime(*runtime, host);
  const int status = runToEnd(*runtime, [&] { MainMenu(*runtime); });
  // An interruption, seen by a wait or come as the run ended: the finished reports are
  // printed, the screen text made before it is written (a file as standard input leaves
  // up to a block of it unsent), a line says what was printed, and the program ends by
  // the signal. The finishing may wait again (lp, a slow disk, a reader that stopped
  // reading); a further signal then ends the program at once. The reports go first, so
  // that a stalled screen cannot keep them.
  if (const int signal = takeInterruption()) {
    const std::string printed =
        printing.finishInterrupted(runtime->reportsPrinted, runtime->printingReport);
    flushUnit(runtime->console, false);
    printing.tell(printed);
    endByInterruption(signal);
  }
  // The units are closed: the printer's last bytes have reached the job.
  const int end = printing.finish(status);
  if (const int signal = takeInterruption()) endByInterruption(signal);
  return end;
}

}  // namespace roofspan
