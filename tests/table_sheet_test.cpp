// The table sheet: `roofspan span|load --format pdf` read back with poppler's tools,
// and the drawing module's sheets in process for what no table gives yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/memory_device.h"
#include "render/renderers.h"
#include "tests/catalog_fixture.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// Checks the sheet by what can be read back out of the PDF: text lines compared with the CSV of
// the same command or with figures worked by hand, and grey levels sampled where words stand. A
// sheet comes either from sheet(), which runs the command as a child process, or from drawn(),
// which passes SheetData straight to the drawing library. Both write one fixed name in the TempDir
// they are given, so each test makes one PDF per directory. Lines are compared after singleSpaced,
// so the width of the gaps between columns does not matter. The raster has one pixel to a point,
// which lets word positions serve directly as pixel positions.
std::string sheet(const TempDir& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = arguments;
  all.insert(all.end(), {"--format", "pdf", "-o", dir.file("sheet.pdf")});
  ChildResult run = roofspan(all);
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.errorOutput, "");
  return dir.file("sheet.pdf");
}

// Only the standard output comes back. The exit status is not looked at here, so a tool that fails
// shows up through the caller's checks on the text or image. The limit is one minute.
std::string tool(const std::vector<std::string>& argv) {
  ChildOptions options;
  options.argv = argv;
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 60000;
  return runChild(options).output;
}

// The rows of the table command's CSV as its sheet shows them (sheetRowOfCsv).
std::vector<std::string> csvRows(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = arguments;
  all.insert(all.end(), {"--format", "csv"});
  std::vector<std::string> lines = linesOf(roofspan(all).output);
  std::vector<std::string> rows;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    rows.push_back(sheetRowOfCsv(lines[l]));
    // An empty conversion is reported here with its CSV line, since a caller would otherwise
    // search the sheet for a blank line instead of a row.
    EXPECT_NE(rows.back(), "") << lines[l];
  }
  return rows;
}

// Moves on by one character after a match, not by the length of the part, so matches may overlap.
// That matters for rows searched with a newline on both sides: in "\nA\nA\n" the two rows share
// the middle newline, and both are counted.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each piece of a head is searched for by itself, so the checks do not depend on how stacked heads
// are broken into lines or ordered in the extracted text.
const char* const kSpanHeads[] = {"許容荷重 (kg/m²)", "単純梁",  "２連続梁", "曲げ応力", "片持ち梁",
                                  "同左応力",         "(L/300)", "(L/200)",  "(fb)",     "スパン",
                                  "決定値 (kg/m²)"};

TEST(TableSheet, IsOneA4PageWithTitleBlockPropertiesBasisAndEveryRow) {
  TempDir dir;
  const std::vector<std::string> section = {"span", "--ix", "200",    "--zx",     "40",
                                            "--t",  "1.2",  "--name", "折板V-200"};
  // The section's arguments are kept apart from the project, engineer and date so that csvRows can
  // run the same table without them.
  std::vector<std::string> arguments = section;
  arguments.insert(arguments.end(), {"--project", "倉庫新築工事", "--engineer", "山田 太郎",
                                     "--date", "2024-05-01"});
  const std::string pdf = sheet(dir, arguments);
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_NE(tool({"/usr/bin/pdfinfo", pdf}).find("Page size:       595.276 x 841.89 pts (A4)"),
            std::string::npos);
  std::string fonts = pdfFonts(pdf);
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  // The search is not tied to a column of the listing: a "no" between spaces anywhere in it fails
  // the test.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded: " << fonts;
  const std::string text = singleSpaced(pdfText(pdf));
  for (const char* line : {"折板の荷重・スパン表（スパン基準）\n", "製品・断面 折板V-200\n",
                           "工事名 倉庫新築工事\n", "設計者 山田 太郎\n", "日付 2024-05-01\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (const char* part :
       {"板厚 t = 1.20 mm", "断面二次モーメント Ix = 200.00 cm⁴/m", "断面係数 Zx = 40.00 cm³/m",
        "ヤング係数 E = 2.1×10⁶ kg/cm²", "許容曲げ応力度 fb = 1400 kg/cm²",
        "たわみ制限 単純梁 L/300、２連続梁 L/300、片持ち梁 L/200", "自重は含まない"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  for (const char* head : kSpanHeads) EXPECT_NE(text.find(head), std::string::npos) << head;
  const std::vector<std::string> rows = csvRows(section);
  // 1.00 m to 5.90 m in steps of 0.10 m: 49 steps, 50 rows.
  ASSERT_EQ(rows.size(), 50u);
  for (const std::string& row : rows) {
    // The newlines on both sides require the row to be a whole line of the sheet, and the count of
    // one catches a repeated row as well as a lost one.
    EXPECT_EQ(countOf(text, "\n" + row + "\n"), 1u) << row;
  }
  // The foot: the section, the table, the project and the date, and the page.
  EXPECT_NE(text.find("\n折板V-200 t 1.20 mm 折板の荷重・スパン表（スパン基準） 倉庫新築工事 "
                      "2024-05-01 1 / 1\n"),
            std::string::npos);
}

TEST(TableSheet, AContinuationPageNamesTheSectionAndRepeatsTheHeads) {
  TempDir dir;
  // Ix 1608 is just enough for the table to run to its full length: 384 E Ix / (15 L^3) with E =
  // 2.1E6 and L = 1200 cm gives 50.03 kg/m2, still above the least load of 50. With Ix 1607 it
  // would be 49.995 and the last row would go.
  const std::vector<std::string> section = {"span",   "--ix", "1608",   "--zx",      "300",
                                            "--name", "TALL", "--date", "2024-05-02"};
  const std::string pdf = sheet(dir, section);
  ASSERT_EQ(pdfPageCount(pdf), 2);
  const std::string first = singleSpaced(pdfText(pdf, 1, 1));
  const std::string second = singleSpaced(pdfText(pdf, 2, 2));
  for (const char* head : kSpanHeads) {
    EXPECT_NE(first.find(head), std::string::npos) << head;
    EXPECT_NE(second.find(head), std::string::npos) << head;
  }
  EXPECT_NE(second.find("TALL 折板の荷重・スパン表（スパン基準）（続き）"), std::string::npos);
  EXPECT_EQ(second.find("製品・断面"), std::string::npos) << "the title block only on page 1";
  // t not given is 0.
  EXPECT_NE(second.find("\nTALL t 0.00 mm 折板の荷重・スパン表（スパン基準） 2024-05-02 2 / 2\n"),
            std::string::npos);
  // 111 rows, 1.00 to 12.00 m, each on one of the pages, and the first page's in whole
  // groups of five.
  const std::vector<std::string> rows = csvRows(section);
  ASSERT_EQ(rows.size(), 111u);
  std::size_t onFirst = 0;
  for (const std::string& row : rows) {
    const std::size_t a = countOf(first, "\n" + row + "\n");
    const std::size_t b = countOf(second, "\n" + row + "\n");
    // A row lost at the page break gives 0 and one printed on both pages gives 2.
    EXPECT_EQ(a + b, 1u) << row;
    onFirst += a;
  }
  // Guards against a break that comes far too early, which the check for whole groups alone would
  // let through.
  EXPECT_GT(onFirst, 40u);
  EXPECT_EQ(onFirst % 5, 0u);
}

TEST(TableSheet, LoadsAreThePrintedSpansWithTheirZero) {
  TempDir dir;
  const std::vector<std::string> section = {"load",   "--ix",  "100", "--zx", "20",
                                            "--name", "V-100", "--t", "0.8"};
  const std::string pdf = sheet(dir, section);
  const std::string text = singleSpaced(pdfText(pdf));
  // The governing spans: at 50 kg/m2 the deflection's of each support (4.755 < 6.693,
  // 5.638 < 6.693, 2.561 < 3.347), at 800 the stress's (1.673 < 1.887, 1.673 < 2.237,
  // 0.837 < 1.016).
  EXPECT_NE(text.find("\n50 4.755 5.638 6.693 2.561 3.347 4.755 δ 5.638 δ 2.561 δ\n"),
            std::string::npos);
  // For Ix 100 and Zx 20 the simple beam's deflection span is the cube root of 384 E Ix / (15 w):
  // 475.5 cm at 50 kg/m2 and 188.7 cm at 800. Its stress span is the square root of 800 fb Zx / w:
  // 669.3 cm at 50 and 167.3 cm at 800. The smaller one governs, so the mark changes from δ to σ
  // between these two rows.
  EXPECT_NE(text.find("\n800 1.887 2.237 1.673 1.016 0.837 1.673 σ 1.673 σ 0.837 σ\n"),
            std::string::npos);
  EXPECT_NE(text.find("許容スパン (m)"), std::string::npos);
  EXPECT_NE(text.find("(kg/m²)"), std::string::npos);
  EXPECT_NE(text.find("板厚 t = 0.80 mm"), std::string::npos);
  for (const std::string& row : csvRows(section)) {
    EXPECT_EQ(countOf(text, "\n" + row + "\n"), 1u) << row;
  }
}

// With --all-rows the basis block says that the rows run on, and from which span the
// simple-beam load is below the least load. For Ix 200 that load is
// 384 E Ix / (15 L^3) with L in cm: 52.35 kg/m2 at 5.90 m and 49.78 at 6.00 m, or in
// SI 513.4 and 488.2 N/m2 against 500.
TEST(TableSheet, AllRowsSaysWhereTheSimpleBeamLoadFallsBelowTheLeast) {
  struct Case {
    std::vector<std::string> options;
    std::string line;  // empty: no such line
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"--all-rows"}, "12.00 m まで全行表示：単純梁 6.00 m 以降 50 kg/m² 未満"},
      {{"--all-rows", "--units", "si"}, "12.00 m まで全行表示：単純梁 6.00 m 以降 500 N/m² 未満"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> arguments = {"span", "--ix", "200", "--zx", "40"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const std::string text = singleSpaced(pdfText(sheet(dir, arguments)));
    if (c.line.empty()) {
      EXPECT_EQ(text.find("全行表示"), std::string::npos);
      EXPECT_EQ(text.find("\n12.00 "), std::string::npos) << "the table ends at 5.90 m";
    } else {
      // The expected line goes through singleSpaced too, so that both sides have had their spacing
      // treated alike.
      EXPECT_NE(text.find(singleSpaced(c.line)), std::string::npos) << c.line << "\n" << text;
      EXPECT_NE(text.find("\n12.00 "), std::string::npos) << "the rows run to 12.00 m";
    }
  }
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  // The ten characters of the date and the terminating null fit in the 16 bytes. The result of
  // localtime is a buffer shared by the whole process, so it is used at once and not kept.
  static_cast<void>(std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now)));
  return text;
}

TEST(TableSheet, TheDateIsTodaysUnlessGiven) {
  TempDir dir;
  // The day is taken before and after the run because midnight may pass while the command works;
  // the sheet may then carry either date.
  const std::string before = today();
  const std::string pdf = sheet(dir, {"load", "--ix", "100", "--zx", "20"});
  const std::string after = today();
  const std::string text = singleSpaced(pdfText(pdf, 1, 1));
  EXPECT_TRUE(text.find("日付 " + before + "\n") != std::string::npos ||
              text.find("日付 " + after + "\n") != std::string::npos)
      << text.substr(0, 300);
  EXPECT_EQ(text.find("工事名"), std::string::npos) << "no project given, no row for it";
  EXPECT_EQ(text.find("設計者"), std::string::npos);
}

// The grey levels of one page rendered at 72 pixels an inch: one pixel a point.
struct Raster {
  int width = 0, height = 0;
  std::string pixels;
  // Pixels lie row by row, one byte each: in a page 596 wide, (10, 2) is byte 2 x 596 + 10 = 1202.
  // The index is not checked, so x and y must lie within the image. The cast to unsigned char
  // keeps light greys from turning negative where char is signed.
  int at(int x, int y) const {
    const auto index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return static_cast<unsigned char>(pixels[index]);
  }
};

// Gives an empty Raster of width 0 when the image is absent or its header does not match. Callers
// assert the width before they call at(), which would otherwise index an empty string.
Raster raster(const std::string& pdf, const TempDir& dir) {
  tool({"/usr/bin/pdftoppm", "-gray", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf,
        dir.file("page")});
  std::ifstream in(dir.file("page.pgm"), std::ios::binary);
  std::string pgm(std::istreambuf_iterator<char>(in), {});
  Raster r;
  std::smatch m;
  // Exactly one whitespace character is taken after 255. The pixels start right behind it, and a
  // greedier pattern could swallow first pixels whose bytes happen to be whitespace codes.
  static const std::regex header(R"(^P5\s+([0-9]+)\s+([0-9]+)\s+255\s)");
  if (!std::regex_search(pgm, m, header)) return r;
  r.width = std::stoi(m[1]);
  r.height = std::stoi(m[2]);
  r.pixels = pgm.substr(static_cast<std::size_t>(m[0].length()));
  return r;
}

TEST(TableSheet, TheTableIsCentredInTheTextBlock) {
  TempDir dir;
  const std::string pdf = sheet(dir, {"span", "--ix", "200", "--zx", "40"});
  Raster page = raster(pdf, dir);
  ASSERT_EQ(page.width, 596) << "595.276 points, a pixel each";
  // A row through the table's body: its darkest pixels farthest apart are the frame.
  double y = 0;
  for (const PdfWord& word : pdfWords(pdf)) {
    // The middle of the word's height gives a pixel row that runs through a line of the table's
    // body, and not through a title or a head.
    if (word.text == "3.05" || word.text == "3.00") y = (word.yMin + word.yMax) / 2;
  }
  ASSERT_GT(y, 0);
  int left = -1, right = -1;
  for (int x = 0; x < page.width; ++x) {
    // Below 128 counts as dark. The shading of governing cells is lighter than that, so it cannot
    // be taken for an edge of the frame.
    if (page.at(x, static_cast<int>(y)) < 128) {
      if (left < 0) left = x;
      right = x;
    }
  }
  ASSERT_GE(left, 0);
  // The middle of the page is at 297.64; the two points of tolerance absorb the rounding of the
  // edges to whole pixels.
  EXPECT_NEAR((left + right) / 2.0, 595.276 / 2, 2.0) << left << " " << right;
  // Nine columns fill the text block: the frame may stand on the margin, 51.02 points in.
  EXPECT_GE(left, 51) << "inside the margins of 18 mm";
  EXPECT_LE(right, 596 - 51) << "inside the margins of 18 mm";
}

// A sheet made by hand: n rows of "r" and a number, the second column's cells of the
// odd rows shaded.
SheetData handMade(std::size_t rows) {
  SheetData sheet;
  sheet.title = "TITLE";
  sheet.section = "HAND";
  sheet.titleFields = {{"A", "B"}};
  sheet.columns = {{"FIRST", "", false}, {"SHADED", "(x)", false}, {"PLAIN", "(y)", false}};
  sheet.groups = {{1, 2, "GROUP"}};
  for (std::size_t r = 0; r < rows; ++r) {
    // Cells are one flat list, row after row, and the shading flags run parallel to it. Both must
    // grow by one entry per column for each row, three here, or the flags would mark the wrong
    // cells.
    sheet.cells.insert(sheet.cells.end(), {"r" + std::to_string(r), "1", "2"});
    const unsigned char odd = r % 2 == 1 ? 1 : 0;
    sheet.shaded.insert(sheet.shaded.end(), {0, odd, 0});
  }
  sheet.footer = "HAND FOOT";
  return sheet;
}

// Sheets are added in the order given, and the bytes are read only after finish(). The result is
// an empty path if the drawing library does not load. EXPECT is used because gtest's ASSERT macros
// work only in functions that return void.
std::string drawn(const std::vector<SheetData>& sheets, const TempDir& dir) {
  RenderersLoad drawing = loadRenderers(Drawing::Pages);
  EXPECT_NE(drawing.renderers, nullptr) << drawing.error;
  if (drawing.renderers == nullptr) return {};
  MemoryDevice out;
  // Declared after the library handle and the device, so it is destroyed before either of them.
  std::unique_ptr<SheetDocument> document = drawing.renderers->openSheets(out, {});
  EXPECT_NE(document, nullptr);
  for (const SheetData& sheet : sheets) document->addSheet(sheet);
  EXPECT_EQ(document->finish(), WriteFailure::None);
  std::string path = dir.file("hand.pdf");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << out.bytes;
  return path;
}

TEST(TableSheetDrawing, PagesBreakAtWholeGroupsAndEveryPageIsNumbered) {
  // No rows, less than one group, exactly one group, and longer tables with counts on and beside
  // multiples of five, where a break is most likely to split a group or leave a page empty.
  for (std::size_t rows : {0, 1, 4, 5, 54, 55, 56, 60, 61, 124, 125, 126, 200}) {
    SCOPED_TRACE(rows);
    TempDir dir;
    const std::string pdf = drawn({handMade(rows)}, dir);
    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 1);
    std::size_t seen = 0;
    for (int p = 1; p <= pages; ++p) {
      const std::string text = singleSpaced(pdfText(pdf, p, p));
      EXPECT_NE(text.find("HAND FOOT " + std::to_string(p) + " / " + std::to_string(pages)),
                std::string::npos);
      EXPECT_NE(text.find("GROUP"), std::string::npos);
      EXPECT_NE(text.find("SHADED"), std::string::npos);
      // Compared as two truth values, so the mark must be on every later page and must be missing
      // from the first.
      EXPECT_EQ(text.find("（続き）") != std::string::npos, p > 1);
      std::size_t onPage = 0;
      for (std::size_t r = 0; r < rows; ++r) {
        // The space after the number keeps row 1 from matching row 11: "r1 1 2" is not part of
        // "r11 1 2".
        onPage += countOf(text, "\nr" + std::to_string(r) + " 1 2\n");
      }
      // The last page is exempt because it takes what is left over: with 56 rows it must hold one
      // row beyond a whole number of groups.
      if (p < pages) {
        EXPECT_EQ(onPage % 5, 0u) << "page " << p;
      }
      // A table without rows still has its one page, so the added 1 lets that case pass.
      EXPECT_GT(onPage + (rows == 0 ? 1 : 0), 0u) << "no page without rows";
      seen += onPage;
    }
    EXPECT_EQ(seen, rows);
    if (rows == 0) {
      EXPECT_NE(pdfText(pdf).find("（行なし）"), std::string::npos);
    }
  }
}

TEST(TableSheetDrawing, TheCellsMarkedShadedAreAndTheOthersAreNot) {
  TempDir dir;
  const std::string pdf = drawn({handMade(10)}, dir);
  Raster page = raster(pdf, dir);
  ASSERT_EQ(page.width, 596);
  double shadedX = 0, plainX = 0, oddY = 0, evenY = 0;
  for (const PdfWord& word : pdfWords(pdf)) {
    if (word.text == "SHADED") shadedX = word.xMin;
    if (word.text == "PLAIN") plainX = word.xMin;
    if (word.text == "r3") oddY = (word.yMin + word.yMax) / 2;
    if (word.text == "r4") evenY = (word.yMin + word.yMax) / 2;
  }
  // A word that was not found leaves its 0, which makes the whole product 0.
  ASSERT_GT(shadedX * plainX * oddY * evenY, 0);
  // Left of the heads' words, where a value right-aligned in its column never reaches.
  const auto grey = [&](double x, double y) {
    return page.at(static_cast<int>(x) - 4, static_cast<int>(y));
  };
  // Three samples pin down one cell: the shaded cell must be a light tint between 180 and 240,
  // while the same column in the next row and the next column in the same row must stay nearly
  // white. Shading a whole row or a whole column would fail.
  EXPECT_LT(grey(shadedX, oddY), 240);
  EXPECT_GT(grey(shadedX, oddY), 180);
  EXPECT_GT(grey(shadedX, evenY), 250);
  EXPECT_GT(grey(plainX, oddY), 250);
}

// The table command's sheet shades each support's governing value, the smaller of its
// pair: simple beam 単純梁 or 曲げ応力, two-span ２連続梁 or 曲げ応力, cantilever 片持ち梁 or
// 同左応力. For V-200 (Ix 200, Zx 40): at 1.00 m the stresses govern all three (4480 <
// 10752, 4480 < 17920, 1120 < 1680); at 2.50 m the simple beam's deflection (688 <
// 716), the two-span beam's stress (716 < 1146) and the cantilever's deflection (107 <
// 179).
TEST(TableSheet, EachSupportsGoverningValueIsShaded) {
  TempDir dir;
  const std::string pdf = sheet(dir, {"span", "--ix", "200", "--zx", "40"});
  Raster page = raster(pdf, dir);
  ASSERT_EQ(page.width, 596);
  const std::vector<PdfWord> words = pdfWords(pdf);
  struct Row {
    const char* span;
    std::vector<std::pair<std::string, bool>> cells;  // a value and whether it is shaded
  } rows[] = {
      {"1.00",
       {{"10752", false}, {"17920", false}, {"4480", true}, {"1680", false}, {"1120", true}}},
      {"2.50", {{"688", true}, {"1146", false}, {"716", true}, {"107", true}, {"179", false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.span);
    double y = 0;
    for (const PdfWord& word : words) {
      if (word.text == row.span) y = (word.yMin + word.yMax) / 2;
    }
    ASSERT_GT(y, 0);
    for (const auto& [value, shaded] : row.cells) {
      // The criterion's cell: the leftmost of the value's, a governing column repeating it.
      double x = 0;
      for (const PdfWord& word : words) {
        // Two points of tolerance keep the match within the span's own line. At 1.00 m the value
        // 4480 stands there three times, as the stress and as the governing value of two supports,
        // and the smallest xMin picks the stress column. An x of 0 means none has been found yet.
        if (word.text == value && std::abs((word.yMin + word.yMax) / 2 - y) < 2 &&
            (x == 0 || word.xMin < x)) {
          x = word.xMin;
        }
      }
      ASSERT_GT(x, 0) << value;
      // Four pixels left of the digits samples the cell's background and not the ink of the
      // figure.
      const int grey = page.at(static_cast<int>(x) - 4, static_cast<int>(y));
      if (shaded) {
        EXPECT_LT(grey, 240) << value;
      } else {
        EXPECT_GT(grey, 250) << value;
      }
    }
  }
  EXPECT_NE(pdfText(pdf).find("網掛けは各支持条件の決定値"), std::string::npos);
}

TEST(TableSheetDrawing, TheOutlineHasAnEntryForEachSectionAndItsSheets) {
  TempDir dir;
  // The 70 rows of the middle sheet take two pages, so the sheets start on pages 1, 2 and 4, as
  // the expected outline says.
  std::vector<SheetData> sheets = {handMade(3), handMade(70), handMade(3)};
  sheets[0].outlineSection = "FIRST SECTION";
  sheets[0].outlineSheet = "its span sheet";
  // No outlineSection is set for this sheet, and its entry is expected under the section opened
  // before it.
  sheets[1].outlineSheet = "its load sheet";
  // No outlineSheet is set here, so the section is expected as an entry with nothing nested below
  // it.
  sheets[2].outlineSection = "SECOND SECTION";
  const std::string pdf = drawn(sheets, dir);
  const std::string xml = tool({"/usr/bin/pdftohtml", "-xml", "-i", "-stdout", pdf});
  // When there is no outline, find gives npos, and substr would throw on it. Limiting it to the
  // size gives an empty string, so the comparison below fails in the ordinary way.
  const std::string outline = xml.substr(std::min(xml.find("<outline>"), xml.size()));
  EXPECT_TRUE(
      outline.starts_with("<outline>\n"
                          "<item page=\"1\">FIRST SECTION</item>\n"
                          "<outline>\n"
                          "<item page=\"1\">its span sheet</item>\n"
                          "<item page=\"2\">its load sheet</item>\n"
                          "</outline>\n"
                          "<item page=\"4\">SECOND SECTION</item>\n"
                          "</outline>"))
      << outline;
}

}  // namespace
}  // namespace roofspan
