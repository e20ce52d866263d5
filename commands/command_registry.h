#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tables/table_description.h"

namespace roofspan {

// One command of `roofspan <word> ...`: each table's, and the check of one case. The
// program's dispatch and its help are made from these.
struct CommandSpec {
  std::string_view word;
  std::string synopsis;              // what follows "roofspan <word> " in the usage
  std::string_view summary;          // a line of the program's help
  const TableSpec* table = nullptr;  // the table a table command writes
  int (*run)(const CommandSpec& command, std::span<const char* const> arguments) = nullptr;
};

// Every command, in the order the help lists them.
std::span<const CommandSpec> commandSpecs();

// The command of the word; nullptr for none.
const CommandSpec* findCommand(std::string_view word);

}  // namespace roofspan
