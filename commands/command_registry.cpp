/*
 * Builds the list of commands once and looks words up in it. The table commands come from
 * tableSpecs(), so a new table gets its command without a change here. Each entry carries a
 * function of one common signature, so the caller can run any command without knowing its kind.
 */
#include "commands/command_registry.h"

#include <vector>

#include "commands/catalog_command.h"
#include "commands/table_command.h"

namespace roofspan {
namespace {

// Needs an entry with a table. The entries of check and catalog leave it null and so have to keep
// their own run functions.
int runTable(const CommandSpec& command, std::span<const char* const> arguments) {
  return runTableCommand(*command.table, arguments);
}

int runCheck(const CommandSpec&, std::span<const char* const> arguments) {
  return runCheckCommand(arguments);
}

int runCatalog(const CommandSpec&, std::span<const char* const> arguments) {
  return runCatalogCommand(arguments);
}

std::vector<CommandSpec> makeCommands() {
  std::vector<CommandSpec> commands;
  for (const TableSpec* table : tableSpecs()) {
    commands.push_back({.word = table->command,
                        .synopsis = "--ix VALUE --zx VALUE [options]",
                        .summary = table->summary,
                        .table = table,
                        .run = &runTable});
  }
  commands.push_back({.word = "check",
                      .synopsis = "--ix VALUE --zx VALUE --span M --load W [options]",
                      .summary = "one case: each criterion's utilisation, OK or NG",
                      .run = &runCheck});
  commands.push_back({.word = "catalog",
                      .synopsis = "FILE [options]",
                      .summary = "the tables of every section of a CSV file, in one run",
                      .run = &runCatalog});
  return commands;
}

}  // namespace

std::span<const CommandSpec> commandSpecs() {
  // Built on the first call and not changed afterwards, so spans and pointers into it stay valid
  // until the program ends.
  static const std::vector<CommandSpec> commands = makeCommands();
  return commands;
}

const CommandSpec* findCommand(std::string_view word) {
  for (const CommandSpec& command : commandSpecs()) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

}  // namespace roofspan
