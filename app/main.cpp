#include <optional>
#include <span>

#include "app/command_line.h"
#include "app/command_run.h"
#include "app/dialogue_run.h"
#include "engine/command_table.h"
#include "platform/address_space.h"
#include "platform/process_handles.h"

int main(int argc, char** argv) {
  // The drawing's libraries start threads, each of which would reserve an allocation
  // arena of 64 MB of address space of its own: under ulimit -v that room is what the
  // next thread's stack needs, and GLib ends the program when it cannot make one. A
  // run of this program draws on one thread at a time, so its threads share one arena.
  roofspan::useOneAllocationArena();
  // The devices of this process's handles, for the run.
  roofspan::ProcessHandles process;
  // A command writes its tables or one case and runs no dialogue.
  if (argc > 1) {
    if (const roofspan::CommandSpec* command = roofspan::findCommand(argv[1])) {
      std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
      return roofspan::runCommand(*command, rest, process.errorOutput());
    }
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
  if (!printing) return roofspan::answerArguments(argc, argv, process.errorOutput());
  return roofspan::runDialogue(*printing, process);
}
