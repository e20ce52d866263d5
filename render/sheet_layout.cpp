/*
 * Works out where a sheet's pages break, by arithmetic on counts alone, with no font or cairo
 * call. A sheet is reduced to its shape, block heights are added down the page, and the room left
 * is divided by the row pitch. The drawing code takes its positions from the same functions, so
 * page numbers computed beforehand match the pages drawn.
 */
#include "render/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace roofspan {

using namespace sheet_layout;

double titleBlockHeight(const SheetShape& shape) {
  return kTitleRow + static_cast<double>(shape.titleFields) * kFieldPitch;
}

bool hasProperties(const SheetShape& shape) {
  return shape.properties > 0 || shape.basisLines > 0 || shape.note;
}

double propertiesHeight(const SheetShape& shape) {
  if (!hasProperties(shape)) return 0;
  const std::size_t lines = std::max(shape.properties, shape.basisLines);
  // The lists stand side by side, so the longer one counts; the 6 leaves 3 points above and below
  // their lines.
  return kFieldPitch + kLinePitch * static_cast<double>(lines) + 6 + (shape.note ? kFieldPitch : 0);
}

double propertiesTop(const SheetShape& shape) { return kTop + titleBlockHeight(shape) + kGap; }

namespace {

// The rows that fit under the heads from top, in whole groups of rows, leaving room
// for the closing lines.
std::size_t rowsFitting(const SheetShape& shape, double top, double heads) {
  const auto fit = static_cast<std::size_t>(
      std::floor((kTableEnd - closingHeight(shape) - top - heads) / kRowPitch));
  const std::size_t group = std::max<std::size_t>(shape.rowsPerGroup, 1);
  // At least 1 even where nothing fits, as paginate() divides by this. With groups of 5, 67
  // fitting rows become 65.
  return fit >= group ? fit - fit % group : std::max<std::size_t>(fit, 1);
}

}  // namespace

SheetShape sheetShape(const SheetData& sheet) {
  // Positional: the order must follow SheetShape's fields, as swapped counts would still compile.
  return {
      sheet.titleFields.size(), sheet.properties.size(), sheet.basis.size(), !sheet.note.empty(),
      !sheet.groups.empty(),    sheet.rowsPerGroup,      sheet.rows(),       sheet.closing.size()};
}

double closingHeight(const SheetShape& shape) {
  return shape.closingLines == 0 ? 0 : kGap + kLinePitch * static_cast<double>(shape.closingLines);
}

double continuationTableTop() { return kTop + kContinuationHead + kGap; }

SheetPagination paginate(const SheetShape& shape) {
  SheetPagination layout;
  layout.headsHeight = kHeadPitch * (shape.groups ? 3 : 2);
  layout.firstTableTop =
      propertiesTop(shape) + propertiesHeight(shape) + (hasProperties(shape) ? kGap : 0);
  layout.firstRows = rowsFitting(shape, layout.firstTableTop, layout.headsHeight);
  layout.laterRows = rowsFitting(shape, continuationTableTop(), layout.headsHeight);
  // Rounds the remaining rows up to whole pages; a sheet without rows still takes one.
  layout.pages =
      shape.rows <= layout.firstRows
          ? 1
          : 1 + (shape.rows - layout.firstRows + layout.laterRows - 1) / layout.laterRows;
  return layout;
}

std::size_t contentsEntriesPerPage() {
  // Under the title row and the heads' line, down to the foot's rule.
  const double top = kTop + kTitleRow + kGap + kContentsPitch;
  return static_cast<std::size_t>(std::floor((kTableEnd - top) / kContentsPitch));
}

std::size_t contentsPages(std::size_t entries) {
  const std::size_t perPage = contentsEntriesPerPage();
  // Rounds up: at 53 entries a page, 54 take 2 pages.
  return (entries + perPage - 1) / perPage;
}

}  // namespace roofspan
