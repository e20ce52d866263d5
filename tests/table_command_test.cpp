// The table commands run as a user runs them, against the dialogue's own report for
// the same answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "tables/load_rows.h"
#include "tables/span_rows.h"
#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

ChildResult command(const std::vector<std::string>& arguments,
                    const std::string& locale = "C.UTF-8") {
  ChildOptions options;
  options.argv.push_back(ROOFSPAN_BINARY);
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.inputClosed = true;
  options.printer = false;
  options.unsetEnvironment = {"LANG", "LC_CTYPE"};
  options.environment = {{"LC_ALL", locale}};
  return runProgram(options);
}

ChildResult shell(const std::string& line) {
  ChildOptions options;
  options.argv = {"/bin/sh", "-c", line};
  options.inputClosed = true;
  options.printer = false;
  return runChild(options);
}

// One section as a user gives it: the table, and t, Ix and Zx as typed.
struct Section {
  const char* table;  // "span" or "load"
  const char* name;   // Shift-JIS-free ASCII, the same typed and on the command line
  const char* t;
  const char* ix;
  const char* zx;
};

// The examples of the tables and sections from across the range, in several number
// forms; some reach the report's asterisks.
const Section kSections[] = {
    {"span", "V-200", "1.2", "200", "40"},  {"span", "", "1.2D0", "2E2", "4D1"},
    {"span", "TALL", "0.8", "1608", "300"}, {"span", "", "1", "1.607E3", "3E2"},
    {"span", "", "", "0.931", "1"},         {"span", "P40", "1.0", "110", "12.5"},
    {"span", "", "", "365", "1"},           {"span", "", "", "9461", "1.5+2"},
    {"span", "NEG", "-1", "200", "-40"},    {"span", "NONE", "1.2", "0", "40"},
    {"span", "", "", " 5.5 E4", "1e3"},     {"span", "WIDE", "123", "3E7", "2.1E7"},
    {"load", "V-100", "1.2", "100", "20"},  {"load", "", "", "1.0E2", "2D1"},
    {"load", "", "0.6", "5.5", "0.3"},      {"load", "", "", "1.5E4", "0"},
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

std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    std::size_t end = text.find(separator, at);
    parts.emplace_back(text.substr(at, end == text.npos ? text.npos : end - at));
    if (end == text.npos) return parts;
    at = end + separator.size();
  }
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

// The report's field widths: 7 for the first column of either table, 8 for the others.
std::size_t fieldWidth(std::size_t column) { return column == 0 ? 7 : 8; }

bool isAsterisks(const std::string& w) { return w.find_first_not_of('*') == std::string::npos; }

// A printed value as a spreadsheet reads it: a zero before a bare decimal point.
std::string spreadsheetNumber(const std::string& printed) {
  if (printed.starts_with(".")) return "0" + printed;
  if (printed.starts_with("-.")) return "-0" + printed.substr(1);
  return printed;
}

// The rows the tables compute, straight from the row loops.
template <typename Row>
struct Collect final
    : std::conditional_t<std::is_same_v<Row, SpanRow>, SpanRowWriter, LoadRowWriter> {
  void writeRow(const Row& row) override { rows.push_back(row); }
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

TEST(TableCommand, CsvRowsAreTheDialoguesReportRows) {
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
      ASSERT_EQ(cells.size(), 6u) << lines[r + 1];
      for (std::size_t c = 0; c < 6; ++c) {
        if (isAsterisks(printed[r][c])) {
          // Too wide for the report's field: the spreadsheet gets the whole number.
          EXPECT_GT(cells[c].size(), fieldWidth(c)) << cells[c];
          EXPECT_TRUE(isNumberWord(cells[c]) && !isAsterisks(cells[c])) << cells[c];
        } else {
          EXPECT_EQ(cells[c], spreadsheetNumber(printed[r][c])) << "row " << r << " column " << c;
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
        std::string text = cell["printed"];
        if (isAsterisks(printed[r][c])) {
          EXPECT_GT(text.size(), fieldWidth(c)) << text;
        } else {
          EXPECT_EQ(text, printed[r][c]) << "row " << r << " column " << c;
        }
        bool real = (std::string(s.table) == "span") == (c == 0);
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
  const Section sections[] = {kSections[0], kSections[2], kSections[5], kSections[9],
                              kSections[12]};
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

TEST(TableCommand, DoneWhenChecks) {
  ChildResult csv = command({"span", "--ix", "200", "--zx", "40", "--format", "csv"});
  EXPECT_EQ(csv.status, 0);
  std::vector<std::string> lines = splitOn(csv.output, CRLF);
  ASSERT_EQ(lines.size(), 52u) << "51 lines and nothing after the last line end";
  EXPECT_EQ(lines[0],
            "スパン (m),単純梁 (L/300),２連続梁 (L/300),曲げ応力 (1400Kg/cm2),"
            "片持ち梁 (L/200),同左応力 (1400Kg/cm2)");
  EXPECT_EQ(lines[1], "1.00,10752,17920,4480,1680,1120");
  EXPECT_EQ(lines[40], "4.90,91,152,186,14,46");  // the last row of the first page
  EXPECT_EQ(lines[50], "5.90,52,87,128,8,32");    // the last row of the table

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

  TempDir dir;
  ChildOptions options;
  options.argv = {
      "/bin/sh", "-c",
      "cd '" + dir.path() + "' && exec '" ROOFSPAN_BINARY "' load --ix 0 --zx 20 -o t.csv"};
  options.printer = false;
  options.inputClosed = true;
  ChildResult singular = runChild(options);
  EXPECT_EQ(singular.status, 1);
  EXPECT_EQ(singular.errorOutput, report("run-time error M6202: MATH", "- log: SING error"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  ChildResult abc = command({"span", "--ix", "abc", "--zx", "40"});
  EXPECT_EQ(abc.status, 2);
  std::string firstLine = abc.errorOutput.substr(0, abc.errorOutput.find('\n'));
  EXPECT_NE(firstLine.find("--ix"), std::string::npos) << firstLine;
  EXPECT_NE(firstLine.find("abc"), std::string::npos) << firstLine;
  EXPECT_EQ(abc.output, "");
}

TEST(TableCommand, BadOptionsAreOneLineAndTheHintWithStatusTwoAndNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // what the first line must name
  } cases[] = {
      {{"span", "--zx", "40"}, {"--ix"}},
      {{"load", "--ix", "100"}, {"--zx"}},
      {{"span", "--ix", "200", "--zx", "40", "--bogus"}, {"--bogus"}},
      {{"span", "--ix", "200", "--zx", "40", "-x"}, {"-x"}},
      {{"span", "--ix", "abc", "--zx", "40"}, {"--ix", "abc"}},
      {{"span", "--ix", "200", "--zx", "1.5E"}, {"--zx", "1.5E"}},
      {{"span", "--ix", "..", "--zx", "40"}, {"--ix", ".."}},
      {{"span", "--ix", "1.2.3", "--zx", "40"}, {"--ix", "1.2.3"}},
      {{"load", "--ix", "1E39", "--zx", "40"}, {"--ix", "1E39"}},
      {{"load", "--ix", "100", "--zx", "20", "--t", "1a"}, {"--t", "1a"}},
      {{"span", "--ix", "1,5", "--zx", "40"}, {"--ix", "1,5"}},
      {{"span", "--ix", "12345678901", "--zx", "40"}, {"--ix", "12345678901"}},
      {{"span", "--ix", "200", "--zx", "40", "--format", "xml"}, {"--format", "xml"}},
      {{"span", "--ix", "200", "--zx"}, {"--zx"}},
      {{"span", "--ix", "200", "--zx", "40", "--name", "ABCDEFGHIJKLMNOPQRSTU"},
       {"--name", "ABCDEFGHIJKLMNOPQRSTU"}},
      {{"span", "--ix", "200", "--zx", "40", "--bom"}, {"--bom"}},
      {{"span", "--ix", "200", "--zx", "40", "--project", std::string(41, 'x')}, {"--project"}},
      {{"span", "--ix", "200", "--zx", "40", "--engineer", "\xFF"}, {"--engineer"}},
      {{"span", "--ix", "200", "--zx", "40", "--date", "1\t2"}, {"--date"}},
      {{"span", "--ix", "200", "--zx", "40", "--tables", "span"}, {"--tables"}},
      {{"span", "--ix", "200", "--zx", "40", "--split", "dir"}, {"--split"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"-o", dir.file("out.csv")});
    ChildResult run = command(arguments);
    SCOPED_TRACE(run.errorOutput);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    std::vector<std::string> lines = splitOn(run.errorOutput, LF);
    ASSERT_EQ(lines.size(), 3u) << "the error, the hint, and the end of the last line";
    for (const std::string& name : c.named)
      EXPECT_NE(lines[0].find(name), std::string::npos) << name;
    EXPECT_NE(lines[1].find("roofspan " + c.arguments[0] + " --help"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(TableCommand, MathErrorsAndFaultsEndWithTheirReportAndLeaveTheFileAsItWas) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string line1, line2;
  } cases[] = {
      {{"load", "--ix", "0", "--zx", "20"}, 1, "run-time error M6202: MATH", "- log: SING error"},
      {{"load", "--ix", "-1", "--zx", "20"},
       1,
       "run-time error M6201: MATH",
       "- log: DOMAIN error"},
      {{"load", "--ix", "100", "--zx", "-20"},
       1,
       "run-time error M6201: MATH",
       "- sqrt: DOMAIN error"},
      {{"span", "--ix", "1E30", "--zx", "40"},
       129,
       "run-time error M6101: MATH",
       "- floating-point error: invalid"},
      {{"span", "--ix", "1E38", "--zx", "40"},
       132,
       "run-time error M6104: MATH",
       "- floating-point error: overflow"},
  };
  for (const Case& c : cases) {
    for (const char* format : {"text", "csv", "json", "svg", "pdf", "printout"}) {
      SCOPED_TRACE(c.arguments[2] + " " + c.arguments[4] + " " + format);
      TempDir dir;
      std::vector<std::string> fresh = c.arguments;
      fresh.insert(fresh.end(), {"--format", format, "-o", dir.file("new.out")});
      ChildResult run = command(fresh);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.errorOutput, report(c.line1, c.line2));
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

      std::filesystem::path old = dir.file("old.out");
      { std::ofstream(old) << "old table"; }
      std::vector<std::string> over = c.arguments;
      over.insert(over.end(), {"--format", format, "--output", old.string()});
      EXPECT_EQ(command(over).status, c.status);
      EXPECT_EQ(dir.read("old.out"), "old table");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
  }
}

TEST(TableCommand, AFileIsReplacedWholeKeepingItsPermissions) {
  TempDir dir;
  std::string target = dir.file("table.csv");
  { std::ofstream(target) << "an older table, longer than the new one would be if appended"; }
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ChildResult run = command({"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o", target});
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.output, "");
  ChildResult out = command({"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o", "-"});
  EXPECT_EQ(dir.read("table.csv"), out.output);
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file is left";

  // Through a link the file it names is replaced, and the link stays.
  std::filesystem::create_symlink(target, dir.file("link.csv"));
  run =
      command({"load", "--ix", "100", "--zx", "20", "--format", "csv", "-o", dir.file("link.csv")});
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
  EXPECT_NE(dir.read("table.csv").find("荷　重 (kg/m2)"), std::string::npos);
}

TEST(TableCommand, AWriteFailureIsReportedWithTheSystemsReason) {
  TempDir dir;
  struct Case {
    std::string output;
    std::string reason;
  } cases[] = {
      {"/dev/full", "/dev/full: No space left on device"},
      {dir.file("missing/t.csv"), dir.file("missing/t.csv") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    ChildResult run = command({"span", "--ix", "200", "--zx", "40", "-o", c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput, "roofspan span: " + c.reason + "\n");
  }
  // The table and the help to a full standard output alike.
  for (const char* help : {"", "--help"}) {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "load", "--ix", "100", "--zx", "20"};
    if (*help != '\0') options.argv.emplace_back(help);
    options.inputClosed = true;
    options.printer = false;
    options.outputPath = "/dev/full";
    ChildResult full = runChild(options);
    EXPECT_EQ(full.status, 1) << help;
    EXPECT_EQ(full.errorOutput, "roofspan load: standard output: No space left on device\n")
        << help;
  }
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
