// `--format xlsx`: the workbook read back with Debian's openpyxl (its cells, number
// formats, shading, frozen heads and print setup), printed by LibreOffice, and the
// names a catalogue's worksheets are given.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands/document_properties.h"
#include "tests/catalog_fixture.h"
#include "tests/command_run.h"
#include "tests/pdf_check.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "workbook/table_worksheet.h"

namespace roofspan {
namespace {

using namespace testing;
using Json = nlohmann::json;

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, with python3-openpyxl
constexpr const char* kShade = "FFE0E0E0";           // a governing value's grey

bool haveOpenpyxl() {
  ChildOptions options;
  options.argv = {kPython, "-c", "import openpyxl"};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 30000;
  return std::filesystem::exists(kPython) && runChild(options).status == 0;
}

// What the workbook holds, as tests/workbook_cells.py tells it.
Json readWorkbook(const std::string& path) {
  ChildOptions options;
  options.argv = {kPython, ROOFSPAN_WORKBOOK_READER, path};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 60000;
  ChildResult read = runChild(options);
  EXPECT_EQ(read.status, 0) << read.errorOutput;
  return Json::parse(read.output, nullptr, false);
}

// A sheet's cells by row and column.
using Cells = std::map<std::pair<int, int>, Json>;
Cells cellsOf(const Json& sheet) {
  Cells cells;
  for (const Json& cell : sheet["cells"]) cells[{cell["row"], cell["column"]}] = cell;
  return cells;
}

// The row whose column A holds the number, the sequence's value; -1 for none.
int rowOf(const Cells& cells, double sequence) {
  for (const auto& [at, cell] : cells) {
    if (at.second == 0 && cell["type"] == "float" && cell["value"] == sequence) return at.first;
    if (at.second == 0 && cell["type"] == "int" && cell["value"] == sequence) return at.first;
  }
  return -1;
}

class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OR_SKIP(haveOpenpyxl(), "needs python3-openpyxl");  // install-deps installs it
  }

  Json write(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--format", "xlsx", "-o", dir_.file("t.xlsx")});
    ChildResult run = roofspan(all);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    return readWorkbook(dir_.file("t.xlsx"));
  }

  TempDir dir_;
};

const std::vector<std::string> kSection = {"span",   "--name",     "V-200", "--t",    "1.2",
                                           "--ix",   "200",        "--zx",  "40",     "--project",
                                           "棟 A&B", "--engineer", "山田",  "--date", "2027-01-04"};

TEST_F(WorkbookTest, SpanTableHoldsItsRowsAsNumbersInTheReportsDecimals) {
  const Json book = write(kSection);
  ASSERT_EQ(book["sheets"].size(), 1u);
  const Cells cells = cellsOf(book["sheets"][0]);
  // At 3.00 m (L = 300 cm): simple 384·2.1e6·200/(15·300³) = 398.2, two-span
  // /(9·300³) = 663.7, bending 800·1400·40/300² = 497.8, cantilever 4·2.1e6·200/300³ =
  // 62.2, its stress 200·1400·40/300² = 124.4, each truncated. The simple beam and the
  // cantilever are governed by their deflection, the two-span beam by the stress.
  const int row = rowOf(cells, 3.0);
  ASSERT_GE(row, 0);
  struct Expected {
    int column;
    double value;
    const char* format;
    bool shaded;
  };
  const Expected expected[] = {{0, 3.0, "0.00", false}, {1, 398, "0", true},  {2, 663, "0", false},
                               {3, 497, "0", true},     {4, 62, "0", true},   {5, 124, "0", false},
                               {6, 398, "0", false},    {8, 497, "0", false}, {10, 62, "0", false}};
  for (const Expected& e : expected) {
    const Json& cell = cells.at({row, e.column});
    EXPECT_NE(cell["type"], "str") << "column " << e.column;
    EXPECT_EQ(cell["value"], e.value) << "column " << e.column;
    EXPECT_EQ(cell["format"], e.format) << "column " << e.column;
    EXPECT_EQ(cell["fill"] == kShade, e.shaded) << "column " << e.column;
  }
  EXPECT_EQ(cells.at({row, 7})["value"], "たわみ");
  EXPECT_EQ(cells.at({row, 9})["value"], "応力");
  EXPECT_EQ(cells.at({row, 11})["value"], "たわみ");
}

// Every row the CSV has, the worksheet has, value for value, an empty cell where the
// report's field cannot hold the value (Ix 1E7 overflows the simple beam's field).
TEST_F(WorkbookTest, RowsAreTheCsvsRows) {
  for (const std::vector<std::string>& section :
       {std::vector<std::string>{"span", "--ix", "200", "--zx", "40"},
        std::vector<std::string>{"load", "--ix", "100", "--zx", "20", "--units", "si"},
        std::vector<std::string>{"span", "--ix", "1E7", "--zx", "40"}}) {
    std::vector<std::string> csvArguments = section;
    csvArguments.insert(csvArguments.end(), {"--format", "csv"});
    const std::vector<std::string> lines = linesOf(roofspan(csvArguments).output);
    const Cells cells = cellsOf(write(section)["sheets"][0]);
    const int first = rowOf(cells, std::stod(splitOn(lines.at(1), ",")[0]));
    ASSERT_GE(first, 0) << section[0] << " " << section[2];
    bool sawEmpty = false;
    for (std::size_t r = 1; r < lines.size(); ++r) {
      const std::vector<std::string> fields = splitOn(lines[r], ",");
      for (std::size_t c = 0; c < 9; ++c) {  // the sequence, five criteria, three governing
        const std::size_t column = c < 6 ? c : 6 + 2 * (c - 6);
        const auto at = cells.find({first + static_cast<int>(r) - 1, static_cast<int>(column)});
        if (fields[c].empty()) {
          sawEmpty = true;
          EXPECT_TRUE(at == cells.end() || at->second["value"].is_null()) << lines[r];
          continue;
        }
        ASSERT_NE(at, cells.end()) << lines[r] << " column " << column;
        EXPECT_DOUBLE_EQ(at->second["value"].get<double>(), std::stod(fields[c])) << lines[r];
      }
    }
    EXPECT_FALSE(cells.contains({first + static_cast<int>(lines.size()) - 1, 0}));
    if (section[2] == "1E7") {
      EXPECT_TRUE(sawEmpty);
    }
  }
}

TEST_F(WorkbookTest, LoadTableSpansHaveThreeDecimals) {
  const Cells cells = cellsOf(write({"load", "--ix", "200", "--zx", "40"})["sheets"][0]);
  // At 300 kg/m2: the bending span (800·1400·40/300)^½ = 386.4 cm, 3.864 m.
  const int row = rowOf(cells, 300);
  ASSERT_GE(row, 0);
  EXPECT_EQ(cells.at({row, 0})["format"], "0");
  EXPECT_NEAR(cells.at({row, 3})["value"].get<double>(), 3.864, 1e-12);
  EXPECT_EQ(cells.at({row, 3})["format"], "0.000");
}

TEST_F(WorkbookTest, SectionBasisHeadsFrozenAndPrintSetup) {
  const Json book = write(kSection);
  EXPECT_EQ(book["properties"]["title"], "折板の荷重・スパン表（スパン基準）　V-200");
  EXPECT_EQ(book["properties"]["author"], "山田");
  EXPECT_EQ(book["properties"]["subject"], "棟 A&B");
  EXPECT_NE(book["properties"]["keywords"].get<std::string>().find("V-200"), std::string::npos);
  // Made on the sheet's date, so that the same request makes the same bytes.
  EXPECT_EQ(book["properties"]["created"], "2027-01-04T00:00:00");
  const Json& sheet = book["sheets"][0];
  const Cells cells = cellsOf(sheet);
  // The blocks: each label with its value a row, the properties as numbers.
  std::map<std::string, Json> byLabel;
  for (const auto& [at, cell] : cells) {
    if (at.second == 0 && cell["type"] == "str") {
      const auto value = cells.find({at.first, 3});
      byLabel[cell["value"]] = value == cells.end() ? Json() : value->second;
    }
  }
  EXPECT_EQ(byLabel["製品・断面"]["value"], "V-200");
  EXPECT_EQ(byLabel["工事名"]["value"], "棟 A&B");
  EXPECT_EQ(byLabel["日付"]["value"], "2027-01-04");
  EXPECT_EQ(byLabel["断面二次モーメント Ix ="]["value"], 200);
  EXPECT_EQ(byLabel["板厚 t ="]["format"], "0.00");
  EXPECT_TRUE(byLabel.contains("許容曲げ応力度 fb = 1400 kg/cm²"));
  // The heads: a row above the first value, each naming its unit.
  const int first = rowOf(cells, 1.0);
  ASSERT_GT(first, 0);
  EXPECT_EQ(cells.at({first - 1, 0})["value"], "スパン\n(m)");
  for (int c = 1; c <= 6; c += 5) {
    EXPECT_NE(cells.at({first - 1, c})["value"].get<std::string>().find("(kg/m²)"),
              std::string::npos);
  }
  EXPECT_EQ(sheet["freeze"], "B" + std::to_string(first + 1));
  EXPECT_EQ(sheet["print_titles"], "$" + std::to_string(first) + ":$" + std::to_string(first));
  EXPECT_EQ(sheet["paper"], 9);  // A4
  EXPECT_EQ(sheet["orientation"], "portrait");
  EXPECT_TRUE(sheet["fit_to_page"]);
  EXPECT_EQ(sheet["fit_width"], 1);
  EXPECT_EQ(sheet["fit_height"], 0);
  // Excel's codes begin with &: the project's own is doubled.
  EXPECT_EQ(sheet["header"], Json({"V-200", "折板の荷重・スパン表（スパン基準）", "棟 A&&B"}));
  EXPECT_EQ(sheet["footer"], Json({"2027-01-04", nullptr, "&P / &N"}));
}

TEST_F(WorkbookTest, CatalogueHasAContentsSheetLinkedToAWorksheetPerTable) {
  const std::string path = dir_.file("c.xlsx");
  ChildResult run = roofspan({"catalog", fixturePath(), "--format", "xlsx", "-o", path});
  EXPECT_EQ(run.status, 1);  // the fixture's FAULT section
  const Json book = readWorkbook(path);
  std::vector<std::pair<std::string, std::string>> tables;  // name and table
  for (const FixtureSection& section : fixtureSections()) {
    if (section.faults) continue;
    for (const std::string& table : section.tables) tables.emplace_back(section.name, table);
  }
  const Json& sheets = book["sheets"];
  ASSERT_EQ(sheets.size(), tables.size() + 1);
  EXPECT_EQ(sheets[0]["name"], "目次");
  std::map<std::string, std::size_t> sheetOf;
  for (std::size_t i = 0; i < sheets.size(); ++i) sheetOf[sheets[i]["name"]] = i;
  const Cells contents = cellsOf(sheets[0]);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const int row = 3 + static_cast<int>(i);
    EXPECT_EQ(contents.at({row, 0})["value"], tables[i].first);
    const Json& link = contents.at({row, 3});
    const std::string name = link["value"];
    EXPECT_EQ(link["link"], "'" + name + "'!A1");
    ASSERT_TRUE(sheetOf.contains(name)) << name;
    // The entries in the file's order, each linked to its table's own worksheet.
    EXPECT_EQ(sheetOf[name], i + 1);
    const Cells table = cellsOf(sheets[i + 1]);
    EXPECT_EQ(table.at({2, 3})["value"], tables[i].first);
    EXPECT_EQ(table.at({0, 0})["value"].get<std::string>().find(
                  tables[i].second == "span" ? "スパン基準" : "荷重基準") == std::string::npos,
              false);
  }
}

// Excel's rules for worksheet names: 31 characters, none of []:*?/\, no apostrophe at
// either end, none twice in any letter case, History its own.
TEST(SheetNamesTest, KeepsExcelsRules) {
  SheetNames names;
  const struct {
    const char* base;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"V-200", " スパン", "V-200 スパン"},
      {"V-200", " スパン", "V-200-2 スパン"},
      {"v-200", " スパン", "v-200-3 スパン"},  // Excel takes V and v for one
      {"a[b]c:d*e?f/g\\h", "", "a_b_c_d_e_f_g_h"},
      {"'quoted'", "", "_quoted_"},
      {"", " 荷重", "断面 荷重"},
      {"History", "", "History-2"},
      // 40 characters: cut to 31 with the suffix, and again to make room for a number.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", " スパン", "ABCDEFGHIJKLMNOPQRSTUVWXYZa スパン"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", " スパン", "ABCDEFGHIJKLMNOPQRSTUVWXY-2 スパン"},
      {"折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板", "",
       "折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折"},
  };
  for (const auto& c : cases) EXPECT_EQ(names.add(c.base, c.suffix), c.expected) << c.base;
}

// The workbook's own files and the library's are in TMPDIR while it is written, and
// nothing is left there.
TEST_F(WorkbookTest, LeavesNoFileInTheTemporaryDirectory) {
  TempDir scratch;
  ChildResult run = runShell("TMPDIR='" + scratch.path() +
                             "' " ROOFSPAN_BINARY " span --ix 200 --zx 40 --format xlsx -o '" +
                             dir_.file("t.xlsx") + "'");
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_TRUE(directoryEntries(scratch.path()).empty());
  EXPECT_TRUE(readWorkbook(dir_.file("t.xlsx"))["sheets"].is_array());
}

// A document is dated by its sheet's date, where that is a date of the calendar.
TEST(DocumentPropertiesTest, CreatedAtTheMidnightOfTheSheetsDate) {
  PlateSection section;
  section.ix = 200;
  section.zx = 40;
  const TableModel model = buildTableModel(tableSpec(TableKind::Span), section);
  const struct {
    const char* date;
    std::int64_t created;
  } cases[] = {
      {"2000-03-01", 951868800}, {"2024-02-29", 1709164800}, {"2100-12-31", 4133894400},
      {"2023-02-29", 0},         {"2100-02-29", 0},          {"2027-13-01", 0},
      {"2027-1-04", 0},          {"2027/01/04", 0},          {"令和9年1月4日", 0},
      {"1969-12-31", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tableProperties(model, {.project = {}, .engineer = {}, .date = c.date}).created,
              c.created)
        << c.date;
  }
}

// LibreOffice prints the worksheet on A4 as wide as one page: each row whole on a line
// of the page, the heads again on the next.
TEST_F(WorkbookTest, PrintsOnA4AsWideAsAPage) {
  const bool haveOffice = std::filesystem::exists("/usr/bin/soffice");
  REQUIRE_OR_SKIP(haveOffice, "needs libreoffice-calc-nogui");  // install-deps installs it
  const std::string book = dir_.file("t.xlsx");
  ASSERT_EQ(roofspan({"span", "--name", "V-200", "--ix", "200", "--zx", "40", "--all-rows",
                      "--format", "xlsx", "-o", book})
                .status,
            0);
  ChildOptions options;
  options.argv = {"/usr/bin/soffice",
                  "-env:UserInstallation=file://" + dir_.file("profile"),
                  "--headless",
                  "--convert-to",
                  "pdf",
                  "--outdir",
                  dir_.path(),
                  book};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 120000;
  ChildResult convert = runChild(options);
  ASSERT_EQ(convert.status, 0) << convert.errorOutput;
  // 111 rows, 1.00 to 12.00 m, do not fit one page.
  const std::string pdf = dir_.file("t.pdf");
  const int pages = pdfPageCount(pdf);
  ASSERT_GE(pages, 2);
  const std::string first = singleSpaced(pdfText(pdf, 1, 1));
  EXPECT_NE(first.find("3.00 398 663 497 62 124 398 たわみ 497 応力 62 たわみ"), std::string::npos)
      << first;
  // The footer's page k / n, which pdftotext may give without its blanks.
  const auto pageMark = [](std::string text, int page, int of) {
    std::erase(text, ' ');
    return text.find(std::to_string(page) + "/" + std::to_string(of)) != std::string::npos;
  };
  EXPECT_TRUE(pageMark(first, 1, pages));
  const std::string second = singleSpaced(pdfText(pdf, 2, 2));
  EXPECT_NE(second.find("V-200"), std::string::npos) << second;     // the page's header
  EXPECT_NE(second.find("片持ち梁"), std::string::npos) << second;  // the heads again
  EXPECT_TRUE(pageMark(second, 2, pages));
}

}  // namespace
}  // namespace roofspan
