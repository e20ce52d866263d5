// The built program's check of one case, its SI tables, its basis options and
// --all-rows, as a user runs them: the values worked out here from the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/command_run.h"
#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

ChildResult command(const std::vector<std::string>& arguments) { return runCommand(arguments); }

// The lines of a text whose every line ends with the line end.
std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines = splitOn(text, end);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The tables' cube root: x to the power of the float nearest 1/3, a little more than
// the exact root.
double cubeRoot(double x) { return std::exp(double{1.0f / 3.0f} * std::log(x)); }

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Ix 200, Zx 40 at 3.00 m: the simple-beam load 384 x 2.1E6 x 200 / (15 x 300^3) =
// 398.2 kg/m2 and the bending-stress load 800 x 1400 x 40 / 300^2 = 497.8 kg/m2; at
// 300 kg/m2 the spans (384 x 2.1E6 x 200 / (15 x 300))^(1/3) = 329.70 cm and
// (800 x 1400 x 40 / 300)^(1/2) = 386.44 cm. The utilisation is the span over the
// allowable span printed, cubed for a deflection and squared for a stress.
TEST(CheckCommand, EachCriterionOfTheSupportWithItsUtilisation) {
  ChildResult ok = command({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300",
                            "--support", "simple"});
  EXPECT_EQ(ok.status, 0) << ok.errorOutput;
  EXPECT_EQ(ok.errorOutput, "");
  const std::vector<std::string> lines = linesOf(ok.output, LF);
  ASSERT_GE(lines.size(), 12u) << ok.output;
  // No t given, none shown; one language; fb.
  EXPECT_EQ(lines[1], "断面:     Ix = 200.00 cm4/m   Zx = 40.00 cm3/m");
  EXPECT_EQ(lines[2],
            "設計条件: E = 2100000 kg/cm2   fb = 1400 kg/cm2   たわみ L/300、片持ち梁 L/200   "
            "自重は含まない");
  EXPECT_EQ(lines[3], "照査:     スパン 3 m   荷重 300 kg/m2");
  // δ = 5 x 3 x 300^4 / (384 x 2.1E6 x 200) = 0.7533 cm against 300/300 cm;
  // (3 / 3.297)^3 = 0.75339, rounded up.
  EXPECT_EQ(wordsOf(lines[6]),
            (std::vector<std::string>{"単純梁", "単純梁", "(L/300)", "*", "398", "3.297", "δ", "=",
                                      "7.53", "mm", "10.00", "mm", "0.754", "OK"}));
  // σ = 3 x 300^2 / 8 / 40 = 843.75; (3 / 3.864)^2 = 0.60279.
  EXPECT_EQ(wordsOf(lines[7]),
            (std::vector<std::string>{"曲げ応力", "(1400Kg/cm2)", "497", "3.864", "σ", "=", "843.8",
                                      "kg/cm2", "1400.0", "kg/cm2", "0.603", "OK"}));
  EXPECT_EQ(lines[lines.size() - 2], "支持条件ごとの判定: 単純梁 OK");
  EXPECT_EQ(lines.back(), "判定: OK");

  // 400 kg/m2 is more than 398.2: the spans (1.6128E11 / 6000)^(1/3) = 299.56 cm and
  // (800 x 1400 x 40 / 400)^(1/2) = 334.66 cm; (3 / 2.996)^3 = 1.00401 and
  // (3 / 3.347)^2 = 0.80341, rounded up. t given is shown.
  ChildResult ng = command({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "400",
                            "--support", "simple", "--t", "0.8"});
  EXPECT_EQ(ng.status, 3);
  const std::vector<std::string> ngLines = linesOf(ng.output, LF);
  ASSERT_GE(ngLines.size(), 12u) << ng.output;
  EXPECT_EQ(ngLines[1], "断面:     t = 0.80 mm   Ix = 200.00 cm4/m   Zx = 40.00 cm3/m");
  EXPECT_EQ(wordsOf(ngLines[6]).back(), "NG");
  EXPECT_EQ(wordsOf(ngLines[6])[12], "1.005");
  EXPECT_EQ(wordsOf(ngLines[7])[10], "0.804");
  EXPECT_EQ(ngLines.back(), "判定: NG");
}

// A load a little above the allowable load the table truncates, but within its span:
// 398.1 kg/m2 at 3.00 m, where the simple beam carries 398.2 and 398.1 reaches
// (1.6128E11 / (15 x 398.1))^(1/3) = 300.03 cm, printed 3.000. The row says OK, as its
// span does: (3 / 3.000)^3 = 1.000. At a load row's printed span the case holds; a
// millimetre more does not.
TEST(CheckCommand, ARowNeverContradictsItsOwnAllowableSpan) {
  ChildResult edge = command({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load",
                              "398.1", "--support", "simple"});
  EXPECT_EQ(edge.status, 0) << edge.output;
  const std::vector<std::string> lines = linesOf(edge.output, LF);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(wordsOf(lines[6]),
            (std::vector<std::string>{"単純梁", "単純梁", "(L/300)", "*", "398", "3.000", "δ", "=",
                                      "10.00", "mm", "10.00", "mm", "1.000", "OK"}));
  // The load table's rows at 300 kg/m2 for Ix 200, Zx 40 (above): 3.297 and 3.864 m
  // for the simple beam; 4.000 m is past both.
  for (const auto& [span, status] : std::vector<std::pair<std::string, int>>{
           {"3.297", 0}, {"3.298", 3}, {"3.864", 3}}) {
    ChildResult run = command({"check", "--ix", "200", "--zx", "40", "--span", span, "--load",
                               "300", "--support", "simple", "--format", "json"});
    EXPECT_EQ(run.status, status) << span;
  }
}

// On today's basis the cantilever's loads are always the least, so a case that fails
// anywhere fails there too. On L/1000 and a cantilever on L/50 only the simple beam
// fails: at 5.00 m and 30 kg/m2 its load is 384 x 2.1E6 x 200 / (50 x 500^3) = 25.8
// (the factor 5 x 1000 / 100), the two-span beam's 384 x 2.1E6 x 200 / (30 x 500^3) =
// 43.0, the bending stress's 800 x 1400 x 40 / 500^2 = 179.2, the cantilever's
// (800 / 50) x 2.1E6 x 200 / 500^3 = 53.8 and its stress's 200 x 1400 x 40 / 500^2 = 44.8.
// Without --support each support has its verdict and the case none: status 0; a
// support asked for that fails is status 3.
TEST(CheckCommand, EachSupportHasItsVerdictAndOnlyOneAskedForSetsTheStatus) {
  std::vector<std::string> arguments = {"check", "--ix", "200", "--zx", "40"};
  arguments.insert(arguments.end(), {"--span", "5", "--load", "30"});
  arguments.insert(arguments.end(), {"--deflection", "1000", "--cantilever-deflection", "50"});
  ChildResult text = command(arguments);
  EXPECT_EQ(text.status, 0) << text.errorOutput;
  const std::vector<std::string> lines = linesOf(text.output, LF);
  ASSERT_GE(lines.size(), 15u) << text.output;
  // The spans at 30 kg/m2: (384 x 2.1E6 x 200 / (50 x 30))^(1/3) = 475.5 cm,
  // (384 x 2.1E6 x 200 / (30 x 30))^(1/3) = 563.8, (800 x 1400 x 40 / 30)^(1/2) = 1222.0,
  // (2.1E6 x 200 x 16 / 30)^(1/3) = 607.3 and (200 x 1400 x 40 / 30)^(1/2) = 611.0. The
  // utilisations (5 / 4.755)^3, (5 / 12.22)^2, (5 / 5.638)^3, (5 / 6.073)^3 and
  // (5 / 6.11)^2, rounded up. δ = 5, 3 and 48 x 0.3 x 500^4 / (384 x 2.1E6 x 200) cm
  // against 500/1000 and 500/50 cm; σ = 0.3 x 500^2 / 8 and / 2, over 40.
  const std::vector<std::string> rows[] = {
      {"単純梁", "単純梁", "(L/1000)", "*", "25", "4.755", "δ", "=", "5.81", "mm", "5.00", "mm",
       "1.163", "NG"},
      {"曲げ応力", "(1400Kg/cm2)", "179", "12.220", "σ", "=", "234.4", "kg/cm2", "1400.0", "kg/cm2",
       "0.168", "OK"},
      {"２連続梁", "２連続梁", "(L/1000)", "*", "43", "5.638", "δ", "=", "3.49", "mm", "5.00", "mm",
       "0.698", "OK"},
      {"曲げ応力", "(1400Kg/cm2)", "179", "12.220", "σ", "=", "234.4", "kg/cm2", "1400.0", "kg/cm2",
       "0.168", "OK"},
      {"片持ち梁", "片持ち梁", "(L/50)", "53", "6.073", "δ", "=", "55.80", "mm", "100.00", "mm",
       "0.559", "OK"},
      {"同左応力", "(1400Kg/cm2)", "*", "44", "6.110", "σ", "=", "937.5", "kg/cm2", "1400.0",
       "kg/cm2", "0.670", "OK"},
  };
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    EXPECT_EQ(wordsOf(lines[6 + r]), rows[r]) << lines[6 + r];
  }
  EXPECT_EQ(lines.back(), "支持条件ごとの判定: 単純梁 NG   ２連続梁 OK   片持ち梁 OK");

  std::vector<std::string> asJson = arguments;
  asJson.insert(asJson.end(), {"--format", "json"});
  ChildResult json = command(asJson);
  EXPECT_EQ(json.status, 0) << json.errorOutput;
  nlohmann::json check = nlohmann::json::parse(json.output);
  ASSERT_EQ(check["supports"].size(), 3u);
  EXPECT_EQ(check["supports"][0]["ok"], false);
  EXPECT_EQ(check["supports"][1]["ok"], true);
  EXPECT_EQ(check["supports"][2]["ok"], true);
  EXPECT_TRUE(check["ok"].is_null()) << "no verdict of the case without --support";

  // Asked for: the simple beam fails (3), the cantilever holds (0), all of them fail.
  for (const auto& [support, status] : std::vector<std::pair<std::string, int>>{
           {"simple", 3}, {"cantilever", 0}, {"all", 3}}) {
    std::vector<std::string> asked = arguments;
    asked.insert(asked.end(), {"--support", support});
    ChildResult run = command(asked);
    EXPECT_EQ(run.status, status) << support;
    EXPECT_EQ(linesOf(run.output, LF).back(), status == 0 ? "判定: OK" : "判定: NG") << support;
  }
}

TEST(CheckCommand, JsonAndCsvCarryTheCaseTheSectionAndTheBasis) {
  ChildResult json = command(
      {"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "300", "--format", "json"});
  nlohmann::json check = nlohmann::json::parse(json.output);
  EXPECT_EQ(check["section"]["ix"], 200.0);
  EXPECT_TRUE(check["section"]["t"].is_null()) << "t not given";
  EXPECT_EQ(check["basis"]["deflection"], 300);
  EXPECT_EQ(check["case"]["span"], 3.0);
  ASSERT_EQ(check["supports"].size(), 3u) << "every support by default";
  const nlohmann::json& simple = check["supports"][0];
  EXPECT_EQ(simple["support"], "simple");
  EXPECT_EQ(simple["criteria"][0]["allowable_load"], 398);
  EXPECT_EQ(simple["criteria"][0]["utilisation"], 0.754);
  // δ = 5 x 3 x 300^4 / (384 x 2.1E6 x 200) cm in mm, against 10 mm.
  EXPECT_NEAR(simple["criteria"][0]["value"].get<double>(), 7.533482, 1e-6);
  EXPECT_EQ(simple["criteria"][0]["limit"], 10.0);
  EXPECT_EQ(simple["criteria"][0]["unit"], "mm");
  EXPECT_EQ(simple["criteria"][1]["allowable_load"], 497);
  EXPECT_EQ(simple["criteria"][1]["value"], 843.75);
  EXPECT_EQ(simple["governing"]["key"], "simple_beam");
  EXPECT_EQ(simple["governing"]["by"], "deflection");
  // Two spans: 384 x 2.1E6 x 200 / (9 x 300^3) = 663.7; the cantilever 4 x 2.1E6 x 200 /
  // 300^3 = 62.2 and 200 x 1400 x 40 / 300^2 = 124.4: 300 kg/m2 is too much for it.
  EXPECT_EQ(check["supports"][1]["criteria"][0]["allowable_load"], 663);
  EXPECT_EQ(check["supports"][2]["criteria"][0]["allowable_load"], 62);
  EXPECT_EQ(check["supports"][2]["criteria"][1]["allowable_load"], 124);
  EXPECT_EQ(check["supports"][2]["ok"], false);
  EXPECT_TRUE(check["ok"].is_null());
  EXPECT_EQ(json.status, 0);

  ChildResult csv = command({"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "300",
                             "--support", "continuous", "--format", "csv", "--meta"});
  EXPECT_EQ(csv.status, 0) << csv.errorOutput;
  const std::vector<std::string> rows = linesOf(csv.output, CRLF);
  // The section (no t) and the basis, the case, an empty row, the header and two criteria.
  ASSERT_EQ(rows.size(), 15u) << csv.output;
  EXPECT_EQ(rows[0], "name,");
  EXPECT_EQ(rows[1], "Ix (cm4/m),200");
  EXPECT_EQ(rows[3], "units,kgf");
  EXPECT_EQ(rows[8], "self-weight,not included");
  EXPECT_EQ(rows[9], "span (m),3");
  EXPECT_EQ(rows[10], "load (kg/m2),300");
  EXPECT_EQ(rows[11], "");
  EXPECT_EQ(rows[12],
            "support,criterion,heading,kind,allowable load (kg/m2),allowable span (m),value,"
            "limit,unit,utilisation,result,governing,support result");
  // (384 x 2.1E6 x 200 / (9 x 300))^(1/3) = 390.86 cm: (3 / 3.909)^3 = 0.45203 rounded
  // up; δ = 3 x 3 x 300^4 / (384 x 2.1E6 x 200) = 0.4520 cm.
  EXPECT_EQ(rows[13],
            "continuous,two_span,２連続梁 (L/300),deflection,663,3.909,4.52,10.00,mm,0.453,OK,,OK");
  // (3 / 3.864)^2 = 0.60279; 497 is less than 663.
  EXPECT_EQ(rows[14],
            "continuous,bending_stress,曲げ応力 (1400Kg/cm2),stress,497,3.864,843.8,1400.0,kg/cm2,"
            "0.603,OK,yes,OK");
}

TEST(CheckCommand, SiAndTheBasisAsANewUserRunsThem) {
  // The first row's simple-beam load: the stored 10752.0 kg/m2 x 9.80665 = 105441.1008.
  ChildResult si =
      command({"span", "--ix", "200", "--zx", "40", "--units", "si", "--format", "csv"});
  EXPECT_EQ(si.status, 0) << si.errorOutput;
  const std::vector<std::string> rows = linesOf(si.output, CRLF);
  // Every head with its unit; fb is 1400 kg/cm2 x 9.80665 / 100 = 137.2931 N/mm2, the
  // stress the rows are computed with.
  EXPECT_EQ(
      rows[0],
      "スパン (m),単純梁 L/300 (N/m²),２連続梁 L/300 (N/m²),曲げ応力 fb=137.2931 N/mm² (N/m²),"
      "片持ち梁 L/200 (N/m²),同左応力 fb=137.2931 N/mm² (N/m²),単純梁 決定値 (N/m²),"
      "２連続梁 決定値 (N/m²),片持ち梁 決定値 (N/m²),単純梁 決定要因,２連続梁 決定要因,"
      "片持ち梁 決定要因");
  // 17920 x 9.80665 = 175735.168, 4480 x 9.80665 = 43933.792, 1680 x 9.80665 =
  // 16475.172, 1120 x 9.80665 = 10983.448; the stresses govern.
  EXPECT_EQ(rows[1], "1.00,105441,175735,43933,16475,10983,43933,43933,10983,応力,応力,応力");

  // The load table on L/200: the simple beam's span at 50 kg/m2 is
  // (384 x 2.1E6 x 100 / (50 x 10))^(1/3) cm, 5.443 m.
  ChildResult load =
      command({"load", "--ix", "100", "--zx", "20", "--deflection", "200", "--format", "json"});
  EXPECT_EQ(load.status, 0) << load.errorOutput;
  nlohmann::json table = nlohmann::json::parse(load.output);
  EXPECT_EQ(table["basis"]["deflection"], 200);
  EXPECT_EQ(table["basis"]["cantilever_deflection"], 200);
  EXPECT_EQ(table["basis"]["units"], "kgf");
  EXPECT_EQ(table["columns"][1]["heading"], "単純梁 L/200 (m)");
  const double simple = cubeRoot(384.0 * 2.1e6 * 100 / (50 * 10)) / 100;
  EXPECT_NEAR(table["rows"][0]["simple_beam"]["stored"].get<double>(), simple, 1e-6);
  EXPECT_EQ(table["rows"][0]["simple_beam"]["printed"], "5.443");
  // Two spans at L/200: (384 x 2.1E6 x 100 / (50 x 6))^(1/3) cm.
  EXPECT_NEAR(table["rows"][0]["two_span"]["stored"].get<double>(),
              cubeRoot(384.0 * 2.1e6 * 100 / (50 * 6)) / 100, 1e-6);
  EXPECT_EQ(table["stopped"], "最終荷重 800 kg/m²");
}

TEST(CheckCommand, SiTablesHaveTheirOwnSequenceAndStopRule) {
  // The SI load table: 500 to 8000 N/m2 by 100.
  ChildResult load =
      command({"load", "--ix", "100", "--zx", "20", "--units", "si", "--format", "json"});
  EXPECT_EQ(load.status, 0) << load.errorOutput;
  nlohmann::json table = nlohmann::json::parse(load.output);
  ASSERT_EQ(table["rows"].size(), 76u);
  for (std::size_t r = 0; r < 76; ++r) EXPECT_EQ(table["rows"][r]["load"]["stored"], 500 + 100 * r);
  EXPECT_EQ(table["columns"][0]["heading"], "荷重 (N/m²)");
  EXPECT_EQ(table["basis"]["g"], 9.80665);
  EXPECT_EQ(table["stopped"], "最終荷重 8000 N/m²");
  // 500 N/m2 is 50.985 kg/m2: the simple beam's span (384 x 2.1E6 x 100 x 9.80665 /
  // (500 x 15))^(1/3) cm.
  EXPECT_NEAR(table["rows"][0]["simple_beam"]["stored"].get<double>(),
              cubeRoot(384.0 * 2.1e6 * 100 * 9.80665 / (500 * 15)) / 100, 1e-6);

  // Ix 1608 holds 50 kg/m2 at 12.00 m, which is 490.3 N/m2: the SI table stops below 500.
  ChildResult kgf = command({"span", "--ix", "1608", "--zx", "300", "--format", "json"});
  ChildResult si =
      command({"span", "--ix", "1608", "--zx", "300", "--units", "si", "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(kgf.output)["rows"].size(), 111u);
  EXPECT_EQ(nlohmann::json::parse(kgf.output)["stopped"], "最終スパン 12.00 m");
  nlohmann::json siTable = nlohmann::json::parse(si.output);
  EXPECT_EQ(siTable["rows"].size(), 110u);
  EXPECT_EQ(siTable["stopped"], "単純梁の荷重が 500 N/m² 未満");
}

TEST(CheckCommand, AllRowsRunTheSpanTableToTwelveMetresAndSaySo) {
  // Ix 200: from 6.00 m the simple-beam load is below 50 kg/m2; with --all-rows the rows
  // go on to 12.00 m, where it is 384 x 2.1E6 x 200 / (15 x 1200^3) = 6.2.
  ChildResult json =
      command({"span", "--ix", "200", "--zx", "40", "--all-rows", "--format", "json"});
  EXPECT_EQ(json.status, 0) << json.errorOutput;
  nlohmann::json table = nlohmann::json::parse(json.output);
  ASSERT_EQ(table["rows"].size(), 111u);
  EXPECT_EQ(table["rows"][50]["span"]["printed"], "6.00");
  EXPECT_EQ(table["rows"][50]["simple_beam"]["stored"], 49);
  EXPECT_EQ(table["rows"][110]["simple_beam"]["stored"], 6);
  EXPECT_EQ(table["stopped"],
            "最終スパン 12.00 m (--all-rows)、6.00 m 以降 単純梁の荷重が 50 kg/m² 未満");

  ChildResult csv = command({"span", "--ix", "200", "--zx", "40", "--all-rows", "--format", "csv",
                             "--meta", "--lang", "en"});
  const std::vector<std::string> rows = linesOf(csv.output, CRLF);
  EXPECT_EQ(rows[0], "table,Load/span table of roof plates (by span)");
  EXPECT_EQ(rows[11], "rows,\"spans from 1.00 m to 12.00 m by 0.10 m, every one (--all-rows)\"");
  EXPECT_EQ(rows[12],
            "stopped,\"the last span, 12.00 m (--all-rows); simple-beam load below 50 kg/m² from "
            "6.00 m\"");
  EXPECT_EQ(rows[13], "");
  EXPECT_EQ(rows.size(), 14u + 1 + 111);

  // The report as printed, to 12.00 m, and a note after an empty line.
  ChildResult text = command({"span", "--ix", "200", "--zx", "40", "--all-rows"});
  EXPECT_EQ(text.status, 0) << text.errorOutput;
  const std::vector<std::string> lines = linesOf(text.output, LF);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], blanks(8) + "注：--all-rows により 12.00 m まで全行を表示");
  EXPECT_EQ(lines.back(), blanks(12) + "単純梁の荷重は  6.00 m 以降 50Kg/m2 未満");
  EXPECT_NE(text.output.find(blanks(8) + "12.00" + blanks(11) + "6"), std::string::npos);
}

TEST(CheckCommand, TheChartDrawsEachSupportsGoverningLineBold) {
  TempDir dir;
  const std::string svg = dir.file("span.svg");
  ChildResult run = command({"span", "--ix", "200", "--zx", "40", "--format", "svg", "-o", svg});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  const std::string drawing = dir.read("span.svg");
  // Five criteria thin, three governing lines bold, and the legend's three bold samples.
  EXPECT_EQ(countOf(drawing, "stroke-width:3.5;"), 6u);
  EXPECT_EQ(countOf(drawing, "stroke-width:1;"), 5u + 1u + 5u)
      << "the frame, the legend's thin samples";
}

}  // namespace
}  // namespace roofspan
