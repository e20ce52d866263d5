#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pages/line_printer.h"
#include "pages/pdf_printer.h"
#include "render/pdf_renderer.h"
#include "tests/expected_bytes.h"
#include "tests/pdf_check.h"
#include "tests/printed_reports.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The printer's bytes of that run, as descriptor 4 receives them.
const std::string& twoReportsBytes() {
  static const std::string bytes = [] {
    ChildResult run = runProgram(kTwoReports);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    return run.printer;
  }();
  return bytes;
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

TEST_F(PdfPages, FourPagesWithTheHeadingsAndEveryRowAsTextInAnEmbeddedFont) {
  EXPECT_TRUE(holdsTheTwoReports(path));
  std::string fonts = pdfFonts(path);
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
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
  EXPECT_TRUE(wordsOnTheGrid(path));
  std::vector<PdfWord> words = pdfWords(path);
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
