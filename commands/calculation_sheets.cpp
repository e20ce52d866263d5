/*
 * Lays out two calculations, the roof's load combinations and the load and span check of a
 * section, as sheets in PDF. Each public function fills one SheetData from its finished report, in
 * turn the heading fields, the section's properties, the design conditions, the table with its
 * closing lines and the footer, and hands it to sheetPdf. The table's cells are one flat list read
 * row by row, so each row has to supply exactly as many cells as there are columns. Nothing is
 * checked against its limits here: results, utilisations and verdicts come from the report, and
 * this code only words and places them.
 */
#include "commands/calculation_sheets.h"

#include <cmath>

#include "commands/document_properties.h"
#include "commands/format_fields.h"
#include "commands/sheet_pdf.h"
#include "tables/design_basis.h"

namespace roofspan {
namespace {

// The sheet's table of calculations: columns of their own widths (points), words left
// and figures right; no rules between groups of rows but the frame's.
constexpr std::size_t kNoGroups = 1000;

SheetColumn column(std::string head, std::string tag, double width, bool left = false) {
  return {.head = std::move(head), .tag = std::move(tag), .width = width, .left = left};
}

std::string nameOf(const PlateSection& section) { return sectionText(section).nameUtf8; }

// The thickness is stated only when the report says it was given; Ix and Zx always are.
std::vector<SheetProperty> sectionProperties(const PlateSection& section, bool thicknessGiven) {
  const SectionText text = sectionText(section);
  std::vector<SheetProperty> properties;
  if (thicknessGiven) properties.push_back({"板厚 t =", readableNumber(text.thickness.text), "mm"});
  properties.push_back({"断面二次モーメント Ix =", readableNumber(text.ix.text), "cm⁴/m"});
  properties.push_back({"断面係数 Zx =", readableNumber(text.zx.text), "cm³/m"});
  return properties;
}

// In SI the modulus is written out as a whole number, in kgf units in scientific form.
std::string modulusText(double modulus, Units units) {
  const std::string unit = withSuperscripts(stressUnit(units));
  return "ヤング係数 E = " +
         (units == Units::Si ? fixedNumber(modulus, 0) : scientific(modulus)) + " " + unit;
}

// A section without a name leaves the title alone, with no blank in front of it.
std::string footerOf(const std::string& name, std::string_view title) {
  return name.empty() ? std::string(title) : name + "　" + std::string(title);
}

// The deflection limits of the term: a span's and a tip's L/N, and the limit in mm.
std::string limitsLine(const RoofCheck& check, LoadTerm term) {
  // Picks the long-term or the short-term pair of limits; the beam's kind then decides which of
  // the pair is written.
  const bool longTerm = term == LoadTerm::Long;
  const BeamKind kind = check.beam.kind;
  std::string line = longTerm ? "たわみ制限 長期 " : "たわみ制限 短期 ";
  if (kind != BeamKind::Cantilever) {
    line += "スパン L/" + std::to_string(longTerm ? check.deflection : check.shortDeflection);
  }
  // An overhang has both a span and a tip, so the comma is needed only there: with 300 and 200 its
  // long-term line ends in "スパン L/300、先端 L/200", while a cantilever has just the tip's part.
  if (kind == BeamKind::Cantilever || kind == BeamKind::Overhang) {
    line += std::string(kind == BeamKind::Overhang ? "、" : "") + "先端 L/" +
            std::to_string(longTerm ? check.cantileverDeflection : check.shortCantileverDeflection);
  }
  // The limit in mm applies on top of the L/N ones, hence "かつ" (and).
  if (check.deflectionMillimetres) {
    line += "、かつ " + fixedNumber(*check.deflectionMillimetres, 2) + " mm 以下";
  }
  return line;
}

// The roof's case: what it is given, as its properties and its design basis.
void roofCase(const RoofReport& report, SheetData& sheet) {
  const RoofCheck& check = report.check;
  const RoofQuery& query = report.roof.query;
  const Units units = report.roof.basis.units;
  const std::string load = withSuperscripts(loadUnit(units));
  const std::string stress = withSuperscripts(stressUnit(units));
  sheet.propertiesHeading = "断面性能・構造（幅 1 m あたり）";
  sheet.properties = sectionProperties(report.section, report.thicknessGiven);
  // The negative-bending values are taken from the check, not from the section, whose own values
  // sectionProperties has already listed.
  sheet.properties.push_back({"負曲げ Ix' =", fixedNumber(check.ixNegative, 2), "cm⁴/m"});
  sheet.properties.push_back({"負曲げ Zx' =", fixedNumber(check.zxNegative, 2), "cm³/m"});
  const RoofCaseTexts texts = roofCaseTexts(report);
  const std::string span = shortestDecimal(report.roof.span);
  switch (report.roof.support) {
    case RoofSupport::Simple:
      sheet.properties.push_back({"単純梁 スパン L =", span, "m"});
      break;
    case RoofSupport::Continuous:
      sheet.properties.push_back({"２連続梁 スパン L =", span, "m ×2"});
      break;
    case RoofSupport::Cantilever:
      sheet.properties.push_back({"片持ち梁 張出し L =", span, query.backSpan ? "m" : "m（固定端）"});
      // A back span turns the fixed end into a support with a span behind it, so its length is
      // listed as well and the fixed-end remark dropped.
      if (query.backSpan) {
        sheet.properties.push_back({"後方スパン b =", shortestDecimal(*query.backSpan), "m"});
      }
      break;
  }
  sheet.basisHeading = "設計条件";
  const std::string region = query.region == SnowRegion::HeavySnow ? "多雪区域" : "一般地域";
  sheet.basis.push_back("固定荷重 G = " + shortestDecimal(query.dead) + "、積載荷重 P = " +
                        shortestDecimal(query.live) + " " + load);
  // The region is stated even without a snow load.
  sheet.basis.push_back(query.snow ? "積雪荷重 S = " + shortestDecimal(*query.snow) + " " + load +
                                         "（" + region + "）"
                                   : "積雪荷重 S なし（" + region + "）");
  sheet.basis.push_back(query.wind ? "風圧力 W = " + shortestDecimal(*query.wind) + " " + load +
                                         "（負は吹上げ）"
                                   : "風圧力 W なし");
  sheet.basis.push_back(modulusText(check.modulus, units));
  // F leads the line only when the query gave it, to show what the allowable stresses go with.
  std::string fb = query.steelF ? "F = " + shortestDecimal(*query.steelF) + "：" : "";
  fb += "長期 fb = " + fixedNumber(check.fbLong, 1);
  // A short-term stress of zero counts as none and is left out.
  if (check.fbShort > 0) fb += "、短期 fb = " + fixedNumber(check.fbShort, 1);
  sheet.basis.push_back(fb + " " + stress);
  for (LoadTerm term : {LoadTerm::Long, LoadTerm::Short}) sheet.basis.push_back(limitsLine(check, term));
  sheet.basis.push_back("留め具 " + withSuperscripts(texts.fasteners));
  sheet.note = "荷重は幅 1 m あたりの等分布荷重。固定荷重 G は折板の自重を含む。荷重の組合せは"
               "建築基準法施行令第82条による。";
}

// The coefficient as the sheet writes it, with the power raised and the direction of a
// deflection; a mark where the variable part on one span governs.
std::string sheetFormula(const RoofCriterion& criterion) {
  // Five decimals for a deflection's small coefficients, four for the rest and for one
  // of a tenth or more.
  const bool small = criterion.kind == RoofCriterionKind::Deflection && criterion.coefficient &&
                     std::abs(*criterion.coefficient) < 0.1;
  // A simple beam's 5/384 comes out as 0.01302, where four decimals would leave only 0.0130; a
  // cantilever's 1/8 is no longer small and reads 0.1250. Without a coefficient a dash takes its
  // place, still followed by the power.
  std::string formula =
      criterion.coefficient ? fixedNumber(*criterion.coefficient, small ? 5 : 4) : "-";
  switch (criterion.kind) {
    case RoofCriterionKind::Stress:
      formula += " wL²";
      break;
    case RoofCriterionKind::Deflection:
      formula += criterion.upward ? " wL⁴/EI ↑" : " wL⁴/EI ↓";
      break;
    case RoofCriterionKind::Fastener:
      formula += " wL";
      break;
  }
  // An ideographic blank where there is no mark keeps the coefficients in line.
  return formula + (criterion.oneSpan ? " ＊" : " 　");
}

// The limit without its symbol, its L/N in half-width brackets.
std::string sheetLimit(const RoofCriterionText& text) {
  // For a stress the limit is rebuilt from its bare number and unit, which is what leaves the
  // symbol out.
  if (text.key == "stress") return withSuperscripts(text.limitNumber + " " + text.unit);
  std::string limit = text.limit;
  for (const auto& [wide, narrow] : {std::pair<std::string_view, std::string_view>{"（", " ("},
                                     std::pair<std::string_view, std::string_view>{"）", ")"}}) {
    // Each search starts again at the front and ends because neither replacement contains a
    // full-width bracket: "20 mm（L/300）" becomes "20 mm (L/300)".
    for (std::size_t at; (at = limit.find(wide)) != std::string::npos;) {
      limit.replace(at, wide.size(), narrow);
    }
  }
  return withSuperscripts(limit);
}

// The item's short name: σ 正曲げ, δ スパン, R 支点A.
std::string sheetItem(const RoofCriterionText& text) {
  // Stress and deflection items must have the form word（part）, ending with the bracket. A
  // full-width bracket is three bytes in UTF-8, so the part starts at open + 3 and both brackets
  // take 6 off the length: in "曲げ（正曲げ）", 21 bytes with open at 6, 21 - 6 - 6 = 9 bytes remain,
  // "正曲げ".
  const std::size_t open = text.item.find("（");
  if (text.key == "stress") return "σ " + text.item.substr(open + 3, text.item.size() - open - 6);
  if (text.key == "deflection") {
    const std::string part = text.item.substr(open + 3, text.item.size() - open - 6);
    return "δ " + (part == "後方スパン" ? std::string("後方") : part);
  }
  // Any other item must contain "支点"; substr throws if it is not found.
  return "R " + text.item.substr(text.item.find("支点"));
}

// Writes one row per criterion of each combination that was checked; the skipped ones are told
// with their reason below the table.
void roofTable(const RoofReport& report, SheetData& sheet) {
  const Units units = report.roof.basis.units;
  sheet.columns = {column("組合せ", "", 58, true),
                   column("荷重 w", "(" + withSuperscripts(loadUnit(units)) + ")", 38),
                   column("照査", "", 50, true),
                   column("係数 k", "", 88),
                   column("M", "(" + std::string(momentUnit(units)) + ")", 44),
                   column("算定値", "", 60),
                   column("許容値", "", 76),
                   column("検定比", "", 36),
                   column("判定", "", 28)};
  // Larger than the number of rows expected, so that no rule falls between them.
  sheet.rowsPerGroup = kNoGroups;
  bool oneSpan = false;
  for (const CombinationResult& result : report.check.combinations) {
    if (!result.skipped.empty()) continue;
    const std::string label(result.spec->label);
    // The label is split at its first blank over the combination's first two rows, and later rows
    // leave the cell empty. It needs that blank: without one, blank + 1 wraps to 0 and the second
    // row would repeat the whole label.
    const std::size_t blank = label.find(' ');
    std::size_t line = 0;
    for (const RoofCriterionText& text : roofCriterionTexts(report, result)) {
      // Texts and criteria are paired by position alone, so roofCriterionTexts has to give one
      // text per criterion, in the same order.
      const RoofCriterion& criterion = result.criteria[line];
      const std::string name = line == 0   ? label.substr(0, blank)
                               : line == 1 ? label.substr(blank + 1)
                                           : "";
      // Only a stress has a moment to show. The divisor has to suit the momentUnit in the column's
      // head: 2500000 in SI is written as 2.500, and 12500 in kgf units as 125.00.
      const std::string moment =
          criterion.kind == RoofCriterionKind::Stress
              ? fixedNumber(criterion.moment / (units == Units::Si ? 1e6 : 100),
                            units == Units::Si ? 3 : 2)
              : "";
      const std::string formula = sheetFormula(criterion);
      // Remembers whether any row carries the ＊ mark, so that its explanation is added below only
      // when there is something to explain.
      oneSpan = oneSpan || criterion.oneSpan;
      // Nine cells, in the order of the nine columns above; the load stands on the combination's
      // first row only.
      sheet.cells.insert(sheet.cells.end(),
                         {name, line == 0 ? fixedNumber(result.load, 1) : "", sheetItem(text),
                          formula, moment, withSuperscripts(text.valueNumber + " " + text.unit),
                          sheetLimit(text), text.utilisation, text.result});
      ++line;
    }
  }
  sheet.closing = {
      "M = k wL²、σ = M / Z（正曲げ Zx、負曲げ Zx'）、δ = k wL⁴ / EI、R = k wL（支点の引抜き）",
      "L: スパン（片持ち梁は張出し長さ）、w: 組合せの荷重。δ の I は、スパンの下向き・先端の上向きに Ix、",
      "スパンの上向き・先端の下向きに Ix'。変動荷重 P・S・W は全スパンと片側に載荷し、不利な方をとる。"};
  if (oneSpan) sheet.closing.push_back("＊ 変動荷重を片側スパン（一方の部分）に載荷した場合が決定。");
  // A second pass, so that the skipped combinations follow the notes on the formulas and come
  // before the verdict.
  for (const CombinationResult& result : report.check.combinations) {
    if (result.skipped.empty()) continue;
    sheet.closing.push_back(std::string(result.spec->label) + "：" + skippedText(result));
  }
  sheet.closing.push_back(roofVerdict(report));
}

// Takes its rows ready-made from checkRows, which must give eight cells each to match the columns,
// and adds the shading, the formulas and the verdict.
void checkTable(const CheckReport& report, SheetData& sheet) {
  const DesignBasis& basis = report.basis;
  sheet.columns = {column("支持条件", "", 52, true),
                   column("照査項目", "", 104, true),
                   column("許容荷重", "(" + withSuperscripts(loadUnit(basis.units)) + ")", 54),
                   column("許容スパン", "(m)", 54),
                   column("算定値", "", 84),
                   column("許容値", "", 66),
                   column("検定比", "", 40),
                   column("判定", "", 32)};
  sheet.rowsPerGroup = kNoGroups;
  const std::vector<std::vector<std::string>> rows = checkRows(report);
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& cell : row) sheet.cells.push_back(withSuperscripts(cell));
  }
  // Each support's governing criterion shaded, as the table sheet shades it.
  sheet.shaded.assign(sheet.cells.size(), 0);
  // Counts criteria across all supports, not within one. It matches the table only while checkRows
  // writes one row per criterion in this same order; otherwise the shading lands on the wrong row.
  std::size_t r = 0;
  for (const SupportCheck& support : report.check.supports) {
    for (const CriterionCheck& criterion : support.criteria) {
      if (support.governing.known && support.governing.column == criterion.column) {
        // Column 2 is the allowable load: with eight columns, the fifth row (r = 4) has its flag
        // at 4 * 8 + 2 = 34. A support whose governing criterion is not known stays unshaded.
        sheet.shaded[r * sheet.columns.size() + 2] = 1;
      }
      ++r;
    }
  }
  sheet.closing = {
      "δ = k wL⁴ / EI（単純梁 k = 5/384、２連続梁 3/384、片持ち梁 1/8）、σ = M / Zx、M = k wL²"
      "（1/8、片持ち梁 1/2）",
      "検定比 = (L / 許容スパン)³（たわみ）、(L / 許容スパン)²（応力）。網掛けと * は支持条件ごとの決定項目。"};
  const std::string verdict = checkVerdict(report);
  // Splits the verdict into closing lines at its line breaks: "A\nB" gives "A" from 0 to 1 and "B"
  // from 2 to 3, then at is 4, past the size, and the loop ends. The <= lets an empty verdict
  // still give one empty line.
  for (std::size_t at = 0; at <= verdict.size();) {
    const std::size_t end = std::min(verdict.find('\n', at), verdict.size());
    sheet.closing.push_back(verdict.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

// The section's name must be set before the title fields and the footer, which are both made from
// it.
std::string roofSheetPdf(const RoofReport& report, const FormatOptions& options) {
  SheetData sheet;
  sheet.title = "屋根折板の構造計算（荷重の組合せ）";
  sheet.section = nameOf(report.section);
  sheet.titleFields = titleFields(sheet.section, options.title);
  roofCase(report, sheet);
  roofTable(report, sheet);
  sheet.footer = footerOf(sheet.section, sheet.title);
  return sheetPdf(sheet, calculationProperties(options.title));
}

std::string checkSheetPdf(const CheckReport& report, const FormatOptions& options) {
  const DesignBasis& basis = report.basis;
  SheetData sheet;
  sheet.title = "折板の荷重・スパン照査";
  sheet.section = nameOf(report.section);
  sheet.titleFields = titleFields(sheet.section, options.title);
  sheet.propertiesHeading = "断面性能（幅 1 m あたり）・照査の条件";
  sheet.properties = sectionProperties(report.section, report.thicknessGiven);
  sheet.properties.push_back({"スパン L =", shortestDecimal(report.query.span), "m"});
  sheet.properties.push_back({"荷重 W =", shortestDecimal(report.query.load),
                              withSuperscripts(loadUnit(basis.units))});
  sheet.basisHeading = "設計条件";
  // These conditions are worded here, not taken from basisTerms, so a term added or changed there
  // needs the same change here.
  sheet.basis = {modulusText(shownModulus(basis), basis.units),
                 "許容曲げ応力度 fb = " + basisNumber(shownStress(basis)) + " " +
                     withSuperscripts(stressUnit(basis.units)),
                 "たわみ制限 単純梁・２連続梁 L/" + std::to_string(basis.deflection) +
                     "、片持ち梁 L/" + std::to_string(basis.cantileverDeflection)};
  // Stated in SI only, where the loads are converted by it.
  if (basis.units == Units::Si) sheet.basis.push_back("重力加速度 g = 9.80665 m/s²");
  // The opposite of the roof sheet, whose dead load G already contains the sheet's own weight.
  sheet.note = "荷重は幅 1 m あたりの等分布荷重。自重は含まない：荷重に折板の自重を含めること。";
  checkTable(report, sheet);
  sheet.footer = footerOf(sheet.section, sheet.title);
  return sheetPdf(sheet, calculationProperties(options.title));
}

}  // namespace roofspan
