#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/drawing_data.h"

namespace roofspan {

// A spreadsheet workbook as the program describes it before it is written: the cells
// of each worksheet with their kinds and styles, what stays on screen, and how it
// prints. The module writes it as an XLSX file; the program builds it from a table.

enum class CellAlign : std::uint8_t { General, Left, Centre, Right };

// How a cell looks: its number format (Excel's: "0.000"), and its font and frame.
struct CellStyle {
  std::string numberFormat = {};  // empty: General
  bool bold = false;
  double fontSize = 0;   // points; 0 for the workbook's own
  bool shaded = false;   // the grey of a governing value
  bool heading = false;  // a head: a lighter grey, centred, wrapped
  bool framed = false;   // a thin rule on each side
  bool link = false;     // blue and underlined
  CellAlign align = CellAlign::General;
};

enum class CellKind : std::uint8_t { Text, Number, Link };

struct WorkbookCell {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  CellKind kind = CellKind::Text;
  std::string text;  // UTF-8; a link's shown text
  double number = 0;
  std::size_t style = 0;  // into WorkbookInfo::styles
  std::string target;     // a link's: another worksheet's name
};

struct Worksheet {
  std::string name;                  // at most 31 characters, none of []:*?/\ (see sheetName)
  std::vector<double> columnWidths;  // in characters, from column A
  // The rows of a height of their own (a head of several lines), in points, in order.
  std::vector<std::pair<std::uint32_t, double>> rowHeights;
  std::vector<WorkbookCell> cells;  // in the order of their rows
  std::uint32_t frozenRows = 0;     // the rows and columns that stay on screen
  std::uint32_t frozenColumns = 0;
  std::uint32_t repeatFirst = 0;  // the rows printed on top of every page
  std::uint32_t repeatCount = 0;
  // The printed pages' header and footer, in Excel's codes (&L, &C, &R, &P, &N); texts
  // of the user's are given through headerText().
  std::string header;
  std::string footer;
};

// The workbook's document properties, and the styles its cells refer to.
struct WorkbookInfo {
  DocumentProperties properties;
  std::string scratchDirectory;  // the library's own files, until the workbook is written
  std::vector<CellStyle> styles;
};

// A text for a header or footer: Excel reads & there as the start of a code.
std::string headerText(std::string_view text);

}  // namespace roofspan
