#include <optional>
#include <span>

#include "app/command_line.h"
#include "app/dialogue_run.h"
#include "commands/command_registry.h"

int main(int argc, char** argv) {
  // A command writes its tables or one case and runs no dialogue.
  if (argc > 1) {
    if (const roofspan::CommandSpec* command = roofspan::findCommand(argv[1])) {
      std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
      return command->run(*command, rest);
    }
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
  if (!printing) return roofspan::answerArguments(argc, argv);
  return roofspan::runDialogue(*printing);
}
