// Descriptor 4 is the printer only when it is open for writing and is no descriptor that
// make hands its recipes as its jobserver; any other is left alone, and the printed
// tables go to the spooler.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/path_search.h"
#include "tests/fake_spooler.h"
#include "tests/pdf_check.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// One printed span-based report (two pages), then the end from the main menu.
const std::string kOnePrinted = "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n";

class StandardPrinter : public ::testing::Test {
 protected:
  void SetUp() override { fakeSpooler(bin, "cat > '" + dir.file("job") + "'"); }
  ChildOptions printing(const std::string& makeflags) const {
    ChildOptions options;
    options.input = kOnePrinted;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()}};
    if (makeflags.empty()) {
      options.unsetEnvironment = {"MAKEFLAGS"};
    } else {
      options.environment.emplace_back("MAKEFLAGS", makeflags);
    }
    return options;
  }
  // The job lp got: the report's two pages as a PDF document.
  ::testing::AssertionResult spooled() const {
    if (!dir.has("job")) return ::testing::AssertionFailure() << "no job reached lp";
    int pages = pdfPageCount(dir.file("job"));
    if (pages != 2) return ::testing::AssertionFailure() << "the job has " << pages << " pages";
    return ::testing::AssertionSuccess();
  }
  TempDir dir, bin;
};

TEST_F(StandardPrinter, IsLeftAloneWhenReadOnlyOrNamedAsMakesJobserver) {
  struct Case {
    const char* name;
    bool readOnly;
    std::string makeflags;
  } cases[] = {
      {"open for reading only", true, ""},
      {"the write end of the jobserver's pipe", false, " -j2 --jobserver-auth=3,4"},
      {"the read end of the jobserver's pipe", false, "-j --jobserver-auth=4,5"},
      {"the older make's --jobserver-fds", false, "-j --jobserver-fds=3,4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.file("job"));
    ChildOptions options = printing(c.makeflags);
    options.printerReadOnly = c.readOnly;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(run.printer, "") << "descriptor 4 got nothing";
    EXPECT_TRUE(spooled());
  }
}

TEST_F(StandardPrinter, IsThePrinterWhenMakeNamesOtherDescriptors) {
  const std::string printed = runProgram(printing("")).printer;
  ASSERT_FALSE(printed.empty());
  for (const std::string& makeflags : {std::string("-j2 --jobserver-auth=5,6"), std::string("ks"),
                                       "-j2 --jobserver-auth=fifo:" + dir.file("no-such-fifo")}) {
    SCOPED_TRACE(makeflags);
    ChildResult run = runProgram(printing(makeflags));
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.printer, printed);
    EXPECT_FALSE(dir.has("job"));
  }
}

TEST_F(StandardPrinter, IsLeftAloneWhenItIsMakesNamedPipe) {
  const std::string fifo = dir.file("jobserver");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ChildOptions options = printing("-j2 --jobserver-auth=fifo:" + fifo);
  // Opened for reading and writing, as make 4.4 opens its named pipe, so that the open
  // does not wait for a reader.
  options.argv = {"/bin/sh", "-c", "exec \"$0\" 4<>\"$1\"", ROOFSPAN_BINARY, fifo};
  options.printer = false;
  ChildResult run = runProgram(options);
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_TRUE(spooled());
}

// make -j2 hands a recipe that runs make (here marked with +) the two ends of its
// token pipe as descriptors 3 and 4. A table printed there must not become tokens.
TEST_F(StandardPrinter, UnderARealMakeTheTableGoesToTheSpoolerNotIntoMakesPipe) {
  std::ofstream(dir.file("answers")) << kOnePrinted;
  std::ofstream(dir.file("Makefile"))
      << "all: table other\n"
      << "table:\n"
      << "\t+@readlink /proc/self/fd/4 > fd4\n"
      << "\t+@\"$(ROOFSPAN)\" < answers > screen 2> errors; echo $$? > status\n"
      << "other:\n"
      << "\t@sleep 0.2\n";
  ChildOptions options;
  options.argv = {"/usr/bin/make", "-j2", "-C", dir.path()};
  options.inputClosed = true;
  options.printer = false;
  options.environment = {{"PATH", bin.path() + ":" + searchPath()}, {"ROOFSPAN", ROOFSPAN_BINARY}};
  options.unsetEnvironment = {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"};
  ChildResult make = runChild(options);
  EXPECT_EQ(make.status, 0) << make.errorOutput;
  EXPECT_EQ(make.errorOutput, "") << "make counts its tokens right";
  ASSERT_TRUE(dir.read("fd4").starts_with("pipe:"))
      << "descriptor 4 is make's: " << dir.read("fd4");
  EXPECT_EQ(dir.read("status"), "0\n") << dir.read("errors");
  EXPECT_EQ(dir.read("errors"), "");
  EXPECT_TRUE(spooled());
}

}  // namespace
}  // namespace roofspan
