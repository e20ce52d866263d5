/*
 * Turns a catalogue's CSV into sections ready for the table commands. The header row is read once
 * into an index from each known column to its place in the records, and every later record is read
 * through that index, so the columns may stand in any order. CatalogReader hands out one section
 * per call and stops for good at the first fault, which error() keeps with its line and column.
 * summarizeCatalog and readCatalog both run this reader to its end, so they accept and refuse the
 * same input.
 */
#include "commands/catalog_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "commands/csv_reader.h"
#include "commands/option_values.h"
#include "platform/message_text.h"

namespace roofspan {
namespace {

// The order is shared with kColumnNames and the header's index, and the required columns must come
// first, since c < kRequired is what marks a column as required.
enum class Column { Name, Thickness, Ix, Zx, Table };
constexpr std::size_t kColumns = 5;
constexpr std::string_view kColumnNames[kColumns] = {"name", "t", "ix", "zx", "table"};
constexpr std::size_t kRequired = 4;  // the first four
// Zero is a real place, the first column, so absence needs a value no field can have.
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

std::string at(std::size_t line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A header cell as a column's name: without blanks around it, in lower case.
std::string columnKey(std::string_view cell) {
  // On an empty or all-blank cell first is npos; the test below then gives an empty key, where
  // substr from npos would throw. " Ix " gives "ix".
  const std::size_t first = cell.find_first_not_of(" \t");
  const std::size_t last = cell.find_last_not_of(" \t");
  std::string key(first == std::string_view::npos ? "" : cell.substr(first, last - first + 1));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool blank(std::string_view cell) {
  return cell.find_first_not_of(" \t") == std::string_view::npos;
}

// Where each column stands in the records, or the header's fault.
struct Header {
  std::array<std::size_t, kColumns> index{};
  std::string error;
};

Header readHeader(const CsvRecord& record) {
  Header header;
  header.index.fill(kAbsent);
  // The leftmost bad cell is the one told. An empty header cell matches no name, so a stray comma
  // at the end of the header is refused too.
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string key = columnKey(record.fields[i].text);
    const auto* known = std::find(std::begin(kColumnNames), std::end(kColumnNames), key);
    const std::string place =
        at(record.line, i + 1) + " (" + quotedValue(record.fields[i].text) + "): ";
    if (known == std::end(kColumnNames)) {
      header.error = place + "is not one of the columns name, t, ix, zx, table";
      return header;
    }
    std::size_t& index = header.index[static_cast<std::size_t>(known - std::begin(kColumnNames))];
    if (index != kAbsent) {
      header.error = place + "names the column " + key + " a second time";
      return header;
    }
    index = i;
  }
  // A missing column has no cell to point at, so the place told is one past the last: the header
  // "name,t,ix" gives column 4 and "no column zx".
  for (std::size_t c = 0; c < kRequired; ++c) {
    if (header.index[c] == kAbsent) {
      header.error = at(record.line, record.fields.size() + 1) + ": no column " +
                     std::string(kColumnNames[c]) + "; name, t, ix and zx are required";
      return header;
    }
  }
  return header;
}

std::optional<std::string> readTables(std::string_view cell,
                                      std::span<const TableSpec* const> defaultTables,
                                      std::vector<const TableSpec*>& tables) {
  const std::string key = columnKey(cell);
  if (key.empty()) {
    tables.assign(defaultTables.begin(), defaultTables.end());
  } else if (key == "both") {
    tables.assign(tableSpecs().begin(), tableSpecs().end());
  } else if (const TableSpec* table = findTable(key)) {
    tables = {table};
  } else {
    // "span, load or both": each table's word, then the word for all of them.
    std::string known;
    for (const TableSpec* each : tableSpecs()) known += std::string(each->command) + ", ";
    // The list ends in ", " after its last word; those two characters give way to " or both", so
    // at least one table must be registered.
    known.replace(known.size() - 2, 2, " or both");
    return quotedValue(cell) + " is not " + known;
  }
  return std::nullopt;
}

// The section of one record, or what is wrong with its first bad cell.
std::optional<std::string> readSection(const CsvRecord& record,
                                       const std::array<std::size_t, kColumns>& index,
                                       std::span<const TableSpec* const> defaultTables,
                                       CatalogSection& entry) {
  entry.line = record.line;
  // Cells are checked in the order of Column, not of the file: with zx before name and both bad,
  // name is told.
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (index[c] == kAbsent) continue;
    const CsvField& field = record.fields[index[c]];
    // The line is the cell's own, as a quoted cell with line ends can make a record run over
    // several lines.
    const std::string place =
        at(field.line, index[c] + 1) + " (" + std::string(kColumnNames[c]) + ")";
    if (c < kRequired && blank(field.text)) {
      return place + ": the cell is empty; every section needs its name, t, Ix and Zx";
    }
    std::optional<std::string> refused;
    switch (static_cast<Column>(c)) {
      case Column::Name:
        entry.name = field.text;
        refused = readGivenName(place, field.text, Charset::Utf8, entry.section.name, entry.given);
        break;
      case Column::Thickness:
        refused = readSectionValue(place, field.text, SectionValue::Thickness, entry.section);
        break;
      case Column::Ix:
        refused = readSectionValue(place, field.text, SectionValue::Ix, entry.section);
        break;
      case Column::Zx:
        refused = readSectionValue(place, field.text, SectionValue::Zx, entry.section);
        break;
      case Column::Table:
        // readTables gives its reason without a place, unlike the option readers, which are handed
        // the place.
        if (std::optional<std::string> reason =
                readTables(field.text, defaultTables, entry.tables)) {
          refused = place + ": " + *reason;
        }
        break;
    }
    if (refused) return refused;
  }
  // Without a table column the loop never reaches readTables, and the section would be left with
  // no tables.
  if (index[static_cast<std::size_t>(Column::Table)] == kAbsent) {
    entry.tables.assign(defaultTables.begin(), defaultTables.end());
  }
  return std::nullopt;
}

}  // namespace

CatalogReader::CatalogReader(InputDevice& input, std::span<const TableSpec* const> defaultTables)
    : csv_(input), defaultTables_(defaultTables) {}

bool CatalogReader::fail(std::string error) {
  error_ = std::move(error);
  return false;
}

bool CatalogReader::readHeader() {
  // Set before the reading, so a header that failed is not tried again on the records after it.
  headerRead_ = true;
  if (!csv_.next(record_)) {
    if (!csv_.error())
      return fail("line 1, column 1: no header row naming the columns name, t, ix, zx");
    return false;
  }
  lastLine_ = record_.line;
  // Qualified because the member of the same name hides the free function.
  const Header header = ::roofspan::readHeader(record_);
  if (!header.error.empty()) return fail(header.error);
  columns_ = header.index;
  return true;
}

bool CatalogReader::next(CatalogSection& section) {
  // An error already kept ends every later call here, and csvFault leaves it as it is.
  if (!error_.empty() || (!headerRead_ && !readHeader())) return csvFault();
  while (csv_.next(record_)) {
    lastLine_ = record_.line;
    // Skipped before readSection, which would refuse the record for its empty name.
    if (std::all_of(record_.fields.begin(), record_.fields.end(),
                    [](const CsvField& field) { return blank(field.text); })) {
      continue;
    }
    section = CatalogSection{};
    if (std::optional<std::string> error =
            readSection(record_, columns_, defaultTables_, section)) {
      return fail(std::move(*error));
    }
    ++sections_;
    return true;
  }
  if (sections_ == 0 && !csv_.error()) {
    return fail(at(lastLine_ + 1, 1) + ": no section after the header row");
  }
  return csvFault();
}

// The CSV reader's fault, when it found one, as the catalogue's error; false.
bool CatalogReader::csvFault() {
  if (error_.empty() && csv_.error()) {
    const CsvError& error = *csv_.error();
    error_ = at(error.line, error.column) + ": " + error.reason;
  }
  return false;
}

CatalogSummary summarizeCatalog(InputDevice& input,
                                std::span<const TableSpec* const> defaultTables) {
  CatalogSummary summary;
  CatalogReader reader(input, defaultTables);
  // One flag per registered table, by its place there, so the summary names each table once and in
  // that order, whatever order the records ask for them.
  std::vector<bool> used(tableSpecs().size(), false);
  for (CatalogSection section; reader.next(section);) {
    ++summary.sections;
    for (const TableSpec* table : section.tables) {
      // Compares addresses: defaultTables must hold the registry's own pointers, or the place
      // found would be one past the end of used.
      const auto place = std::find(tableSpecs().begin(), tableSpecs().end(), table);
      used[static_cast<std::size_t>(place - tableSpecs().begin())] = true;
    }
  }
  // After a fault the count and the tables cover just the sections before it, so the error is to
  // be looked at first.
  summary.error = reader.error();
  for (std::size_t t = 0; t < used.size(); ++t) {
    if (used[t]) summary.tables.push_back(tableSpecs()[t]);
  }
  return summary;
}

Catalog readCatalog(std::string_view text, std::span<const TableSpec* const> defaultTables) {
  TextInput input(text);
  CatalogReader reader(input, defaultTables);
  Catalog catalog;
  // Sections read before a fault stay in the result beside the error.
  for (CatalogSection section; reader.next(section);) catalog.sections.push_back(section);
  catalog.error = reader.error();
  return catalog;
}

}  // namespace roofspan
