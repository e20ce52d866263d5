#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "app/command_line.h"
#include "app/dialogue_run.h"
#include "commands/command_registry.h"
#include "platform/standard_handles.h"

namespace {

// Out of memory: one line, made without taking any more, and status 1. What was being
// written has gone with the objects that held it, none put in place.
int outOfMemory(std::string_view command) {
  roofspan::OutputDevice& error = roofspan::standardErrorOutput();
  const std::string_view pieces[] = {"roofspan", command.empty() ? "" : " ", command,
                                     ": out of memory; no file written\n"};
  for (std::string_view piece : pieces) error.write(piece.data(), piece.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A command writes its tables or one case and runs no dialogue.
  if (argc > 1) {
    if (const roofspan::CommandSpec* command = roofspan::findCommand(argv[1])) {
      std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
      try {
        return command->run(*command, rest);
      } catch (const std::bad_alloc&) {
        return outOfMemory(argv[1]);
      }
    }
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  try {
    std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
    if (!printing) return roofspan::answerArguments(argc, argv);
    return roofspan::runDialogue(*printing);
  } catch (const std::bad_alloc&) {
    return outOfMemory("");
  }
}
