#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pages/line_printer.h"
#include "pages/pdf_printer.h"
#include "pages/pdf_renderer.h"
#include "tests/expected_bytes.h"
#include "tests/load_expected.h"
#include "tests/pdf_check.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// One run that prints the span-based table for Ix 200 / Zx 40 (50 rows), then the
// load-based table for Ix 100 / Zx 20 (76 rows), and ends.
const std::string kTwoReports =
    "1\n1\nPLATE\n1.2\n200\n40\n3\n"
    "2\n1\nPLATE\n1.2\n100\n20\n3\n"
    "3\n";

// The printer's bytes of that run, as descriptor 4 receives them.
const std::string& twoReportsBytes() {
  static const std::string bytes = [] {
    ChildResult run = runProgram(kTwoReports);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    return run.printer;
  }();
  return bytes;
}

// The rows of both reports as pdftotext gives them: fields one blank apart.
std::vector<std::string> expectedRows() {
  std::vector<std::string> rows;
  for (int span = 100; span <= 590; span += 10) {
    rows.push_back(singleSpaced(rowText(span, referenceLoads(span, 200, 40))));
  }
  for (const LoadRow& row : loadRowsFor(100, 20)) rows.push_back(singleSpaced(loadRowText(row)));
  for (std::string& row : rows) row.erase(0, row.find_first_not_of(' '));
  return rows;
}

// The extent of each page the line printer hands over.
struct PageExtent {
  int lines = 0;    // down to the last line with a visible character
  int columns = 0;  // up to the right end of the widest line
  int rowsOfDigits = 0;
};

class Extents final : public PageSink {
 public:
  void printPage(const Page& page) override {
    PageExtent extent;
    std::map<int, std::string> lineStarts;
    for (const Strike& s : page.strikes) {
      extent.lines = std::max(extent.lines, s.line + 1);
      extent.columns = std::max(extent.columns, s.column + s.width);
      if (!lineStarts.count(s.line))
        lineStarts[s.line] = s.character >= U'0' && s.character <= U'9' ? "digit" : "";
    }
    for (const auto& [line, start] : lineStarts) extent.rowsOfDigits += start == "digit";
    pages.push_back(extent);
  }
  std::vector<PageExtent> pages;
};

// A device that keeps what it is given, and can be made to fill up.
class MemoryDevice final : public OutputDevice {
 public:
  WriteResult write(const char* bytes, std::size_t size) override {
    if (bytes_.size() + size > capacity) return {0, WriteFailure::NoSpace};
    bytes_.append(bytes, size);
    return {size, WriteFailure::None};
  }
  const std::string& bytes() const { return bytes_; }
  std::size_t capacity = std::string::npos;

 private:
  std::string bytes_;
};

std::string pdfOf(const std::string& printerBytes, OutputDevice& errors) {
  MemoryDevice document;
  PdfPrinter printer(document, errors);
  // In pieces of a record's size, as the record writer sends them.
  for (std::size_t at = 0; at < printerBytes.size(); at += 132) {
    std::string piece = printerBytes.substr(at, 132);
    EXPECT_EQ(printer.write(piece.data(), piece.size()).failure, WriteFailure::None);
  }
  EXPECT_EQ(printer.finish(), WriteFailure::None);
  return document.bytes();
}

TEST(PrintedPages, EachReportIsTwoPagesOfFortyRowsAtMostAndFitsTheSheet) {
  Extents extents;
  LinePrinter printer(extents);
  printer.feed(twoReportsBytes());
  printer.finish();
  ASSERT_EQ(extents.pages.size(), 4u) << "the empty sheet in front of the first report is left out";
  const int rows[] = {40, 10, 40, 36};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(extents.pages[i].rowsOfDigits, rows[i]) << "page " << i + 1;
    EXPECT_LE(extents.pages[i].lines, kSheetLines) << "page " << i + 1;
    EXPECT_LE(extents.pages[i].columns, kSheetColumns) << "page " << i + 1;
  }
}

class PdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryDevice errors;
    std::ofstream(path, std::ios::binary) << pdfOf(twoReportsBytes(), errors);
    ASSERT_EQ(errors.bytes(), "");
  }
  TempDir dir;
  std::string path = dir.file("reports.pdf");
};

TEST_F(PdfPages, FourPagesWithTheHeadingsAndEveryRowAsText) {
  ASSERT_EQ(pdfPageCount(path), 4);
  std::string fonts = pdfFonts(path);
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
  std::string text = singleSpaced(pdfText(path));
  for (int page = 1; page <= 4; ++page) {
    std::string pageText = pdfText(path, page, page);
    EXPECT_NE(pageText.find("***** 折板の荷重・スパン表 *****"), std::string::npos) << page;
    EXPECT_NE(pageText.find(page <= 2 ? "（スパン基準）" : "（荷 重 基準）"), std::string::npos)
        << page;
  }
  for (const std::string& row : expectedRows()) {
    EXPECT_NE(text.find("\n" + row + "\n"), std::string::npos) << row;
  }
  EXPECT_NE(text.find("\n1.00 10752 17920 4480 1680 1120\n"), std::string::npos);
  EXPECT_NE(text.find("\n50 4.755 5.638 6.693 2.561 3.347\n"), std::string::npos);
}

// The columns of the words on the line of a page whose first word is first.
std::vector<long> columnsOfLine(const std::vector<PdfWord>& words, int page,
                                const std::string& first) {
  auto start = std::find_if(words.begin(), words.end(),
                            [&](const PdfWord& w) { return w.page == page && w.text == first; });
  std::vector<long> columns;
  if (start == words.end()) return columns;
  for (const PdfWord& word : words) {
    if (word.page == page && std::abs(word.yMin - start->yMin) < 0.01) {
      columns.push_back(std::lround((word.xMin - kMargin) / kCellWidth));
    }
  }
  return columns;
}

TEST_F(PdfPages, EveryWordStartsOnTheGridAtTheColumnOfItsFirstByte) {
  std::vector<PdfWord> words = pdfWords(path);
  ASSERT_FALSE(words.empty());
  for (const PdfWord& word : words) {
    double column = (word.xMin - kMargin) / kCellWidth;
    EXPECT_NEAR(column, std::round(column), 0.02) << word.text << " is off the grid";
    EXPECT_GE(word.xMin, kMargin - 0.01) << word.text;
    EXPECT_LE(word.xMax, kSheetWidth - kMargin) << word.text;
    EXPECT_GE(word.yMin, kMargin - 0.01) << word.text;
    EXPECT_LE(word.yMax, kSheetHeight - kMargin) << word.text;
  }
  // Columns from 0 after the control character: the span's fixed 7.2 field begins at 6,
  // each load's integer 8 four columns after the field before it; the column heads'
  // full-width words take two columns a character.
  EXPECT_EQ(columnsOfLine(words, 1, "1.00"), (std::vector<long>{9, 20, 32, 45, 57, 69}));
  EXPECT_EQ(columnsOfLine(words, 1, "スパン"), (std::vector<long>{8, 20, 30, 42, 54, 66}));
  EXPECT_EQ(columnsOfLine(words, 1, "Unit:Kg/m2"), (std::vector<long>{65}));
  EXPECT_EQ(columnsOfLine(words, 3, "50"), (std::vector<long>{11, 20, 32, 44, 56, 68}));
  EXPECT_EQ(columnsOfLine(words, 4, "800"), (std::vector<long>{10, 20, 32, 44, 56, 69}));
}

TEST(PdfPrinter, AFullDeviceIsTheFailureOfTheWriteThatMeetsIt) {
  MemoryDevice document, errors;
  document.capacity = 2000;  // the document's start fits, its first page does not
  PdfPrinter printer(document, errors);
  const std::string& bytes = twoReportsBytes();
  WriteFailure failure = WriteFailure::None;
  for (std::size_t at = 0; at < bytes.size() && failure == WriteFailure::None; at += 132) {
    std::string piece = bytes.substr(at, 132);
    failure = printer.write(piece.data(), piece.size()).failure;
  }
  EXPECT_EQ(failure, WriteFailure::NoSpace);
  EXPECT_EQ(printer.finish(), WriteFailure::NoSpace);
}

}  // namespace
}  // namespace roofspan
