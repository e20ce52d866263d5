#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tables/table_description.h"

namespace roofspan {

// What a command makes: a table, the check of one case, a catalogue of tables, or the
// check of a roof under its load combinations.
enum class CommandKind { Table, Check, Catalog, Roof };

// One command of `roofspan <word> ...`: each table's, the check of one case and the
// catalogue. The program's dispatch, its usage and each command's options are made
// from these.
struct CommandSpec {
  std::string_view word;
  std::string synopsis;      // what follows "roofspan <word> " in the usage
  std::string_view summary;  // a line of the program's help
  CommandKind kind = CommandKind::Table;
  const TableSpec* table = nullptr;  // the table a table command writes
  std::string_view defaultFormat;    // the format's name without --format
};

// Every command, in the order the help lists them.
std::span<const CommandSpec> commandSpecs();

// The command of the word; nullptr for none.
const CommandSpec* findCommand(std::string_view word);

// The command of the kind (the first table command for Table).
const CommandSpec& commandOf(CommandKind kind);

}  // namespace roofspan
