#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "commands/format_options.h"
#include "platform/device.h"
#include "tables/table_model.h"

namespace roofspan {

// A catalogue's one document of a format, written table after table as each is
// computed, so that no more than one table is held at a time.
class CatalogWriter {
 public:
  virtual ~CatalogWriter() = default;
  // Writes one table; newSection says it is the first of its section's.
  virtual void add(const TableModel& model, bool newSection) = 0;
  // Writes the rest of the document; false when it could not be made whole (the
  // drawing ran out of memory).
  virtual bool finish() = 0;
};

// A table of a catalogue as its contents list it, with the pages its sheet takes.
struct CatalogEntry {
  std::string nameUtf8;
  std::string thickness;  // as the section block prints it: "1.20"
  const TableSpec* table = nullptr;
  std::size_t pages = 0;
};

// What a catalogue's document is made of before its first table: the tables it holds
// (in the registry's order), how every table is computed (the basis, --all-rows for the
// tables that take it, the user's rows of each table), and the formats' options; for a
// format that lists them first, every table that will be written, in their order.
struct CatalogPlan {
  std::span<const TableSpec* const> tables;
  const TableRun& run;
  const FormatOptions& options;
  std::span<const CatalogEntry> contents = {};
};

// One long CSV table, the section and the table in front of every row, each table's
// columns of its own: a column holds one quantity in one unit.
std::unique_ptr<CatalogWriter> catalogCsv(OutputDevice& out, const CatalogPlan& plan);

// One JSON object (commands/catalog_json.cpp): the schema, the units and the basis, each
// kind of table's terms, then the tables, their rows as arrays.
std::unique_ptr<CatalogWriter> catalogJson(OutputDevice& out, const CatalogPlan& plan);

// The table sheets after their contents pages (of the plan's contents), an outline entry
// for the contents, for each section and, under it, each of its tables; every page's
// foot numbers it in its sheet and in the document. Raises a DrawingFault when they
// cannot be drawn.
std::unique_ptr<CatalogWriter> catalogSheets(OutputDevice& out, const CatalogPlan& plan);

// A split catalogue's table sheets, each a PDF document to the next of files, in the
// order they are added, as the table command would write it (some together, once
// drawn); raises a DrawingFault when they cannot be drawn.
std::unique_ptr<CatalogWriter> catalogSheetFiles(OutputSequence& files, const CatalogPlan& plan);

// The file stem a split catalogue gives a section's tables: the name made safe for a
// file system (/ \ : * ? " < > | and control characters become _, no leading dot, at
// most 100 bytes); "section" stands in for a name with nothing left.
std::string splitFileStem(std::string_view nameUtf8);

}  // namespace roofspan
