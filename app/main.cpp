#include <optional>
#include <span>

#include "app/command_line.h"
#include "app/dialogue_run.h"
#include "commands/table_command.h"
#include "tables/table_spec.h"

int main(int argc, char** argv) {
  // A table command writes one table and runs no dialogue.
  if (argc > 1) {
    if (const roofspan::TableSpec* table = roofspan::findTable(argv[1])) {
      std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
      return roofspan::runTableCommand(*table, rest);
    }
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
  if (!printing) return roofspan::answerArguments(argc, argv);
  return roofspan::runDialogue(*printing);
}
