// `roofspan catalog` on the 40 sections of catalog_sections.csv (Japanese names, a
// name twice, t of every width from one column to ten, a section whose span table is
// a floating-point fault), against the table commands' own output for each section.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/compact_json.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The section FAULT is asked for its span table in the file itself, so this line is the same
// whatever --tables says.
const char* const kFaultLine =
    "line 11 (FAULT, span): run-time error M6101: MATH - "
    "floating-point error: invalid";

std::string shortest(float value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A CSV field as RFC 4180 writes it.
std::string csvField(const std::string& text) {
  // Only a comma, a quote or a line end makes quotes necessary; other names, Japanese ones too,
  // stay bare.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string field = "\"";
  // A quote inside the field is doubled: 6" is written as "6""" with the quotes around it.
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// What the run says on its error output: the fault of the FAULT section and the count
// of the tables the sections have.
void expectTheFaultReported(const ChildResult& run, const std::string& input,
                            const std::vector<FixtureSection>& sections) {
  // Status 1 says that the run went through but a table is missing from it; input that cannot be
  // used at all ends with 2.
  EXPECT_EQ(run.status, 1);
  std::size_t tables = 0;
  for (const FixtureSection& s : sections) tables += s.tables.size();
  std::vector<std::string> lines = linesOf(run.errorOutput);
  // A failed ASSERT leaves this helper only, not the test that called it. It is needed here
  // because both lines are indexed below.
  ASSERT_EQ(lines.size(), 2u) << run.errorOutput;
  EXPECT_TRUE(run.errorOutput.ends_with("\n"));
  EXPECT_EQ(lines[0], "roofspan catalog: " + input + ", " + kFaultLine);
  // The faulting section has a single table, hence tables - 1: for the whole fixture "59 of 60
  // tables written". The 40 sections are fixed by the fixture's own test.
  EXPECT_EQ(lines[1], "roofspan catalog: " + std::to_string(tables - 1) + " of " +
                          std::to_string(tables) +
                          " tables written; 1 of 40 sections with a table not written");
}

// The other tests take these properties for granted, such as the 40 sections in the error output
// and the one fault. If the CSV file is edited, this test shows which of them no longer holds.
TEST(Catalog, TheFixtureIsTheSectionsItIsSaidToBe) {
  std::vector<FixtureSection> sections = fixtureSections();
  ASSERT_EQ(sections.size(), 40u);
  std::size_t tables = 0, faults = 0, japanese = 0;
  std::vector<std::size_t> widths;
  for (const FixtureSection& s : sections) {
    tables += s.tables.size();
    faults += s.faults ? 1 : 0;
    // In UTF-8 each byte of a character outside ASCII has its top bit set, so one such byte marks
    // the name as Japanese.
    japanese += std::any_of(s.name.begin(), s.name.end(), [](char c) { return (c & 0x80) != 0; });
    widths.push_back(s.t.size());
  }
  EXPECT_EQ(tables, 60u);
  EXPECT_EQ(faults, 1u);
  EXPECT_GT(japanese, 20u);
  // The first two sections share a name, so output that found a section by its name alone would
  // mix them up.
  EXPECT_EQ(sections[0].name, sections[1].name);
  // The width is that of t as the file writes it, not of its value: "1.2" counts as three.
  for (std::size_t width = 1; width <= 10; ++width) {
    EXPECT_NE(std::find(widths.begin(), widths.end(), width), widths.end()) << width;
  }
}

// The expected bytes are put together from separate runs of the span and load commands, so the
// catalogue is held to their rows and not to a stored copy.
TEST(Catalog, CsvIsEveryTableCommandsRowsAfterItsSection) {
  ChildResult run = roofspan({"catalog", fixturePath(), "--format", "csv"});
  expectTheFaultReported(run, fixturePath(), fixtureSections());
  // Each table's columns are its own, headed as its command heads them: a span row
  // leaves the load table's twelve columns empty and a load row the span table's.
  const FixtureSection first = fixtureSections().front();
  const std::string spanHeader = linesOf(tableCommandOutput(first, "span", "csv")).front();
  const std::string loadHeader = linesOf(tableCommandOutput(first, "load", "csv")).front();
  EXPECT_TRUE(spanHeader.starts_with("スパン (m),単純梁 L/300 (kg/m²),")) << spanHeader;
  EXPECT_TRUE(loadHeader.starts_with("荷重 (kg/m²),単純梁 L/300 (m),")) << loadHeader;
  // The same twelve commas serve both ways: after a span row each one opens an empty field, and
  // before a load row each one closes an empty field.
  const std::string others(12, ',');
  std::string expected =
      "名称,t (mm),Ix (cm⁴/m),Zx (cm³/m),表," + spanHeader + "," + loadHeader + "\r\n";
  for (const FixtureSection& s : fixtureSections()) {
    for (const std::string& table : s.tables) {
      // The faulting section leaves no row at all, not even one with its name; the sections after
      // it must still follow.
      if (s.faults) continue;
      // t, Ix and Zx as the section's JSON stores them, as the shortest decimals.
      nlohmann::json json = nlohmann::json::parse(tableCommandOutput(s, table, "json"));
      // The values are read back as float because that is how the section stores them; shortest()
      // would otherwise be given a rounding of something else.
      const std::string leading = csvField(s.name) + "," +
                                  shortest(json["section"]["t"].get<float>()) + "," +
                                  shortest(json["section"]["ix"].get<float>()) + "," +
                                  shortest(json["section"]["zx"].get<float>()) + "," + table + ",";
      std::vector<std::string> lines = linesOf(tableCommandOutput(s, table, "csv"));
      ASSERT_GT(lines.size(), 2u) << s.name;
      // The rows after the header.
      for (std::size_t i = 1; i < lines.size(); ++i) {
        expected += table == "span" ? leading + lines[i] + others + "\r\n"
                                    : leading + others + lines[i] + "\r\n";
      }
    }
  }
  // The whole output is compared, which also settles the order of the rows, the CR LF line ends
  // and that nothing comes before the header.
  EXPECT_EQ(run.output, expected);
}

// The compact document read back as its README says holds each table command's object.
TEST(Catalog, JsonHoldsTheTableCommandsObjects) {
  // A section whose table cell is empty has the load table only.
  ChildResult run = roofspan({"catalog", fixturePath(), "--format", "json", "--tables", "load"});
  // --tables fills in only for sections whose own table cell is empty, so the FAULT section still
  // fails on its span table and the count still has one table missing.
  expectTheFaultReported(run, fixturePath(), fixtureSections({"load"}));
  nlohmann::json array = expandedCatalogTables(nlohmann::json::parse(run.output));
  ASSERT_TRUE(array.is_array());
  // Moves on only for tables that were written, so a gap or an extra object shifts every
  // comparison after it.
  std::size_t next = 0;
  for (const FixtureSection& s : fixtureSections({"load"})) {
    for (const std::string& table : s.tables) {
      if (s.faults) continue;
      ASSERT_LT(next, array.size());
      EXPECT_EQ(array[next++], nlohmann::json::parse(tableCommandOutput(s, table, "json")))
          << s.name << " " << table;
    }
  }
  // Without this check, surplus objects at the end of the array would go unnoticed.
  EXPECT_EQ(next, array.size());
}

// The table commands' basis options, read by their reader, apply to every section: each
// table is what its command writes with the same options, and the sheet states the
// basis in its units.
TEST(Catalog, TakesTheTableCommandsBasisOptions) {
  // "both" gives V-200 two tables, span before load, and "span" gives P-30 one: three objects, in
  // the order of tables[] below.
  const std::string csv = "name,t,ix,zx,table\nV-200,1.2,200,40,both\nP-30,0.6,30,6.75,span\n";
  const std::vector<std::string> basis = {
      "--units", "si", "--deflection", "250", "--allowable-stress", "150", "--all-rows"};
  std::vector<std::string> arguments = {"catalog", "-", "--format", "json"};
  arguments.insert(arguments.end(), basis.begin(), basis.end());
  ChildResult run = roofspan(arguments, csv);
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  nlohmann::json array = expandedCatalogTables(nlohmann::json::parse(run.output));
  struct Table {
    std::vector<std::string> command;
  } tables[] = {
      {{"span", "--name", "V-200", "--t", "1.2", "--ix", "200", "--zx", "40"}},
      {{"load", "--name", "V-200", "--t", "1.2", "--ix", "200", "--zx", "40"}},
      {{"span", "--name", "P-30", "--t", "0.6", "--ix", "30", "--zx", "6.75"}},
  };
  ASSERT_EQ(array.size(), std::size(tables));
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    // A copy, so that the options added for this run leave the table's own command as it was.
    std::vector<std::string> command = tables[i].command;
    command.insert(command.end(), {"--format", "json"});
    // --all-rows is the span table's alone; the catalogue gives it to its span tables.
    for (std::size_t b = 0; b < basis.size(); ++b) {
      // The options are copied word by word, values included. Since --all-rows takes no value,
      // leaving out that one word is enough.
      if (basis[b] != "--all-rows" || command[0] == "span") command.push_back(basis[b]);
    }
    ChildResult alone = roofspan(command);
    ASSERT_EQ(alone.status, 0) << alone.errorOutput;
    EXPECT_EQ(array[i], nlohmann::json::parse(alone.output)) << command[0] << " " << command[2];
  }

  TempDir dir;
  // No --allowable-stress is given here, so the sheet must show the default stress converted to
  // N/mm². --deflection changes the simple and the two-span beam to L/250 but leaves the
  // cantilever at its own L/200.
  arguments = {"catalog", "-",         "--units", "si", "--deflection",
               "250",     "--modulus", "200000",  "-o", dir.file("si.pdf")};
  ASSERT_EQ(roofspan(arguments, csv).status, 0);
  // Runs of blanks in the PDF's text depend on where the words are placed, so they are reduced to
  // one before the search.
  const std::string text = singleSpaced(pdfText(dir.file("si.pdf")));
  for (const char* part :
       {"ヤング係数 E = 200000 N/mm²", "許容曲げ応力度 fb = 137.2931 N/mm²",
        "たわみ制限 単純梁 L/250、２連続梁 L/250、片持ち梁 L/200", "重力加速度 g = 9.80665 m/s²",
        "許容荷重 (N/m²)", "(fb)", "(L/250)", "許容スパン (m)"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

TEST(Catalog, StandardInputIsReadForADash) {
  std::string csv = "name,t,ix,zx\nV-200,1.2,200,40\n";
  ChildResult run = roofspan({"catalog", "-", "--format", "json", "--tables", "load"}, csv);
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  // A run without a fault says nothing on its error output, not even a count of tables.
  EXPECT_EQ(run.errorOutput, "");
  FixtureSection section{2, "V-200", "1.2", "200", "40", {"load"}, false};
  EXPECT_EQ(
      expandedCatalogTables(nlohmann::json::parse(run.output)),
      nlohmann::json::array({nlohmann::json::parse(tableCommandOutput(section, "load", "json"))}));
}

// One page of a PDF: its text, and what its foot says.
struct SheetPage {
  std::string text;
  std::string foot;                         // the last line, single-spaced
  // Both stay 0 where the foot does not have the expected form, which the tests see as a wrong
  // page number.
  int page = 0, pages = 0;                  // of its sheet
  int documentPage = 0, documentPages = 0;  // of the whole
};

// The sheets' pages, after the contents pages, which are counted.
std::vector<SheetPage> sheetPages(const std::string& pdf, std::size_t* contents = nullptr) {
  // Cuts the PDF's text at the form feed that ends each page, takes the last line with text as the
  // foot and reads the page numbers from it. Contents pages are recognised by their foot and
  // counted instead of kept, so index 0 is the first sheet's first page.
  std::vector<SheetPage> pages;
  const std::string text = pdfText(pdf);
  // A foot ending in "2 / 3 通し 17 / 120" is page 2 of a sheet of 3 and page 17 of a document of
  // 120. The $ ties the match to the end, so digits in the section's name or thickness are not
  // taken for page numbers.
  static const std::regex pageOf(R"(([0-9]+) / ([0-9]+) 通し ([0-9]+) / ([0-9]+)$)");
  std::size_t contentsPages = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\f', at);
    // What follows the last form feed is not a page.
    if (end == std::string::npos) break;
    SheetPage& page = pages.emplace_back();
    page.text = text.substr(at, end - at);
    std::vector<std::string> lines = linesOf(singleSpaced(page.text));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (!lines.empty()) page.foot = lines.back();
    std::smatch m;
    if (std::regex_search(page.foot, m, pageOf)) {
      page.page = std::stoi(m[1]);
      page.pages = std::stoi(m[2]);
      page.documentPage = std::stoi(m[3]);
      page.documentPages = std::stoi(m[4]);
    }
    at = end + 1;
    if (page.foot.starts_with("折板の荷重・スパン表 目次 ")) {
      ++contentsPages;
      // Ends the life of the element that page refers to, so page must not be used after this.
      pages.pop_back();
    }
  }
  if (contents != nullptr) *contents = contentsPages;
  return pages;
}

// The outline as pdftohtml lists it: each entry's title, page and entries under it.
struct OutlineEntry {
  std::string title;
  int page = 0;
  std::vector<OutlineEntry> entries;
};

// Rebuilds the tree from pdftohtml's XML line by line, with a stack of the lists still open. The
// top of the stack is the list that the next item joins. A PDF without an outline gives an empty
// result.
std::vector<OutlineEntry> pdfOutline(const std::string& pdf) {
  ChildOptions options;
  options.argv = {"/usr/bin/pdftohtml", "-xml", "-i", "-stdout", pdf};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 60000;
  const std::string xml = runChild(options).output;
  // The pointers into the vectors stay valid because items go only to the innermost list: no outer
  // list grows while one inside it is open.
  std::vector<std::vector<OutlineEntry>*> open;
  std::vector<OutlineEntry> root;
  static const std::regex item(R"re(<item page="([0-9]+)">(.*)</item>)re");
  // Where "<outline>" is not found, find returns npos; min turns that into the text's size, so
  // substr gives an empty text instead of throwing.
  for (const std::string& line : linesOf(xml.substr(std::min(xml.find("<outline>"), xml.size())))) {
    std::smatch m;
    if (line == "<outline>") {
      // The first <outline> opens the root. A further one is taken to follow the item it belongs
      // to, so its items go under the entry added last.
      open.push_back(open.empty() ? &root : &open.back()->back().entries);
    } else if (line == "</outline>") {
      if (!open.empty()) open.pop_back();
    } else if (std::regex_match(line, m, item) && !open.empty()) {
      // The title is compared with plain text, so both spellings of an escaped double quote are
      // turned back into the character.
      open.back()->push_back(
          {std::regex_replace(m[2].str(), std::regex("&#34;|&quot;"), "\""), std::stoi(m[1]), {}});
    }
  }
  return root;
}

std::string tableTitle(const std::string& table) {
  return table == "span" ? "折板の荷重・スパン表（スパン基準）"
                         : "折板の荷重・スパン表（荷重基準）";
}

TEST(Catalog, PdfIsASheetForEachTableInFileOrderWithAnOutlineEntryForEachSection) {
  TempDir dir;
  const std::string pdf = dir.file("catalogue.pdf");
  ChildResult run = roofspan({"catalog", fixturePath(), "-o", pdf});
  expectTheFaultReported(run, fixturePath(), fixtureSections());
  EXPECT_EQ(run.output, "");
  std::size_t contents = 0;
  std::vector<SheetPage> pages = sheetPages(pdf, &contents);
  const int all = pdfPageCount(pdf);
  // Each page of the PDF is either a contents page or a sheet's page; none is left out by the
  // cutting at form feeds.
  ASSERT_EQ(static_cast<int>(pages.size() + contents), all);
  // The contents first (59 tables, 53 lines a page), with the outline's first entry.
  EXPECT_EQ(contents, 2u);
  std::vector<OutlineEntry> outline = pdfOutline(pdf);
  ASSERT_FALSE(outline.empty());
  EXPECT_EQ(outline[0].title, "目次");
  EXPECT_EQ(outline[0].page, 1);
  // Page numbers in the outline and in the feet count the contents too: with 2 contents pages the
  // first sheet is at page 2 + 0 + 1 = 3.
  const int before = static_cast<int>(contents);
  std::size_t next = 0;     // the sheets' page
  std::size_t entries = 1;  // the outline's section entries
  for (const FixtureSection& s : fixtureSections()) {
    if (s.faults) continue;
    SCOPED_TRACE(s.name);
    ASSERT_LT(entries, outline.size());
    const OutlineEntry& entry = outline[entries++];
    nlohmann::json json = nlohmann::json::parse(tableCommandOutput(s, s.tables[0], "json"));
    EXPECT_TRUE(entry.title.starts_with(s.name + "  t ")) << entry.title;
    // next has not moved since the last sheet, so the section's entry and that of its first table
    // must point to the same page.
    EXPECT_EQ(entry.page, before + static_cast<int>(next) + 1);
    ASSERT_EQ(entry.entries.size(), s.tables.size());
    for (std::size_t t = 0; t < s.tables.size(); ++t) {
      EXPECT_EQ(entry.entries[t].title, tableTitle(s.tables[t]));
      EXPECT_EQ(entry.entries[t].page, before + static_cast<int>(next) + 1);
      // The sheet's pages, each naming the section, the table and its place.
      ASSERT_LT(next, pages.size());
      // The first page's foot says how many pages the sheet has; the loop then holds each of them
      // to that number. A sheet cut short shows up as a page with the wrong k or name.
      const int count = pages[next].pages;
      ASSERT_GE(count, 1) << pages[next].foot;
      for (int k = 1; k <= count; ++k, ++next) {
        ASSERT_LT(next, pages.size());
        const std::string& foot = pages[next].foot;
        EXPECT_TRUE(foot.starts_with(s.name + " t ")) << foot;
        EXPECT_NE(foot.find(tableTitle(s.tables[t])), std::string::npos) << foot;
        EXPECT_EQ(pages[next].page, k) << foot;
        EXPECT_EQ(pages[next].pages, count) << foot;
        EXPECT_EQ(pages[next].documentPage, before + static_cast<int>(next) + 1) << foot;
        EXPECT_EQ(pages[next].documentPages, all) << foot;
      }
    }
  }
  // All pages and all entries must be used up, so neither a stray sheet nor an outline entry
  // without a section can pass.
  EXPECT_EQ(next, pages.size());
  EXPECT_EQ(entries, outline.size());
}

TEST(Catalog, EveryRowOfASectionIsOnItsSheet) {
  TempDir dir;
  const std::string pdf = dir.file("catalogue.pdf");
  ChildResult run = roofspan({"catalog", fixturePath(), "-o", pdf});
  // Status 1 is the FAULT section's; the PDF is written with the other tables all the same.
  ASSERT_EQ(run.status, 1) << run.errorOutput;
  std::vector<SheetPage> pages = sheetPages(pdf);
  // A section of one page, one whose span table goes on to a second page, a Japanese
  // name and the second of the two sections of one name.
  const std::string chosen[] = {"重ね式W500", "角波ｽﾘﾑ", "T-10"};
  std::size_t next = 0;
  std::size_t seenV200 = 0;
  for (const FixtureSection& s : fixtureSections()) {
    if (s.faults) continue;
    // The count goes up only at a section called V-200, because && stops before it for other
    // names. It is made once a section, outside the loop over its tables, or two tables of the
    // first V-200 would already reach 2.
    const bool check =
        std::find(std::begin(chosen), std::end(chosen), s.name) != std::end(chosen) ||
        (s.name == "V-200" && ++seenV200 == 2);
    for (const std::string& table : s.tables) {
      ASSERT_LT(next, pages.size());
      const int count = pages[next].pages;
      std::string sheet;
      for (int k = 0; k < count; ++k) sheet += singleSpaced(pages[next + k].text);
      // Moved on before the check is skipped: the pages of unchosen sections must be stepped over
      // too, or later sections would be compared with the wrong sheet.
      next += static_cast<std::size_t>(count);
      if (!check) continue;
      SCOPED_TRACE(s.name + " " + table);
      std::vector<std::string> rows = linesOf(tableCommandOutput(s, table, "csv"));
      ASSERT_GT(rows.size(), 2u);
      for (std::size_t r = 1; r < rows.size(); ++r) {
        // The CSV row is rewritten as the sheet shows it. An empty result would be found between
        // any two line ends and prove nothing, so it stops the test.
        const std::string line = sheetRowOfCsv(rows[r]);
        ASSERT_NE(line, "") << rows[r];
        // The line ends on both sides make it a whole line of the sheet, not a part of a longer
        // row.
        EXPECT_NE(sheet.find("\n" + line + "\n"), std::string::npos) << line;
      }
    }
  }
}

// The file has no table column and the run no --tables, so each section gets both tables.
TEST(Catalog, EightProfilesOfFourThicknessesAreSixtyFourSheetsOrMore) {
  TempDir dir;
  std::string csv = "name,t,ix,zx\n";
  const char* profiles[] = {"V-88", "V-150", "H-200", "H-300", "K-500", "W-100", "R-88", "P-150"};
  const char* thicknesses[] = {"0.6", "0.8", "1.0", "1.2"};
  int n = 0;
  for (const char* profile : profiles) {
    for (const char* t : thicknesses) {
      // n runs over all 32 pairs, so Ix goes from 60 to 1300 in steps of 40 and no two sections
      // are alike. Zx is a fifth of it, 12 to 260, without a remainder.
      const int ix = 60 + 40 * n++;
      csv += std::string(profile) + "," + t + "," + std::to_string(ix) + "," +
             std::to_string(ix / 5) + "\n";
    }
  }
  csv += "V-200,1.2,200,40\n";  // the example: its 50 rows on one page
  std::ofstream(dir.file("profiles.csv")) << csv;
  const std::string pdf = dir.file("catalogue.pdf");
  ChildResult run = roofspan({"catalog", dir.file("profiles.csv"), "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.errorOutput, "");
  std::vector<SheetPage> pages = sheetPages(pdf);
  std::size_t sheets = 0;
  for (const SheetPage& page : pages) {
    // A sheet may take several pages, so sheets are counted by their first pages. 32 sections and
    // the example make 33, with two tables each 66.
    sheets += page.page == 1 ? 1 : 0;
    EXPECT_GE(page.page, 1) << page.foot;
    EXPECT_TRUE(std::regex_search(page.foot, std::regex("^[A-Z]-[0-9]+ t [0-9.]+ mm ")))
        << page.foot;
  }
  EXPECT_EQ(sheets, 66u) << "33 sections, both tables";
  // 33 sections and the entry for the contents; the tables' entries lie one level below and are
  // not counted by size().
  EXPECT_EQ(pdfOutline(pdf).size(), 34u);  // the contents' entry first
  // Its span-based sheet is the second last: one page, 1.00 to 5.90 m.
  const SheetPage& last = pages[pages.size() - 3];
  // The index above counts on the example's load sheet taking the last two pages, which puts its
  // span sheet third from the end.
  EXPECT_EQ(last.pages, 1) << last.foot;
  EXPECT_NE(last.text.find("5.90"), std::string::npos);
}

// Section A is valid in most of these files and still gets no output: one bad cell rejects the
// file as a whole before anything is written.
TEST(Catalog, ABadCellIsNamedWithItsLineAndColumnAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::string csv;
    std::string error;
  } cases[] = {
      {"a letter", "name,t,ix,zx\nA,1,200,40\nB,1,2O0,40\n",
       "line 3, column 3 (ix): '2O0' is not a number"},
      {"an empty required cell", "name,t,ix,zx\nA,,200,40\n",
       "line 2, column 2 (t): the cell is empty; every section needs its name, t, Ix and Zx"},
      {"a missing column", "name,ix,zx\nA,200,40\n",
       "line 1, column 4: no column t; name, t, ix and zx are required"},
      {"a quoted field with a line end", "name,t,ix,zx\nA,1,200,40\nB,1,\"2\n00\",40\n",
       "line 3, column 3 (ix): '2\\n00' holds a line end"},
      {"invalid UTF-8", "name,t,ix,zx\nA,1,200,40\nB\xE6\x8A,1,200,40\n",
       "line 3, column 1: the bytes are not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so that a file written by an earlier one cannot be mistaken
    // for this one's.
    TempDir dir;
    std::ofstream(dir.file("in.csv")) << c.csv;
    // Made beforehand because is_empty throws for a path that does not exist.
    std::filesystem::create_directory(dir.file("split"));
    // A single file and a directory of files are both tried, as each could leave something behind
    // in its own way.
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{"-o", dir.file("out.pdf")},
          std::vector<std::string>{"--split", dir.file("split"), "--format", "csv"}}) {
      std::vector<std::string> arguments = {"catalog", dir.file("in.csv")};
      arguments.insert(arguments.end(), output.begin(), output.end());
      ChildResult run = roofspan(arguments);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.errorOutput, "roofspan catalog: " + dir.file("in.csv") + ", " + c.error + "\n");
      EXPECT_FALSE(dir.has("out.pdf"));
      EXPECT_TRUE(std::filesystem::is_empty(dir.file("split")));
    }
  }
}

TEST(Catalog, BadOptionsAreOneLineAndTheHint) {
  // Values are matched exactly, so "SI" is refused where "si" is taken, and an option given twice
  // is an error even with the same value. Options that describe a single section, such as --ix and
  // --name, are refused because the file gives those values.
  const std::vector<std::string> cases[] = {
      {"catalog"},
      {"catalog", "a.csv", "b.csv"},
      {"catalog", "a.csv", "--format", "text"},
      {"catalog", "a.csv", "--format", "svg"},
      {"catalog", "a.csv", "--tables", "span,span"},
      {"catalog", "a.csv", "--tables", "spans"},
      {"catalog", "a.csv", "--tables", ""},
      {"catalog", "a.csv", "--split", "d", "-o", "x.pdf"},
      {"catalog", "a.csv", "--bom"},
      {"catalog", "a.csv", "--ix", "200"},
      {"catalog", "a.csv", "--name", "V"},
      {"catalog", "a.csv", "--meta", "--format", "csv"},
      {"catalog", "a.csv", "--span", "3"},
      {"catalog", "a.csv", "--units", "SI"},
      {"catalog", "a.csv", "--deflection", "40"},
      {"catalog", "a.csv", "--units", "si", "--units", "si"},
      {"catalog", "a.csv", "--project", std::string(41, 'x')},
  };
  // The test makes no a.csv: the options alone must bring the error and the hint.
  for (const std::vector<std::string>& arguments : cases) {
    ChildResult run = roofspan(arguments);
    SCOPED_TRACE(arguments.back());
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> lines = linesOf(run.errorOutput);
    ASSERT_EQ(lines.size(), 2u) << run.errorOutput;
    EXPECT_TRUE(lines[0].starts_with("roofspan catalog: ")) << lines[0];
    EXPECT_EQ(lines[1], "Try 'roofspan catalog --help' for the options.");
  }
  // A file that cannot be opened has the same status 2 but no hint, since the options were in
  // order.
  ChildResult missing = roofspan({"catalog", "/no/such/catalogue.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.errorOutput,
            "roofspan catalog: /no/such/catalogue.csv: No such file or directory\n");
  // Help asked for is a success, even though no input file is named.
  ChildResult help = roofspan({"catalog", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--format", "--tables", "--split", "--project", "--output", "--units",
                             "--deflection", "--modulus", "--all-rows"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace roofspan
