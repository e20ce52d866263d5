/*
 * Turns a plate section and a design basis into CSV rows, JSON objects and heading lines. CSV is
 * built by appending to the caller's string, a row from its fields and each field quoted only when
 * it must be. The section's floats reach both CSV and JSON through their shortest decimal, so a
 * cell and a JSON number name the same value; the heading line takes the section's printed texts
 * instead. An SI basis adds g to all three forms.
 */
#include "commands/format_fields.h"

#include <charconv>

namespace roofspan {
namespace {

std::string limitText(std::int32_t n) { return "L/" + std::to_string(n); }

std::string withUnit(std::string_view key, std::string_view unit) {
  return std::string(key) + " (" + std::string(unit) + ")";
}

// A basis value as given (the shortest decimal of the float typed) or today's.
nlohmann::ordered_json basisValue(const std::optional<float>& given, double shown) {
  return given ? storedNumber(*given) : nlohmann::ordered_json(shown);
}

// The text form of g, for the rows and the heading line. basisJson writes the same figure as a
// number of its own, so a change must reach both.
constexpr std::string_view kGravity = "9.80665";

}  // namespace

void appendCsvField(std::string& csv, std::string_view field) {
  // A field with none of these four characters, an empty one included, goes in as it is; a"b
  // becomes "a""b".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    csv.append(field);
    return;
  }
  csv.push_back('"');
  for (char c : field) {
    if (c == '"') csv.push_back('"');
    csv.push_back(c);
  }
  csv.push_back('"');
}

void appendCsvRow(std::string& csv, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) csv.push_back(',');
    appendCsvField(csv, fields[i]);
  }
  csv.append(kCsvLineEnd);
}

void appendReadableNumber(std::string& out, std::string_view text) {
  // The index where a bare point would stand, past a minus sign if there is one. For "-.01" it is
  // 1: "-" and "0" go out, the sign is dropped from text, and ".01" follows. "12.5" and an empty
  // text pass unchanged.
  const std::size_t point = text.starts_with('-') ? 1 : 0;
  if (point < text.size() && text[point] == '.') {
    out.append(text.substr(0, point)).push_back('0');
    text.remove_prefix(point);
  }
  out.append(text);
}

std::string readableNumber(std::string_view text) {
  std::string number;
  appendReadableNumber(number, text);
  return number;
}

std::string shortestDecimal(float value) {
  char digits[32];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating null, so its end pointer sets the length.
  return std::string(digits, end.ptr);
}

nlohmann::ordered_json storedNumber(float value) {
  // Going through the text keeps the float's binary tail out of the JSON: 0.1f widened directly
  // would show as 0.10000000149011612, while "0.1" read as a double shows as 0.1.
  std::string text = shortestDecimal(value);
  double number = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

std::vector<MetaRow> sectionAndBasisRows(const PlateSection& section, const DesignBasis& basis) {
  const std::string_view stress = stressUnit(basis.units);
  std::vector<MetaRow> rows = {
      {"name", sectionText(section).nameUtf8},
      {"t (mm)", shortestDecimal(section.thickness)},
      {"Ix (cm4/m)", shortestDecimal(section.ix)},
      {"Zx (cm3/m)", shortestDecimal(section.zx)},
      {"units", std::string(unitsName(basis.units))},
      {withUnit("E", stress), basisNumber(shownModulus(basis))},
      {withUnit("allowable stress", stress), basisNumber(shownStress(basis))},
      {"deflection limit", limitText(basis.deflection)},
      {"cantilever deflection limit", limitText(basis.cantileverDeflection)},
  };
  if (basis.units == Units::Si) rows.push_back({"g (m/s2)", std::string(kGravity)});
  rows.push_back({"self-weight", "not included"});
  return rows;
}

void appendMetaRows(std::string& csv, const std::vector<MetaRow>& rows) {
  for (const MetaRow& row : rows) appendCsvRow(csv, {row.key, row.value});
  csv.append(kCsvLineEnd);
}

nlohmann::ordered_json sectionJson(const PlateSection& section) {
  // ordered_json keeps keys in the order they are added, so the order of these statements is the
  // order in the output.
  nlohmann::ordered_json json;
  json["name"] = sectionText(section).nameUtf8;
  json["t"] = storedNumber(section.thickness);
  json["ix"] = storedNumber(section.ix);
  json["zx"] = storedNumber(section.zx);
  json["unit"] = {{"t", "mm"}, {"ix", "cm4/m"}, {"zx", "cm3/m"}};
  return json;
}

nlohmann::ordered_json basisJson(const DesignBasis& basis) {
  const std::string_view stress = stressUnit(basis.units);
  nlohmann::ordered_json json;
  json["units"] = unitsName(basis.units);
  json["modulus"] = basisValue(basis.modulus, shownModulus(basis));
  json["allowable_stress"] = basisValue(basis.allowableStress, shownStress(basis));
  json["deflection"] = basis.deflection;
  json["cantilever_deflection"] = basis.cantileverDeflection;
  if (basis.units == Units::Si) json["g"] = 9.80665;
  json["self_weight_included"] = false;
  // This refers to an element inside json, whose ordered storage may move when a key is added; new
  // top-level keys therefore belong above this line.
  nlohmann::ordered_json& unit = json["unit"];
  unit["modulus"] = stress;
  unit["allowable_stress"] = stress;
  unit["load"] = loadUnit(basis.units);
  unit["span"] = "m";
  if (basis.units == Units::Si) unit["g"] = "m/s2";
  return json;
}

std::string jsonText(const nlohmann::ordered_json& json) {
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string sectionLine(const SectionText& section) {
  std::string line = section.nameUtf8;
  if (!line.empty()) line += "   ";
  return line + "t = " + readableNumber(section.thickness.text) +
         " mm   Ix = " + readableNumber(section.ix.text) +
         " cm4/m   Zx = " + readableNumber(section.zx.text) + " cm3/m";
}

std::string basisLine(const DesignBasis& basis) {
  const std::string stress(stressUnit(basis.units));
  std::string line = "E = " + basisNumber(shownModulus(basis)) + " " + stress +
                     "   fa = " + basisNumber(shownStress(basis)) + " " + stress + "   " +
                     limitText(basis.deflection) + ", cantilever " +
                     limitText(basis.cantileverDeflection);
  if (basis.units == Units::Si) line += "   g = " + std::string(kGravity) + " m/s2";
  return line + "   self-weight not included";
}

}  // namespace roofspan
