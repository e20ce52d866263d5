// Descriptor 4 is the printer only when it is open for writing and is no descriptor that
// make hands its recipes as its jobserver (one MAKEFLAGS names, and a pipe or a FIFO);
// any other is left alone, and the printed tables go to the spooler.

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

// Descriptor 4 the write end of a pipe that cat copies into the file fd4, the program's
// status in the file status, as make's token pipe is a pipe.
ChildOptions onPipe(ChildOptions options, const TempDir& dir) {
  options.argv = {"/bin/sh", "-c",
                  "exec 3>&1; { \"$0\" 4>&1 >&3 3>&-; echo $? > '" + dir.file("status") +
                      "'; } | cat > '" + dir.file("fd4") + "'",
                  ROOFSPAN_BINARY};
  options.printer = false;
  return options;
}

TEST_F(StandardPrinter, IsLeftAloneWhenReadOnlyOrNamedAsMakesJobserver) {
  struct Case {
    const char* name;
    bool readOnly;  // else the write end of a pipe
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
    if (!c.readOnly) options = onPipe(options, dir);
    ChildResult run = runProgram(options);
    if (!c.readOnly) {
      EXPECT_EQ(dir.read("status"), "0\n");
      EXPECT_EQ(dir.read("fd4"), "") << "the pipe got nothing";
    }
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(run.printer, "") << "descriptor 4 got nothing";
    EXPECT_TRUE(spooled());
  }
}

// A file on descriptor 4 is the printer whatever MAKEFLAGS names: make hands on pipes
// and FIFOs only, and a recipe's own `4> report.prn` puts a file in place of its end.
TEST_F(StandardPrinter, IsThePrinterWhenItIsAFileThoughMakeflagsNamesIt) {
  const std::string printed = runProgram(printing("")).printer;
  ASSERT_FALSE(printed.empty());
  for (const std::string& makeflags :
       {std::string(" -j2 --jobserver-auth=3,4"), std::string("-j --jobserver-fds=4,5"),
        "-j2 --jobserver-auth=fifo:" + dir.file("report.prn")}) {
    SCOPED_TRACE(makeflags);
    ChildOptions options = printing(makeflags);
    // For the FIFO's form, make's "FIFO" is the very file on descriptor 4.
    options.argv = {"/bin/sh", "-c", "exec \"$0\" 4> \"$1\"", ROOFSPAN_BINARY,
                    dir.file("report.prn")};
    options.printer = false;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(dir.read("report.prn"), printed);
    EXPECT_FALSE(dir.has("job"));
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
// token pipe as descriptors 3 and 4. A table printed there must not become tokens. The
// same recipe's own `4> report.prn` puts a file in place of that end, which the
// MAKEFLAGS it inherits still names: the table is printed there.
TEST_F(StandardPrinter, UnderARealMakeTheTableGoesToTheSpoolerUnlessTheRecipeGivesAFile) {
  const std::string printed = runProgram(printing("")).printer;
  ASSERT_FALSE(printed.empty());
  struct Case {
    const char* name;
    const char* redirection;  // of the program's descriptor 4 in the recipe
  } cases[] = {{"make's pipe", ""}, {"the recipe's own file", " 4> report.prn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    std::ofstream(work.file("answers")) << kOnePrinted;
    std::ofstream(work.file("Makefile"))
        << "all: table other\n"
        << "table:\n"
        << "\t+@readlink /proc/self/fd/4 > fd4; echo \"$$MAKEFLAGS\" > makeflags\n"
        << "\t+@\"$(ROOFSPAN)\" < answers > screen 2> errors" << c.redirection
        << "; echo $$? > status\n"
        << "other:\n"
        << "\t@sleep 0.2\n";
    std::filesystem::remove(dir.file("job"));
    ChildOptions options;
    options.argv = {"/usr/bin/make", "-j2", "-C", work.path()};
    // Not closed: make's pipe would take descriptor 0 for one of its ends.
    options.inputPath = "/dev/null";
    options.printer = false;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()},
                           {"ROOFSPAN", ROOFSPAN_BINARY}};
    options.unsetEnvironment = {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"};
    ChildResult make = runChild(options);
    EXPECT_EQ(make.status, 0) << make.errorOutput;
    EXPECT_EQ(make.errorOutput, "") << "make counts its tokens right";
    ASSERT_TRUE(work.read("fd4").starts_with("pipe:"))
        << "descriptor 4 is make's: " << work.read("fd4");
    ASSERT_NE(work.read("makeflags").find("--jobserver-auth="), std::string::npos)
        << work.read("makeflags");
    EXPECT_EQ(work.read("status"), "0\n") << work.read("errors");
    EXPECT_EQ(work.read("errors"), "");
    if (*c.redirection == '\0') {
      EXPECT_TRUE(spooled());
    } else {
      EXPECT_EQ(work.read("report.prn"), printed);
      EXPECT_FALSE(dir.has("job")) << "nothing for the spooler";
    }
  }
}

}  // namespace
}  // namespace roofspan
