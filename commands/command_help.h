#pragma once

#include <string>

#include "tables/table_description.h"

namespace roofspan {

// The text of `roofspan <table> --help`.
std::string optionsHelp(const TableSpec& table);

// The text of `roofspan check --help`.
std::string checkHelp();

// The text of `roofspan catalog --help`.
std::string catalogHelp();

}  // namespace roofspan
