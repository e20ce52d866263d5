#include "workbook/table_worksheet.h"

#include <algorithm>
#include <charconv>

#include "commands/format_fields.h"
#include "commands/sheet_pdf.h"
#include "commands/table_headings.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

constexpr std::size_t kTextStyle = 0;
constexpr std::size_t kLabelStyle = 2;
constexpr std::size_t kPropertyStyle = 7;  // a section property: 0.00, unframed
constexpr std::size_t kFirstNumberStyle = 8;
constexpr int kMostDecimals = 3;

constexpr double kFirstColumnWidth = 12;
constexpr double kColumnWidth = 12;
constexpr double kHeadHeight = 45;  // three lines
constexpr std::size_t kSheetNameCharacters = 31;

std::string numberFormat(int decimals) {
  return decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// The cells of a worksheet, row after row.
class CellRows {
 public:
  explicit CellRows(std::vector<WorkbookCell>& cells) : cells_(cells) {}
  std::uint32_t row() const { return row_; }
  void next(std::uint32_t rows = 1) { row_ += rows; }
  void text(std::uint32_t column, std::string text, std::size_t style = kTextStyle) {
    cells_.push_back({row_, column, CellKind::Text, std::move(text), 0, style, {}});
  }
  void number(std::uint32_t column, double value, std::size_t style) {
    cells_.push_back({row_, column, CellKind::Number, {}, value, style, {}});
  }

 private:
  std::vector<WorkbookCell>& cells_;
  std::uint32_t row_ = 0;
};

// The title, section and basis blocks of the table sheet, a line a row: labels in
// column A, the section's values in column D (the labels run over B and C) with their
// units after.
void addBlocks(const SheetData& sheet, CellRows& rows) {
  rows.text(0, sheet.title, kTitleStyle);
  rows.next(2);
  for (const auto& [label, value] : sheet.titleFields) {
    rows.text(0, label, kLabelStyle);
    rows.text(3, value);
    rows.next();
  }
  rows.next();
  rows.text(0, sheet.propertiesHeading, kLabelStyle);
  rows.next();
  for (const SheetProperty& property : sheet.properties) {
    rows.text(0, property.label);
    rows.number(3, printedNumber(property.value), kPropertyStyle);
    rows.text(4, property.unit);
    rows.next();
  }
  rows.next();
  rows.text(0, sheet.basisHeading, kLabelStyle);
  rows.next();
  for (const std::string& line : sheet.basis) {
    rows.text(0, line);
    rows.next();
  }
  rows.text(0, sheet.note);
  rows.next(2);
}

// The mark of the criterion that governs a support.
std::string governedByMark(CriterionKind kind) {
  return kind == CriterionKind::Deflection ? "たわみ" : "応力";
}

CriterionKind governingKind(const SupportSpec& support, std::size_t column) {
  for (const SupportCriterion& criterion : support.criteria) {
    if (criterion.column == column) return criterion.kind;
  }
  return CriterionKind::Deflection;  // not reached: the column is one of the support's
}

// The heads, each with its unit: the criteria's under their tag ("単純梁 (L/300)" over
// "(kg/m²)"), the sequence's own tag being its unit; then each support's governing
// value and the criterion that governs it.
void addHeads(const TableModel& model, const SheetData& sheet, CellRows& rows) {
  const TableSpec& table = *model.table;
  const std::string unit =
      "(" + withSuperscripts(columnUnit(table.columns[1], model.run.basis.units)) + ")";
  rows.text(1, sheet.groups.back().label);
  rows.next();
  std::uint32_t column = 0;
  for (const SheetColumn& head : sheet.columns) {
    rows.text(column++, head.head + "\n" + head.tag + (head.sequence ? "" : "\n" + unit),
              kHeadStyle);
  }
  for (std::size_t s = 0; s < table.supports.size(); ++s) {
    const ShownColumn governing{ShownKind::Governing, s};
    rows.text(column++, shownName(table, governing, model.run.basis, Language::Ja) + "\n" + unit,
              kHeadStyle);
    rows.text(column++, governedByHeading(table.supports[s], Language::Ja), kHeadStyle);
  }
  rows.next();
}

void addRows(const TableModel& model, const SheetData& sheet, CellRows& rows) {
  const TableSpec& table = *model.table;
  for (std::size_t r = 0; r < model.printed.size(); ++r, rows.next()) {
    std::uint32_t column = 0;
    for (std::size_t c = 0; c < table.columns.size(); ++c, ++column) {
      const PrintedValue& printed = model.printed[r][c];
      const std::size_t style = numberStyle(table.columns[c].decimals, sheet.isShaded(r, c));
      // A value the report's field cannot hold is no number: an empty cell, as in the CSV.
      if (printed.overflow) {
        rows.text(column, {}, style);
      } else {
        rows.number(column, printedNumber(printed.text), style);
      }
    }
    for (std::size_t s = 0; s < table.supports.size(); ++s) {
      const GoverningValue& governing = model.governing[r][s];
      const ColumnSpec& governed = table.columns[governing.column];
      const PrintedValue& printed = model.printed[r][governing.column];
      const std::size_t style = numberStyle(governed.decimals, false);
      if (!governing.known || printed.overflow) {
        rows.text(column++, {}, style);
        rows.text(column++, {}, kFramedTextStyle);
        continue;
      }
      rows.number(column++, printedNumber(printed.text), style);
      rows.text(column++, governedByMark(governingKind(table.supports[s], governing.column)),
                kFramedTextStyle);
    }
  }
}

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The text cut to at most characters characters.
std::string firstCharacters(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
    const Utf8Character c = decodeUtf8(text, at);
    at += c.length == 0 ? 1 : c.length;
  }
  return std::string(text.substr(0, at));
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const Utf8Character c = decodeUtf8(text, at);
    at += c.length == 0 ? 1 : c.length;
  }
  return count;
}

}  // namespace

double printedNumber(std::string_view printed) {
  const std::string readable = readableNumber(printed);
  double value = 0;
  std::from_chars(readable.data(), readable.data() + readable.size(), value);
  return value;
}

std::size_t numberStyle(int decimals, bool shaded) {
  const int d = std::clamp(decimals, 0, kMostDecimals);
  return kFirstNumberStyle + static_cast<std::size_t>(d) * 2 + (shaded ? 1 : 0);
}

WorkbookInfo tableWorkbookInfo(const DocumentProperties& properties) {
  WorkbookInfo info{properties, {}, {}};
  info.styles = {
      {},                                                                           // kTextStyle
      {.bold = true, .fontSize = 14},                                               // kTitleStyle
      {.bold = true},                                                               // kLabelStyle
      {.bold = true, .heading = true, .framed = true, .align = CellAlign::Centre},  // kHeadStyle
      {.link = true},                                                               // kLinkStyle
      {.framed = true, .align = CellAlign::Centre},                  // kFramedTextStyle
      {.framed = true, .align = CellAlign::Left},                    // kFramedNameStyle
      {.numberFormat = numberFormat(2), .align = CellAlign::Right},  // kPropertyStyle
  };
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    for (bool shaded : {false, true}) {
      info.styles.push_back(
          {.numberFormat = numberFormat(decimals), .shaded = shaded, .framed = true});
    }
  }
  return info;
}

Worksheet tableWorksheet(const TableModel& model, const SheetTitle& title, std::string name) {
  // The sheet's blocks and the five criteria's heads; the worksheet gives the governing
  // values columns of its own.
  const SheetData sheet =
      tableSheet(model, FormatOptions{.title = title, .columns = ColumnSet::Criteria});
  Worksheet worksheet;
  worksheet.name = std::move(name);
  CellRows rows(worksheet.cells);
  addBlocks(sheet, rows);
  addHeads(model, sheet, rows);
  const std::uint32_t firstRow = rows.row();
  worksheet.rowHeights.emplace_back(firstRow - 1, kHeadHeight);
  addRows(model, sheet, rows);
  const std::size_t columns = model.table->columns.size() + 2 * model.table->supports.size();
  worksheet.columnWidths.assign(columns, kColumnWidth);
  worksheet.columnWidths[0] = kFirstColumnWidth;
  // The heads stay on screen and on every printed page, with the sequence beside.
  worksheet.frozenRows = firstRow;
  worksheet.frozenColumns = 1;
  worksheet.repeatFirst = firstRow - 1;
  worksheet.repeatCount = 1;
  worksheet.header = "&L" + headerText(sheet.section) + "&C" + headerText(sheet.title) + "&R" +
                     headerText(title.project);
  const std::string date = sheet.titleFields.back().second;
  worksheet.footer = "&L" + headerText(date) + "&R&P / &N";
  return worksheet;
}

std::string SheetNames::add(std::string_view base, std::string_view suffix) {
  std::string cleaned;
  for (std::size_t at = 0; at < base.size();) {
    const Utf8Character c = decodeUtf8(base, at);
    const std::size_t length = c.length == 0 ? 1 : c.length;
    const bool refused =
        c.length == 0 || c.code < 0x20 ||
        (c.code < 0x80 &&
         std::string_view("[]:*?/\\").find(static_cast<char>(c.code)) != std::string_view::npos);
    cleaned += refused ? std::string("_") : std::string(base.substr(at, length));
    at += length;
  }
  // Excel takes no apostrophe at either end of a name.
  if (!cleaned.empty() && cleaned.front() == '\'') cleaned.front() = '_';
  if (cleaned.empty()) cleaned = "断面";
  for (int n = 1;; ++n) {
    const std::string number = n == 1 ? "" : "-" + std::to_string(n);
    const std::size_t room = kSheetNameCharacters - characterCount(suffix) - number.size();
    std::string candidate = firstCharacters(cleaned, room);
    if (!candidate.empty() && candidate.back() == '\'') candidate.back() = '_';
    candidate += number;
    candidate += suffix;
    // Excel keeps the name History for a sheet of its own.
    const std::string key = lowerCase(candidate);
    if (key != "history" && taken_.insert(key).second) return candidate;
  }
}

}  // namespace roofspan
