// Fuzzes the catalogue's reading of a file. Its CSV reader is held to a reading of
// RFC 4180 written here on its own, a byte at a time: the same records, fields and
// lines, or the same first error at the same line and column. Then every section the
// catalogue takes must be stored bit for bit as `roofspan span` stores the same
// --name, --t, --ix and --zx, with the tables its table cell names; and the catalogue
// must refuse the file exactly where the first record is that the command line would
// refuse, or that leaves a required cell empty, naming that record's line and the
// column of its first bad cell.
//
// Input: byte 0 bit 0 chooses the tables a section without a table cell gets (all, or
// the span table alone); the rest is the file.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/catalog_file.h"
#include "commands/csv_reader.h"
#include "engine/command_table.h"
#include "engine/option_table.h"
#include "fuzz/findings.h"
#include "fuzz/rfc4180.h"

namespace {

using roofspan::CsvTable;
using roofspan::TableSpec;
using roofspan::fuzz::Error;
using roofspan::fuzz::Field;
using roofspan::fuzz::Reading;
using roofspan::fuzz::Record;

[[noreturn]] void fail(const char* what, const std::string& text, const std::string& detail) {
  roofspan::fuzz::finding("catalogue reading disagrees", what, text, detail);
}

std::string describe(const std::optional<Error>& error) {
  if (!error) return "no error";
  return "line " + std::to_string(error->line) + ", column " + std::to_string(error->column) +
         ": " + error->reason;
}

void checkCsv(const std::string& text, const Reading& model, const CsvTable& table) {
  const std::optional<Error> got =
      table.error
          ? std::optional<Error>(Error{table.error->line, table.error->column, table.error->reason})
          : std::nullopt;
  if (model.error.has_value() != got.has_value() ||
      (got && (got->line != model.error->line || got->column != model.error->column ||
               got->reason != model.error->reason))) {
    fail("the CSV error", text, "read: " + describe(got) + "\nmodel: " + describe(model.error));
  }
  if (table.records.size() != model.records.size()) fail("the number of records", text, "");
  for (std::size_t r = 0; r < model.records.size(); ++r) {
    const Record& want = model.records[r];
    const roofspan::CsvRecord& have = table.records[r];
    if (have.line != want.line || have.fields.size() != want.fields.size()) {
      fail("a record", text, "record " + std::to_string(r));
    }
    for (std::size_t f = 0; f < want.fields.size(); ++f) {
      if (have.fields[f].text != want.fields[f].text ||
          have.fields[f].line != want.fields[f].line) {
        fail("a field", text, "record " + std::to_string(r) + " field " + std::to_string(f));
      }
    }
  }
}

// --- the sections, as the command line reads them ---

std::string trimmedLower(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::string key(cell.substr(first, cell.find_last_not_of(" \t") - first + 1));
  for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return key;
}

constexpr const char* kColumns[] = {"name", "t", "ix", "zx", "table"};
constexpr const char* kOptions[] = {"--name", "--t", "--ix", "--zx"};

// Where each column is, or nothing when the header is not one the catalogue takes.
std::optional<std::vector<std::size_t>> columnsOf(const Record& header) {
  std::vector<std::size_t> index(5, SIZE_MAX);
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string key = trimmedLower(header.fields[i].text);
    const auto* known = std::find_if(std::begin(kColumns), std::end(kColumns),
                                     [&](const char* name) { return key == name; });
    if (known == std::end(kColumns)) return std::nullopt;
    std::size_t& slot = index[static_cast<std::size_t>(known - std::begin(kColumns))];
    if (slot != SIZE_MAX) return std::nullopt;
    slot = i;
  }
  for (std::size_t c = 0; c < 4; ++c) {
    if (index[c] == SIZE_MAX) return std::nullopt;
  }
  return index;
}

// The tables a table cell names, or nothing when it names none.
std::optional<std::vector<const TableSpec*>> tablesOf(
    std::string_view cell, const std::vector<const TableSpec*>& defaults) {
  const std::string key = trimmedLower(cell);
  if (key.empty()) return defaults;
  if (key == "both")
    return std::vector<const TableSpec*>(roofspan::tableSpecs().begin(),
                                         roofspan::tableSpecs().end());
  if (const TableSpec* table = roofspan::findTable(key))
    return std::vector<const TableSpec*>{table};
  return std::nullopt;
}

bool blank(std::string_view cell) {
  return cell.find_first_not_of(" \t") == std::string_view::npos;
}

void checkSections(const std::string& text, const Reading& model,
                   const std::vector<const TableSpec*>& defaults,
                   const roofspan::Catalog& catalog) {
  if (model.records.empty()) {
    if (catalog.error.empty()) fail("a file without a header is taken", text, "");
    return;
  }
  const std::optional<std::vector<std::size_t>> columns = columnsOf(model.records[0]);
  if (!columns) {
    if (catalog.error.empty()) fail("a header it should refuse is taken", text, "");
    return;
  }
  std::size_t taken = 0;
  for (std::size_t r = 1; r < model.records.size(); ++r) {
    const Record& record = model.records[r];
    if (std::all_of(record.fields.begin(), record.fields.end(),
                    [](const Field& f) { return blank(f.text); })) {
      continue;
    }
    // The record's first bad cell, by the columns' order: empty, or one the command
    // line refuses (it reads its arguments in that order and names the first it refuses).
    std::vector<std::string> values;
    std::vector<const char*> arguments;
    for (std::size_t c = 0; c < 4; ++c) {
      const std::string& cell = record.fields[(*columns)[c]].text;
      if (cell.find('\0') != std::string::npos) return;  // no argument holds a NUL
      values.push_back(cell);
    }
    for (std::size_t c = 0; c < 4; ++c) {
      if (blank(values[c])) continue;
      arguments.push_back(kOptions[c]);
      arguments.push_back(values[c].c_str());
    }
    const roofspan::ParsedOptions parsed =
        roofspan::parseOptions(*roofspan::findCommand("span"), arguments, roofspan::Charset::Utf8);
    std::optional<std::size_t> bad;
    for (std::size_t c = 0; c < 4 && !bad; ++c) {
      if (blank(values[c]) || parsed.error.starts_with(std::string(kOptions[c]) + ":")) bad = c;
    }
    if (!parsed.error.empty() && !bad) fail("an unexpected refusal", text, parsed.error);
    std::optional<std::vector<const TableSpec*>> tables =
        (*columns)[4] == SIZE_MAX ? defaults
                                  : tablesOf(record.fields[(*columns)[4]].text, defaults);
    if (!bad && !tables) bad = 4;
    if (bad) {
      const std::string place = "line " + std::to_string(record.fields[(*columns)[*bad]].line) +
                                ", column " + std::to_string((*columns)[*bad] + 1) + " (" +
                                kColumns[*bad] + ")";
      if (!catalog.error.starts_with(place)) {
        fail("the refusal names another cell", text,
             "read: " + catalog.error + "\nmodel: " + place);
      }
      return;
    }
    if (taken >= catalog.sections.size()) fail("a section is missing", text, catalog.error);
    const roofspan::CatalogSection& entry = catalog.sections[taken++];
    const roofspan::PlateSection& want = parsed.options.section;
    if (entry.line != record.line || entry.name != values[0] ||
        std::memcmp(entry.section.name, want.name, sizeof want.name) != 0 ||
        std::bit_cast<std::uint32_t>(entry.section.thickness) !=
            std::bit_cast<std::uint32_t>(want.thickness) ||
        std::bit_cast<std::uint32_t>(entry.section.ix) != std::bit_cast<std::uint32_t>(want.ix) ||
        std::bit_cast<std::uint32_t>(entry.section.zx) != std::bit_cast<std::uint32_t>(want.zx) ||
        entry.tables != *tables) {
      fail("a section is not stored as the command line stores it", text,
           "record " + std::to_string(r));
    }
  }
  if (taken != catalog.sections.size()) fail("more sections than records", text, "");
  const bool none = catalog.error.find("no section after the header row") != std::string::npos;
  if ((taken == 0) != none || (taken != 0) != catalog.error.empty()) {
    fail("the catalogue's error", text, catalog.error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<const TableSpec*> defaults =
      (data[0] & 1) != 0
          ? std::vector<const TableSpec*>{&roofspan::tableSpec(roofspan::TableKind::Span)}
          : std::vector<const TableSpec*>(roofspan::tableSpecs().begin(),
                                          roofspan::tableSpecs().end());
  const Reading model = roofspan::fuzz::readRfc4180(text);
  checkCsv(text, model, roofspan::readCsv(text));
  if (model.error) return 0;
  checkSections(text, model, defaults, roofspan::readCatalog(text, defaults));
  return 0;
}
