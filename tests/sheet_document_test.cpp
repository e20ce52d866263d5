// What a PDF of table sheets says of itself and on each page: its document
// information, and the section, project, date and page numbers at every page's foot.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/command_run.h"
#include "tests/pdf_check.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

TEST(SheetDocument, PropertiesNameTheTableSectionEngineerAndProject) {
  TempDir dir;
  const std::string sheet = dir.file("s.pdf");
  const std::string catalogue = dir.file("c.pdf");
  ASSERT_EQ(roofspan({"load", "--name", "V-200", "--ix", "200", "--zx", "40", "--engineer",
                      "山田 太郎", "--project", "第3工場 屋根改修", "--format", "pdf", "-o", sheet})
                .status,
            0);
  std::map<std::string, std::string> info = pdfInfo(sheet);
  EXPECT_EQ(info["Title"], "折板の荷重・スパン表（荷重基準）　V-200");
  EXPECT_EQ(info["Author"], "山田 太郎");
  EXPECT_EQ(info["Subject"], "第3工場 屋根改修");
  EXPECT_EQ(info["Keywords"], "折板, 荷重・スパン表, 許容荷重, 許容スパン, V-200");
  EXPECT_EQ(info["Creator"], "roofspan");

  // A catalogue's are the catalogue's, and they survive its outline, written after.
  roofspan({"catalog", fixturePath(), "--engineer", "山田", "-o", catalogue});
  info = pdfInfo(catalogue);
  EXPECT_EQ(info["Title"], "折板の荷重・スパン表　カタログ");
  EXPECT_EQ(info["Author"], "山田");
  EXPECT_EQ(info.count("Subject"), 0u);  // no --project
  EXPECT_EQ(info["Keywords"], "折板, 荷重・スパン表, 許容荷重, 許容スパン, カタログ");
}

// The links of the PDF's pages, as tests/pdf_links.py reads them with Debian's pypdf.
nlohmann::json pdfLinks(const std::string& path) {
  ChildOptions options;
  options.argv = {"/usr/bin/python3", ROOFSPAN_PDF_LINKS, path};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 60000;
  const ChildResult read = runChild(options);
  EXPECT_EQ(read.status, 0) << read.errorOutput;
  return nlohmann::json::parse(read.output, nullptr, false);
}

bool havePypdf() {
  ChildOptions options;
  options.argv = {"/usr/bin/python3", "-c", "import pypdf"};
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 30000;
  return runChild(options).status == 0;
}

// The catalogue's contents come first: a line for each table written (the fixture's
// 59: 40 sections, both tables by default, the FAULT section's one table left out), 53
// to an A4 page (the lines of 13 pt from 91.5 pt below the top down to the foot's rule
// at 785.2 pt), so two pages; each line names the page its sheet begins on and is a
// link to it, and every page's foot numbers it k / n of the whole.
TEST(SheetDocument, CatalogueBeginsWithContentsLinkedToEachSheet) {
  REQUIRE_OR_SKIP(havePypdf(), "needs python3-pypdf");  // install-deps installs it
  TempDir dir;
  const std::string pdf = dir.file("c.pdf");
  roofspan({"catalog", fixturePath(), "--project", "P-7", "--date", "2027-01-04", "-o", pdf});
  std::vector<std::pair<std::string, std::string>> tables;  // name, table title
  for (const FixtureSection& section : fixtureSections()) {
    for (const std::string& table : section.tables) {
      if (section.faults && table == "span") continue;
      tables.emplace_back(section.name, table == "span" ? "折板の荷重・スパン表（スパン基準）"
                                                        : "折板の荷重・スパン表（荷重基準）");
    }
  }
  ASSERT_EQ(tables.size(), 59u);
  const int pages = pdfPageCount(pdf);
  std::vector<std::string> text = splitOn(pdfText(pdf), "\f");
  ASSERT_GE(text.size(), static_cast<std::size_t>(pages));
  for (std::string& page : text) page = singleSpaced(page);

  // The entries in order over the first two pages, each with its page.
  std::vector<int> listed;
  std::size_t entry = 0;
  for (int page = 0; page < 2; ++page) {
    EXPECT_TRUE(text[page].starts_with("目次 P-7 2027-01-04\n")) << text[page].substr(0, 80);
    for (const std::string& line : splitOn(text[page], "\n")) {
      if (entry == tables.size() || !line.starts_with(tables[entry].first + " ")) continue;
      EXPECT_NE(line.find(tables[entry].second), std::string::npos) << line;
      listed.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
      ++entry;
    }
  }
  ASSERT_EQ(listed.size(), tables.size());
  // Each sheet begins where its entry says, with the title block of its section and
  // table; the pages up to the next one are its continuations.
  EXPECT_EQ(listed.front(), 3);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const int last = i + 1 < listed.size() ? listed[i + 1] - 1 : pages;
    ASSERT_LE(listed[i], last);
    const std::string& first = text[static_cast<std::size_t>(listed[i] - 1)];
    EXPECT_NE(first.find("製品・断面 " + tables[i].first + "\n"), std::string::npos) << listed[i];
    EXPECT_TRUE(first.starts_with(tables[i].second)) << listed[i];
    for (int page = listed[i] + 1; page <= last; ++page) {
      EXPECT_EQ(text[static_cast<std::size_t>(page - 1)].find("製品・断面"), std::string::npos)
          << page;
    }
  }
  // Every page says the project, the date and where it stands in the document.
  for (int page = 1; page <= pages; ++page) {
    const std::string& on = text[static_cast<std::size_t>(page - 1)];
    EXPECT_NE(on.find("P-7 2027-01-04 "), std::string::npos) << page;
    EXPECT_NE(on.find("通し " + std::to_string(page) + " / " + std::to_string(pages) + "\n"),
              std::string::npos)
        << page;
  }
  // The contents' links, top to bottom, lead to the entries' pages.
  const nlohmann::json links = pdfLinks(pdf);
  std::vector<int> linked;
  for (int page = 1; page <= 2; ++page) {
    double above = 1e9;
    for (const nlohmann::json& link : links) {
      if (link["page"] != page) continue;
      EXPECT_LT(link["top"].get<double>(), above) << "in the order of the lines";
      above = link["top"];
      linked.push_back(link["to"].is_null() ? 0 : link["to"].get<int>());
    }
  }
  EXPECT_EQ(linked, listed);
  EXPECT_EQ(links.size(), listed.size()) << "links on the contents pages alone";
}

}  // namespace
}  // namespace roofspan
