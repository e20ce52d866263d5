#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/csv_reader.h"
#include "commands/option_values.h"
#include "platform/device.h"
#include "tables/plate_section.h"
#include "tables/table_description.h"

namespace roofspan {

// One section of a catalogue, with the tables to write for it.
struct CatalogSection {
  std::size_t line = 0;  // the line of the file its record starts on
  std::string name;      // its name cell, as the file has it
  PlateSection section;  // as the table commands store --name, --t, --ix and --zx
  GivenName given;       // the name whole, of up to 40 characters, as --name gives it
  std::vector<const TableSpec*> tables;
};

// Reads a catalogue a section at a time: CSV whose header row names the columns name,
// t, ix, zx (each required) and table (span, load, both, or empty for defaultTables), in
// any order and letter case. Every cell is read as the table commands read its option;
// an empty name, t, Ix or Zx is refused, and a record whose every cell is empty is no
// section. No more than one record is held at a time.
class CatalogReader {
 public:
  CatalogReader(InputDevice& input, std::span<const TableSpec* const> defaultTables);
  // The next section; false at the end of the file, or at its first fault (error() then
  // says what is wrong with it, naming the line and the column) or when the input fails.
  bool next(CatalogSection& section);
  const std::string& error() const { return error_; }

 private:
  bool readHeader();
  bool fail(std::string error);
  bool csvFault();

  CsvReader csv_;
  std::span<const TableSpec* const> defaultTables_;
  std::array<std::size_t, 5> columns_{};  // where each column stands in the records
  bool headerRead_ = false;
  std::size_t sections_ = 0;
  std::size_t lastLine_ = 0;  // the line the last record started on
  CsvRecord record_;
  std::string error_;
};

// What a catalogue holds, read through once: how many sections, which tables, in the
// registry's order, or what is wrong with it.
struct CatalogSummary {
  std::size_t sections = 0;
  std::vector<const TableSpec*> tables;
  std::string error;
};
CatalogSummary summarizeCatalog(InputDevice& input,
                                std::span<const TableSpec* const> defaultTables);

// A whole catalogue in memory, as CatalogReader reads it from the text.
struct Catalog {
  std::vector<CatalogSection> sections;
  std::string error;
};
Catalog readCatalog(std::string_view text, std::span<const TableSpec* const> defaultTables);

}  // namespace roofspan
