/*
 * Holds the input for a run that prints two reports, and the checks that the resulting PDF has the
 * right pages, headings, rows and word positions. The expected rows are computed by the tests'
 * reference functions, and both sides are reduced to single spaces before they are compared, so
 * column positions are checked separately, by wordsOnTheGrid.
 */
#include "tests/printed_reports.h"

#include <cmath>

#include "render/pdf_renderer.h"
#include "tests/load_expected.h"
#include "tests/pdf_check.h"
#include "tests/span_expected.h"

namespace roofspan::testing {

// A span-based report for 200 and 40, then a load-based one for 100 and 20. The 3 after each
// leaves its closing menu; the last 3 stops the program.
const std::string kTwoReports =
    "1\n1\nPLATE\n1.2\n200\n40\n3\n"
    "2\n1\nPLATE\n1.2\n100\n20\n3\n"
    "3\n";

std::vector<std::string> twoReportsRows() {
  std::vector<std::string> rows;
  // Spans 100 to 590 in steps of 10 give 50 rows.
  for (int span = 100; span <= 590; span += 10) {
    rows.push_back(singleSpaced(rowText(span, referenceLoads(span, 200, 40))));
  }
  for (const LoadRow& row : loadRowsFor(100, 20)) rows.push_back(singleSpaced(loadRowText(row)));
  for (std::string& row : rows) row.erase(0, row.find_first_not_of(' '));
  return rows;
}

::testing::AssertionResult holdsTheTwoReports(const std::string& pdfPath) {
  int pages = pdfPageCount(pdfPath);
  if (pages != 4) return ::testing::AssertionFailure() << pdfPath << " has " << pages << " pages";
  for (int page = 1; page <= 4; ++page) {
    std::string text = pdfText(pdfPath, page, page);
    for (const char* heading :
         {"***** 折板の荷重・スパン表 *****", page <= 2 ? "（スパン基準）" : "（荷 重 基準）"}) {
      if (text.find(heading) == std::string::npos) {
        return ::testing::AssertionFailure() << "page " << page << " lacks " << heading << ":\n"
                                             << text;
      }
    }
  }
  // Each row must match a whole line: with the line ends, "50 4.755" cannot be found inside "150
  // 4.755". The line end put in front lets the first line match too.
  std::string text = "\n" + singleSpaced(pdfText(pdfPath));
  std::vector<std::string> rows = twoReportsRows();
  // The first rows as a person reads them off the sheet, besides the computed ones.
  rows.insert(rows.end(), {"1.00 10752 17920 4480 1680 1120", "50 4.755 5.638 6.693 2.561 3.347"});
  for (const std::string& row : rows) {
    if (text.find("\n" + row + "\n") == std::string::npos) {
      return ::testing::AssertionFailure() << "no row " << row << " in:\n" << text;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult wordsOnTheGrid(const std::string& pdfPath) {
  std::vector<PdfWord> words = pdfWords(pdfPath);
  // With no words the loop below would check nothing and succeed.
  if (words.empty()) return ::testing::AssertionFailure() << "no words in " << pdfPath;
  for (const PdfWord& word : words) {
    // Only a word's left edge is held to the grid: column 12.03 is 0.03 from 12 and passes, 12.4
    // fails.
    double column = (word.xMin - kMargin) / kCellWidth;
    // Within a twentieth of a cell (0.09 mm): the PDF's text operators place glyphs in
    // thousandths of an em, which a font's own advances can leave a little off.
    bool onGrid = std::abs(column - std::round(column)) < 0.05;
    bool inside = word.xMin > kMargin - 0.01 && word.xMax < kSheetWidth - kMargin &&
                  word.yMin > kMargin - 0.01 && word.yMax < kSheetHeight - kMargin;
    if (!onGrid || !inside) {
      return ::testing::AssertionFailure()
             << word.text << " on page " << word.page << " at " << word.xMin << ", " << word.yMin
             << (onGrid ? " outside the margins" : " off the grid");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace roofspan::testing
