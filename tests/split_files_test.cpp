// `catalog --split DIR` on the same terms as `-o FILE`: closed standard handles, every
// signal the program ends by, and a directory that changes while the files are
// written; the files appear all together or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// A catalogue of many sections, P-0 to P-(n-1), all of one profile.
std::string manySections(int n, const std::string& first = {}) {
  std::string csv = "name,t,ix,zx,table\n" + first;
  for (int i = 0; i < n; ++i) csv += "P-" + std::to_string(i) + ",1.0,200,40,span\n";
  return csv;
}

// With standard output or error closed, the directory and the files take numbers above
// them: the fault line of the FAULT section, and whatever a library says, reach no
// table. Each CSV file is the table command's, each PDF a document from its first byte.
TEST(SplitFiles, WithStandardHandlesClosedEachFileHoldsItsTableAlone) {
  struct Closed {
    const char* what;
    bool output, error;
  } closed[] = {
      {"standard output", true, false}, {"standard error", false, true}, {"both", true, true}};
  const std::vector<FixtureSection> sections = fixtureSections();
  for (const Closed& c : closed) {
    for (const char* format : {"csv", "pdf"}) {
      SCOPED_TRACE(std::string(c.what) + " closed, " + format);
      TempDir dir;
      ChildOptions options;
      options.argv = {ROOFSPAN_BINARY, "catalog",  fixturePath(), "--split",
                      dir.path(),      "--format", format};
      options.inputClosed = true;
      options.outputClosed = c.output;
      options.errorClosed = c.error;
      options.printer = false;
      // A locale that names no known character set: fontconfig warns about it.
      options.environment = {{"LC_ALL", "UTF-8"}};
      ChildResult run = runChild(options);
      EXPECT_EQ(run.status, 1) << "the FAULT section's table is not written" << run.errorOutput;
      const std::set<std::string> files = directoryEntries(dir.path());
      std::size_t tables = 0;
      for (const FixtureSection& s : sections) tables += s.faults ? 0 : s.tables.size();
      EXPECT_EQ(files.size(), tables);
      const FixtureSection& first = sections.front();
      for (const std::string& table : first.tables) {
        const std::string name = first.name + "-" + table + "." + format;
        if (std::string(format) == "csv") {
          EXPECT_TRUE(dir.read(name) == tableCommandOutput(first, table, format)) << name;
        }
      }
      for (const std::string& name : files) {
        const std::string bytes = dir.read(name);
        if (std::string(format) == "pdf") {
          EXPECT_TRUE(bytes.starts_with("%PDF-")) << name << ": " << bytes.substr(0, 80);
          EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << name;
        }
        EXPECT_EQ(bytes.find("roofspan catalog:"), std::string::npos) << name;
        EXPECT_EQ(bytes.find("Fontconfig"), std::string::npos) << name;
      }
    }
  }
}

// The signals a split is ended by in the cases below, sent one right after the other.
struct SignalCase {
  const char* name;
  std::vector<int> signals;
};

// Sends the signals to a split of many sections once it has made some of its files,
// and checks that none of the files is left, under a name of its own or a hidden one.
void splitEndedBy(const SignalCase& c, bool nameless) {
  SCOPED_TRACE(c.name);
  TempDir input, dir;
  std::ofstream(input.file("many.csv")) << manySections(40000);
  std::ofstream(dir.file("mine.txt")) << "kept";
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "catalog", input.file("many.csv"), "--split", dir.path(),
                  "--format",      "csv"};
  options.inputClosed = true;
  options.printer = false;
  options.namelessFilesRefused = !nameless;
  // A fault sent from outside ends the program by the default action, not in the
  // sanitizers' report, the address or the thread checker's.
  for (const char* sanitizer : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
    const char* given = std::getenv(sanitizer);
    options.environment.emplace_back(sanitizer,
                                     std::string(given != nullptr ? given : "") + ":handle_segv=0");
  }
  Conversation run(options);
  ASSERT_TRUE(run.started());
  // Some of the files made, open in the directory with a hidden name or none.
  ASSERT_TRUE(waitUntil(
      [&] {
        return nameless ? openFilesIn(run.pid(), dir.path()) >= 20
                        : directoryEntries(dir.path()).size() >= 20;
      },
      60000));
  for (int signal : c.signals) run.signal(signal);
  ChildResult end = run.finish(60000);
  // Two at once: the one of the lower number comes first.
  EXPECT_TRUE(std::any_of(c.signals.begin(), c.signals.end(),
                          [&](int signal) { return end.status == 128 + signal; }))
      << end.status << " " << end.errorOutput;
  EXPECT_EQ(directoryEntries(dir.path()), std::set<std::string>{"mine.txt"});
}

// Files without names: whatever ends the run, SIGKILL too, leaves none of them.
TEST(SplitFiles, NoFileIsLeftBySigkillOrTwoSignalsAtOnce) {
  const SignalCase cases[] = {{"SIGKILL", {SIGKILL}},
                              {"SIGHUP and SIGTERM at once", {SIGHUP, SIGTERM}}};
  for (const SignalCase& c : cases) splitEndedBy(c, true);
}

// Where the file system cannot make files without names, every signal the program ends
// by takes the hidden names with it: those it takes up, those it does not otherwise
// handle, a fault, and two in quick succession.
TEST(SplitFiles, NoFileIsLeftByAnySignalTheProgramEndsByWithoutNamelessFiles) {
  const SignalCase cases[] = {
      {"SIGTERM", {SIGTERM}},
      {"SIGUSR1", {SIGUSR1}},
      {"SIGALRM", {SIGALRM}},
      {"a real-time signal", {SIGRTMIN + 3}},
      {"SIGSEGV, as a fault of its own", {SIGSEGV}},
      {"SIGTERM and SIGINT at once", {SIGTERM, SIGINT}},
  };
  for (const SignalCase& c : cases) splitEndedBy(c, false);
}

// A directory that appears at a name the run has made a file for, after the file was
// made: the files are all put in place at the end, and when that one cannot be, those
// put in place before it are taken back, the older files of their names back as they
// were. No mix of new and old tables is left, nor any file of the program's.
TEST(SplitFiles, ANameTakenMeanwhileTakesBackTheFilesAlreadyPutInPlace) {
  TempDir input, dir;
  // The older tables, on another basis; A, B and C come first, then Z, then the rest.
  const std::string first =
      "A,1.0,200,40,span\nB,1.0,200,40,span\nC,1.0,200,40,span\n"
      "Z,1.0,200,40,span\n";
  std::ofstream(input.file("older.csv")) << "name,t,ix,zx,table\n" + first;
  ChildResult older = roofspan({"catalog", input.file("older.csv"), "--split", dir.path(),
                                "--format", "csv", "--deflection", "200"});
  ASSERT_EQ(older.status, 0) << older.errorOutput;
  fs::remove(dir.file("Z-span.csv"));
  const std::set<std::string> before = directoryEntries(dir.path());
  ASSERT_EQ(before, (std::set<std::string>{"A-span.csv", "B-span.csv", "C-span.csv"}));
  const std::string olderA = dir.read("A-span.csv");
  ASSERT_NE(olderA.find("L/200"), std::string::npos) << olderA.substr(0, 200);

  std::ofstream(input.file("many.csv")) << manySections(40000, first);
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "catalog", input.file("many.csv"), "--split", dir.path(),
                  "--format",      "csv"};
  options.inputClosed = true;
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  Conversation run(options);
  ASSERT_TRUE(run.started());
  // Z's file is made once more than four files are.
  ASSERT_TRUE(waitUntil([&] { return openFilesIn(run.pid(), dir.path()) >= 10; }, 30000));
  fs::create_directory(dir.file("Z-span.csv"));
  ChildResult end = run.finish(180000);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.errorOutput, "roofspan catalog: cannot put the file " + dir.file("Z-span.csv") +
                                 " in place: Changed by another program while the files were "
                                 "written\n");
  EXPECT_EQ(directoryEntries(dir.path()),
            (std::set<std::string>{"A-span.csv", "B-span.csv", "C-span.csv", "Z-span.csv"}));
  EXPECT_EQ(dir.read("A-span.csv"), olderA);
  EXPECT_NE(dir.read("C-span.csv").find("L/200"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.file("Z-span.csv")));
}

// Past the open-file limit the files still made are given hidden names as they are
// finished, and every file is put in place at the end all the same, none left hidden.
TEST(SplitFiles, PastTheOpenFileLimitEveryFileIsStillPutInPlace) {
  TempDir input, dir;
  std::ofstream(input.file("many.csv")) << manySections(400);
  ChildOptions options;
  options.argv = {"/bin/sh",
                  "-c",
                  "ulimit -n 300 && exec \"$@\"",
                  "sh",
                  ROOFSPAN_BINARY,
                  "catalog",
                  input.file("many.csv"),
                  "--split",
                  dir.path(),
                  "--format",
                  "csv"};
  options.inputClosed = true;
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  ChildResult run = runChild(options);
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  std::set<std::string> expected;
  for (int i = 0; i < 400; ++i) expected.insert("P-" + std::to_string(i) + "-span.csv");
  EXPECT_EQ(directoryEntries(dir.path()), expected);
  for (int i : {0, 43, 44, 45, 399}) {
    const std::string name = "P-" + std::to_string(i);
    FixtureSection section{
        static_cast<std::size_t>(i + 2), name, "1.0", "200", "40", {"span"}, false};
    EXPECT_TRUE(dir.read(name + "-span.csv") == tableCommandOutput(section, "span", "csv")) << name;
  }
}

}  // namespace
}  // namespace roofspan
