#include "commands/sheet_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/basis_statement.h"
#include "commands/document_properties.h"
#include "commands/drawing_fault.h"
#include "commands/format_fields.h"
#include "commands/table_headings.h"
#include "platform/local_date.h"
#include "platform/memory_device.h"
#include "render/sheet_layout.h"
#include "tables/design_basis.h"

namespace roofspan {

std::string withSuperscripts(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool power = i > 0 && text[i - 1] == 'm' && c >= '2' && c <= '4' &&
                       (i + 1 == text.size() || text[i + 1] == '/' || text[i + 1] == ')');
    if (!power) {
      out.push_back(c);
      continue;
    }
    out += c == '2' ? "²" : c == '3' ? "³" : "⁴";
  }
  return out;
}

std::string scientific(double value) {
  const int exponent = static_cast<int>(std::floor(std::log10(value)));
  char mantissa[32];
  static_cast<void>(
      std::snprintf(mantissa, sizeof mantissa, "%g", value / std::pow(10.0, exponent)));
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string power;
  for (char digit : std::to_string(exponent)) {
    power += digit == '-' ? "⁻" : kDigits[digit - '0'];
  }
  return std::string(mantissa) + "×10" + power;
}

namespace {

// A figure of 1 or more as its digits times 10 to a power, the same digits: "2100000"
// is "2.1×10⁶", "2050000.5" is "2.0500005×10⁶".
std::string scientificFigure(std::string_view figure) {
  const std::size_t point = std::min(figure.find('.'), figure.size());
  std::string digits;
  for (char c : figure) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (point == 0 || digits.empty()) return std::string(figure);
  const std::string mantissa =
      digits.size() == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string power;
  for (char digit : std::to_string(point - 1)) power += kDigits[digit - '0'];
  return mantissa + "×10" + power;
}

// The sheet's own words, in each language.
struct SheetWords {
  std::string_view section, project, engineer, date;
  std::string_view propertiesHeading, thickness, ix, zx;
  std::string_view basisHeading, deflectionLimits, listJoin, cantilever;
  std::string_view shaded, note;
};

constexpr SheetWords kJapanese = {
    .section = "製品・断面",
    .project = "工事名",
    .engineer = "設計者",
    .date = "日付",
    .propertiesHeading = "断面性能（幅 1 m あたり）",
    .thickness = "板厚 t =",
    .ix = "断面二次モーメント Ix =",
    .zx = "断面係数 Zx =",
    .basisHeading = "設計条件",
    .deflectionLimits = "たわみ制限 ",
    .listJoin = "、",
    .cantilever = "片持ち梁",
    .shaded = "網掛けは各支持条件の決定値",
    .note =
        "荷重は幅 1 m "
        "あたりの等分布荷重。自重は含まない：表と照合する荷重に折板の自重を含めること。",
};

constexpr SheetWords kEnglish = {
    .section = "Section",
    .project = "Project",
    .engineer = "Engineer",
    .date = "Date",
    .propertiesHeading = "Section properties (per 1 m of width)",
    .thickness = "thickness t =",
    .ix = "second moment of area Ix =",
    .zx = "section modulus Zx =",
    .basisHeading = "Design basis",
    .deflectionLimits = "deflection: ",
    .listJoin = ", ",
    .cantilever = "cantilever",
    .shaded = "shaded: governing",
    .note =
        "Uniform loads per 1 m of width. Self-weight is not included: add the plate's own "
        "weight to the load.",
};

const SheetWords& wordsIn(Language language) {
  return language == Language::En ? kEnglish : kJapanese;
}

// The deflection limits the criteria's heads name: 単純梁 L/300, ...
std::string deflectionLimits(const TableSpec& table, const DesignBasis& basis, Language language) {
  std::string limits;
  for (const ColumnSpec& column : table.columns) {
    if (column.limit != ColumnLimit::Deflection &&
        column.limit != ColumnLimit::CantileverDeflection) {
      continue;
    }
    limits += (limits.empty() ? "" : std::string(wordsIn(language).listJoin)) +
              std::string(column.sheetName.in(language)) + " " + criterionTag(column, basis);
  }
  return limits;
}

// The basis as the sheet states it, in its units, a line for each term but the units
// (the heads say them) and the self-weight (the note under the blocks does): E (as a
// power of ten in kgf) and the allowable stress, the deflection limits the table's
// columns name, and g where SI loads were converted by it.
std::vector<std::string> basisLines(const TableSpec& table, const DesignBasis& basis,
                                    Language language) {
  std::vector<std::string> lines;
  for (const StatedTerm& term : statedBasis(basis, language)) {
    const std::string named = std::string(term.label) + " " + std::string(term.symbol) + " = ";
    switch (term.kind) {
      case BasisTermKind::Modulus:
        // 2.1×10⁶ reads back as 2.1E6, the figure itself.
        lines.push_back(named +
                        (basis.units == Units::Si ? term.figure : scientificFigure(term.figure)) +
                        " " + term.unit);
        break;
      case BasisTermKind::AllowableStress:
      case BasisTermKind::Gravity:
        lines.push_back(named + term.figure + " " + term.unit);
        break;
      case BasisTermKind::Deflection:
        lines.push_back(std::string(wordsIn(language).deflectionLimits) +
                        deflectionLimits(table, basis, language));
        break;
      case BasisTermKind::Units:
      case BasisTermKind::CantileverDeflection:  // on the line of the limits
      case BasisTermKind::SelfWeight:
        break;
    }
  }
  return lines;
}

// Says, as the printout's note does, that the rows run on past the table's own end:
// "12.00 m まで全行表示：単純梁 6.00 m 以降 50 kg/m² 未満", short enough for the
// basis block's column in SI too.
std::string allRowsLine(const TableModel& model, Language language) {
  const bool en = language == Language::En;
  const std::optional<RowRange>& rows = userRows(*model.table, model.run);
  const std::string last = rangeValueText(rows ? rows->last : 1200, 2) + " m";
  std::string line = en ? "every span to " + last + " shown" : last + " まで全行表示";
  if (model.end.ruleRows < model.rows.size()) {
    const Units units = model.run.basis.units;
    const std::string from = readableNumber(model.printed[model.end.ruleRows][0].text) + " m";
    const std::string least =
        std::to_string(leastLoad(units)) + " " + std::string(loadUnitSign(units));
    line += en ? ": simple-beam load below " + least + " from " + from
               : "：単純梁 " + from + " 以降 " + least + " 未満";
  }
  return line;
}

std::string cellText(const ColumnSpec& column, const PrintedValue& printed) {
  // As the report prints it, a value its field cannot hold as asterisks, but with the
  // zero before a bare point that a reader outside the report expects.
  return printed.overflow ? std::string(column.width, '*') : readableNumber(printed.text);
}

// A governing value with the mark of what governs it: "398 δ"; the asterisks of its
// field where which value governs cannot be told.
std::string governingText(const TableModel& model, std::size_t r, std::size_t support) {
  const GoverningValue& governing = model.governing[r][support];
  const ColumnSpec& column = model.table->columns[governing.column];
  const std::optional<CriterionKind> by = governedBy(model, r, support);
  if (!by) return std::string(column.width, '*');
  return cellText(column, model.printed[r][governing.column]) + " " +
         std::string(criterionMark(*by));
}

// The head over the shown columns of a kind: the criteria's, then the governing values'.
void addGroups(const TableModel& model, const std::vector<ShownColumn>& shown, Language language,
               SheetData& sheet) {
  const TableSpec& table = *model.table;
  const std::string unit(shownUnit(table, shown.back(), model.run.basis.units));
  for (std::size_t first = 1; first < shown.size();) {
    std::size_t count = 0;
    while (first + count < shown.size() && shown[first + count].kind == shown[first].kind) ++count;
    const bool governing = shown[first].kind == ShownKind::Governing;
    // The marks of the governing values are told in the basis block, which has room.
    const std::string label =
        governing
            ? std::string(language == Language::En ? "governing" : "決定値") + " (" + unit + ")"
            : std::string(table.chart.valueName.in(language)) + " (" + unit + ")　" +
                  std::string(wordsIn(language).shaded);
    sheet.groups.push_back({first, count, label});
    first += count;
  }
}

void addHeads(const TableModel& model, const FormatOptions& options, SheetData& sheet) {
  const TableSpec& table = *model.table;
  const Language language = options.language;
  const std::vector<ShownColumn> shown = shownColumns(table, options.columns);
  for (const ShownColumn& column : shown) {
    if (column.kind == ShownKind::Governing) {
      sheet.columns.push_back({std::string(table.supports[column.index].sheetName.in(language)),
                               language == Language::En ? "governing" : "決定値", false});
      continue;
    }
    const ColumnSpec& spec = table.columns[column.index];
    // A stress column names fb alone: its figure, too wide for the column, is the basis
    // block's.
    const std::string tag = column.kind == ShownKind::Sequence
                                ? std::string(shownUnit(table, column, model.run.basis.units))
                            : spec.limit == ColumnLimit::Stress
                                ? "fb"
                                : criterionTag(spec, model.run.basis);
    sheet.columns.push_back({std::string(spec.sheetName.in(language)), "(" + tag + ")",
                             column.kind == ShownKind::Sequence});
  }
  addGroups(model, shown, language, sheet);
}

// The rows' cells of the shown columns, and the shade of each governing criterion's.
void addCells(const TableModel& model, const FormatOptions& options, SheetData& sheet) {
  const TableSpec& table = *model.table;
  const std::vector<ShownColumn> shown = shownColumns(table, options.columns);
  const std::size_t columns = shown.size();
  sheet.cells.reserve(model.printed.size() * columns);
  sheet.shaded.assign(model.printed.size() * columns, 0);
  for (std::size_t r = 0; r < model.printed.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const ShownColumn& column = shown[c];
      if (column.kind == ShownKind::Governing) {
        sheet.cells.push_back(governingText(model, r, column.index));
        continue;
      }
      sheet.cells.push_back(cellText(table.columns[column.index], model.printed[r][column.index]));
      // Each support's governing value, the smaller of its pair; the bending stress may
      // govern both beams. Where which is smaller cannot be told, nothing is shaded.
      for (const GoverningValue& governing : model.governing[r]) {
        if (column.kind == ShownKind::Criterion && governing.known &&
            governing.column == column.index) {
          sheet.shaded[r * columns + c] = 1;
        }
      }
    }
  }
}

// The sheet but for its rows' cells.
SheetData sheetWithoutCells(const TableModel& model, const FormatOptions& options) {
  const TableSpec& table = *model.table;
  const Language language = options.language;
  const SheetWords& words = wordsIn(language);
  const SheetTitle& title = options.title;
  SheetData sheet;
  sheet.title = table.name.in(language);
  sheet.section = model.nameUtf8;
  sheet.titleFields = titleFields(model.nameUtf8, title, language);
  sheet.propertiesHeading = words.propertiesHeading;
  sheet.properties = {{std::string(words.thickness), readableNumber(model.thickness.text), "mm"},
                      {std::string(words.ix), readableNumber(model.ix.text), "cm⁴/m"},
                      {std::string(words.zx), readableNumber(model.zx.text), "cm³/m"}};
  sheet.basisHeading = words.basisHeading;
  sheet.basis = basisLines(table, model.run.basis, language);
  if (model.run.allRows) sheet.basis.push_back(allRowsLine(model, language));
  if (options.columns != ColumnSet::Criteria) {
    sheet.basis.push_back((language == Language::En ? "governing: " : "決定値：") +
                          std::string(markLegend(language)));
  }
  sheet.note = words.note;
  addHeads(model, options, sheet);
  // English is set apart by blanks, not by the ideographic space.
  if (language == Language::En) {
    sheet.separator = "  ";
    sheet.continued = " (continued)";
    sheet.noRows = "(no rows)";
    sheet.documentPage = "  in all ";
  }
  // Every page says what it is a page of, should it come loose.
  const std::string date = sheet.titleFields.back().second;
  std::string identity =
      "t " + readableNumber(model.thickness.text) + " mm" + sheet.separator + sheet.title;
  sheet.footer = model.nameUtf8.empty() ? identity : model.nameUtf8 + sheet.separator + identity;
  if (!title.project.empty()) sheet.footer += sheet.separator + title.project;
  sheet.footer += sheet.separator + date;
  return sheet;
}

}  // namespace

SheetData tableSheet(const TableModel& model, const FormatOptions& options) {
  SheetData sheet = sheetWithoutCells(model, options);
  addCells(model, options, sheet);
  return sheet;
}

std::size_t tableSheetPages(const TableModel& model, const FormatOptions& options) {
  SheetShape shape = sheetShape(sheetWithoutCells(model, options));
  shape.rows = model.printed.size();
  return paginate(shape).pages;
}

namespace {

const Renderers& sheetRenderers() {
  RenderersLoad drawing = loadRenderers(Drawing::Pages);
  if (drawing.renderers == nullptr) {
    throw DrawingFault("the sheet cannot be drawn: " + drawing.error, false);
  }
  return *drawing.renderers;
}

std::unique_ptr<SheetDocument> opened(std::unique_ptr<SheetDocument> document) {
  if (document == nullptr) {
    throw DrawingFault(std::string("no font with Japanese characters for the sheet; install ") +
                           "the Debian package " + kPageFontPackage,
                       false);
  }
  return document;
}

}  // namespace

std::unique_ptr<SheetDocument> openSheetDocument(OutputDevice& out,
                                                 const DocumentProperties& properties) {
  return opened(sheetRenderers().openSheets(out, properties));
}

std::unique_ptr<SheetDocument> openSheetFiles(OutputSequence& files) {
  return opened(sheetRenderers().openSheetFiles(files));
}

std::vector<std::pair<std::string, std::string>> titleFields(const std::string& name,
                                                             const SheetTitle& title,
                                                             Language language) {
  const SheetWords& words = wordsIn(language);
  std::vector<std::pair<std::string, std::string>> fields = {{std::string(words.section), name}};
  if (!title.project.empty()) fields.emplace_back(words.project, title.project);
  if (!title.engineer.empty()) fields.emplace_back(words.engineer, title.engineer);
  fields.emplace_back(words.date, title.date.empty() ? todaysDate() : title.date);
  return fields;
}

std::string tableSheetPdf(const TableModel& model, const FormatOptions& options) {
  return sheetPdf(tableSheet(model, options), tableProperties(model, options.title));
}

std::string sheetPdf(const SheetData& sheet, const DocumentProperties& properties) {
  MemoryDevice pdf;
  DocumentProperties named = properties;
  if (named.title.empty()) {
    named.title = sheet.section.empty() ? sheet.title : sheet.title + "　" + sheet.section;
  }
  std::unique_ptr<SheetDocument> document = openSheetDocument(pdf, named);
  document->addSheet(sheet);
  // A document in storage: its writes never fail, but the drawing may run out of memory.
  if (document->finish() != WriteFailure::None) {
    throw DrawingFault("the sheet cannot be drawn whole: out of memory", false);
  }
  return std::move(pdf.bytes);
}

}  // namespace roofspan
