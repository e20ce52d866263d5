#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "commands/stored_number.h"
#include "tables/language.h"
#include "tables/plate_section.h"
#include "tables/table_description.h"
#include "tables/table_model.h"
#include "textio/utf8.h"

namespace roofspan {

// The pieces every machine-readable output of the commands is made of: CSV fields and
// rows, JSON numbers of stored values, and the section and the basis in each format.

inline constexpr std::string_view kCsvLineEnd = "\r\n";

// One CSV row (RFC 4180): each field quoted, with its quotes doubled, when it holds a
// comma, a quote or a line end; CR LF after it.
void appendCsvRow(std::string& csv, const std::vector<std::string>& fields);

// One CSV field, quoted with its quotes doubled when it holds a comma, a quote or a
// line end.
void appendCsvField(std::string& csv, std::string_view field);

// A printed value as a number a spreadsheet reads: a zero before a bare point
// (".837" is "0.837", "-.01" is "-0.01"); appended, or as a string.
void appendReadableNumber(std::string& out, std::string_view text);
std::string readableNumber(std::string_view text);

// A key and value of what the rows are computed from, as a CSV's leading rows show it.
struct MetaRow {
  std::string key;
  std::string value;
};

// The section and the basis as key,value rows: name, t, Ix, Zx with their units, the
// units, E, the allowable stress, the deflection limits, g in SI, and that self-weight
// is not included.
std::vector<MetaRow> sectionAndBasisRows(const PlateSection& section, const DesignBasis& basis);

// The same as the formats beside the report state them, in the language: the name as
// given (nameUtf8), the units' powers as superscripts, fb, and the basis's figures as
// the rows are computed with them (statedBasis).
std::vector<MetaRow> sectionAndBasisRows(const PlateSection& section, std::string_view nameUtf8,
                                         const DesignBasis& basis, Language language);

// The rows, then an empty row.
void appendMetaRows(std::string& csv, const std::vector<MetaRow>& rows);

// The section as JSON: name, t, ix, zx as stored, and their units.
nlohmann::ordered_json sectionJson(const PlateSection& section);

// The basis as JSON: units, E, the allowable stress, the deflection limits, g in SI,
// self-weight, and their units.
nlohmann::ordered_json basisJson(const DesignBasis& basis);

// The same for the formats beside the report: the name as given, the units' powers as
// superscripts and the basis's figures as statedBasis gives them.
nlohmann::ordered_json sectionJson(const PlateSection& section, std::string_view nameUtf8);
nlohmann::ordered_json basisJson(const DesignBasis& basis, Language language);

// The JSON document, two blanks an indent, a line end after it. The name comes from the
// text field's bytes: a byte that is no character shows as the replacement character,
// never as invalid UTF-8.
std::string jsonText(const nlohmann::ordered_json& json);

// The section and the basis as one line each, as a heading shows them:
// "V-200   t = 1.20 mm   Ix = 200.00 cm4/m   Zx = 40.00 cm3/m" and
// "E = 2100000 kg/cm2   fa = 1400 kg/cm2   L/300, cantilever L/200   self-weight not included".
// Without thickness, the line leaves out t (not given).
std::string sectionLine(const SectionText& section, bool thickness = true);
std::string basisLine(const DesignBasis& basis);

// The section's line as the formats beside the report show it: "V-200   t = 1.20 mm
// Ix = 200.00 cm⁴/m   Zx = 40.00 cm³/m", the name as given.
std::string statedSectionLine(const SectionText& section, std::string_view nameUtf8);

}  // namespace roofspan
