#include "commands/command_registry.h"

#include <vector>

#include "commands/catalog_command.h"
#include "commands/table_command.h"

namespace roofspan {
namespace {

int runTable(const CommandSpec& command, std::span<const char* const> arguments) {
  return runTableCommand(*command.table, arguments);
}

int runCatalog(const CommandSpec&, std::span<const char* const> arguments) {
  return runCatalogCommand(arguments);
}

std::vector<CommandSpec> allCommands() {
  std::vector<CommandSpec> commands;
  for (const TableSpec* table : tableSpecs()) {
    commands.push_back(
        {table->command, "--ix VALUE --zx VALUE [options]", table->summary, table, &runTable});
  }
  commands.push_back({"catalog", "FILE [options]",
                      "the tables of every section of a CSV file, in one run", nullptr,
                      &runCatalog});
  return commands;
}

}  // namespace

std::span<const CommandSpec> commandSpecs() {
  static const std::vector<CommandSpec> commands = allCommands();
  return commands;
}

const CommandSpec* findCommand(std::string_view word) {
  for (const CommandSpec& command : commandSpecs()) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

}  // namespace roofspan
