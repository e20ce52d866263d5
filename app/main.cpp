#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/command_run.h"
#include "app/dialogue_run.h"
#include "engine/command_table.h"
#include "platform/address_space.h"
#include "platform/loadable_module.h"
#include "platform/process_handles.h"

namespace {

// Out of memory: one line, made without taking any more, and status 1. What was being
// written has gone with the objects that held it, none put in place.
int outOfMemory(roofspan::OutputDevice& error, std::string_view command) {
  const std::string_view pieces[] = {"roofspan", command.empty() ? "" : " ", command,
                                     ": out of memory; no file written\n"};
  for (std::string_view piece : pieces) error.write(piece.data(), piece.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The drawing's libraries start threads, each of which would reserve an allocation
  // arena of 64 MB of address space of its own: under ulimit -v that room is what the
  // next thread's stack needs, and GLib ends the program when it cannot make one. A
  // run of this program draws on one thread at a time, so its threads share one arena.
  roofspan::useOneAllocationArena();
  // The devices of this process's handles, for the run.
  roofspan::ProcessHandles process;
  // The server is a program of its own, on the shared C++ runtime its HTTP library uses.
  if (argc > 1 && std::string_view(argv[1]) == "serve") {
    const std::string failure =
        roofspan::runCompanion("roofspan-serve", std::vector<std::string>(argv + 2, argv + argc));
    const std::string line = "roofspan serve: cannot start the server: " + failure + "\n";
    process.errorOutput().write(line.data(), line.size());
    return 1;
  }
  // A command writes its tables or one case and runs no dialogue.
  if (argc > 1) {
    if (const roofspan::CommandSpec* command = roofspan::findCommand(argv[1])) {
      std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
      try {
        return roofspan::runCommand(*command, rest, process.errorOutput());
      } catch (const std::bad_alloc&) {
        return outOfMemory(process.errorOutput(), argv[1]);
      }
    }
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  try {
    std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
    if (!printing) return roofspan::answerArguments(argc, argv, process.errorOutput());
    return roofspan::runDialogue(*printing, process);
  } catch (const std::bad_alloc&) {
    return outOfMemory(process.errorOutput(), "");
  }
}
