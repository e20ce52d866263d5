// The built program's roof check as a user runs it: its text, CSV and JSON, its status
// and its refusals, the figures worked out by hand (roof_check_test.cpp has the
// workings).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/command_run.h"
#include "tests/expected_bytes.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The worked example: a simple beam of 3 m in a heavy-snow region.
const std::vector<std::string> kWorkedExample = {
    "roof",        "--ix",          "200",  "--zx",     "40",         "--ix-negative",
    "180",         "--zx-negative", "30",   "--support", "simple",    "--span",
    "3.0",         "--dead",        "20",   "--snow",   "150",        "--wind",
    "-150",        "--region",      "heavy-snow",       "--steel-f",  "2100",
    "--fastener-capacity",          "120",  "--fastener-pitch",       "200"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The line that begins with the words, blanks aside.
std::vector<std::string> rowStarting(const std::string& text, const std::string& first) {
  for (const std::string& line : splitOn(text, LF)) {
    if (line.starts_with(first)) return wordsOf(line);
  }
  return {};
}

TEST(RoofCommand, TheWorkedExampleAsText) {
  ChildResult run = runCommand(kWorkedExample);
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.errorOutput, "");
  const std::vector<std::string> lines = splitOn(run.output, LF);
  ASSERT_GE(lines.size(), 8u) << run.output;
  // No t was given: none is shown.
  EXPECT_EQ(lines[1],
            "断面:   Ix = 200.00 cm4/m   Zx = 40.00 cm3/m   負曲げ Ix = 180.00 cm4/m   Zx = "
            "30.00 cm3/m");
  EXPECT_EQ(lines[2], "構造:   単純梁   L = 3 m");
  EXPECT_EQ(lines[3],
            "荷重:   G = 20 kg/m2   P = 0 kg/m2   S = 150 kg/m2   W = -150 kg/m2   多雪区域");
  EXPECT_EQ(lines[4],
            "材料:   E = 2100000 kg/cm2   F = 2100 kg/cm2   長期 fb = 1400 kg/cm2   短期 fb = "
            "2100 kg/cm2");
  EXPECT_EQ(lines[5], "たわみ制限: 長期 スパン L/300   短期 スパン L/300");
  EXPECT_EQ(lines[6], "留め具: 許容引抜き 600.0 kg/m（1 本 120 kgf、ピッチ 200 mm）");
  // G + W = -130 kg/m2: M = -1.3 x 300^2 / 8 = -14625 kg·cm = -146.25 kg·m/m on Zx 30,
  // σ = 487.5 kg/cm2 of 2100: 0.232.
  EXPECT_EQ(rowStarting(run.output, "短期(暴風) G+P+W "),
            (std::vector<std::string>{"短期(暴風)", "G+P+W", "-130", "曲げ応力", "σ（負曲げ）", "M",
                                      "=", "0.1250", "wL^2", "=", "-146.25", "kg・m/m", "σ", "=",
                                      "487.5", "kg/cm2", "fb", "=", "2100.0", "kg/cm2", "0.232",
                                      "OK"}));
  // G + S = 170: δ = 0.502232 x 170 / 200 cm = 4.27 mm of 10 mm, the largest.
  EXPECT_EQ(lines.size() >= 2 ? lines[lines.size() - 2] : "",
            "判定: OK（決定 短期(積雪) G+P+S、検定比 0.427）");
}

// More snow than the plate carries: G + S = 20 + 600 on Zx 40 gives σ = 112.5 x 620 /
// 40 = 1743.75 kg/cm2, within 2100, but δ = 0.502232 x 620 / 200 = 15.57 mm > 10 mm.
TEST(RoofCommand, ACombinationThatDoesNotHoldEndsWithStatusThree) {
  const std::vector<std::string> roof = {"roof",   "--ix",   "200",    "--zx",   "40",
                                         "--support", "simple", "--span", "3",   "--dead",
                                         "20",     "--snow", "600",    "--steel-f", "2100"};
  ChildResult text = runCommand(roof);
  EXPECT_EQ(text.status, 3) << text.errorOutput;
  EXPECT_EQ(rowStarting(text.output, "判定").front(), "判定:");
  EXPECT_NE(text.output.find("判定: NG（決定 短期(積雪) G+P+S、検定比 1.557）"), std::string::npos)
      << text.output;
  // The same roof in SI (loads x 9.80665, F x 0.0980665) holds and fails alike.
  ChildResult si = runCommand({"roof", "--units", "si", "--ix", "200", "--zx", "40", "--support",
                               "simple", "--span", "3", "--dead", "196.133", "--snow", "5883.99",
                               "--steel-f", "205.94", "--format", "json"});
  EXPECT_EQ(si.status, 3) << si.errorOutput;
  const nlohmann::json json = nlohmann::json::parse(si.output);
  EXPECT_EQ(json["ok"], false);
  EXPECT_EQ(json["governing"], "short-snow");
  // E 205000 N/mm2 is 0.46 % below 2.1E6 kg/cm2: δ = 15.5692 mm x 2.1E6 x 0.0980665 / 205000.
  const double delta = json["combinations"][1]["criteria"][1]["value"];
  EXPECT_NEAR(delta, 15.5692 * 205939.65 / 205000, 0.002);
  // The wind and the snow combination left out say what they need.
  EXPECT_EQ(json["combinations"][2]["key"], "short-wind");
  EXPECT_EQ(json["combinations"][2]["skipped"], "--wind not given");
  EXPECT_EQ(rowStarting(text.output, "短期(暴風) G+P+W "),
            (std::vector<std::string>{"短期(暴風)", "G+P+W", "-", "省略（--wind", "の指定なし）"}));
}

TEST(RoofCommand, CsvHasARowForEachCriterion) {
  ChildResult run = runCommand(with(kWorkedExample, {"--format", "csv"}));
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  std::vector<std::string> lines = splitOn(run.output, CRLF);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "");  // every row ends with CR LF
  lines.pop_back();
  EXPECT_EQ(lines[0],
            "combination,label,term,load (kg/m2),criterion,item,formula,value,limit,unit,"
            "utilisation,result");
  // Two criteria for each downward combination (σ, δ) and four for each upward one
  // (σ, δ, both supports' fasteners): 3 x 2 + 2 x 4.
  EXPECT_EQ(lines.size(), 1u + 3 * 2 + 2 * 4);
  EXPECT_EQ(lines[1].substr(0, lines[1].find(",stress")), "long,長期 G+P,long,20");
  // The fastener at A under G + W: 195 kg/m of 600.
  bool found = false;
  for (const std::string& line : lines) {
    if (line.starts_with("short-wind,") && line.find(",fastener,留め具 支点A,") != line.npos) {
      EXPECT_NE(line.find(",195.0,600.0,kg/m,0.325,OK"), line.npos) << line;
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(RoofCommand, RefusalsNameTheOption) {
  const std::vector<std::string> base = {"roof", "--ix", "200", "--zx", "40", "--span", "3",
                                         "--dead", "20", "--steel-f", "2100"};
  struct Case {
    std::vector<std::string> more;
    std::string line;
  };
  const Case cases[] = {
      {{}, "--support: no value given; the structure (simple, continuous or cantilever) is "
           "required"},
      {{"--support", "all"}, "--support: 'all' is not one of simple, continuous, cantilever"},
      {{"--support", "simple", "--region", "snowy"},
       "--region: 'snowy' is not one of general, heavy-snow"},
      {{"--support", "simple", "--wind", "-1,5"}, "--wind: '-1,5': a comma ends the number; write -1.5"},
      {{"--support", "simple", "--snow", "-10"}, "--snow: '-10' is below zero"},
      {{"--support", "simple", "--fb-long", "1400"},
       "--fb-long: fb is F/1.5 with --steel-f; give one or the other"},
      {{"--support", "simple", "--back-span", "2"},
       "--back-span: only --support cantilever has a back span"},
      {{"--support", "simple", "--wind", "-150"},
       "--fastener-capacity: no value given; 短期(暴風) G+P+W pulls at support A and the "
       "fasteners' capacity is required (or --fastener-capacity-per-m)"},
      {{"--support", "simple", "--short-deflection", "20"},
       "--short-deflection: '20' is not a whole number from 50 to 1000"},
  };
  for (const Case& c : cases) {
    ChildResult run = runCommand(with(base, c.more));
    SCOPED_TRACE(run.errorOutput);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    const std::vector<std::string> lines = splitOn(run.errorOutput, LF);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "roofspan roof: " + c.line);
    EXPECT_NE(lines[1].find("roofspan roof --help"), std::string::npos);
  }
}

// The worked example of doc/roof-check.md, worked out there by hand: its command gives
// each utilisation of its table, combination by combination, and its verdict.
TEST(RoofCommand, TheDocumentsWorkedExampleIsWhatTheProgramGives) {
  std::ifstream file(ROOFSPAN_ROOF_DOCUMENT);
  ASSERT_TRUE(file) << ROOFSPAN_ROOF_DOCUMENT;
  const std::string document((std::istreambuf_iterator<char>(file)), {});
  const std::string example = document.substr(document.find("## Worked example"));
  // The command: the indented lines from "roofspan roof", joined at their backslashes.
  std::vector<std::string> arguments;
  std::istringstream lines(example);
  bool inCommand = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("    roofspan roof")) inCommand = true;
    if (!inCommand) continue;
    std::vector<std::string> words = wordsOf(line);
    const bool goesOn = !words.empty() && words.back() == "\\";
    if (goesOn) words.pop_back();
    arguments.insert(arguments.end(), words.begin() + (arguments.empty() ? 1 : 0), words.end());
    if (!goesOn) break;
  }
  ASSERT_FALSE(arguments.empty());
  ASSERT_EQ(arguments.front(), "roof");
  ChildResult json = runCommand(with(arguments, {"--format", "json"}));
  ASSERT_EQ(json.status, 0) << json.errorOutput;
  const nlohmann::json roof = nlohmann::json::parse(json.output);
  // Each row: the combination, then σ/fb, δ/δa and the pull's utilisation, the last
  // three-decimal figure of their cells ("—" where there is none).
  const std::regex row(R"(^\| (\S+ \S+) \|(?:[^|]*\|){3}([^|]*)\|[^|]*\|([^|]*)\|[^|]*\|([^|]*)\|$)");
  const std::regex figure(R"((\d+\.\d{3})\**\s*$)");
  int rows = 0;
  std::istringstream table(example);
  for (std::string line; std::getline(table, line);) {
    std::smatch cells;
    if (!std::regex_match(line, cells, row) || cells[1] == "combination") continue;
    SCOPED_TRACE(line);
    const nlohmann::json* combination = nullptr;
    for (const nlohmann::json& c : roof["combinations"]) {
      if (c["label"] == cells[1].str()) combination = &c;
    }
    ASSERT_NE(combination, nullptr);
    const std::string kinds[] = {"stress", "deflection", "fastener"};
    for (int k = 0; k < 3; ++k) {
      double most = -1;
      for (const nlohmann::json& criterion : (*combination)["criteria"]) {
        if (criterion["kind"] == kinds[k]) most = std::max(most, criterion["utilisation"].get<double>());
      }
      std::smatch written;
      const std::string cell = cells[2 + k].str();
      if (!std::regex_search(cell, written, figure)) {
        EXPECT_EQ(most, -1) << kinds[k] << " not in the document's row";
        continue;
      }
      char shown[16];
      static_cast<void>(std::snprintf(shown, sizeof shown, "%.3f", most));
      EXPECT_EQ(shown, written[1].str()) << kinds[k];
    }
    ++rows;
  }
  EXPECT_EQ(rows, 5);
  ChildResult text = runCommand(arguments);
  const std::size_t verdict = example.rfind("`判定: ");
  ASSERT_NE(verdict, std::string::npos);
  const std::string line = example.substr(verdict + 1, example.find('`', verdict + 1) - verdict - 1);
  EXPECT_NE(text.output.find("\n" + line + "\n"), std::string::npos) << line;
}

// The calculation sheets: one A4 page each, searchable, with the title block, the case,
// each figure of the text (worked out above) and the verdict.
TEST(RoofCommand, TheCalculationSheetsAreOneSearchablePage) {
  TempDir dir;
  const std::string roof = dir.file("roof.pdf");
  ChildResult run = runCommand(with(kWorkedExample, {"--name", "V-200", "--t", "0.8", "--project",
                                                     "第3工場", "--date", "2027-01-03",
                                                     "--format", "pdf", "-o", roof}));
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(pdfPageCount(roof), 1);
  const std::string text = singleSpaced(pdfText(roof));
  for (const char* part : {
           "屋根折板の構造計算（荷重の組合せ）\n", "製品・断面 V-200\n", "工事名 第3工場\n",
           "日付 2027-01-03\n", "板厚 t = 0.80 mm", "負曲げ Zx' = 30.00 cm³/m",
           "単純梁 スパン L = 3 m", "風圧力 W = -150 kg/m²（負は吹上げ）",
           "F = 2100：長期 fb = 1400.0、短期 fb = 2100.0 kg/cm²",
           "建築基準法施行令第82条",
           // G + W: M = -146.25 kg·m/m, σ = 487.5 of 2100 (0.232); δ up 3.63 mm of 10;
           // 195 kg/m pulled at A of 600 (0.325).
           "短期(暴風) -130.0 σ 負曲げ 0.1250 wL² -146.25 487.5 kg/cm² 2100.0 kg/cm² 0.232 OK",
           "δ スパン 0.01302 wL⁴/EI ↑ 3.63 mm 10.00 mm (L/300) 0.363 OK",
           "R 支点A 0.5000 wL 195.0 kg/m 600.0 kg/m 0.325 OK",
           "判定: OK（決定 短期(積雪) G+P+S、検定比 0.427）"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }

  const std::string check = dir.file("check.pdf");
  ChildResult checked = runCommand({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load",
                                    "300", "--support", "cantilever", "--format", "pdf", "-o",
                                    check});
  EXPECT_EQ(checked.status, 3) << checked.errorOutput;
  EXPECT_EQ(pdfPageCount(check), 1);
  const std::string sheet = singleSpaced(pdfText(check));
  for (const char* part : {"折板の荷重・スパン照査\n", "スパン L = 3 m", "荷重 W = 300 kg/m²",
                           "許容曲げ応力度 fb = 1400 kg/cm²",
                           // 300 kg/m2 on a 3 m cantilever: δ = 300 x 300^4 / 100 / (8 x
                           // 2.1E6 x 200) cm = 72.32 mm of 15; (3 / 1.776)^3 = 4.820.
                           "片持ち梁 片持ち梁 (L/200) * 62 1.776 δ = 72.32 mm 15.00 mm 4.820 NG",
                           "支持条件ごとの判定: 片持ち梁 NG\n", "判定: NG\n"}) {
    EXPECT_NE(sheet.find(part), std::string::npos) << part << "\n" << sheet;
  }
  EXPECT_EQ(sheet.find("板厚 t"), std::string::npos) << "no t given, none shown";
}

}  // namespace
}  // namespace roofspan
