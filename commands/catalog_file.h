#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/plate_section.h"
#include "tables/table_description.h"

namespace roofspan {

// One section of a catalogue, with the tables to write for it.
struct CatalogSection {
  std::size_t line = 0;  // the line of the file its record starts on
  std::string name;      // its name cell, as the file has it
  PlateSection section;  // as the table commands store --name, --t, --ix and --zx
  std::vector<const TableSpec*> tables;
};

struct Catalog {
  std::vector<CatalogSection> sections;
  // What is wrong with the file, naming the line and the column; empty when it is read.
  std::string error;
};

// Reads a catalogue: CSV whose header row names the columns name, t, ix, zx (each
// required) and table (span, load, both, or empty for defaultTables), in any order and
// letter case. Every cell is read as the table commands read its option; an empty name,
// t, Ix or Zx is refused, and a record whose every cell is empty is no section.
Catalog readCatalog(std::string_view text, std::span<const TableSpec* const> defaultTables);

}  // namespace roofspan
