// The rows a user asks for in place of a table's own sequence (--spans, --loads): the
// same row code as the table's own rows, their limits, and every format beside the
// report taking them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/command_run.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

nlohmann::json tableJson(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--format", "json"});
  ChildResult run = runCommand(arguments);
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.errorOutput, "");
  return nlohmann::json::parse(run.output);
}

// A row as its JSON holds it, the sequence's cell and the five criteria's (printed and
// stored) and the governing values.
std::string rowKey(const nlohmann::json& row) { return row.dump(); }

// A range over values of the table's own sequence gives those very rows, digit for
// digit and bit for bit: the rows of the range are a subset of the table's own, in its
// order. The span rows 1.00 to 3.00 m by 0.50 m are rows 0, 5, ..., 20 of 1.00 by 0.10;
// the loads 50 to 800 by 250 rows 0, 25, 50 and 75 of 50 by 10; in SI 500 to 8000 by 2500
// rows 0, 25, 50, 75 of 500 by 100.
TEST(UserRows, AtValuesOfTheOwnSequenceAreTheOwnRows) {
  struct Case {
    std::vector<std::string> section;
    std::string range;  // the option and its value
    std::string value;
    std::vector<std::size_t> ownRows;
  } cases[] = {
      {{"span", "--ix", "200", "--zx", "40"}, "--spans", "1:3:0.5", {0, 5, 10, 15, 20}},
      {{"span", "--ix", "1.607E3", "--zx", "3E2", "--units", "si", "--deflection", "250"},
       "--spans",
       "1.1:12:1.3",
       {1, 14, 27, 40, 53, 66, 79, 92, 105}},
      {{"load", "--ix", "100", "--zx", "20"}, "--loads", "50:800:250", {0, 25, 50, 75}},
      {{"load", "--ix", "1.5E4", "--zx", "1E-3", "--units", "si"},
       "--loads",
       "500:8000:2500",
       {0, 25, 50, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range + " " + c.value);
    const nlohmann::json own = tableJson(c.section);
    std::vector<std::string> arguments = c.section;
    arguments.insert(arguments.end(), {c.range, c.value});
    const nlohmann::json given = tableJson(arguments);
    ASSERT_EQ(given["rows"].size(), c.ownRows.size());
    for (std::size_t r = 0; r < c.ownRows.size(); ++r) {
      ASSERT_LT(c.ownRows[r], own["rows"].size());
      EXPECT_EQ(rowKey(given["rows"][r]), rowKey(own["rows"][c.ownRows[r]])) << "row " << r;
    }
  }
}

// Spans and loads the own sequence never reaches, worked out by hand for Ix 200 and Zx
// 40: the bending-stress load 800 fa Zx / L^2 at L = 25 cm is 800 x 1400 x 40 / 625 =
// 71680 kg/m2, at 1275 cm 800 x 1400 x 40 / 1275^2 = 27.56 (27 whole); the simple-beam
// span at W = 5 kg/m2 is (384 E Ix / (15 W))^(1/3) cm = (384 x 2.1E6 x 200 / 75)^(1/3)
// = 1302.2 cm, at W = 2000 (384 x 2.1E6 x 200 / 30000)^(1/3) = 186.0 cm.
TEST(UserRows, ReachValuesTheOwnSequenceDoesNot) {
  const nlohmann::json spans =
      tableJson({"span", "--ix", "200", "--zx", "40", "--all-rows", "--spans", "0.25:12.75:12.5"});
  ASSERT_EQ(spans["rows"].size(), 2u);
  EXPECT_EQ(spans["rows"][0]["span"]["printed"], ".25");
  EXPECT_NEAR(spans["rows"][0]["bending_stress"]["stored"].get<double>(), 71680, 1);
  EXPECT_EQ(spans["rows"][1]["span"]["printed"], "12.75");
  EXPECT_EQ(spans["rows"][1]["bending_stress"]["stored"], 27);

  const nlohmann::json loads =
      tableJson({"load", "--ix", "200", "--zx", "40", "--loads", "5:2000:1995"});
  ASSERT_EQ(loads["rows"].size(), 2u);
  EXPECT_EQ(loads["rows"][0]["load"]["stored"], 5);
  EXPECT_NEAR(loads["rows"][0]["simple_beam"]["stored"].get<double>(),
              std::cbrt(384.0 * 2.1e6 * 200 / 75) / 100, 1e-5);
  EXPECT_EQ(loads["rows"][1]["load"]["stored"], 2000);
  EXPECT_NEAR(loads["rows"][1]["simple_beam"]["stored"].get<double>(),
              std::cbrt(384.0 * 2.1e6 * 200 / 30000) / 100, 1e-5);
}

// The span table's stop rule holds for the user's spans as for its own: for Ix 200 the
// simple-beam load is 52 kg/m2 at 5.90 m and 49 at 6.00 m (384 x 2.1E6 x 200 / (15 x
// 600^3) = 49.78). --all-rows goes on to the last of the range, and says where the rule
// would have ended it; the last of a range is FROM plus whole steps, never past TO.
TEST(UserRows, TheStopRuleAndTheLastRowAreTheRanges) {
  const nlohmann::json stopped =
      tableJson({"span", "--ix", "200", "--zx", "40", "--spans", "5:7:0.45"});
  ASSERT_EQ(stopped["rows"].size(), 3u) << "5.00, 5.45, 5.90; 6.35 is below the least";
  EXPECT_EQ(stopped["rows"][2]["span"]["printed"], "5.90");
  EXPECT_EQ(stopped["stopped"], "単純梁の荷重が 50 kg/m² 未満");
  EXPECT_EQ(
      stopped["basis"]["rows"],
      "スパン 5.00 m から 6.80 m まで 0.45 m 刻み (--spans)、単純梁の荷重が 50 kg/m² 以上の間");

  const nlohmann::json all = tableJson(
      {"span", "--ix", "200", "--zx", "40", "--spans", "5:7:0.45", "--all-rows", "--lang", "en"});
  ASSERT_EQ(all["rows"].size(), 5u);
  EXPECT_EQ(all["rows"][4]["span"]["printed"], "6.80");
  EXPECT_EQ(all["stopped"],
            "the last span, 6.80 m (--all-rows); simple-beam load below 50 kg/m² from 6.35 m");

  const nlohmann::json loads =
      tableJson({"load", "--ix", "100", "--zx", "20", "--loads", "100:1000:300", "--lang", "en"});
  EXPECT_EQ(loads["rows"].size(), 4u);
  EXPECT_EQ(loads["stopped"], "the last load, 1000 kg/m²");
  EXPECT_EQ(loads["basis"]["rows"], "loads from 100 to 1000 kg/m² by 300 (--loads)");
}

// Refused with one line naming the option and the value, and the hint, status 2; the
// report as printed keeps its own rows; each table takes its own option only.
TEST(UserRows, OutsideTheirLimitsAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"span", "--spans", "0.5:6:0.001"},
       "--spans: '0.5:6:0.001' is not three values to the centimetre from 0.01 m to 100.00 m"},
      {{"span", "--spans", "0.5:6:0"},
       "--spans: '0.5:6:0' is not three values to the centimetre from 0.01 m to 100.00 m"},
      {{"span", "--spans", "0:6:0.5"},
       "--spans: '0:6:0.5' is not three values to the centimetre from 0.01 m to 100.00 m"},
      {{"span", "--spans", "1:100.01:1"},
       "--spans: '1:100.01:1' is not three values to the centimetre from 0.01 m to 100.00 m"},
      {{"span", "--spans", "6:0.5:0.5"}, "--spans: '6:0.5:0.5' ends below where it begins"},
      {{"span", "--spans", "0.01:20.01:0.01"},
       "--spans: '0.01:20.01:0.01' makes 2001 rows; at most 2000"},
      {{"span", "--spans", "1:6"}, "--spans: '1:6' is not FROM:TO:STEP"},
      {{"span", "--spans", "1:6:1:2"}, "--spans: '1:6:1:2' is not FROM:TO:STEP"},
      {{"span", "--spans", "a:6:1"}, "--spans: 'a:6:1' is not FROM:TO:STEP of numbers"},
      {{"load", "--loads", "50.5:800:10"},
       "--loads: '50.5:800:10' is not three whole numbers from 1 to 1000000"},
      {{"load", "--loads", "1:2000000:1000"},
       "--loads: '1:2000000:1000' is not three whole numbers from 1 to 1000000"},
      {{"span", "--spans", "1:2:1", "--format", "text"},
       "--spans: --format text is the report as printed, with its own rows; csv, json, pdf, "
       "svg and xlsx take it"},
      {{"load", "--loads", "50:60:10", "--format", "printout"},
       "--loads: --format printout is the report as printed, with its own rows; csv, json, "
       "pdf, svg and xlsx take it"},
      {{"load", "--spans", "1:2:1"}, "unknown option '--spans'"},
      {{"span", "--loads", "50:60:10"}, "unknown option '--loads'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin() + 1, {"--ix", "200", "--zx", "40"});
    ChildResult run = runCommand(arguments);
    const std::string command = arguments[0];
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.output, "") << c.line;
    EXPECT_EQ(run.errorOutput, "roofspan " + command + ": " + c.line + "\nTry 'roofspan " +
                                   command + " --help' for the options.\n");
  }
}

// The sheet and the chart are made from the same rows: every row of the range's CSV is
// a line of the sheet, and the chart's axis runs over the range.
TEST(UserRows, TheSheetAndTheChartShowTheRange) {
  const std::vector<std::string> section = {"span", "--ix",    "200",       "--zx",
                                            "40",   "--spans", "0.5:6:0.25"};
  std::vector<std::string> csvArguments = section;
  csvArguments.insert(csvArguments.end(), {"--format", "csv"});
  const std::vector<std::string> lines = linesOf(runCommand(csvArguments).output);
  ASSERT_EQ(lines.size(), 1 + 22u) << "0.50 to 5.75 m: 6.00 m is below the least load";
  TempDir dir;
  std::vector<std::string> pdfArguments = section;
  pdfArguments.insert(pdfArguments.end(), {"--format", "pdf", "-o", dir.file("s.pdf")});
  ASSERT_EQ(runCommand(pdfArguments).status, 0);
  const std::string text = singleSpaced(pdfText(dir.file("s.pdf")));
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::string row = sheetRowOfCsv(lines[l]);
    ASSERT_NE(row, "") << lines[l];
    EXPECT_NE(text.find("\n" + row + "\n"), std::string::npos) << row;
  }
  EXPECT_EQ(text.find("\n6.00 "), std::string::npos);

  std::vector<std::string> svgArguments = section;
  svgArguments.insert(svgArguments.end(), {"--format", "svg"});
  ChildResult svg = runCommand(svgArguments);
  ASSERT_EQ(svg.status, 0) << svg.errorOutput;
  EXPECT_NE(svg.output.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace roofspan
