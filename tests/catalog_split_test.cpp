// `roofspan catalog --split DIR`: a file per section and table, named for the section,
// all of them appearing at the end or none; and the progress line at a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/pdf_check.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The file name a section's tables are written to: what a file system or another
// system refuses made _, a name already taken numbered from 2 (in any letter case).
std::map<std::size_t, std::string> expectedStems(const std::vector<FixtureSection>& sections) {
  std::map<std::size_t, std::string> stems;
  std::set<std::string> taken;
  for (const FixtureSection& s : sections) {
    if (s.faults) continue;
    std::string stem;
    for (char c : s.name) stem += std::string("/\\:*?\"<>|").find(c) != std::string::npos ? '_' : c;
    std::string candidate = stem;
    for (int n = 2; taken.count(candidate) != 0; ++n) candidate = stem + "-" + std::to_string(n);
    taken.insert(candidate);
    stems[s.line] = candidate;
  }
  return stems;
}

TEST(CatalogSplit, EachTableIsTheFileItsCommandWouldWrite) {
  const std::vector<FixtureSection> sections = fixtureSections();
  const std::map<std::size_t, std::string> stems = expectedStems(sections);
  EXPECT_EQ(stems.at(3), "V-200-2");
  EXPECT_EQ(stems.at(10), "Q,_COMMA_");
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    ChildResult run =
        roofspan({"catalog", fixturePath(), "--split", dir.path(), "--format", format});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find("line 11 (FAULT, span): run-time error M6101"),
              std::string::npos)
        << run.errorOutput;
    std::set<std::string> expected;
    for (const FixtureSection& s : sections) {
      if (s.faults) continue;
      for (const std::string& table : s.tables) {
        const std::string name = stems.at(s.line) + "-" + table + "." + format;
        expected.insert(name);
        EXPECT_EQ(dir.read(name), tableCommandOutput(s, table, format)) << name;
      }
    }
    EXPECT_EQ(directoryEntries(dir.path()), expected) << "and no temporary file is left";
  }
}

TEST(CatalogSplit, SheetsAreOnePdfEachWithTheSectionsFoot) {
  TempDir dir;
  std::ofstream(dir.file("in.csv")) << "name,t,ix,zx,table\nV-200,1.2,200,40,both\n"
                                       "a/b,1.0,1608,300,span\nv-200,1.2,100,20,load\n";
  fs::create_directory(dir.file("out"));
  ChildResult run = roofspan({"catalog", dir.file("in.csv"), "--split", dir.file("out"),
                              "--project", "P-7", "--date", "2024-05-03"});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(directoryEntries(dir.file("out")),
            std::set<std::string>(
                {"V-200-span.pdf", "V-200-load.pdf", "a_b-span.pdf", "v-200-2-load.pdf"}));
  struct Sheet {
    const char* file;
    int pages;
    const char* foot;
  } sheets[] = {
      {"V-200-span.pdf", 1,
       "V-200 t 1.20 mm 折板の荷重・スパン表（スパン基準） P-7 2024-05-03 1 / 1"},
      {"a_b-span.pdf", 2, "a/b t 1.00 mm 折板の荷重・スパン表（スパン基準） P-7 2024-05-03 2 / 2"},
      {"v-200-2-load.pdf", 2,
       "v-200 t 1.20 mm 折板の荷重・スパン表（荷重基準） P-7 2024-05-03 2 / 2"}};
  for (const Sheet& sheet : sheets) {
    const std::string pdf = dir.file("out/" + std::string(sheet.file));
    EXPECT_EQ(pdfPageCount(pdf), sheet.pages) << sheet.file;
    EXPECT_NE(singleSpaced(pdfText(pdf, sheet.pages, sheet.pages)).find(sheet.foot),
              std::string::npos)
        << sheet.file;
  }
}

// Each file's document information is its own sheet's, as the table command gives it
// (the title its table and section, --engineer the author, --project the subject),
// not that of the document it was cut from; a file without them has none of its own.
// A backslash and parentheses in a name must reach the title unmangled.
TEST(CatalogSplit, EachPdfHasItsOwnSheetsProperties) {
  struct Section {
    const char* name;
    const char* stem;
    const char* t;
    const char* ix;
    const char* zx;
    std::vector<std::string> tables;
  } sections[] = {{"V-200", "V-200", "0.8", "200", "40", {"span", "load"}},
                  {"折板Ｖ型", "折板Ｖ型", "1.2", "300", "50", {"span", "load"}},
                  {"W(2)\\x", "W(2)_x", "0.8", "150", "30", {"span"}}};
  const std::map<std::string, std::string> tableTitles = {
      {"span", "折板の荷重・スパン表（スパン基準）"}, {"load", "折板の荷重・スパン表（荷重基準）"}};
  TempDir dir;
  std::string csv = "name,t,ix,zx,table\n";
  for (const Section& s : sections) {
    csv += std::string(s.name) + "," + s.t + "," + s.ix + "," + s.zx + "," +
           (s.tables.size() == 2 ? "both" : s.tables[0]) + "\n";
  }
  std::ofstream(dir.file("in.csv")) << csv;
  const std::vector<std::vector<std::string>> runs = {
      {"--engineer", "山田 太郎", "--project", "第3工場 屋根改修"}, {}};
  for (const std::vector<std::string>& by : runs) {
    SCOPED_TRACE(by.empty() ? "no engineer or project" : "engineer and project");
    const std::string folder = by.empty() ? "bare" : "named";
    const std::string out = dir.file(folder);
    fs::create_directory(out);
    std::vector<std::string> arguments = {"catalog", dir.file("in.csv"), "--split", out,
                                          "--date", "2027-01-04"};
    arguments.insert(arguments.end(), by.begin(), by.end());
    ChildResult run = roofspan(arguments);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    std::set<std::string> titles;
    for (const Section& s : sections) {
      for (const std::string& table : s.tables) {
        const std::string name = folder + "/" + s.stem + "-" + table + ".pdf";
        const std::string file = dir.file(name);
        SCOPED_TRACE(file);
        EXPECT_EQ(pdfCrossReferenceFault(dir.read(name)), "");
        std::map<std::string, std::string> info = pdfInfo(file);
        EXPECT_EQ(info["Title"], tableTitles.at(table) + "　" + s.name);
        EXPECT_EQ(info["Keywords"],
                  std::string("折板, 荷重・スパン表, 許容荷重, 許容スパン, ") + s.name);
        EXPECT_EQ(info["Creator"], "roofspan");
        if (by.empty()) {
          EXPECT_EQ(info.count("Author"), 0u);
          EXPECT_EQ(info.count("Subject"), 0u);
        } else {
          EXPECT_EQ(info["Author"], "山田 太郎");
          EXPECT_EQ(info["Subject"], "第3工場 屋根改修");
        }
        titles.insert(info["Title"]);
        std::vector<std::string> own = {table, "--name", s.name, "--t",  s.t, "--ix",
                                        s.ix,  "--zx",   s.zx,   "--date", "2027-01-04",
                                        "--format", "pdf", "-o", dir.file("own.pdf")};
        own.insert(own.end(), by.begin(), by.end());
        ASSERT_EQ(roofspan(own).status, 0);
        std::map<std::string, std::string> ownInfo = pdfInfo(dir.file("own.pdf"));
        for (const char* field : {"Title", "Author", "Subject", "Keywords", "Creator"}) {
          EXPECT_EQ(info.count(field) ? info[field] : "(none)",
                    ownInfo.count(field) ? ownInfo[field] : "(none)")
              << field;
        }
      }
    }
    EXPECT_EQ(titles.size(), 5u) << "a title for each file";
  }
}

// Many sheets are drawn into one document and cut apart: each file must still be a
// sound PDF of its own sheet's pages only, and look exactly as the table command's
// sheet does, whichever sheets were drawn beside it (a name in Japanese among them
// brings glyphs of its own).
TEST(CatalogSplit, TheSheetsOfALongCatalogueAreEachTheTableCommandsSheet) {
  TempDir dir;
  std::vector<FixtureSection> sections;
  std::string csv = "name,t,ix,zx,table\n";
  for (int i = 0; i < 70; ++i) {
    char ix[16];
    char zx[16];
    static_cast<void>(std::snprintf(ix, sizeof ix, "%.2f", 30 + 29.0 * i));
    static_cast<void>(std::snprintf(zx, sizeof zx, "%.2f", (30 + 29.0 * i) / (5 + i % 4)));
    const std::string name = i == 64 ? "折板Ｖ型" : "S-" + std::to_string(100 + i);
    sections.push_back({0, name, i % 2 == 0 ? "0.8" : "1.2", ix, zx, {"span", "load"}, false});
    csv += name + "," + sections.back().t + "," + ix + "," + zx + ",both\n";
  }
  std::ofstream(dir.file("in.csv")) << csv;
  fs::create_directory(dir.file("out"));
  ChildResult run = roofspan(
      {"catalog", dir.file("in.csv"), "--split", dir.file("out"), "--date", "2027-01-01"});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("out")), fs::directory_iterator()), 140);
  // The first sheet, sheets far into the run and the last, the Japanese name's too.
  const std::set<std::size_t> looked = {0, 1, 63, 100, 127, 128, 129, 139};
  std::size_t sheet = 0;
  for (const FixtureSection& s : sections) {
    for (const std::string& table : s.tables) {
      const std::string file = dir.file("out/" + s.name + "-" + table + ".pdf");
      SCOPED_TRACE(file);
      EXPECT_EQ(pdfCrossReferenceFault(dir.read("out/" + s.name + "-" + table + ".pdf")), "");
      const std::string title = table == "span" ? "（スパン基準）" : "（荷重基準）";
      const std::string foot = s.name + " t " + (s.t == "0.8" ? "0.80" : "1.20") +
                               " mm 折板の荷重・スパン表" + title + " 2027-01-01 1 / ";
      const std::string text = singleSpaced(pdfText(file));
      EXPECT_NE(text.find(foot), std::string::npos);
      EXPECT_EQ(text.find(s.name == "S-100" ? "S-101" : "S-100"), std::string::npos)
          << "another sheet's page";
      if (looked.count(sheet++) == 0) continue;
      ChildResult own = roofspan({table, "--name", s.name, "--t", s.t, "--ix", s.ix, "--zx", s.zx,
                                  "--format", "pdf", "--date", "2027-01-01", "-o",
                                  dir.file("own.pdf")});
      ASSERT_EQ(own.status, 0) << own.errorOutput;
      const std::vector<std::string> expected = pdfPageImages(dir.file("own.pdf"), 40);
      ASSERT_FALSE(expected.empty());
      EXPECT_TRUE(pdfPageImages(file, 40) == expected) << "rendered otherwise";
    }
  }
}

TEST(CatalogSplit, AFileReplacedKeepsItsPermissionsAndOthersAreLeftAlone) {
  TempDir dir;
  std::ofstream(dir.file("V-200-span.csv")) << "an older table";
  std::ofstream(dir.file("notes.txt")) << "mine";
  ASSERT_EQ(::chmod(dir.file("V-200-span.csv").c_str(), 0640), 0);
  ChildResult run = roofspan({"catalog", "-", "--split", dir.path(), "--format", "csv"},
                             "name,t,ix,zx,table\nV-200,1.2,200,40,span\n");
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  FixtureSection v200{2, "V-200", "1.2", "200", "40", {"span"}, false};
  EXPECT_EQ(dir.read("V-200-span.csv"), tableCommandOutput(v200, "span", "csv"));
  EXPECT_EQ(dir.read("notes.txt"), "mine");
  struct stat status {};
  ASSERT_EQ(::stat(dir.file("V-200-span.csv").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(directoryEntries(dir.path()), std::set<std::string>({"V-200-span.csv", "notes.txt"}));
}

// Runs where a second, unprivileged user can: only the superuser can start one.
bool canActAsAnotherUser() {
  if (::geteuid() == 0) return true;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "CI runs this test as root";
  return false;
}

TEST(CatalogSplit, ADirectoryTheUserCannotWriteLeavesNothing) {
  REQUIRE_OR_SKIP(canActAsAnotherUser(), "needs the superuser to run as nobody");
  TempDir dir;
  // The catalogue readable by nobody; the directory of the files, root's own, not writable.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  fs::copy_file(fixturePath(), dir.file("in.csv"));
  ASSERT_EQ(::chmod(dir.file("in.csv").c_str(), 0644), 0);
  fs::create_directory(dir.file("out"));
  ASSERT_EQ(::chmod(dir.file("out").c_str(), 0755), 0);
  for (const char* format : {"pdf", "csv"}) {
    ChildOptions options;
    options.argv = {"/usr/bin/setpriv",
                    "--reuid=nobody",
                    "--regid=nogroup",
                    "--clear-groups",
                    ROOFSPAN_BINARY,
                    "catalog",
                    dir.file("in.csv"),
                    "--split",
                    dir.file("out"),
                    "--format",
                    format};
    options.inputClosed = true;
    options.printer = false;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    ChildResult run = runChild(options);
    EXPECT_EQ(run.status, 1) << format;
    EXPECT_EQ(run.errorOutput, "roofspan catalog: cannot create the file " + dir.file("out") +
                                   "/V-200-span." + format + ": Permission denied\n");
    EXPECT_TRUE(fs::is_empty(dir.file("out"))) << format;
  }
}

TEST(CatalogSplit, AFailureAfterSomeFilesLeavesNoneOfThem) {
  // A directory where the third file would go; and a file too large for the size limit.
  TempDir dir;
  fs::create_directories(dir.file("out/V-200-2-span.csv"));
  ChildResult run =
      roofspan({"catalog", fixturePath(), "--split", dir.file("out"), "--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput, "roofspan catalog: cannot replace " + dir.file("out") +
                                 "/V-200-2-span.csv, which is not a regular file\n");
  EXPECT_EQ(directoryEntries(dir.file("out")), std::set<std::string>({"V-200-2-span.csv"}));
  EXPECT_TRUE(fs::is_empty(dir.file("out/V-200-2-span.csv")));

  TempDir limited;
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "catalog",  fixturePath(), "--split",
                  limited.path(),  "--format", "csv"};
  options.inputClosed = true;
  options.printer = false;
  options.fileSizeLimit = 5000;  // V-200's span table (50 rows) fits, its load table (76) does not
  ChildResult large = runChild(options);
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.errorOutput, "roofspan catalog: cannot write the file " + limited.path() +
                                   "/V-200-load.csv: File too large\n");
  EXPECT_TRUE(fs::is_empty(limited.path()));
}

TEST(CatalogInterrupted, AnInterruptionLeavesNeitherTheFileNorAnyOfTheSplitFiles) {
  TempDir input;
  std::string csv = "name,t,ix,zx\n";
  for (int i = 0; i < 4000; ++i) csv += "P-" + std::to_string(i) + ",1.0,200,40\n";
  std::ofstream(input.file("many.csv")) << csv;
  struct Case {
    const char* name;
    bool split;
    std::size_t filesSeen;  // being written when the signal comes
  } cases[] = {{"one PDF", false, 1}, {"split", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "catalog", input.file("many.csv")};
    if (c.split) {
      options.argv.insert(options.argv.end(), {"--split", dir.path()});
    } else {
      options.argv.insert(options.argv.end(), {"-o", dir.file("catalogue.pdf")});
    }
    BackgroundChild child(options);
    // The files are being written as the run goes, open in the directory without a
    // name there yet.
    ASSERT_TRUE(
        waitUntil([&] { return openFilesIn(child.pid(), dir.path()) >= c.filesSeen; }, 60000));
    EXPECT_EQ(child.stop(), 128 + 15);  // SIGTERM
    EXPECT_TRUE(fs::is_empty(dir.path())) << *directoryEntries(dir.path()).begin();
  }
}

// The line is shown only once the run has taken a second, so how many sections make a
// long run depends on the machine: the catalogue grows until its run takes two seconds,
// and a run under a second must show nothing.
TEST(CatalogProgress, ALongRunAtATerminalCountsItsSectionsOnStandardError) {
  TempDir files;
  std::ofstream(files.file("small.csv")) << "name,t,ix,zx\nV-200,1.2,200,40\n";
  const std::string program = ROOFSPAN_BINARY;
  bool longRunSeen = false;
  for (int sections = 12000; !longRunSeen && sections <= 768000; sections *= 4) {
    SCOPED_TRACE(std::to_string(sections) + " sections");
    std::string csv = "name,t,ix,zx\n";
    for (int i = 0; i < sections; ++i) {
      csv += "P-" + std::to_string(i) + ",1.0," + std::to_string(100 + i % 900) + ",25\n";
    }
    std::ofstream(files.file("big.csv"), std::ios::trunc) << csv;
    fs::remove(files.file("status"));
    // The tables go to /dev/null: only standard error is the terminal.
    auto pane = std::make_unique<TmuxPane>(
        "'" + program + "' catalog '" + files.file("small.csv") + "' -o '" + files.file("s.pdf") +
        "'; echo small done; s=$(date +%s%N); '" + program + "' catalog '" + files.file("big.csv") +
        "' --format csv > /dev/null; r=$?; e=$(date +%s%N); " +
        "echo \"exit $r $(( (e - s) / 1000000 ))\" > '" + files.file("status") + "'; sleep 60");
    REQUIRE_OR_SKIP(pane->started(), "tmux is not installed");  // .ci/run installs it
    // Bounded, and long enough for a sanitizer build.
    ASSERT_TRUE(waitUntil([&] { return files.read("status").ends_with("\n"); }, 120000))
        << files.read("status");
    std::istringstream line(files.read("status"));
    std::string word;
    int status = -1;
    long milliseconds = -1;
    ASSERT_TRUE(line >> word >> status >> milliseconds) << files.read("status");
    ASSERT_EQ(status, 0);
    std::vector<std::string> screen = pane->screen();
    ASSERT_GE(screen.size(), 3U);
    EXPECT_EQ(screen[0], "small done");  // the short run showed nothing
    if (milliseconds < 1000) {
      EXPECT_EQ(screen[1], "") << milliseconds << " ms";
    } else if (milliseconds >= 2000) {
      // The last count, on a line of its own.
      EXPECT_EQ(screen[1], "catalog: " + std::to_string(sections) + "/" + std::to_string(sections) +
                               " sections")
          << milliseconds << " ms";
      EXPECT_EQ(screen[2], "");
      longRunSeen = true;
    }
  }
  EXPECT_TRUE(longRunSeen) << "no catalogue took two seconds";
}

}  // namespace
}  // namespace roofspan
