#pragma once

#include <span>
#include <string_view>

#include "tables/table_spec.h"

namespace roofspan {

// One command of `roofspan <command> ...`: its word, its lines of the program's help,
// and what runs it.
struct CommandSpec {
  std::string_view word;
  std::string_view synopsis;         // what follows the word in the usage
  std::string_view summary;          // its line of the program's help
  const TableSpec* table = nullptr;  // the table a table command writes
  // Runs the command with the arguments after its word; returns the exit status.
  int (*run)(const CommandSpec& command, std::span<const char* const> arguments) = nullptr;
};

// Every command, in the order the help lists them: a table command for each table of
// the table registry, then the others.
std::span<const CommandSpec> commandSpecs();

// The command of the word; nullptr for none.
const CommandSpec* findCommand(std::string_view word);

}  // namespace roofspan
