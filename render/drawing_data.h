#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roofspan {

// What the drawing module draws, worked out by the program before: the texts and
// values of a chart and of a table sheet. The program builds them and hands them over
// as the plain types of render/drawing_abi.h; the module builds them again on its side.

// What a document says of itself in its properties (a PDF's document information, a
// workbook's): its title, who drew it up, what for, and words to find it by; when it
// was made, in seconds since 1970 (UTC), 0 for the time it is written. UTF-8.
struct DocumentProperties {
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;
  std::int64_t created = 0;
};

// What a chart shows, worked out before it is drawn: the lines are the columns after
// the first of the rows, over column 0, drawn thin, and each support's governing
// values, drawn bold over them in the colour of the support's first criterion
// (governingColumns). A value that is no true number is NaN and leaves a gap in its
// line.
struct ChartData {
  std::string title;  // UTF-8, as are all the texts
  std::string section;
  std::string basis;          // the line under the section
  std::string sequenceLabel;  // the horizontal axis, with its unit
  std::string valueLabel;     // the vertical axis, with its unit but no closing parenthesis
  double sequenceLow = 0;     // the horizontal axis of a chart without rows
  double sequenceHigh = 1;
  bool logarithmicValues = false;              // values of several orders of magnitude
  std::vector<std::string> headings;           // one a column, the sequence's first
  std::vector<double> values;                  // row by row, a value for each column
  std::vector<std::string> governingHeadings;  // one a support
  std::vector<std::size_t> governingColumns;   // whose colour each support's line takes
  std::vector<double> governing;               // row by row, a value for each support
  std::string logarithmicNote;                 // after the value label: "、対数目盛"
  std::string noRows;                          // in place of a table without rows

  std::size_t rows() const { return headings.empty() ? 0 : values.size() / headings.size(); }
  double value(std::size_t row, std::size_t column) const {
    return values[row * headings.size() + column];
  }
  double governingValue(std::size_t row, std::size_t support) const {
    return governing[row * governingHeadings.size() + support];
  }
};

// One column of a table sheet: its heads, and whether it is the table's sequence, the
// same rows of values on every sheet of the table (drawn once for the document where
// they recur).
struct SheetColumn {
  std::string head;  // UTF-8, as are all the sheet's texts: 単純梁
  std::string tag;   // the line under the head: (L/300); may be empty
  bool sequence = false;
  double width = 0;   // in points; 0: the first column's or the others' width
  bool left = false;  // its values aligned left, as words are, rather than right
};

// One of the section's properties: "断面二次モーメント Ix =", "200.00", "cm⁴/m".
struct SheetProperty {
  std::string label;
  std::string value;
  std::string unit;
};

// A head over neighbouring columns: 許容荷重 (kg/m²) over the five criteria. A group of
// one column stands in for that column's own heads.
struct SheetColumnGroup {
  std::size_t first = 0;
  std::size_t count = 1;
  std::string label;
};

// What a table sheet shows, worked out before it is drawn. Superscript digits (cm⁴/m,
// 10⁶) may be used in any text: they are drawn as raised small digits where the font
// lacks them.
struct SheetData {
  std::string title;    // the table's title
  std::string section;  // the section's name, on every page; may be empty
  std::vector<std::pair<std::string, std::string>> titleFields;  // label and value
  std::string propertiesHeading;
  std::vector<SheetProperty> properties;  // the section's, one a line
  std::string basisHeading;
  std::vector<std::string> basis;  // the design basis, one statement a line
  std::string note;                // one line under both blocks
  std::vector<SheetColumn> columns;
  std::vector<SheetColumnGroup> groups;  // covering every column once, in order
  // Row by row, a text for each column, right-aligned; and whether each is shaded as
  // governing (none where shaded has fewer).
  std::vector<std::string> cells;
  std::vector<unsigned char> shaded;
  std::size_t rowsPerGroup = 5;  // a rule after every so many rows; pages break there
  std::string footer;            // what identifies a loose page, beside "k / n"
  // The document's number of the sheet's first page and its pages in all, which the
  // foot gives besides the sheet's own; 0 for a document of this sheet alone.
  std::size_t firstPage = 0;
  std::size_t documentPages = 0;
  std::string documentPage = "　通し ";  // between the sheet's "k / n" and the document's
  // The document's outline: a new entry at this sheet's first page when outlineSection
  // is not empty, and this sheet's entry under the latest section entry when
  // outlineSheet is not empty.
  std::string outlineSection;
  std::string outlineSheet;
  std::string continued = "（続き）";  // after the heading of a continuation page
  std::string separator = "　";        // between the section and the title there
  std::string noRows = "（行なし）";   // in place of a table without rows
  // Lines under the table on its last page: a calculation's formulas and its verdict.
  std::vector<std::string> closing;
  // The properties of the sheet's own document where it is written as one among others
  // (a split catalogue's file); a document of many sheets has its own.
  DocumentProperties document;

  std::size_t rows() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
  std::string_view cell(std::size_t row, std::size_t column) const {
    return cells[row * columns.size() + column];
  }
  bool isShaded(std::size_t row, std::size_t column) const {
    const std::size_t at = row * columns.size() + column;
    return at < shaded.size() && shaded[at] != 0;
  }
};

// One of a document's contents pages, drawn before its first sheet: a line for each of
// so many sheets (its section, the section's detail, its table and the page it begins
// on), each a link to that page; and what the sheets' feet say, for the page's own.
struct ContentsEntry {
  std::string section;
  std::string detail;  // "1.20"
  std::string table;
  std::size_t page = 0;    // the document's, from 1
  std::size_t target = 0;  // the sheet's place among the document's, from 0
};
struct ContentsPage {
  std::string title;     // 目次
  std::string subtitle;  // the project and the date
  std::string sectionHead, detailHead, tableHead, pageHead;
  std::vector<ContentsEntry> entries;
  std::string footer;
  std::size_t page = 1;  // of the contents pages, which begin the document
  std::size_t pages = 1;
  std::size_t documentPages = 0;
  std::string documentPage = "　通し ";  // as the sheets' feet say it
};

}  // namespace roofspan
