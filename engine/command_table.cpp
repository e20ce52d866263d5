/*
 * Builds the list of commands on first use and answers lookups by word or by kind from it. The
 * table commands come first, in the order of the table specs, followed by the check, the roof and
 * the catalogue. Both lookups go from the front and hand out pointers or references into the one
 * list, which is not changed after it is built.
 */
#include "engine/command_table.h"

#include <vector>

namespace roofspan {
namespace {

std::vector<CommandSpec> makeCommands() {
  std::vector<CommandSpec> commands;
  for (const TableSpec* table : tableSpecs()) {
    // The entry keeps a view of the summary and a pointer to the table, so the table specs must
    // live as long as the list.
    commands.push_back({.word = table->command,
                        .synopsis = "--ix VALUE --zx VALUE [options]",
                        .summary = table->summary,
                        .kind = CommandKind::Table,
                        .table = table,
                        .defaultFormat = "text"});
  }
  commands.push_back({.word = "check",
                      .synopsis = "--ix VALUE --zx VALUE --span M --load W [options]",
                      .summary = "one case: each criterion's utilisation, OK or NG",
                      .kind = CommandKind::Check,
                      .defaultFormat = "text"});
  commands.push_back({.word = "roof",
                      .synopsis = "--ix VALUE --zx VALUE --support S --span M --dead G [options]",
                      .summary = "a roof under its load combinations: stress, deflection, fasteners",
                      .kind = CommandKind::Roof,
                      .defaultFormat = "text"});
  commands.push_back({.word = "catalog",
                      .synopsis = "FILE [options]",
                      .summary = "the tables of every section of a CSV file, in one run",
                      .kind = CommandKind::Catalog,
                      .defaultFormat = "pdf"});
  return commands;
}

}  // namespace

std::span<const CommandSpec> commandSpecs() {
  // The local static is built once, even when threads make the first call together, and later
  // calls return a span over the same storage.
  static const std::vector<CommandSpec> commands = makeCommands();
  return commands;
}

const CommandSpec* findCommand(std::string_view word) {
  for (const CommandSpec& command : commandSpecs()) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

const CommandSpec& commandOf(CommandKind kind) {
  for (const CommandSpec& command : commandSpecs()) {
    // Several commands have the kind Table, so the order of the list decides which of them is
    // returned.
    if (command.kind == kind) return command;
  }
  return commandSpecs().front();  // not reached: every kind has its command
}

}  // namespace roofspan
