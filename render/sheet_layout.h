#pragma once

#include <cstddef>

#include "render/drawing_data.h"

namespace roofspan {

// The measures of a document of table sheets, in PDF points: A4 portrait, margins of
// 18 mm at the sides and 15 mm at the top; the foot's baseline 14 mm above the bottom
// edge. Where a sheet's pages break follows from them alone, so that the program can
// number a catalogue's pages (and list them on its contents pages) before the module
// draws the first of them.
namespace sheet_layout {

inline constexpr double kMillimetre = 72.0 / 25.4;
inline constexpr double kPageWidth = 210 * kMillimetre;
inline constexpr double kPageHeight = 297 * kMillimetre;
inline constexpr double kLeft = 18 * kMillimetre;
inline constexpr double kRight = kPageWidth - 18 * kMillimetre;
inline constexpr double kTop = 15 * kMillimetre;
inline constexpr double kFootBaseline = kPageHeight - 14 * kMillimetre;
inline constexpr double kFootRule = kFootBaseline - 11;
inline constexpr double kTableEnd = kFootRule - 6;  // the last row ends above this
inline constexpr double kGap = 10;                  // between the blocks of a page

inline constexpr double kTitleRow = 26;     // the title block's first row
inline constexpr double kFieldPitch = 14;   // its rows of fields, and the headings' row below
inline constexpr double kLinePitch = 11.5;  // the properties and the basis
inline constexpr double kContinuationHead = 20;
inline constexpr double kHeadPitch = 11;  // each line of the column heads
inline constexpr double kRowPitch = 10.2;

// A contents page: its title row, then the heads and a line for each entry.
inline constexpr double kContentsPitch = 13;

}  // namespace sheet_layout

// What a sheet's pages depend on: the lines of its blocks and its rows.
struct SheetShape {
  std::size_t titleFields = 0;
  std::size_t properties = 0;
  std::size_t basisLines = 0;
  bool note = false;
  bool groups = false;  // a head over several columns: a third line of heads
  std::size_t rowsPerGroup = 5;
  std::size_t rows = 0;
  std::size_t closingLines = 0;  // under the last page's table, room kept on every page
};
SheetShape sheetShape(const SheetData& sheet);

// Where a sheet's rows go: so many on the first page under the blocks, so many on each
// continuation page, in whole groups of rows.
struct SheetPagination {
  double firstTableTop = 0;
  double headsHeight = 0;
  std::size_t firstRows = 0;
  std::size_t laterRows = 0;
  std::size_t pages = 1;
};
SheetPagination paginate(const SheetShape& shape);

// The top of the table on a continuation page.
double continuationTableTop();

// The blocks of a sheet's first page: the title block's height, and the top and height
// of the block of properties and basis (none without them).
double titleBlockHeight(const SheetShape& shape);
bool hasProperties(const SheetShape& shape);
double propertiesTop(const SheetShape& shape);
double propertiesHeight(const SheetShape& shape);
double closingHeight(const SheetShape& shape);

// The entries a contents page holds, and the pages a contents of so many entries takes
// (none for none).
std::size_t contentsEntriesPerPage();
std::size_t contentsPages(std::size_t entries);

}  // namespace roofspan
