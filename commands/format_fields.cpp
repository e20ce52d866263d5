/*
 * Writes a plate section and its design basis as CSV rows, JSON objects and one-line headings. The
 * section comes in two wordings, one with its own name and units such as cm4/m, the other with a
 * name the caller gives and superscripts; the basis follows the same split, from basisTerms or
 * statedBasis, though its heading line uses basisTerms alone. The CSV functions append to the
 * caller's string, so rows stand in the order of the calls, while JSON is built as an object and
 * made text last, by jsonText.
 */
#include "commands/format_fields.h"

#include "commands/basis_statement.h"
#include "commands/basis_terms.h"

namespace roofspan {
namespace {

std::string withUnit(std::string_view key, std::string_view unit) {
  return std::string(key) + " (" + std::string(unit) + ")";
}

// The basis's terms as JSON, each by its key, and the units of those that have one with
// those of the rows' quantities after the stresses'.
template <typename Term>
nlohmann::ordered_json basisJsonOf(const std::vector<Term>& terms, std::string_view loadUnit) {
  nlohmann::ordered_json json;
  for (const Term& term : terms) json[std::string(term.key)] = term.value;
  // The reference is taken after the last term is stored: ordered_json keeps its members in a
  // vector, so a new key in json could move them and leave unit dangling.
  nlohmann::ordered_json& unit = json["unit"];
  for (const Term& term : terms) {
    // The load and span units go in on reaching the deflection limit, which sets their place among
    // the keys, since insertion order is kept.
    if (term.kind == BasisTermKind::Deflection) {
      unit["load"] = loadUnit;
      unit["span"] = "m";
    }
    if (!term.unit.empty()) unit[std::string(term.key)] = term.unit;
  }
  return json;
}

std::string sectionLineOf(const SectionText& section, std::string_view nameUtf8, bool thickness,
                          std::string_view ixUnit, std::string_view zxUnit) {
  std::string line(nameUtf8);
  if (!line.empty()) line += "   ";
  if (thickness) line += "t = " + readableNumber(section.thickness.text) + " mm   ";
  return line + "Ix = " + readableNumber(section.ix.text) + " " + std::string(ixUnit) +
         "   Zx = " + readableNumber(section.zx.text) + " " + std::string(zxUnit);
}

}  // namespace

void appendCsvField(std::string& csv, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    csv.append(field);
    return;
  }
  // Wrapping and doubling let a reader get the field back: a"b becomes "a""b".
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
  // The index where a bare point would stand, after any minus sign. For "-.01" it is 1: the sign
  // and a zero are written, the sign is cut off the text, and ".01" follows. Empty text or a lone
  // minus passes through unchanged.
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

std::vector<MetaRow> sectionAndBasisRows(const PlateSection& section, const DesignBasis& basis) {
  std::vector<MetaRow> rows = {
      {"name", sectionText(section).nameUtf8},
      {"t (mm)", shortestDecimal(section.thickness)},
      {"Ix (cm4/m)", shortestDecimal(section.ix)},
      {"Zx (cm3/m)", shortestDecimal(section.zx)},
  };
  for (BasisTerm& term : basisTerms(basis)) {
    rows.push_back({term.unit.empty() ? std::string(term.label) : withUnit(term.label, term.unit),
                    std::move(term.text)});
  }
  return rows;
}

std::vector<MetaRow> sectionAndBasisRows(const PlateSection& section, std::string_view nameUtf8,
                                         const DesignBasis& basis, Language language) {
  std::vector<MetaRow> rows = {
      {language == Language::En ? "name" : "名称", std::string(nameUtf8)},
      {"t (mm)", shortestDecimal(section.thickness)},
      {"Ix (cm⁴/m)", shortestDecimal(section.ix)},
      {"Zx (cm³/m)", shortestDecimal(section.zx)},
  };
  for (StatedTerm& term : statedBasis(basis, language)) {
    std::string key(term.label);
    if (!term.symbol.empty()) key += " " + std::string(term.symbol);
    rows.push_back({term.unit.empty() ? key : withUnit(key, term.unit), std::move(term.figure)});
  }
  return rows;
}

void appendMetaRows(std::string& csv, const std::vector<MetaRow>& rows) {
  for (const MetaRow& row : rows) appendCsvRow(csv, {row.key, row.value});
  csv.append(kCsvLineEnd);
}

nlohmann::ordered_json sectionJson(const PlateSection& section) {
  nlohmann::ordered_json json;
  json["name"] = sectionText(section).nameUtf8;
  json["t"] = storedNumber(section.thickness);
  json["ix"] = storedNumber(section.ix);
  json["zx"] = storedNumber(section.zx);
  json["unit"] = {{"t", "mm"}, {"ix", "cm4/m"}, {"zx", "cm3/m"}};
  return json;
}

nlohmann::ordered_json basisJson(const DesignBasis& basis) {
  return basisJsonOf(basisTerms(basis), loadUnit(basis.units));
}

nlohmann::ordered_json sectionJson(const PlateSection& section, std::string_view nameUtf8) {
  nlohmann::ordered_json json = sectionJson(section);
  // Assigning to a key that exists replaces its value in place, so the order stays name, t, ix,
  // zx, unit.
  json["name"] = nameUtf8;
  json["unit"] = {{"t", "mm"}, {"ix", "cm⁴/m"}, {"zx", "cm³/m"}};
  return json;
}

nlohmann::ordered_json basisJson(const DesignBasis& basis, Language language) {
  return basisJsonOf(statedBasis(basis, language), loadUnitSign(basis.units));
}

std::string jsonText(const nlohmann::ordered_json& json) {
  // The false leaves non-ASCII characters as they are, not as escapes; replace is needed because
  // dump throws on invalid UTF-8 by default.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string sectionLine(const SectionText& section, bool thickness) {
  return sectionLineOf(section, section.nameUtf8, thickness, "cm4/m", "cm3/m");
}

std::string statedSectionLine(const SectionText& section, std::string_view nameUtf8) {
  return sectionLineOf(section, nameUtf8, true, "cm⁴/m", "cm³/m");
}

std::string basisLine(const DesignBasis& basis) {
  std::string line;
  // The separator is chosen by the kind of the term about to be added, so the cantilever limit has
  // to come right after the other limit in basisTerms for the comma to join the two.
  for (const BasisTerm& term : basisTerms(basis)) {
    if (term.kind == BasisTermKind::Units) continue;
    // The two deflection limits stand together: "L/300, cantilever L/200".
    if (!line.empty()) line += term.kind == BasisTermKind::CantileverDeflection ? ", " : "   ";
    // A term with a unit reads "symbol = text unit"; of those without, self-weight goes by its
    // label and the others put their symbol, if there is one, before the text.
    if (!term.unit.empty()) {
      line += std::string(term.symbol) + " = " + term.text + " " + std::string(term.unit);
    } else if (term.kind == BasisTermKind::SelfWeight) {
      line += std::string(term.label) + " " + term.text;
    } else {
      line += (term.symbol.empty() ? "" : std::string(term.symbol) + " ") + term.text;
    }
  }
  return line;
}

}  // namespace roofspan
