// What the formats beside the report say about their columns: the governing columns,
// the column sets, the units on every head, the basis's figures as the rows use them,
// and the language of their words.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "commands/basis_statement.h"
#include "commands/table_chart.h"
#include "tables/table_model.h"
#include "tests/catalog_fixture.h"
#include "tests/command_run.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

std::string output(std::vector<std::string> arguments, const std::string& format) {
  arguments.insert(arguments.end(), {"--format", format});
  ChildResult run = runCommand(arguments);
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.errorOutput, "");
  return run.output;
}

// --columns governing gives the sequence and each support's governing value, marked with
// what governs it; criteria the five criteria alone. For V-200 at 1.00 m the stresses
// govern all three supports (4480 < 10752, 4480 < 17920, 1120 < 1680), at 2.50 m the
// simple beam's deflection (688 < 716), the two-span beam's stress (716 < 1146) and the
// cantilever's deflection (107 < 179).
TEST(TableWords, TheColumnSetsOfEveryFormat) {
  const std::vector<std::string> section = {"span", "--ix", "200", "--zx", "40"};
  std::vector<std::string> governing = section;
  governing.insert(governing.end(), {"--columns", "governing"});
  const std::vector<std::string> csv = linesOf(output(governing, "csv"));
  ASSERT_GT(csv.size(), 16u);
  EXPECT_EQ(csv[0],
            "スパン (m),単純梁 決定値 (kg/m²),２連続梁 決定値 (kg/m²),片持ち梁 決定値 (kg/m²),"
            "単純梁 決定要因,２連続梁 決定要因,片持ち梁 決定要因");
  EXPECT_EQ(csv[1], "1.00,4480,4480,1120,応力,応力,応力");
  EXPECT_EQ(csv[16], "2.50,688,716,107,たわみ,応力,たわみ");

  const nlohmann::json json = nlohmann::json::parse(output(governing, "json"));
  EXPECT_EQ(json["column_set"], "governing");
  ASSERT_EQ(json["columns"].size(), 1u);
  EXPECT_EQ(json["columns"][0]["key"], "span");
  ASSERT_EQ(json["supports"].size(), 3u);
  EXPECT_EQ(json["supports"][1]["heading"], "２連続梁 決定値 (kg/m²)");
  EXPECT_EQ(json["supports"][1]["unit"], "kg/m²");
  const nlohmann::json& row = json["rows"][15];
  EXPECT_FALSE(row.contains("simple_beam")) << row;
  EXPECT_EQ(row["governing"]["continuous"]["value"], 716);
  EXPECT_EQ(row["governing"]["continuous"]["by"], "stress");

  TempDir dir;
  std::vector<std::string> pdf = governing;
  pdf.insert(pdf.end(), {"--format", "pdf", "-o", dir.file("g.pdf")});
  ASSERT_EQ(runCommand(pdf).status, 0);
  const std::string text = singleSpaced(pdfText(dir.file("g.pdf")));
  EXPECT_NE(text.find("\n1.00 4480 σ 4480 σ 1120 σ\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n2.50 688 δ 716 σ 107 δ\n"), std::string::npos);
  EXPECT_EQ(text.find("同左応力"), std::string::npos) << "no criterion's column";
  EXPECT_NE(text.find("決定値：δ たわみで決定、σ 応力で決定"), std::string::npos);

  std::vector<std::string> criteria = section;
  criteria.insert(criteria.end(), {"--columns", "criteria"});
  const std::vector<std::string> five = linesOf(output(criteria, "csv"));
  EXPECT_EQ(five[1], "1.00,10752,17920,4480,1680,1120");
  const std::string chart = output(criteria, "svg");
  EXPECT_EQ(chart.find("stroke-width:3.5;"), std::string::npos) << "no governing line";
  const std::string bold = output(governing, "svg");
  EXPECT_NE(bold.find("stroke-width:3.5;"), std::string::npos);
  EXPECT_EQ(bold.find("stroke-width:1;"), bold.rfind("stroke-width:1;")) << "the frame's alone";
}

// The basis as printed is the basis the rows were computed with: E and fb in the
// shortest decimal that --modulus and --allowable-stress read back as the rows' very
// operands. 1400 kg/cm2 is 1400 x 9.80665 / 100 = 137.2931 N/mm2 exactly and 2.1E6
// kg/cm2 205939.65; 137.29, as printed before, is another operand (43932 N/m2 of
// bending stress at 1.00 m where 137.2931 gives 43933: 4480 kg/m2 x 9.80665 =
// 43933.79).
TEST(TableWords, TheBasisGivenBackAsPrintedReproducesTheTable) {
  EXPECT_EQ(basisFigure(1400.0f, Units::Si), "137.2931");
  EXPECT_EQ(basisFigure(2.1e6f, Units::Si), "205939.65");
  EXPECT_EQ(basisFigure(1400.0f, Units::Kgf), "1400");
  EXPECT_EQ(basisFigure(2.1e6f, Units::Kgf), "2100000");

  struct Case {
    std::vector<std::string> basis;
    std::string stress, modulus;  // the figures printed
  } cases[] = {
      {{"--units", "si"}, "137.2931", "205939.65"},
      {{"--units", "si", "--allowable-stress", "137.29"}, "137.29", "205939.65"},
      {{"--units", "si", "--modulus", "205939.65"}, "137.2931", "205939.65"},
      {{"--allowable-stress", "1234.5", "--modulus", "2.05E6"}, "1234.5", "2050000"},
      {{"--units", "si", "--allowable-stress", "0.123456"}, "0.123456", "205939.65"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"span", "--ix", "200", "--zx", "40"};
    arguments.insert(arguments.end(), c.basis.begin(), c.basis.end());
    const nlohmann::json first = nlohmann::json::parse(output(arguments, "json"));
    const nlohmann::json& basis = first["basis"];
    EXPECT_EQ(basis["allowable_stress"].dump(), c.stress);
    EXPECT_EQ(basis["modulus"].dump(), c.modulus);
    const std::string unit = basis["unit"]["allowable_stress"];
    EXPECT_EQ(first["columns"][3]["heading"], "曲げ応力 fb=" + c.stress + " " + unit + " (" +
                                                  first["columns"][1]["unit"].get<std::string>() +
                                                  ")");
    const std::vector<std::string> meta = linesOf(output(arguments, "csv"));
    // Given back, as printed: the same rows, bit for bit.
    std::vector<std::string> again = {"span",   "--ix",      "200",          "--zx",
                                      "40",     "--units",   basis["units"], "--allowable-stress",
                                      c.stress, "--modulus", c.modulus};
    const nlohmann::json second = nlohmann::json::parse(output(again, "json"));
    EXPECT_EQ(second["rows"], first["rows"]) << c.stress << " " << c.modulus;
    EXPECT_EQ(second["basis"], first["basis"]);
    EXPECT_FALSE(meta.empty());
  }
  // The figure is the one the sheet's basis block states, too.
  TempDir dir;
  ASSERT_EQ(runCommand({"load", "--ix", "100", "--zx", "20", "--units", "si", "--format", "pdf",
                        "-o", dir.file("si.pdf")})
                .status,
            0);
  const std::string text = singleSpaced(pdfText(dir.file("si.pdf")));
  EXPECT_NE(text.find("許容曲げ応力度 fb = 137.2931 N/mm²"), std::string::npos);
  EXPECT_NE(text.find("ヤング係数 E = 205939.65 N/mm²"), std::string::npos);
}

// Whether a UTF-8 text holds a character of Japanese script: kana, kanji or a
// full-width form (U+3000 to U+9FFF, U+FF00 to U+FFEF).
bool holdsJapanese(const std::string& text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && next >= 0xBC && next <= 0xBF)) {
      return true;
    }
  }
  return false;
}

// In English, no Japanese word is left in any format beside the report, of either
// table, on either basis, with --all-rows' words too; in Japanese, none of the English
// words the English outputs use.
TEST(TableWords, EachLanguageAlone) {
  const std::vector<std::vector<std::string>> sections = {
      {"span", "--name", "V-200", "--t", "1.2", "--ix", "200", "--zx", "40", "--all-rows",
       "--project", "Plant 3", "--engineer", "A. Tanaka"},
      {"load", "--name", "V-100", "--ix", "100", "--zx", "20", "--units", "si"},
  };
  for (const std::vector<std::string>& section : sections) {
    std::vector<std::string> en = section;
    en.insert(en.end(), {"--lang", "en"});
    std::vector<std::string> enMeta = en;
    enMeta.push_back("--meta");
    for (const std::string& text : {output(enMeta, "csv"), output(en, "json")}) {
      EXPECT_FALSE(holdsJapanese(text)) << section[0] << "\n" << text.substr(0, 2000);
    }
    TempDir dir;
    std::vector<std::string> pdf = en;
    pdf.insert(pdf.end(), {"--format", "pdf", "-o", dir.file("en.pdf")});
    ASSERT_EQ(runCommand(pdf).status, 0);
    const std::string sheet = pdfText(dir.file("en.pdf"));
    EXPECT_FALSE(holdsJapanese(sheet)) << sheet;
    EXPECT_NE(sheet.find("Design basis"), std::string::npos);

    std::vector<std::string> jaMeta = section;
    jaMeta.push_back("--meta");
    const std::string csv = output(jaMeta, "csv");
    const nlohmann::json json = nlohmann::json::parse(output(section, "json"));
    std::vector<std::string> texts = {csv, json["title"], json["basis"]["rows"], json["stopped"]};
    for (const nlohmann::json& column : json["columns"]) texts.push_back(column["heading"]);
    for (const nlohmann::json& support : json["supports"]) texts.push_back(support["heading"]);
    for (const std::string& words : texts) {
      for (const char* english : {"simple", "span", "load", "beam", "governing", "stress",
                                  "deflection", "table", "included", "elastic", "last"}) {
        EXPECT_EQ(words.find(english), std::string::npos) << english << " in " << words;
      }
    }
  }
  // The chart's texts, which its SVG holds as drawn glyphs.
  PlateSection plate;
  std::fill(std::begin(plate.name), std::end(plate.name), ' ');
  plate.ix = 200;
  plate.zx = 40;
  for (const TableSpec* table : tableSpecs()) {
    FormatOptions options;
    options.language = Language::En;
    const ChartData chart = chartData(buildTableModel(*table, plate), options);
    std::vector<std::string> texts = {chart.title,         chart.section,    chart.basis,
                                      chart.sequenceLabel, chart.valueLabel, chart.logarithmicNote,
                                      chart.noRows};
    texts.insert(texts.end(), chart.headings.begin(), chart.headings.end());
    texts.insert(texts.end(), chart.governingHeadings.begin(), chart.governingHeadings.end());
    for (const std::string& text : texts) EXPECT_FALSE(holdsJapanese(text)) << text;
    EXPECT_EQ(chart.governingHeadings[1], "two-span beam governing");
    options.language = Language::Ja;
    EXPECT_EQ(chartData(buildTableModel(*table, plate), options).governingHeadings[1],
              "２連続梁 決定値");
  }

  // A catalogue's contents page in English.
  {
    TempDir dir;
    ChildResult catalog = roofspan({"catalog", "-", "--lang", "en", "-o", dir.file("c.pdf")},
                                   "name,t,ix,zx,table\nV-200,1.2,200,40,both\n");
    ASSERT_EQ(catalog.status, 0) << catalog.errorOutput;
    const std::string contents = singleSpaced(pdfText(dir.file("c.pdf"), 1, 1));
    for (const char* word : {"Contents", "Section", "t (mm)", "Table", "Page",
                             "Load/span table of roof plates (by load)"}) {
      EXPECT_NE(contents.find(word), std::string::npos) << word << "\n" << contents;
    }
    for (const char* word : {"目次", "製品・断面", "ページ", "スパン基準"}) {
      EXPECT_EQ(contents.find(word), std::string::npos) << word << "\n" << contents;
    }
    // Every page's foot, the contents' and the sheets', numbers it in English among
    // the document's pages.
    const std::string all = pdfText(dir.file("c.pdf"));
    EXPECT_FALSE(holdsJapanese(all)) << all;
    const int pages = pdfPageCount(dir.file("c.pdf"));
    ASSERT_GE(pages, 3);  // the contents and a sheet for each table
    static const std::regex foot(R"(([0-9]+) / ([0-9]+) in all ([0-9]+) / ([0-9]+)$)");
    int page = 0;
    for (std::size_t at = 0, end; (end = all.find('\f', at)) != std::string::npos; at = end + 1) {
      ++page;
      std::vector<std::string> lines = linesOf(singleSpaced(all.substr(at, end - at)));
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
      ASSERT_FALSE(lines.empty()) << page;
      std::smatch m;
      ASSERT_TRUE(std::regex_search(lines.back(), m, foot)) << lines.back();
      EXPECT_EQ(std::stoi(m[3]), page) << lines.back();
      EXPECT_EQ(std::stoi(m[4]), pages) << lines.back();
    }
    EXPECT_EQ(page, pages);
  }

  // The report as printed has its own words.
  ChildResult text = runCommand({"span", "--ix", "200", "--zx", "40", "--lang", "en"});
  EXPECT_EQ(text.status, 2);
  EXPECT_EQ(text.errorOutput,
            "roofspan span: --lang: --format text is the report as printed, in its own words; "
            "csv, json, pdf, svg and xlsx take it\nTry 'roofspan span --help' for the options.\n");
  EXPECT_EQ(runCommand({"span", "--ix", "200", "--zx", "40", "--lang", "ja"}).status, 0);
  EXPECT_EQ(runCommand({"span", "--ix", "200", "--zx", "40", "--lang", "fr"}).errorOutput,
            "roofspan span: --lang: 'fr' is not one of ja, en\n"
            "Try 'roofspan span --help' for the options.\n");
}

// A name of up to 40 characters is whole in every format beside the report; the report
// as printed cuts it as the dialogue's field does (its first 20 bytes of Shift-JIS, a
// first byte in the twentieth left out) and says so once on standard error. "a" and ten
// "あ" are 21 bytes: the field holds "a" and nine.
TEST(TableWords, ANameOfFortyCharactersIsWholeBesideTheReport) {
  const std::string name =
      "a" + std::string("ああああああああああ") + "BCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  ASSERT_EQ(name.size(), 1u + 30 + 29) << "40 characters";
  const std::vector<std::string> section = {"span", "--ix", "200", "--zx", "40", "--name", name};
  std::vector<std::string> meta = section;
  meta.push_back("--meta");
  EXPECT_EQ(linesOf(output(meta, "csv"))[1], "名称," + name);
  EXPECT_EQ(nlohmann::json::parse(output(section, "json"))["section"]["name"], name);
  TempDir dir;
  std::vector<std::string> pdf = section;
  pdf.insert(pdf.end(), {"--format", "pdf", "-o", dir.file("n.pdf")});
  ASSERT_EQ(runCommand(pdf).status, 0);
  EXPECT_NE(singleSpaced(pdfText(dir.file("n.pdf"))).find("製品・断面 " + name + "\n"),
            std::string::npos);

  const std::string cut = "aあああああああああ";
  for (const char* format : {"text", "printout"}) {
    std::vector<std::string> report = section;
    report.insert(report.end(), {"--format", format, "-o", dir.file("report")});
    ChildResult run = runCommand(report);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "roofspan span: --name: --format " + std::string(format) +
                                   " is the report as printed, whose field holds 20 bytes of "
                                   "Shift-JIS: the name is cut to '" +
                                   cut + "'\n");
  }
  ChildResult text = runCommand({"span", "--ix", "200", "--zx", "40", "--name", name});
  EXPECT_NE(text.output.find("折板の種類：" + cut + "\n"), std::string::npos) << text.output;
  // A name the field holds whole is no notice.
  EXPECT_EQ(runCommand({"span", "--ix", "200", "--zx", "40", "--name", "V-200"}).errorOutput, "");

  ChildResult longer = runCommand({"span", "--ix", "200", "--zx", "40", "--name", name + "5"});
  EXPECT_EQ(longer.status, 2);
  EXPECT_EQ(longer.errorOutput, "roofspan span: --name: '" + name +
                                    "5' is longer than 40 characters\nTry 'roofspan span --help' "
                                    "for the options.\n");
  // A catalogue's name cell is taken as --name is: whole in its formats, all beside the
  // report.
  ChildResult catalog = roofspan({"catalog", "-", "--format", "csv", "--tables", "load"},
                                 "name,t,ix,zx\n" + name + ",1.2,100,20\n");
  ASSERT_EQ(catalog.status, 0) << catalog.errorOutput;
  EXPECT_EQ(catalog.errorOutput, "");
  const std::vector<std::string> rows = linesOf(catalog.output);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_TRUE(rows[1].starts_with(name + ",1.2,100,20,load,50,")) << rows[1];
  // The check keeps the field's 20 bytes.
  EXPECT_EQ(runCommand({"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "300",
                        "--name", "aああああああああああ"})
                .status,
            2);
}

}  // namespace
}  // namespace roofspan
