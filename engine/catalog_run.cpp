#include "engine/catalog_run.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "commands/catalog_file.h"
#include "commands/catalog_writers.h"
#include "commands/drawing_fault.h"
#include "commands/format_fields.h"
#include "commands/sheet_pdf.h"
#include "engine/engine.h"
#include "platform/local_date.h"
#include "tables/table_model.h"

namespace roofspan {
namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One run of a catalogue: its tables written to the parts, one after the other.
class CatalogRun {
 public:
  CatalogRun(const Request& request, const CatalogSummary& catalog, CatalogParts& parts,
             CatalogProgress& progress)
      : request_(request),
        catalog_(catalog),
        parts_(parts),
        progress_(progress),
        options_(request.formatOptions) {
    // One date on every sheet, even of a run that goes past midnight.
    if (options_.title.date.empty()) {
      options_.title.date = todaysDate();
      options_.title.dateFilledIn = true;
    }
    options_.meta = false;  // the rows of many sections have no one section to begin with
  }

  // For a document that lists its tables first, computes each table once before (some
  // 30 µs a table, against the milliseconds of drawing its sheet), leaving out those
  // that fault, as the writing will; reads the catalogue through once more. False when
  // interrupted.
  bool listTables(RereadableInput& input) {
    if (request_.catalog.split || !request_.format->catalogContents) return true;
    CatalogReader reader(input, request_.catalog.tables);
    for (CatalogSection entry; reader.next(entry);) {
      for (const TableSpec* table : entry.tables) {
        if (progress_.stopped()) return false;
        try {
          const TableModel model =
              buildTableModel(*table, entry.section, rowsOf(*table), entry.given.utf8);
          contents_.push_back({model.nameUtf8, readableNumber(model.thickness.text), table,
                               tableSheetPages(model, options_)});
        } catch (const RunTimeFault&) {
          // Told when the tables are written.
        }
      }
    }
    return input.restart();
  }

  // Readies the parts, and the one document where the tables are not split or the
  // writer of the split files where the format has one.
  bool open() {
    if (!parts_.open()) return false;
    const CatalogPlan plan = {catalog_.tables, request_.run, options_, contents_};
    if (request_.catalog.split) {
      if (request_.format->splitCatalog != nullptr) {
        writer_ = request_.format->splitCatalog(files_, plan);
      }
      return true;
    }
    OutputDevice* document = parts_.part("catalog." + std::string(request_.format->extension));
    if (document == nullptr) return false;
    writer_ = request_.format->catalog(*document, plan);
    return parts_.good();
  }

  // The run of the table's rows: --all-rows is for the tables that take it, as their
  // commands do.
  TableRun rowsOf(const TableSpec& table) const {
    TableRun rows = request_.run;
    rows.allRows = rows.allRows && !table.allRowsHelp.empty();
    return rows;
  }

  // The section's table, written; false when a part failed.
  bool add(const CatalogSection& entry, const TableModel& model) {
    const bool newSection = entry.line != lastLine_;
    lastLine_ = entry.line;
    if (!request_.catalog.split) {
      writer_->add(model, newSection);
      return parts_.good();
    }
    if (newSection) stem_ = uniqueStem(model.nameUtf8);
    std::string name = stem_ + "-" + std::string(model.table->command) + "." +
                       std::string(request_.format->extension);
    if (writer_ != nullptr) {
      // Its file is asked for when the writer writes it.
      files_.names.push_back(std::move(name));
      writer_->add(model, newSection);
      return !files_.failed && parts_.good();
    }
    OutputDevice* file = parts_.part(name);
    if (file == nullptr) return false;
    const std::string bytes = request_.format->table(model, options_);
    file->write(bytes.data(), bytes.size());
    return parts_.good();
  }

  bool finish() {
    const bool whole = writer_ == nullptr || writer_->finish();
    // A split file that could not be had or written, said by the parts.
    if (files_.failed || !parts_.good()) return false;
    if (!parts_.finish(whole)) return false;
    if (!whole) progress_.note("the sheets cannot be drawn whole: out of memory; nothing written");
    return whole;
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

  // The split files of the tables added, asked for in their order.
  struct FilesInOrder final : OutputSequence {
    explicit FilesInOrder(CatalogParts& catalogParts) : parts(catalogParts) {}
    OutputDevice* next() override {
      if (names.empty()) return nullptr;
      OutputDevice* file = parts.part(names.front());
      names.pop_front();
      failed = failed || file == nullptr;
      return file;
    }
    CatalogParts& parts;
    std::deque<std::string> names;
    bool failed = false;  // a part could not be had, which the parts have said
  };

  const Request& request_;
  const CatalogSummary& catalog_;
  CatalogParts& parts_;
  FilesInOrder files_{parts_};
  CatalogProgress& progress_;
  FormatOptions options_;
  std::vector<CatalogEntry> contents_;
  std::unique_ptr<CatalogWriter> writer_;
  std::set<std::string> stems_;
  std::string stem_;
  std::size_t lastLine_ = 0;
};

// Why the second reading of the catalogue differs from the first.
std::string changedInput(const RereadableInput& input, const CatalogReader& reader) {
  if (!input.failure().empty()) return input.failure();
  const std::string changed = "changed while it was read; nothing written";
  return reader.error().empty() ? changed : reader.error() + " (" + changed + ")";
}

// Computes and writes every table of every section, read from the catalogue again; the
// tables that fault are noted and left out. Returns the status.
int writeTables(const Request& request, const CatalogSummary& catalog, RereadableInput& input,
                CatalogRun& run, CatalogProgress& progress) {
  std::size_t tables = 0;
  std::size_t failedTables = 0;
  std::size_t failedSections = 0;
  std::size_t done = 0;
  CatalogReader reader(input, request.catalog.tables);
  for (CatalogSection entry; reader.next(entry);) {
    bool failed = false;
    for (const TableSpec* table : entry.tables) {
      if (progress.stopped()) return 1;
      ++tables;
      try {
        // Every format of a catalogue is one beside the report: the name is whole.
        if (!run.add(entry, buildTableModel(*table, entry.section, run.rowsOf(*table),
                                            entry.given.utf8))) {
          return 1;
        }
      } catch (const RunTimeFault& fault) {
        progress.note(request.catalog.name + ", line " + std::to_string(entry.line) + " (" +
                      entry.name + ", " + std::string(table->command) +
                      "): " + runTimeFault(fault).message);
        ++failedTables;
        failed = true;
      }
    }
    failedSections += failed ? 1 : 0;
    progress.sectionDone(++done, catalog.sections);
  }
  // Read once already without a fault: a fault now is of a file changed meanwhile, and
  // nothing is put in place.
  if (!input.failure().empty() || !reader.error().empty() || done != catalog.sections) {
    progress.note(request.catalog.name + ": " + changedInput(input, reader));
    return 2;
  }
  progress.allDone();
  if (!run.finish()) return 1;
  if (failedTables == 0) return 0;
  progress.note(std::to_string(tables - failedTables) + " of " + std::to_string(tables) +
                " tables written; " + std::to_string(failedSections) + " of " +
                std::to_string(catalog.sections) + " sections with a table not written");
  return 1;
}

}  // namespace

CatalogCheck checkCatalog(const Request& request, RereadableInput& catalogue) {
  CatalogCheck check;
  check.summary = summarizeCatalog(catalogue, request.catalog.tables);
  if (!catalogue.failure().empty() || !catalogue.restart()) {
    check.fault = Fault{.kind = FaultKind::Input,
                        .message = request.catalog.name + ": " + catalogue.failure(),
                        .status = 2};
  } else if (!check.summary.error.empty()) {
    check.fault = Fault{.kind = FaultKind::Input,
                        .message = request.catalog.name + ", " + check.summary.error,
                        .status = 2};
  }
  return check;
}

CatalogEnd runCatalog(const Request& request, const CatalogSummary& catalog,
                      RereadableInput& catalogue, CatalogParts& parts, CatalogProgress& progress) {
  try {
    CatalogRun run(request, catalog, parts, progress);
    if (!run.listTables(catalogue)) {
      if (!catalogue.failure().empty())
        progress.note(request.catalog.name + ": " + catalogue.failure());
      return {1, std::nullopt};
    }
    if (!run.open()) return {1, std::nullopt};
    return {writeTables(request, catalog, catalogue, run, progress), std::nullopt};
  } catch (const DrawingFault& fault) {
    return {1, Fault{.kind = FaultKind::Drawing,
                     .message = fault.line(),
                     .status = 1,
                     .printerLine = fault.printerLine()}};
  }
}

}  // namespace roofspan
