// The catalogue read as a stream: memory that does not grow with the file, a record's
// length bounded, a bad cell anywhere leaving every output unwritten, standard input
// from a pipe, no output over the catalogue itself, and out of memory told in a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/compact_json.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// A catalogue of n sections, P-0 to P-(n-1), each with its span table only.
std::string spanSections(int n) {
  std::string csv = "name,t,ix,zx,table\n";
  for (int i = 0; i < n; ++i) {
    csv += "P-" + std::to_string(i) + ",1.0," + std::to_string(100 + i % 900) + ",25,span\n";
  }
  return csv;
}

// The program under ulimit -v, in kB, as a shell would run it.
ChildResult underLimit(const std::string& kilobytes, const std::vector<std::string>& arguments) {
  ChildOptions options;
  options.argv = {"/bin/sh", "-c", "ulimit -v " + kilobytes + " && exec \"$@\"", "sh",
                  ROOFSPAN_BINARY};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.inputClosed = true;
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  options.timeoutMilliseconds = 240000;
  return runChild(options);
}

// Memory is not the program's own under the sanitizers' shadow memory, nor under an
// emulator that runs it.
bool memoryNotMeasured() {
#ifdef ROOFSPAN_MEMORY_NOT_MEASURED
  return true;
#else
  return false;
#endif
}

// 100,000 sections (2 MB) in 40 MB of address space, the program and its libraries
// included: a reader that held the file, its records and its sections at once needs
// several times the file.
TEST(CatalogStream, AHundredThousandSectionsRunInTheRoomOfAFew) {
  if (memoryNotMeasured()) GTEST_SKIP() << "the sanitizers or an emulator take memory of their own";
  TempDir dir;
  std::ofstream(dir.file("big.csv")) << spanSections(100000);
  ChildResult run =
      underLimit("40000", {"catalog", dir.file("big.csv"), "--format", "csv", "-o", "/dev/null"});
  EXPECT_EQ(run.status, 0) << run.errorOutput.substr(0, 400);
  EXPECT_EQ(run.errorOutput, "");
}

// A catalogue's one PDF takes little more memory for four times the sections: the pages
// go out as they are drawn, and what the document keeps to its end (its objects' places,
// the outline's entries) is a few hundred bytes a section. An outline held by cairo took
// over a kilobyte a section.
TEST(CatalogStream, APdfOfFourTimesTheSectionsTakesLittleMoreMemory) {
  if (memoryNotMeasured()) GTEST_SKIP() << "the sanitizers or an emulator take memory of their own";
  TempDir dir;
  long peak[2] = {};
  const int sections[2] = {2000, 8000};
  for (int run = 0; run < 2; ++run) {
    std::string csv = "name,t,ix,zx\n";
    for (int i = 0; i < sections[run]; ++i) csv += "P-" + std::to_string(i) + ",1.0,200,40\n";
    std::ofstream(dir.file("sections.csv"), std::ios::trunc) << csv;
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "catalog", dir.file("sections.csv"), "-o",
                    dir.file("all.pdf")};
    options.inputClosed = true;
    options.printer = false;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    options.timeoutMilliseconds = 120000;
    ChildResult result = runChild(options);
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    peak[run] = result.peakKilobytes;
  }
  // 6,000 sections more, at most 3.5 MB more: under 600 bytes a section.
  EXPECT_LT(peak[1] - peak[0], 3500) << peak[0] << " kB, then " << peak[1] << " kB";
}

// Out of memory is told in one line with status 1, and no file is left: here the names
// of a split of 100,000 sections, which are all put in place at the end, do not fit
// in 16 MB.
TEST(CatalogStream, OutOfMemoryIsOneLineAndLeavesNoFile) {
  if (memoryNotMeasured()) GTEST_SKIP() << "the sanitizers or an emulator take memory of their own";
  TempDir dir;
  std::ofstream(dir.file("big.csv")) << spanSections(100000);
  fs::create_directory(dir.file("out"));
  ChildResult run = underLimit(
      "16000", {"catalog", dir.file("big.csv"), "--format", "csv", "--split", dir.file("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput, "roofspan catalog: out of memory; no file written\n");
  EXPECT_TRUE(fs::is_empty(dir.file("out")));
}

// A record longer than the reader takes (64 KiB), in one line or over many inside a
// quoted field, is refused at the line it starts on: nothing is written.
TEST(CatalogStream, ARecordTooLongIsRefusedAtTheLineItStartsOn) {
  const std::string longName(70000, 'x');
  std::string manyLines = "\"";
  for (int i = 0; i < 8000; ++i) manyLines += "line\r\nend";
  manyLines += "\"";
  for (const std::string& cell : {longName, manyLines}) {
    TempDir dir;
    std::ofstream(dir.file("long.csv"))
        << "name,t,ix,zx\nV-200,1.2,200,40\n" + cell + ",1.0,100,20\nB,1,2,3\n";
    ChildResult run = roofspan({"catalog", dir.file("long.csv"), "-o", dir.file("out.pdf")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorOutput, "roofspan catalog: " + dir.file("long.csv") +
                                   ", line 3, column 1: the record is longer than 65536 bytes\n");
    EXPECT_FALSE(fs::exists(dir.file("out.pdf")));
  }
}

// A bad cell on the last line of a long catalogue is found before anything is written,
// to a file, to a split directory or to standard output, which cannot take back what it
// was sent.
TEST(CatalogStream, ABadCellAtTheEndLeavesEveryOutputUnwritten) {
  TempDir dir;
  std::ofstream(dir.file("bad.csv")) << spanSections(20000) + "LAST,1.0,2O0,40,span\n";
  fs::create_directory(dir.file("out"));
  std::ofstream(dir.file("older.csv")) << "older";
  const std::string error = "roofspan catalog: " + dir.file("bad.csv") +
                            ", line 20002, column 3 (ix): '2O0' is not a number\n";
  struct Case {
    const char* what;
    std::vector<std::string> output;
  } cases[] = {
      {"standard output", {}},
      {"-o", {"-o", dir.file("older.csv")}},
      {"--split", {"--split", dir.file("out")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"catalog", dir.file("bad.csv"), "--format", "csv"};
    arguments.insert(arguments.end(), c.output.begin(), c.output.end());
    ChildResult run = roofspan(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorOutput, error);
    EXPECT_EQ(run.output.size(), 0u);
    EXPECT_EQ(dir.read("older.csv"), "older");
    EXPECT_TRUE(fs::is_empty(dir.file("out")));
  }
}

// Standard input from a pipe, in pieces that cut characters and line ends, is read as
// the same text from a file: it is kept aside for its second reading.
TEST(CatalogStream, StandardInputFromAPipeInPiecesIsReadWhole) {
  const std::string csv =
      "name,t,ix,zx\r\nV-200,1.2,200,40\r\n折板88型,0.8,147,16.7\r\n"
      "\"Ｖ型ｽﾘﾑ, 2\",1.0,100,20\r\n";
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "catalog", "-", "--format", "json", "--tables", "load"};
  for (std::size_t at = 0; at < csv.size(); at += 5)
    options.inputPieces.push_back(csv.substr(at, 5));
  options.pieceGapMilliseconds = 1;
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  ChildResult run = runChild(options);
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  const FixtureSection sections[] = {{2, "V-200", "1.2", "200", "40", {"load"}, false},
                                     {3, "折板88型", "0.8", "147", "16.7", {"load"}, false},
                                     {4, "Ｖ型ｽﾘﾑ, 2", "1.0", "100", "20", {"load"}, false}};
  nlohmann::json expected = nlohmann::json::array();
  for (const FixtureSection& s : sections) {
    expected.push_back(nlohmann::json::parse(tableCommandOutput(s, "load", "json")));
  }
  EXPECT_EQ(expandedCatalogTables(nlohmann::json::parse(run.output)), expected);
}

// An output that is the catalogue's own file, by whatever name, is refused as cat
// refuses it, and the catalogue stays as it was.
TEST(CatalogStream, NoOutputReplacesTheCatalogueItself) {
  const std::string csv = "name,t,ix,zx,table\nV-200,1.2,200,40,span\n";
  struct Case {
    const char* what;
    std::string command;  // run by sh in the directory; CAT is the catalogue
    std::string message;  // after "roofspan catalog: "
  } cases[] = {
      {"-o the same name", "\"$P\" catalog cat.csv --format csv -o cat.csv",
       "cat.csv: Input file is output file"},
      {"-o another link to it", "ln cat.csv other.csv && \"$P\" catalog cat.csv -o other.csv",
       "other.csv: Input file is output file"},
      {"-o a symbolic link to it",
       "ln -s cat.csv link.csv && \"$P\" catalog cat.csv --format json -o link.csv",
       "link.csv: Input file is output file"},
      {"standard input and -o", "\"$P\" catalog - --format csv -o cat.csv < cat.csv",
       "cat.csv: Input file is output file"},
      {"standard output appending to it", "\"$P\" catalog cat.csv --format csv >> cat.csv",
       "standard output: Input file is output file"},
      {"--split into its directory, as the file of its table",
       "ln cat.csv V-200-span.csv && \"$P\" catalog cat.csv --format csv --split .",
       "cannot create the file ./V-200-span.csv: Input file is output file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::ofstream(dir.file("cat.csv")) << csv;
    ChildOptions options;
    options.argv = {"/bin/sh", "-c", "cd \"$D\" && " + c.command};
    options.inputClosed = true;
    options.printer = false;
    options.environment = {{"P", ROOFSPAN_BINARY}, {"D", dir.path()}, {"LC_ALL", "C.UTF-8"}};
    ChildResult run = runChild(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput, "roofspan catalog: " + c.message + "\n");
    EXPECT_EQ(dir.read("cat.csv"), csv);
  }
}

}  // namespace
}  // namespace roofspan
