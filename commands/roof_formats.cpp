/*
 * Renders a finished roof check as aligned text, CSV or JSON without judging any criterion itself.
 * roofText and roofCsv both take their wording and rounding from roofCriterionTexts, so the same
 * figure reads alike in either; roofJson reads the check's numbers directly and leaves them
 * unrounded. A combination with a non-empty skipped string is branched off before its load or
 * criteria are used, in all three formats. The report's units choose the divisors, decimals and
 * unit names. Strings are built in UTF-8, and only roofText converts to another character set, as
 * its last step.
 */
#include "commands/roof_formats.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "commands/format_fields.h"
#include "commands/text_columns.h"
#include "platform/text_codec.h"

namespace roofspan {
namespace {

using Json = nlohmann::ordered_json;

// A number to the decimals without the zeros that end it: "1400", "156.67".
std::string trimmed(double value, int decimals) {
  std::string text = fixedNumber(value, decimals);
  // Only zeros behind a point may go: without this test a value printed with no decimals would
  // shrink, "1400" to "14".
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    // The point is left over when all the decimals were zeros: "1400.00" becomes "1400." and then
    // "1400".
    if (text.ends_with('.')) text.pop_back();
  }
  return text;
}

Units unitsOf(const RoofReport& report) { return report.roof.basis.units; }
bool si(const RoofReport& report) { return unitsOf(report) == Units::Si; }

// The stress and its fb both pass through here, so the two figures compared in a row carry the
// same number of decimals.
std::string stressText(const RoofReport& report, double stress) {
  return fixedNumber(stress, si(report) ? 2 : 1);
}

std::string structureName(const RoofReport& report) {
  switch (report.roof.support) {
    case RoofSupport::Simple:
      return "単純梁";
    case RoofSupport::Continuous:
      return "２連続梁";
    // Leaves the switch for the return below it, so the function ends in a value on every path;
    // with no default label, a compiler can warn of an enumerator that has no case.
    case RoofSupport::Cantilever:
      break;
  }
  return "片持ち梁";
}

// The words returned are also keys: deflectionTexts picks the limit by comparing them with "先端",
// and roofJson derives "tip", "span" and "back-span" from them. A change of wording here has to be
// made in those comparisons too. For an overhang, part 0 is the back span and any other part the
// tip.
std::string partName(const RoofReport& report, std::size_t part) {
  switch (report.check.beam.kind) {
    case BeamKind::Simple:
    case BeamKind::TwoSpan:
      return "スパン";
    case BeamKind::Overhang:
      return part == 0 ? "後方スパン" : "先端";
    case BeamKind::Cantilever:
      break;
  }
  return "先端";
}

// A deflection limit as L/N: the N of the part's term.
std::int32_t limitRatio(const RoofCheck& check, bool tip, LoadTerm term) {
  if (term == LoadTerm::Long) return tip ? check.cantileverDeflection : check.deflection;
  return tip ? check.shortCantileverDeflection : check.shortDeflection;
}

// A criterion without a coefficient keeps its formula, with a dash where the figure would stand.
std::string coefficientText(const std::optional<double>& coefficient, int decimals) {
  return coefficient ? fixedNumber(*coefficient, decimals) : "-";
}

RoofCriterionText stressTexts(const RoofReport& report, const CombinationResult& result,
                              const RoofCriterion& criterion) {
  RoofCriterionText text;
  text.key = "stress";
  text.item = criterion.negative ? "曲げ応力 σ（負曲げ）" : "曲げ応力 σ（正曲げ）";
  // The divisor, the decimals below and momentUnit all hang on the units and must change together.
  // Outside SI a moment of 225 is shown as 2.25. roofJson writes the moment undivided.
  const double shown = criterion.moment / (si(report) ? 1e6 : 100);
  text.formula = "M = " + coefficientText(criterion.coefficient, 4) + " wL^2 = " +
                 fixedNumber(shown, si(report) ? 3 : 2) + " " +
                 std::string(momentUnit(unitsOf(report)));
  text.unit = stressUnit(unitsOf(report));
  // The bare figures are made first and the worded value and limit built from them, so the CSV's
  // numbers and the text's cannot differ in rounding.
  text.valueNumber = stressText(report, criterion.value);
  text.limitNumber = stressText(report, result.fb);
  text.value = "σ = " + text.valueNumber + " " + text.unit;
  text.limit = "fb = " + text.limitNumber + " " + text.unit;
  return text;
}

RoofCriterionText deflectionTexts(const RoofReport& report, const CombinationResult& result,
                                  const RoofCriterion& criterion) {
  const bool tip = partName(report, criterion.part) == "先端";
  RoofCriterionText text;
  text.key = "deflection";
  text.item = "たわみ δ（" + partName(report, criterion.part) + "）";
  text.formula = "δ = " + coefficientText(criterion.coefficient, 5) + " wL^4/EI" +
                 (criterion.upward ? "（上向き）" : "（下向き）");
  text.unit = "mm";
  text.valueNumber = fixedNumber(criterion.value, 2);
  text.limitNumber = fixedNumber(criterion.limit, 2);
  text.value = "δ = " + text.valueNumber + " mm";
  text.limit = text.limitNumber + " mm（L/" +
               std::to_string(limitRatio(report.check, tip, result.spec->term)) + "）";
  // Assumes the L/N wording and replaces it when the limit applied is the one given in
  // millimetres. The comparison of doubles is exact, so it holds only if the criterion carries
  // that very value; a limit that came out even slightly different keeps its L/N.
  if (report.check.deflectionMillimetres &&
      criterion.limit == *report.check.deflectionMillimetres) {
    text.limit = text.limitNumber + " mm（指定値）";
  }
  return text;
}

RoofCriterionText fastenerTexts(const RoofReport& report, const RoofCriterion& criterion) {
  RoofCriterionText text;
  text.key = "fastener";
  // For a fastener, part is an index into the check's supports, not a part of the beam as it is
  // for a deflection.
  text.item = "留め具 支点" + report.check.supports[criterion.part];
  text.formula = "R = " + coefficientText(criterion.coefficient, 4) + " wL";
  text.unit = reactionUnit(unitsOf(report));
  text.valueNumber = fixedNumber(criterion.value, 1);
  text.limitNumber = fixedNumber(criterion.limit, 1);
  text.value = "引抜き " + text.valueNumber + " " + text.unit;
  text.limit = text.limitNumber + " " + text.unit;
  return text;
}

std::string sectionLineOf(const RoofReport& report) {
  const SectionText section = sectionText(report.section);
  std::string line = sectionLine(section, report.thicknessGiven);
  const RoofCheck& check = report.check;
  line += "   負曲げ Ix = " + fixedNumber(check.ixNegative, 2) +
          " cm4/m   Zx = " + fixedNumber(check.zxNegative, 2) + " cm3/m";
  return line;
}

std::string structureLine(const RoofReport& report) {
  std::string line = structureName(report) + "   L = " + shortestDecimal(report.roof.span) + " m";
  if (report.roof.support == RoofSupport::Continuous) line += " ×2";
  // A back span, when given, is stated with its length; a cantilever is called fixed at its end
  // only when there is none.
  if (report.roof.query.backSpan) {
    line += "   後方スパン b = " + shortestDecimal(*report.roof.query.backSpan) + " m";
  } else if (report.roof.support == RoofSupport::Cantilever) {
    line += "（固定端）";
  }
  return line;
}

std::string loadsLine(const RoofReport& report) {
  const RoofQuery& query = report.roof.query;
  const std::string unit(loadUnit(unitsOf(report)));
  std::string line = "G = " + shortestDecimal(query.dead) + " " + unit + "   P = " +
                     shortestDecimal(query.live) + " " + unit;
  // Snow and wind are tested for being given, not for their size: a load left out is stated as
  // "なし" instead of dropping off the line.
  line += query.snow ? "   S = " + shortestDecimal(*query.snow) + " " + unit : "   S なし";
  line += query.wind ? "   W = " + shortestDecimal(*query.wind) + " " + unit : "   W なし";
  line += query.region == SnowRegion::HeavySnow ? "   多雪区域" : "   一般地域";
  return line;
}

std::string materialLine(const RoofReport& report) {
  const RoofCheck& check = report.check;
  const std::string unit(stressUnit(unitsOf(report)));
  std::string line = "E = " + trimmed(check.modulus, 2) + " " + unit;
  if (report.roof.query.steelF) {
    line += "   F = " + shortestDecimal(*report.roof.query.steelF) + " " + unit;
  }
  line += "   長期 fb = " + trimmed(check.fbLong, 2) + " " + unit;
  // A short-term fb of zero or less counts as absent: it is left off here, and roofJson writes
  // null for it.
  if (check.fbShort > 0) line += "   短期 fb = " + trimmed(check.fbShort, 2) + " " + unit;
  return line;
}

std::string limitsLine(const RoofReport& report) {
  const RoofCheck& check = report.check;
  const BeamKind kind = check.beam.kind;
  // An overhang has both a span and a tip, so both flags are true and each term lists two limits;
  // a cantilever lists the tip's alone, the other kinds the span's alone.
  const bool spans = kind != BeamKind::Cantilever;
  const bool tips = kind == BeamKind::Cantilever || kind == BeamKind::Overhang;
  std::string line;
  for (LoadTerm term : {LoadTerm::Long, LoadTerm::Short}) {
    // The line is empty only at the first term, so the gap falls between long and short and not
    // before them.
    line += line.empty() ? "" : "   ";
    line += term == LoadTerm::Long ? "長期" : "短期";
    if (spans) line += " スパン L/" + std::to_string(limitRatio(check, false, term));
    if (tips) line += " 先端 L/" + std::to_string(limitRatio(check, true, term));
  }
  if (check.deflectionMillimetres) {
    line += "   かつ " + trimmed(*check.deflectionMillimetres, 2) + " mm 以下";
  }
  return line;
}

std::string fastenerLine(const RoofReport& report) {
  const RoofQuery& query = report.roof.query;
  if (!report.check.fastenerLineCapacity) return "指定なし";
  std::string line = "許容引抜き " + fixedNumber(*report.check.fastenerLineCapacity, 1) + " " +
                     std::string(reactionUnit(unitsOf(report)));
  // The pitch is read on the strength of the capacity alone, so a query that gives a capacity per
  // fastener must give a pitch with it. Without that capacity, the line states just the capacity
  // per metre.
  if (query.fastenerCapacity) {
    line += "（1 本 " + shortestDecimal(*query.fastenerCapacity) + " " +
            std::string(forceUnit(unitsOf(report))) + "、ピッチ " +
            shortestDecimal(*query.fastenerPitch) + " mm）";
  }
  return line;
}

}  // namespace

// Rounds first and judges the sign on the printed text: -0.004 to two decimals prints as "-0.00"
// and becomes "0.00", while "-0.01" holds another digit and keeps its sign.
std::string fixedNumber(double value, int decimals) {
  char text[64];
  static_cast<void>(std::snprintf(text, sizeof text, "%.*f", decimals, value));
  std::string out(text);
  // A value that rounds to zero is zero, without its sign.
  if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

// Gives one text for each criterion, in the check's order. The callers here pass only combinations
// that were not skipped.
std::vector<RoofCriterionText> roofCriterionTexts(const RoofReport& report,
                                                  const CombinationResult& result) {
  std::vector<RoofCriterionText> texts;
  for (const RoofCriterion& criterion : result.criteria) {
    switch (criterion.kind) {
      case RoofCriterionKind::Stress:
        texts.push_back(stressTexts(report, result, criterion));
        break;
      case RoofCriterionKind::Deflection:
        texts.push_back(deflectionTexts(report, result, criterion));
        break;
      case RoofCriterionKind::Fastener:
        texts.push_back(fastenerTexts(report, criterion));
        break;
    }
    // Relies on the case above having just added a text. A new criterion kind that added none
    // would have its result written over the previous criterion's, or reach into an empty list.
    RoofCriterionText& text = texts.back();
    if (criterion.oneSpan) text.formula += "（片側載荷）";
    text.utilisation = fixedNumber(criterion.utilisation, 3);
    text.result = criterion.ok ? "OK" : "NG";
  }
  return texts;
}

RoofCaseTexts roofCaseTexts(const RoofReport& report) {
  // Designated initialisers must follow the order in which RoofCaseTexts declares its members.
  return {.section = sectionLineOf(report),
          .structure = structureLine(report),
          .loads = loadsLine(report),
          .material = materialLine(report),
          .limits = limitsLine(report),
          .fasteners = fastenerLine(report)};
}

std::vector<std::string> roofCaseLines(const RoofReport& report) {
  const RoofCaseTexts texts = roofCaseTexts(report);
  // The blanks line the values up where a full-width character takes two columns: "断面:" is 5 wide
  // plus 3 blanks, "留め具:" 7 plus 1, both 8. The longer "たわみ制限:" starts its value at 12.
  return {"断面:   " + texts.section,    "構造:   " + texts.structure,
          "荷重:   " + texts.loads,      "材料:   " + texts.material,
          "たわみ制限: " + texts.limits, "留め具: " + texts.fasteners};
}

std::string skippedText(const CombinationResult& result) {
  // Cuts the reason down to its option names: "--snow and --wind not given" leaves "--snow and
  // --wind", then "--snow、--wind". Should the ending be absent, rfind gives npos and the whole
  // string is kept.
  std::string options = result.skipped.substr(0, result.skipped.rfind(" not given"));
  if (const std::size_t and_ = options.find(" and "); and_ != std::string::npos) {
    // 5 is the length of " and " with its blanks; only the first one is replaced.
    options.replace(and_, 5, "、");
  }
  return "省略（" + options + " の指定なし）";
}

std::string roofVerdict(const RoofReport& report) {
  const RoofCheck& check = report.check;
  // Has to come before the lookup below, as governing is an optional index into the combinations.
  // With nothing checked, neither OK nor NG is claimed.
  if (!check.governing) return "判定: 照査した組合せなし";
  const CombinationResult& governing = check.combinations[*check.governing];
  return std::string("判定: ") + (check.ok ? "OK" : "NG") + "（決定 " +
         std::string(governing.spec->label) + "、検定比 " +
         fixedNumber(governingUtilisation(governing), 3) + "）";
}

std::string roofText(const RoofReport& report, const FormatOptions& options) {
  std::string text = "roofspan roof: 屋根折板の照査\n";
  for (const std::string& line : roofCaseLines(report)) text += line + "\n";
  text += "\n";
  std::vector<std::vector<std::string>> rows = {
      {"組合せ", "荷重 (" + std::string(loadUnit(unitsOf(report))) + ")", "照査項目", "算定式",
       "算定値", "許容値", "検定比", "判定"}};
  for (const CombinationResult& result : report.check.combinations) {
    if (!result.skipped.empty()) {
      // A skipped combination's row stops after three cells, its reason standing in the column of
      // the criterion's item.
      rows.push_back({std::string(result.spec->label), "-", skippedText(result)});
      continue;
    }
    // The label and load stand on a combination's first row only; its further criteria leave both
    // cells blank.
    bool first = true;
    for (const RoofCriterionText& c : roofCriterionTexts(report, result)) {
      rows.push_back({first ? std::string(result.spec->label) : "",
                      first ? trimmed(result.load, 2) : "", c.item, c.formula, c.value, c.limit,
                      c.utilisation, c.result});
      first = false;
    }
  }
  // One flag for each of the eight headings, in their order: those set are the load, the value,
  // the limit and the utilisation. A column added to the rows needs its flag here.
  text += alignedRows(rows, {false, true, false, false, true, true, true, false},
                      options.textCharset);
  text += "\nL: スパン（片持ち梁は張出し長さ）、w: 組合せの荷重、EI: ヤング係数と断面二次モーメント\n";
  text += roofVerdict(report) + "\n";
  return utf8TextIn(options.textCharset, std::move(text));
}

std::string roofCsv(const RoofReport& report, const FormatOptions& options) {
  // The byte order mark has to be the very first bytes, so it starts the string before any row is
  // appended.
  std::string csv(options.bom ? kUtf8ByteOrderMark : "");
  appendCsvRow(csv, {"combination", "label", "term", "load (" +
                     std::string(loadUnit(unitsOf(report))) + ")", "criterion", "item", "formula",
                     "value", "limit", "unit", "utilisation", "result"});
  for (const CombinationResult& result : report.check.combinations) {
    const std::string term = result.spec->term == LoadTerm::Long ? "long" : "short";
    if (!result.skipped.empty()) {
      // Keeps the header's twelve columns: three that name the combination, eight empty, and the
      // reason in the result's column.
      appendCsvRow(csv, {std::string(result.spec->key), std::string(result.spec->label), term, "",
                         "", "", "", "", "", "", "", "skipped: " + result.skipped});
      continue;
    }
    for (const RoofCriterionText& c : roofCriterionTexts(report, result)) {
      appendCsvRow(csv, {std::string(result.spec->key), std::string(result.spec->label), term,
                         trimmed(result.load, 2), c.key, c.item, c.formula, c.valueNumber,
                         c.limitNumber, c.unit, c.utilisation, c.result});
    }
  }
  return csv;
}

std::string roofJson(const RoofReport& report, const FormatOptions&) {
  const RoofCheck& check = report.check;
  const RoofQuery& query = report.roof.query;
  // This JSON type keeps keys in the order they are inserted, so the order of the assignments
  // below is the order of the output.
  Json json;
  json["section"] = sectionJson(report.section);
  // Overwrites the thickness with null when it was not given, so this has to follow the section's
  // assignment.
  if (!report.thicknessGiven) json["section"]["t"] = nullptr;
  json["section"]["ix_negative"] = check.ixNegative;
  json["section"]["zx_negative"] = check.zxNegative;
  // The ordered object stores its members in a vector, so adding a key to json may move them and
  // leave this reference dangling. Each such reference below is therefore used up before the next
  // key is added to json.
  Json& structure = json["structure"];
  // The support's enumerator serves as an index into the span table's supports, so the two must
  // stay in the same order.
  structure["support"] = tableSpec(TableKind::Span).supports[static_cast<std::size_t>(
                                                                  report.roof.support)].key;
  structure["span"] = storedNumber(report.roof.span);
  structure["back_span"] = query.backSpan ? storedNumber(*query.backSpan) : Json(nullptr);
  structure["supports"] = check.supports;
  Json& loads = json["loads"];
  loads["dead"] = storedNumber(query.dead);
  loads["live"] = storedNumber(query.live);
  loads["snow"] = query.snow ? storedNumber(*query.snow) : Json(nullptr);
  loads["wind"] = query.wind ? storedNumber(*query.wind) : Json(nullptr);
  loads["region"] = query.region == SnowRegion::HeavySnow ? "heavy-snow" : "general";
  loads["unit"] = loadUnit(unitsOf(report));
  Json& material = json["material"];
  material["units"] = unitsName(unitsOf(report));
  material["modulus"] = check.modulus;
  material["fb_long"] = check.fbLong;
  material["fb_short"] = check.fbShort > 0 ? Json(check.fbShort) : Json(nullptr);
  material["unit"] = stressUnit(unitsOf(report));
  Json& limits = json["limits"];
  limits["deflection"] = {{"long", check.deflection}, {"short", check.shortDeflection}};
  limits["cantilever_deflection"] = {{"long", check.cantileverDeflection},
                                     {"short", check.shortCantileverDeflection}};
  limits["deflection_mm"] =
      check.deflectionMillimetres ? Json(*check.deflectionMillimetres) : Json(nullptr);
  limits["fastener_capacity_per_m"] =
      check.fastenerLineCapacity ? Json(*check.fastenerLineCapacity) : Json(nullptr);
  limits["fastener_unit"] = reactionUnit(unitsOf(report));
  // Starts as an array so that a check without combinations yields [] and not null. No key is
  // added to json until the loop is done, which keeps the reference valid.
  Json& combinations = json["combinations"] = Json::array();
  for (const CombinationResult& result : check.combinations) {
    Json entry;
    entry["key"] = result.spec->key;
    entry["label"] = result.spec->label;
    entry["term"] = result.spec->term == LoadTerm::Long ? "long" : "short";
    // A skipped entry ends with its reason: it has no load, fb, criteria or ok, and a reader must
    // look for "skipped" first.
    if (!result.skipped.empty()) {
      entry["skipped"] = result.skipped;
      combinations.push_back(std::move(entry));
      continue;
    }
    entry["load"] = result.load;
    entry["fb"] = result.fb;
    Json criteria = Json::array();
    for (const RoofCriterion& criterion : result.criteria) {
      Json& item = criteria.emplace_back();
      item["kind"] = criterion.kind == RoofCriterionKind::Stress       ? "stress"
                     : criterion.kind == RoofCriterionKind::Deflection ? "deflection"
                                                                       : "fastener";
      if (criterion.kind == RoofCriterionKind::Fastener) {
        item["support"] = check.supports[criterion.part];
      } else if (criterion.kind == RoofCriterionKind::Deflection) {
        // Translates partName's display words into the fixed keys of the JSON; whatever is neither
        // the tip nor the plain span falls to "back-span".
        item["part"] = partName(report, criterion.part) == "先端"     ? "tip"
                       : partName(report, criterion.part) == "スパン" ? "span"
                                                                      : "back-span";
        item["upward"] = criterion.upward;
      }
      if (criterion.kind == RoofCriterionKind::Stress) item["moment"] = criterion.moment;
      item["value"] = criterion.value;
      item["limit"] = criterion.limit;
      item["coefficient"] = criterion.coefficient ? Json(*criterion.coefficient) : Json(nullptr);
      item["negative_bending"] = criterion.negative;
      item["variable_on_one_part"] = criterion.oneSpan;
      item["utilisation"] = criterion.utilisation;
      item["ok"] = criterion.ok;
    }
    entry["criteria"] = std::move(criteria);
    entry["ok"] = result.ok;
    combinations.push_back(std::move(entry));
  }
  // Names the governing combination by its key, not by its position in the array; null when none
  // was checked.
  json["governing"] = check.governing ? Json(check.combinations[*check.governing].spec->key)
                                      : Json(nullptr);
  json["ok"] = check.ok;
  return jsonText(json);
}

}  // namespace roofspan
