/*
 * Turns a shown column into the name, unit and heading that stand for it, and finds the printed
 * value and the criterion behind a cell. A shown column is either a plain one, whose index points
 * into the table's columns, or a governing one, whose index points into its supports, so the kind
 * is tested before the index is used. Headings are built in layers: the limit's tag goes into the
 * name, then the name and the unit go into the heading. Nothing is kept between calls.
 */
#include "commands/table_headings.h"

#include "commands/basis_statement.h"

namespace roofspan {

std::string criterionTag(const ColumnSpec& column, const DesignBasis& basis) {
  switch (column.limit) {
    case ColumnLimit::Deflection:
      return "L/" + std::to_string(basis.deflection);
    case ColumnLimit::CantileverDeflection:
      return "L/" + std::to_string(basis.cantileverDeflection);
    // The stress comes from rowBasis and not straight from the basis, so the head shows the figure
    // the rows are computed with.
    case ColumnLimit::Stress:
      return "fb=" + basisFigure(rowBasis(basis).allowableStress, basis.units) + " " +
             std::string(stressUnitSign(basis.units));
    case ColumnLimit::None:
      break;
  }
  return {};
}

std::string_view shownUnit(const TableSpec& table, const ShownColumn& shown, Units units) {
  // A governing column has no quantity of its own and takes the unit of its support's first
  // criterion. The criteria must therefore not be empty, and must share one unit for the head to
  // be true of every row.
  const std::size_t column = shown.kind == ShownKind::Governing
                                 ? table.supports[shown.index].criteria.front().column
                                 : shown.index;
  return table.columns[column].quantity == Quantity::Span ? "m" : loadUnitSign(units);
}

std::string shownName(const TableSpec& table, const ShownColumn& shown, const DesignBasis& basis,
                      Language language) {
  if (shown.kind == ShownKind::Governing) {
    return std::string(table.supports[shown.index].name.in(language)) +
           (language == Language::En ? " governing" : " 決定値");
  }
  const ColumnSpec& column = table.columns[shown.index];
  const std::string tag = criterionTag(column, basis);
  // The blank is added only with a tag: a deflection limit of 300 gives the name, a blank and
  // "L/300", while a column without a limit keeps its bare name.
  return std::string(column.name.in(language)) + (tag.empty() ? "" : " " + tag);
}

std::string shownHeading(const TableSpec& table, const ShownColumn& shown, const DesignBasis& basis,
                         Language language) {
  return shownName(table, shown, basis, language) + " (" +
         std::string(shownUnit(table, shown, basis.units)) + ")";
}

std::string governedByHeading(const SupportSpec& support, Language language) {
  return std::string(support.name.in(language)) +
         (language == Language::En ? " governed by" : " 決定要因");
}

std::string_view criterionWord(CriterionKind kind, Language language) {
  if (language == Language::En) return kind == CriterionKind::Deflection ? "deflection" : "stress";
  return kind == CriterionKind::Deflection ? "たわみ" : "応力";
}

std::string_view criterionMark(CriterionKind kind) {
  return kind == CriterionKind::Deflection ? "δ" : "σ";
}

std::string_view markLegend(Language language) {
  return language == Language::En ? "δ by deflection, σ by stress" : "δ たわみで決定、σ 応力で決定";
}

// The pointer leads into the model, so it must not outlive the model or a change to its printed
// rows. A governing value is the printed cell of the column that governs, not a figure of its own.
const PrintedValue* shownPrinted(const TableModel& model, std::size_t r, const ShownColumn& shown) {
  if (shown.kind != ShownKind::Governing) return &model.printed[r][shown.index];
  const GoverningValue& governing = model.governing[r][shown.index];
  return governing.known ? &model.printed[r][governing.column] : nullptr;
}

std::optional<CriterionKind> governedBy(const TableModel& model, std::size_t r,
                                        std::size_t support) {
  const GoverningValue& governing = model.governing[r][support];
  if (!governing.known) return std::nullopt;
  // The governing value records its column but not its kind, so the kind is found by matching that
  // column among the support's criteria.
  for (const SupportCriterion& criterion : model.table->supports[support].criteria) {
    if (criterion.column == governing.column) return criterion.kind;
  }
  return std::nullopt;
}

}  // namespace roofspan
