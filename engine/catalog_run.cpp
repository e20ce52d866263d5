#include "engine/catalog_run.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "commands/catalog_file.h"
#include "commands/catalog_writers.h"
#include "commands/drawing_fault.h"
#include "engine/engine.h"
#include "platform/local_date.h"
#include "tables/table_model.h"

namespace roofspan {
namespace {

// The tables the catalogue writes, in the registry's order.
std::vector<const TableSpec*> tablesUsed(const Catalog& catalog) {
  std::vector<const TableSpec*> used;
  for (const TableSpec* table : tableSpecs()) {
    for (const CatalogSection& entry : catalog.sections) {
      if (std::find(entry.tables.begin(), entry.tables.end(), table) != entry.tables.end()) {
        used.push_back(table);
        break;
      }
    }
  }
  return used;
}

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One run of a catalogue: its tables written to the parts, one after the other.
class CatalogRun {
 public:
  CatalogRun(const Request& request, const Catalog& catalog, CatalogParts& parts)
      : request_(request), catalog_(catalog), parts_(parts), options_(request.formatOptions) {
    // One date on every sheet, even of a run that goes past midnight.
    if (options_.title.date.empty()) options_.title.date = todaysDate();
    options_.meta = false;  // the rows of many sections have no one section to begin with
  }

  // Readies the parts, and the one document where the tables are not split.
  bool open() {
    if (!parts_.open()) return false;
    if (request_.catalog.split) return true;
    OutputDevice* document = parts_.part("catalog." + std::string(request_.format->extension));
    if (document == nullptr) return false;
    const std::vector<const TableSpec*> tables = tablesUsed(catalog_);
    writer_ = request_.format->catalog(*document, {tables, request_.run.basis, options_});
    return parts_.good();
  }

  // The section's table, written; false when a part failed.
  bool add(const CatalogSection& entry, const TableModel& model) {
    const bool newSection = entry.line != lastLine_;
    lastLine_ = entry.line;
    if (writer_ != nullptr) {
      writer_->add(model, newSection);
      return parts_.good();
    }
    if (newSection) stem_ = uniqueStem(model.nameUtf8);
    OutputDevice* file = parts_.part(stem_ + "-" + std::string(model.table->command) + "." +
                                     std::string(request_.format->extension));
    if (file == nullptr) return false;
    const std::string bytes = request_.format->table(model, options_);
    file->write(bytes.data(), bytes.size());
    return parts_.good();
  }

  bool finish() {
    if (writer_ != nullptr) writer_->finish();
    return parts_.finish();
  }

 private:
  // The section's file stem, numbered when an earlier section has it (in any letter
  // case, for the file systems that do not tell them apart).
  std::string uniqueStem(std::string_view name) {
    const std::string stem = splitFileStem(name);
    std::string candidate = stem;
    for (int n = 2; !stems_.insert(lowerCase(candidate)).second; ++n) {
      candidate = stem + "-" + std::to_string(n);
    }
    return candidate;
  }

  const Request& request_;
  const Catalog& catalog_;
  CatalogParts& parts_;
  FormatOptions options_;
  std::unique_ptr<CatalogWriter> writer_;
  std::set<std::string> stems_;
  std::string stem_;
  std::size_t lastLine_ = 0;
};

// Computes and writes every table of every section; the tables that fault are noted
// and left out. Returns the status.
int writeTables(const Request& request, const Catalog& catalog, CatalogRun& run,
                CatalogProgress& progress) {
  std::size_t tables = 0;
  std::size_t failedTables = 0;
  std::size_t failedSections = 0;
  for (std::size_t s = 0; s < catalog.sections.size(); ++s) {
    const CatalogSection& entry = catalog.sections[s];
    bool failed = false;
    for (const TableSpec* table : entry.tables) {
      if (progress.stopped()) return 1;
      ++tables;
      // --all-rows is for the tables that take it, as their commands do.
      TableRun rows = request.run;
      rows.allRows = rows.allRows && !table->allRowsHelp.empty();
      try {
        if (!run.add(entry, buildTableModel(*table, entry.section, rows))) return 1;
      } catch (const RunTimeFault& fault) {
        progress.note(request.catalog.name + ", line " + std::to_string(entry.line) + " (" +
                      entry.name + ", " + std::string(table->command) +
                      "): " + runTimeFault(fault).message);
        ++failedTables;
        failed = true;
      }
    }
    failedSections += failed ? 1 : 0;
    progress.sectionDone(s + 1, catalog.sections.size());
  }
  progress.allDone();
  if (!run.finish()) return 1;
  if (failedTables == 0) return 0;
  progress.note(std::to_string(tables - failedTables) + " of " + std::to_string(tables) +
                " tables written; " + std::to_string(failedSections) + " of " +
                std::to_string(catalog.sections.size()) + " sections with a table not written");
  return 1;
}

}  // namespace

CatalogEnd runCatalog(const Request& request, CatalogParts& parts, CatalogProgress& progress) {
  const Catalog catalog = readCatalog(request.catalog.text, request.catalog.tables);
  if (!catalog.error.empty()) {
    return {2, Fault{.kind = FaultKind::Input,
                     .message = request.catalog.name + ", " + catalog.error,
                     .status = 2}};
  }
  try {
    CatalogRun run(request, catalog, parts);
    if (!run.open()) return {1, std::nullopt};
    return {writeTables(request, catalog, run, progress), std::nullopt};
  } catch (const DrawingFault& fault) {
    return {1, Fault{.kind = FaultKind::Drawing,
                     .message = fault.line(),
                     .status = 1,
                     .printerLine = fault.printerLine()}};
  }
}

}  // namespace roofspan
