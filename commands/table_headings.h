#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/language.h"
#include "tables/shown_columns.h"
#include "tables/table_model.h"

namespace roofspan {

// The headings, units and marks of the columns the formats beside the report show, in
// their language: units on every head, the powers as superscripts, the basis's figures
// as the rows were computed with them.

// The criterion's limit as its head names it: "L/300", "fb=137.2931 N/mm²"; empty for
// the sequence.
std::string criterionTag(const ColumnSpec& column, const DesignBasis& basis);

// The unit of the column's values: "m", "kg/m²", "N/m²".
std::string_view shownUnit(const TableSpec& table, const ShownColumn& shown, Units units);

// The column's name without its unit: "単純梁 L/300", "simple beam governing".
std::string shownName(const TableSpec& table, const ShownColumn& shown, const DesignBasis& basis,
                      Language language);

// The name with the unit: "単純梁 L/300 (kg/m²)", "span (m)".
std::string shownHeading(const TableSpec& table, const ShownColumn& shown, const DesignBasis& basis,
                         Language language);

// The heading of the column that names what governs a support: "単純梁 決定要因".
std::string governedByHeading(const SupportSpec& support, Language language);

// What governs, in words ("たわみ", "stress") and as the sheet's and chart's mark
// ("δ" deflection, "σ" stress).
std::string_view criterionWord(CriterionKind kind, Language language);
std::string_view criterionMark(CriterionKind kind);

// The legend of the marks: "δ たわみ・σ 応力で決定".
std::string_view markLegend(Language language);

// The printed value the column shows in row r, and what governs a governing value; none
// where the support's governing value cannot be told.
const PrintedValue* shownPrinted(const TableModel& model, std::size_t r, const ShownColumn& shown);
std::optional<CriterionKind> governedBy(const TableModel& model, std::size_t r,
                                        std::size_t support);

}  // namespace roofspan
