#include "commands/command_registry.h"

#include <vector>

#include "commands/table_command.h"

namespace roofspan {
namespace {

int runTable(const CommandSpec& command, std::span<const char* const> arguments) {
  return runTableCommand(*command.table, arguments);
}

int runCheck(const CommandSpec&, std::span<const char* const> arguments) {
  return runCheckCommand(arguments);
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
  return commands;
}

}  // namespace

std::span<const CommandSpec> commandSpecs() {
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
