#include "commands/sheet_pdf.h"

#include <cmath>
#include <cstdio>

#include "commands/basis_terms.h"
#include "commands/document_properties.h"
#include "commands/drawing_fault.h"
#include "commands/format_fields.h"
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

// A positive number as mantissa × 10 to a power: 2100000 is "2.1×10⁶".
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

// The deflection limits the criteria's heads name: 単純梁 L/300, ...
std::string deflectionLimits(const TableSpec& table, const DesignBasis& basis) {
  std::string limits;
  for (const ColumnSpec& column : table.columns) {
    if (column.limit != ColumnLimit::Deflection &&
        column.limit != ColumnLimit::CantileverDeflection) {
      continue;
    }
    const std::string tag = columnTag(column, basis);
    limits += (limits.empty() ? "" : "、") + std::string(column.head.utf8) + " " +
              tag.substr(1, tag.size() - 2);
  }
  return limits;
}

// The basis as the sheet states it, in its units, a line for each term but the units
// (the heads say them) and the self-weight (the note under the blocks does): E (as a
// power of ten in kgf) and the allowable stress, the deflection limits the table's
// columns name, and g where SI loads were converted by it.
std::vector<std::string> basisLines(const TableSpec& table, const DesignBasis& basis) {
  std::vector<std::string> lines;
  for (const BasisTerm& term : basisTerms(basis)) {
    const std::string unit = " " + withSuperscripts(term.unit);
    switch (term.kind) {
      case BasisTermKind::Modulus:
        lines.push_back("ヤング係数 E = " +
                        (basis.units == Units::Si ? term.text : scientific(term.number)) + unit);
        break;
      case BasisTermKind::AllowableStress:
        lines.push_back("許容曲げ応力度 fb = " + term.text + unit);
        break;
      case BasisTermKind::Deflection:
        lines.push_back("たわみ制限 " + deflectionLimits(table, basis));
        break;
      case BasisTermKind::Gravity:
        lines.push_back("重力加速度 g = " + term.text + " m/s²");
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
std::string allRowsLine(const TableModel& model) {
  std::string line = "12.00 m まで全行表示";
  if (model.end.ruleRows < model.rows.size()) {
    const Units units = model.run.basis.units;
    line += "：単純梁 " + readableNumber(model.printed[model.end.ruleRows][0].text) + " m 以降 " +
            std::to_string(leastLoad(units)) + " " + withSuperscripts(loadUnit(units)) + " 未満";
  }
  return line;
}

std::string cellText(const ColumnSpec& column, const PrintedValue& printed) {
  // As the report prints it, a value its field cannot hold as asterisks, but with the
  // zero before a bare point that a reader outside the report expects.
  return printed.overflow ? std::string(column.width, '*') : readableNumber(printed.text);
}

void addHeads(const TableModel& model, SheetData& sheet) {
  const TableSpec& table = *model.table;
  for (const ColumnSpec& column : table.columns) {
    sheet.columns.push_back({std::string(column.head.utf8),
                             withSuperscripts(columnTag(column, model.run.basis)),
                             &column == &table.columns[0]});
  }
  // The five criteria under one head: what their values are, in which unit, and what the
  // shade means, on every page that shows it.
  sheet.groups.push_back(
      {1, table.columns.size() - 1,
       std::string(table.chart.valueName) + " (" +
           withSuperscripts(columnUnit(table.columns[1], model.run.basis.units)) +
           ")　網掛けは各支持条件の決定値"});
}

void addCells(const TableModel& model, SheetData& sheet) {
  const TableSpec& table = *model.table;
  const std::size_t columns = table.columns.size();
  sheet.cells.reserve(model.printed.size() * columns);
  sheet.shaded.assign(model.printed.size() * columns, 0);
  for (std::size_t r = 0; r < model.printed.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      sheet.cells.push_back(cellText(table.columns[c], model.printed[r][c]));
    }
    // Each support's governing value, the smaller of its pair; the bending stress may
    // govern both beams. Where which is smaller cannot be told, nothing is shaded.
    for (const GoverningValue& governing : model.governing[r]) {
      if (governing.known) sheet.shaded[r * columns + governing.column] = 1;
    }
  }
}

// The sheet but for its rows' cells.
SheetData sheetWithoutCells(const TableModel& model, const SheetTitle& title) {
  const TableSpec& table = *model.table;
  SheetData sheet;
  sheet.title = table.title;
  sheet.section = model.nameUtf8;
  sheet.titleFields = titleFields(model.nameUtf8, title);
  const std::string date = sheet.titleFields.back().second;
  sheet.propertiesHeading = "断面性能（幅 1 m あたり）";
  sheet.properties = {{"板厚 t =", readableNumber(model.thickness.text), "mm"},
                      {"断面二次モーメント Ix =", readableNumber(model.ix.text), "cm⁴/m"},
                      {"断面係数 Zx =", readableNumber(model.zx.text), "cm³/m"}};
  sheet.basisHeading = "設計条件";
  sheet.basis = basisLines(table, model.run.basis);
  if (model.run.allRows) sheet.basis.push_back(allRowsLine(model));
  sheet.note =
      "荷重は幅 1 m あたりの等分布荷重。自重は含まない：表と照合する荷重に折板の自重を含めること。";
  addHeads(model, sheet);
  // Every page says what it is a page of, should it come loose.
  std::string identity =
      "t " + readableNumber(model.thickness.text) + " mm　" + std::string(table.title);
  sheet.footer = model.nameUtf8.empty() ? identity : model.nameUtf8 + "　" + identity;
  if (!title.project.empty()) sheet.footer += "　" + title.project;
  sheet.footer += "　" + date;
  return sheet;
}

}  // namespace

SheetData tableSheet(const TableModel& model, const SheetTitle& title) {
  SheetData sheet = sheetWithoutCells(model, title);
  addCells(model, sheet);
  return sheet;
}

std::size_t tableSheetPages(const TableModel& model, const SheetTitle& title) {
  SheetShape shape = sheetShape(sheetWithoutCells(model, title));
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
                                                             const SheetTitle& title) {
  std::vector<std::pair<std::string, std::string>> fields = {{"製品・断面", name}};
  if (!title.project.empty()) fields.emplace_back("工事名", title.project);
  if (!title.engineer.empty()) fields.emplace_back("設計者", title.engineer);
  fields.emplace_back("日付", title.date.empty() ? todaysDate() : title.date);
  return fields;
}

std::string tableSheetPdf(const TableModel& model, const FormatOptions& options) {
  return sheetPdf(tableSheet(model, options.title), tableProperties(model, options.title));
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
