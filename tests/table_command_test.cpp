// The table commands run as a user runs them, against the dialogue's own report for
// the same answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands/sheet_pdf.h"
#include "platform/text_codec.h"
#include "tables/load_rows.h"
#include "tables/span_rows.h"
#include "tables/span_table.h"
#include "tables/table_model.h"
#include "tests/command_run.h"
#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

ChildResult command(const std::vector<std::string>& arguments,
                    const std::string& locale = "C.UTF-8") {
  return runCommand(arguments, locale);
}

ChildResult shell(const std::string& line) { return runShell(line); }

// One section as a user gives it: the table, and t, Ix and Zx as typed.
struct Section {
  const char* table;  // "span" or "load"
  const char* name;   // Shift-JIS-free ASCII, the same typed and on the command line
  const char* t;
  const char* ix;
  const char* zx;
};

// The examples of the tables and sections from across the range, in several number
// forms; some reach the report's asterisks, one has no row at all.
const Section kSections[] = {
    {"span", "V-200", "1.2", "200", "40"},  {"span", "", "1.2D0", "2E2", "4D1"},
    {"span", "TALL", "0.8", "1608", "300"}, {"span", "", "1", "1.607E3", "3E2"},
    {"span", "", "", "0.931", "1"},         {"span", "P40", "1.0", "110", "12.5"},
    {"span", "", "", "365", "1"},           {"span", "", "", "9461", "1.5+2"},
    {"span", "THIN", "0", "200", "0.04"},   {"span", "NONE", "1.2", "0.93", "40"},
    {"span", "", "", " 5.5 E4", "1e3"},     {"span", "WIDE", "123", "3E7", "2.1E7"},
    {"load", "V-100", "1.2", "100", "20"},  {"load", "", "", "1.0E2", "2D1"},
    {"load", "", "0.6", "5.5", "0.3"},      {"load", "", "", "1.5E4", "1E-3"},
    {"load", "", "", "6E11", "5E7"},
};

std::vector<std::string> optionsOf(const Section& s) {
  std::vector<std::string> arguments = {s.table, "--ix", s.ix, "--zx", s.zx};
  if (*s.t != '\0') arguments.insert(arguments.end(), {"--t", s.t});
  if (*s.name != '\0') arguments.insert(arguments.end(), {"--name", s.name});
  return arguments;
}

// The report the dialogue prints for the same answers: menu, print, name, t, Ix, Zx,
// then the closing menu and the main menu ended.
std::string dialogueReport(const Section& s) {
  std::string menu = std::string(s.table) == "span" ? "1" : "2";
  ChildResult run =
      runProgram(menu + "\n1\n" + s.name + "\n" + s.t + "\n" + s.ix + "\n" + s.zx + "\n3\n3\n");
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  return run.printer;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> found;
  for (const std::string& w : splitOn(line, " ")) {
    if (!w.empty()) found.push_back(w);
  }
  return found;
}

bool isNumberWord(const std::string& w) {
  return w.find_first_not_of("-.0123456789*") == std::string::npos;
}

// The rows of a printed report: the lines of six numeric fields, as printed.
std::vector<std::vector<std::string>> reportRows(const std::string& printer) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : splitOn(printer, CRLF)) {
    std::vector<std::string> fields = words(line);
    bool row = fields.size() == 6;
    for (const std::string& f : fields) row = row && isNumberWord(f);
    if (row) rows.push_back(fields);
  }
  return rows;
}

bool isAsterisks(const std::string& w) { return w.find_first_not_of('*') == std::string::npos; }

// A printed value as a spreadsheet reads it: a zero before a bare decimal point.
std::string spreadsheetNumber(const std::string& printed) {
  if (printed.starts_with(".")) return "0" + printed;
  if (printed.starts_with("-.")) return "-0" + printed.substr(1);
  return printed;
}

// The rows the tables compute, straight from the row loops.
template <typename Row>
struct Collect final {
  void writeRow(const Row& row) { rows.push_back(row); }
  std::vector<Row> rows;
};

// The stored single-precision value of each real cell, in row order.
std::vector<float> storedReals(const Section& s, float ix, float zx) {
  std::vector<float> reals;
  if (std::string(s.table) == "span") {
    Collect<SpanRow> rows;
    runSpanRows(ix, zx, rows);
    for (const SpanRow& row : rows.rows) reals.push_back(row.span);
  } else {
    Collect<LoadRow> rows;
    runLoadRows(ix, zx, rows);
    for (const LoadRow& row : rows.rows) reals.insert(reals.end(), row.spans, row.spans + 5);
  }
  return reals;
}

// A printed value as a number to compare: asterisks are beyond every value the field
// holds.
double printedNumber(const std::string& printed) {
  return isAsterisks(printed) ? HUGE_VAL : std::stod(spreadsheetNumber(printed));
}

// Each support's pair of report columns: the support's deflection criterion and its
// stress criterion.
constexpr std::size_t kPairs[3][2] = {{1, 3}, {2, 3}, {4, 5}};

TEST(TableCommand, CsvRowsAreTheDialoguesReportRowsWithTheGoverningValues) {
  for (const Section& s : kSections) {
    SCOPED_TRACE(std::string(s.table) + " --ix " + s.ix + " --zx " + s.zx);
    std::vector<std::vector<std::string>> printed = reportRows(dialogueReport(s));
    std::vector<std::string> arguments = optionsOf(s);
    arguments.insert(arguments.end(), {"--format", "csv"});
    ChildResult run = command(arguments);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    ASSERT_TRUE(run.output.ends_with(CRLF));
    std::vector<std::string> lines = splitOn(run.output.substr(0, run.output.size() - 2), CRLF);
    ASSERT_EQ(lines.size(), printed.size() + 1);
    for (std::size_t r = 0; r < printed.size(); ++r) {
      std::vector<std::string> cells = splitOn(lines[r + 1], ",");
      ASSERT_EQ(cells.size(), 12u) << lines[r + 1];
      for (std::size_t c = 0; c < 6; ++c) {
        // Too wide for the report's field: no number that could be taken for it.
        const std::string expected =
            isAsterisks(printed[r][c]) ? "" : spreadsheetNumber(printed[r][c]);
        EXPECT_EQ(cells[c], expected) << "row " << r << " column " << c;
      }
      // Each support's governing value is the smaller of its pair, and names it.
      for (std::size_t p = 0; p < 3; ++p) {
        const std::string& deflection = printed[r][kPairs[p][0]];
        const std::string& stress = printed[r][kPairs[p][1]];
        const bool stressGoverns = printedNumber(stress) < printedNumber(deflection);
        const std::string& governing = stressGoverns ? stress : deflection;
        EXPECT_EQ(cells[6 + p], isAsterisks(governing) ? "" : spreadsheetNumber(governing))
            << "row " << r << " support " << p;
        // Equal as printed, either may be the smaller as stored; both print the same.
        if (printedNumber(deflection) != printedNumber(stress)) {
          EXPECT_EQ(cells[9 + p], stressGoverns ? "応力" : "たわみ")
              << "row " << r << " support " << p;
        }
      }
    }
  }
}

TEST(TableCommand, JsonRowsAreTheReportsAndRoundTripTheStoredFloats) {
  for (const Section& s : kSections) {
    SCOPED_TRACE(std::string(s.table) + " --ix " + s.ix + " --zx " + s.zx);
    std::vector<std::vector<std::string>> printed = reportRows(dialogueReport(s));
    std::vector<std::string> arguments = optionsOf(s);
    arguments.insert(arguments.end(), {"--format", "json"});
    ChildResult run = command(arguments);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    nlohmann::json json = nlohmann::json::parse(run.output);
    EXPECT_EQ(json["table"], s.table);
    EXPECT_EQ(json["section"]["name"], s.name);
    const nlohmann::json& columns = json["columns"];
    ASSERT_EQ(columns.size(), 6u);
    const float ix = json["section"]["ix"].get<float>();
    const float zx = json["section"]["zx"].get<float>();
    std::vector<float> reals = storedReals(s, ix, zx);
    std::size_t nextReal = 0;
    const nlohmann::json& rows = json["rows"];
    ASSERT_EQ(rows.size(), printed.size());
    for (std::size_t r = 0; r < printed.size(); ++r) {
      for (std::size_t c = 0; c < 6; ++c) {
        const nlohmann::json& cell = rows[r][columns[c]["key"].get<std::string>()];
        // The report's own text, asterisks and all; no stored number where it has none.
        EXPECT_EQ(cell["printed"], printed[r][c]) << "row " << r << " column " << c;
        bool real = (std::string(s.table) == "span") == (c == 0);
        if (isAsterisks(printed[r][c])) {
          EXPECT_TRUE(cell["stored"].is_null()) << cell;
          EXPECT_EQ(cell["overflow"], true) << cell;
          nextReal += real ? 1 : 0;
          continue;
        }
        EXPECT_FALSE(cell.contains("overflow")) << cell;
        if (!real) {
          EXPECT_TRUE(cell["stored"].is_number_integer());
          continue;
        }
        ASSERT_LT(nextReal, reals.size());
        auto stored = static_cast<float>(cell["stored"].get<double>());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stored),
                  std::bit_cast<std::uint32_t>(reals[nextReal]))
            << cell["stored"] << " row " << r;
        ++nextReal;
      }
    }
    EXPECT_EQ(nextReal, reals.size());
  }
}

// Ix and Zx 1E9: a load of 2^31 or more saturates the integer, and where both loads of
// a pair do, which is smaller cannot be told. The simple beam's deflection load
// 384 x 2.1E6 x 1E9 / (15 L^3) is 2.20E9 at 2.90 m and 1.99E9 at 3.00 m, the two-span
// beam's 384 x 2.1E6 x 1E9 / (9 L^3) 2.28E9 at 3.40 m and 2.09E9 at 3.50 m, the
// cantilever's 4 x 2.1E6 x 1E9 / L^3 2.49E9 at 1.50 m and 2.05E9 at 1.60 m; their stress
// loads 800 x 1400 x 1E9 / L^2 and 200 x 1400 x 1E9 / L^2 are still saturated at
// 3.50 m. From there on, to 12.00 m, the deflection load governs each: it is the less
// wherever L is more than 48, 80 and 30 cm.
TEST(TableCommand, AGoverningValueThatCannotBeToldIsNoneAndIsNotShaded) {
  struct Support {
    const char* key;
    const char* deflection;   // its deflection criterion's key
    std::size_t column;       // and column
    std::size_t lastUnknown;  // the row of the last span at which both loads saturate
  } supports[] = {{"simple", "simple_beam", 1, 19},
                  {"continuous", "two_span", 2, 24},
                  {"cantilever", "cantilever", 4, 5}};

  ChildResult json = command({"span", "--ix", "1E9", "--zx", "1E9", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.errorOutput;
  const nlohmann::json rows = nlohmann::json::parse(json.output)["rows"];
  ASSERT_EQ(rows.size(), 111u) << "every span to 12.00 m";
  ChildResult csv = command({"span", "--ix", "1E9", "--zx", "1E9", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.errorOutput;
  const std::vector<std::string> lines = splitOn(csv.output, CRLF);
  ASSERT_EQ(lines.size(), 1 + 111 + 1u);

  PlateSection section;
  for (char& c : section.name) c = ' ';
  section.ix = 1e9f;
  section.zx = 1e9f;
  const SheetData sheet = tableSheet(buildTableModel(kSpanTable, section), FormatOptions{});
  ASSERT_EQ(sheet.rows(), 111u);
  ASSERT_EQ(sheet.shaded.size(), 111u * sheet.columns.size());

  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r) + ", " + rows[r]["span"]["printed"].get<std::string>());
    const std::vector<std::string> cells = splitOn(lines[1 + r], ",");
    ASSERT_EQ(cells.size(), 12u);
    std::vector<bool> shaded(sheet.columns.size());
    for (std::size_t p = 0; p < std::size(supports); ++p) {
      const Support& s = supports[p];
      const nlohmann::json& governing = rows[r]["governing"][s.key];
      if (r <= s.lastUnknown) {
        EXPECT_TRUE(governing["by"].is_null()) << s.key << governing;
        EXPECT_TRUE(governing["value"].is_null()) << s.key << governing;
        EXPECT_FALSE(governing.contains("criterion")) << s.key << governing;
        EXPECT_EQ(cells[9 + p], "") << s.key;
      } else {
        EXPECT_EQ(governing["by"], "deflection") << s.key << governing;
        EXPECT_EQ(governing["criterion"], s.deflection) << s.key << governing;
        EXPECT_EQ(cells[9 + p], "たわみ") << s.key;
        shaded[s.column] = true;
      }
    }
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
      EXPECT_EQ(sheet.isShaded(r, c), shaded[c]) << "column " << c;
    }
  }
}

// The printed report as text, worked out from the printer's bytes: each form feed
// starts a sheet (the one before the first holds nothing), CR LF ends a line, blanks
// at the end of a line are not seen, nor empty lines at the end of a sheet; sheets are
// separated by one empty line. A blank strikes nothing, the ideographic space too: it
// is seen as the two blank columns it takes.
std::string ideographicSpacesAsBlanks(const std::string& line) {
  const std::string ideographicSpace = "　";
  std::string seen;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, ideographicSpace.size(), ideographicSpace) == 0) {
      seen += "  ";
      i += ideographicSpace.size() - 1;
    } else {
      seen += line[i];
    }
  }
  return seen;
}

std::string printedText(const std::string& printer) {
  std::vector<std::string> sheets = splitOn(printer, FF);
  std::string text;
  for (std::size_t i = 1; i < sheets.size(); ++i) {
    std::string sheet = sheets[i];
    if (sheet.starts_with(BS + " " + CR)) sheet.erase(0, 3);  // rubs out the form feed
    std::vector<std::string> lines = splitOn(sheet, CRLF);
    for (std::string& line : lines) {
      line = utf8FromCp932(line);
      line = ideographicSpacesAsBlanks(line);
      while (line.ends_with(' ')) line.pop_back();
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (i > 1) text += LF;
    for (const std::string& line : lines) text += line + LF;
  }
  return text;
}

TEST(TableCommand, TextIsThePrintedReportInTheLocalesCharacterSet) {
  const Section sections[] = {kSections[0], kSections[2],  kSections[5],
                              kSections[9], kSections[11], kSections[12]};
  for (const Section& s : sections) {
    SCOPED_TRACE(std::string(s.table) + " --ix " + s.ix);
    std::string expected = printedText(dialogueReport(s));
    ASSERT_NE(expected.find("Unit:"), std::string::npos);
    EXPECT_EQ(expected.find(CR), std::string::npos);
    ChildResult utf8 = command(optionsOf(s), "C.UTF-8");
    EXPECT_EQ(utf8.status, 0) << utf8.errorOutput;
    EXPECT_EQ(utf8.output, expected);
    ChildResult sjis = command(optionsOf(s), "C");
    EXPECT_EQ(sjis.status, 0) << sjis.errorOutput;
    EXPECT_EQ(sjis.output, testing::sj(expected));
  }
}

TEST(TableCommand, AJapaneseNameIsTakenInTheLocalesCharacterSet) {
  const std::string name = "折板V-200";
  ChildResult utf8 =
      command({"span", "--ix", "200", "--zx", "40", "--name", name, "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(utf8.output)["section"]["name"], name);
  ChildResult sjis =
      command({"span", "--ix", "200", "--zx", "40", "--name", sj(name), "--format", "json"}, "C");
  EXPECT_EQ(nlohmann::json::parse(sjis.output)["section"]["name"], name);
  ChildResult text = command({"span", "--ix", "200", "--zx", "40", "--name", name});
  EXPECT_NE(text.output.find("折板の種類：" + name + LF), std::string::npos) << text.output;
}

// Off a terminal the command follows the locale's name too, installed or not (none of
// these is installed here); a name without a character set keeps the program's Shift-JIS.
TEST(TableCommand, TheLocalesNameChoosesTheCharacterSetOffATerminal) {
  const std::string eucName = "\xBB\xEE\xB8\xB3\xC8\xC4";  // 試験板 in EUC-JP
  const std::string eucNameLine =                          // 折板の種類：試験板
      "\xC0\xDE\xC8\xC4\xA4\xCE\xBC\xEF\xCE\xE0\xA1\xA7" + eucName + LF;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string given;     // the --name argument
    std::string nameLine;  // its line in the text report
  } cases[] = {
      {"LANG in UTF-8", {{"LANG", "ja_JP.UTF-8"}}, "試験板", "折板の種類：試験板" + LF},
      {"LC_ALL in EUC-JP over LANG",
       {{"LC_ALL", "ja_JP.eucJP"}, {"LANG", "ja_JP.UTF-8"}},
       eucName,
       eucNameLine},
      {"an empty LC_ALL, then LC_CTYPE",
       {{"LC_ALL", ""}, {"LC_CTYPE", "ja_JP.EUC-JP"}, {"LANG", "ja_JP.UTF-8"}},
       eucName,
       eucNameLine},
      {"ja_JP without a codeset", {{"LANG", "ja_JP"}}, eucName, eucNameLine},
      {"LANG in Shift-JIS", {{"LANG", "ja_JP.SJIS"}}, sj("試験板"), sj("折板の種類：試験板") + LF},
      {"no locale", {}, sj("試験板"), sj("折板の種類：試験板") + LF},
  };
  for (const Case& c : cases) {
    for (const char* format : {"text", "json"}) {
      ChildOptions options;
      options.argv = {ROOFSPAN_BINARY, "span",  "--ix",     "200", "--zx", "40",
                      "--name",        c.given, "--format", format};
      options.inputClosed = true;
      options.printer = false;
      options.unsetEnvironment = {"LC_ALL", "LC_CTYPE", "LANG"};
      options.environment = c.environment;
      ChildResult run = runProgram(options);
      EXPECT_EQ(run.status, 0) << c.name << run.errorOutput;
      if (std::string_view(format) == "text") {
        EXPECT_NE(run.output.find(c.nameLine), std::string::npos) << c.name << "\n" << run.output;
      } else {
        EXPECT_EQ(nlohmann::json::parse(run.output)["section"]["name"], "試験板") << c.name;
      }
    }
  }
}

TEST(TableCommand, DoneWhenChecks) {
  ChildResult csv = command({"span", "--ix", "200", "--zx", "40", "--format", "csv"});
  EXPECT_EQ(csv.status, 0);
  std::vector<std::string> lines = splitOn(csv.output, CRLF);
  ASSERT_EQ(lines.size(), 52u) << "51 lines and nothing after the last line end";
  // A unit on every head of a value; the words of what governs have none.
  EXPECT_EQ(
      lines[0],
      "スパン (m),単純梁 L/300 (kg/m²),２連続梁 L/300 (kg/m²),曲げ応力 fb=1400 kg/cm² (kg/m²),"
      "片持ち梁 L/200 (kg/m²),同左応力 fb=1400 kg/cm² (kg/m²),単純梁 決定値 (kg/m²),"
      "２連続梁 決定値 (kg/m²),片持ち梁 決定値 (kg/m²),単純梁 決定要因,２連続梁 決定要因,"
      "片持ち梁 決定要因");
  // At 1.00 m the stresses govern: min(10752, 4480), min(17920, 4480), min(1680, 1120).
  EXPECT_EQ(lines[1], "1.00,10752,17920,4480,1680,1120,4480,4480,1120,応力,応力,応力");
  // The last row of the first page: min(91, 186), min(152, 186), min(14, 46).
  EXPECT_EQ(lines[40], "4.90,91,152,186,14,46,91,152,14,たわみ,たわみ,たわみ");
  EXPECT_EQ(lines[50], "5.90,52,87,128,8,32,52,87,8,たわみ,たわみ,たわみ");

  ChildResult bom = command({"span", "--ix", "200", "--zx", "40", "--format", "csv", "--bom"});
  EXPECT_EQ(bom.output, "\xEF\xBB\xBF" + csv.output);

  ChildResult json = command({"load", "--ix", "100", "--zx", "20", "--format", "json"});
  EXPECT_EQ(json.status, 0);
  nlohmann::json table = nlohmann::json::parse(json.output);
  ASSERT_EQ(table["rows"].size(), 76u);
  const char* keys[] = {"simple_beam", "two_span", "bending_stress", "cantilever",
                        "cantilever_stress"};
  const char* first[] = {"4.755", "5.638", "6.693", "2.561", "3.347"};
  const char* last[] = {"1.887", "2.237", "1.673", "1.016", ".837"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table["rows"][0][keys[i]]["printed"], first[i]);
    EXPECT_EQ(table["rows"][75][keys[i]]["printed"], last[i]);
  }
  EXPECT_EQ(table["rows"][75]["cantilever_stress"]["stored"].get<float>(), 0.83666f);
  EXPECT_EQ(table["rows"][75]["load"]["stored"], 800);

  // A section of no stiffness is refused before any arithmetic, with no file made.
  TempDir dir;
  ChildOptions options;
  options.argv = {
      "/bin/sh", "-c",
      "cd '" + dir.path() + "' && exec '" ROOFSPAN_BINARY "' load --ix 0 --zx 20 -o t.csv"};
  options.printer = false;
  options.inputClosed = true;
  ChildResult singular = runChild(options);
  EXPECT_EQ(singular.status, 2);
  EXPECT_EQ(singular.errorOutput,
            "roofspan load: --ix: '0' is not above zero\n"
            "Try 'roofspan load --help' for the options.\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  ChildResult abc = command({"span", "--ix", "abc", "--zx", "40"});
  EXPECT_EQ(abc.status, 2);
  std::string firstLine = abc.errorOutput.substr(0, abc.errorOutput.find('\n'));
  EXPECT_NE(firstLine.find("--ix"), std::string::npos) << firstLine;
  EXPECT_NE(firstLine.find("abc"), std::string::npos) << firstLine;
  EXPECT_EQ(abc.output, "");
}

TEST(TableCommand, TheChartIsWellFormedSvgThatRenders) {
  TempDir dir;
  for (const char* table : {"span", "load"}) {
    SCOPED_TRACE(table);
    std::string svg = dir.file(std::string(table) + ".svg");
    ChildResult run = command({table, "--ix", "200", "--zx", "40", "--name", "折板V", "--t", "1.2",
                               "--format", "svg", "-o", svg});
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_TRUE(dir.read(std::string(table) + ".svg").starts_with("<?xml"));
    ChildResult parsed = shell("xmllint --noout '" + svg + "'");
    EXPECT_EQ(parsed.status, 0) << parsed.errorOutput;
    std::string png = dir.file(std::string(table) + ".png");
    ChildResult rendered = shell("rsvg-convert -o '" + png + "' '" + svg + "'");
    ASSERT_EQ(rendered.status, 0) << rendered.errorOutput;
    std::string image = dir.read(std::string(table) + ".png");
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The picture is as wide as the chart: 760 points at 96 pixels an inch.
    auto be32 = [&](std::size_t at) {
      return (static_cast<unsigned char>(image[at]) << 24) |
             (static_cast<unsigned char>(image[at + 1]) << 16) |
             (static_cast<unsigned char>(image[at + 2]) << 8) |
             static_cast<unsigned char>(image[at + 3]);
    };
    EXPECT_NEAR(be32(16), 1013.3, 1.0);
    EXPECT_GT(image.size(), 20000u) << "lines, axes and labels, not an empty sheet";
  }
}

TEST(TableCommand, PrintoutIsTheReportsPrintedPages) {
  TempDir dir;
  std::string pdf = dir.file("t.pdf");
  ChildResult run =
      command({"span", "--ix", "1608", "--zx", "300", "--format", "printout", "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  ChildResult info = shell("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
  ChildResult text = shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.output.find("12.00"), std::string::npos);
  EXPECT_NE(text.output.find("スパン基準"), std::string::npos);
}

TEST(TableCommand, HelpListsTheCommandsAndTheirOptions) {
  ChildResult top = command({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* topic :
       {"roofspan span", "roofspan load", "roofspan catalog FILE", "--format csv"}) {
    EXPECT_NE(top.output.find(topic), std::string::npos) << topic;
  }
  for (const char* table : {"span", "load"}) {
    ChildResult help = command({table, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errorOutput, "");
    for (const char* option : {"--ix", "--zx", "--t", "--name", "--format", "--output", "--bom",
                               "printout", "--project", "--engineer", "--date"}) {
      EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
  }
}

}  // namespace
}  // namespace roofspan
