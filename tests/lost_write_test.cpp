// Writes the built program loses: a reader that has gone, a closed handle, a file-size
// limit. Each ends the run at once with one line naming the unit and the system's
// reason, then the write-failure report, and status 1.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kLocked = "- file read-only or locked against writing";
const std::string kNoSpace = "- no space left on device";

// Twenty screen reports in one run: far more output than a pipe holds.
std::string manyScreenReports() {
  std::string answers = "1\n2\nABC\n1.2\n200\n40\n\n";
  for (int i = 0; i < 19; ++i) answers += "1\n1.2\n200\n40\n\n";
  return answers + "3\n3\n";
}

// The file-size limit of the tests, ten blocks of 1024 bytes.
constexpr long kTenBlocks = 10L * 1024;

const std::string kPrintedReport = "1\n1\nABC\n1.2\n200\n40\n3\n3\n";

struct LostWrite {
  const char* name;
  std::string input;
  void (*arrange)(ChildOptions&);
  std::string errors;  // all of the standard error output
};

const LostWrite kCases[] = {
    {"standard output on a pipe whose reader has gone", manyScreenReports(),
     [](ChildOptions& o) { o.outputPipeClosed = true; },
     "CON: cannot write standard output: Broken pipe" + CRLF +
         report("run-time error F6421: WRITE(CON)", kLocked)},
    {"standard output closed", manyScreenReports(), [](ChildOptions& o) { o.outputClosed = true; },
     "CON: cannot write standard output: Bad file descriptor" + CRLF +
         report("run-time error F6421: WRITE(CON)", kLocked)},
    {"a file-size limit of 10 blocks", manyScreenReports(),
     [](ChildOptions& o) { o.fileSizeLimit = kTenBlocks; },
     "CON: cannot write standard output: File too large" + CRLF +
         report("run-time error F6422: WRITE(CON)", kNoSpace)},
    {"descriptor 4 on a pipe whose reader has gone", kPrintedReport,
     [](ChildOptions& o) { o.printerPipeClosed = true; },
     "PRN: cannot write descriptor 4: Broken pipe" + CRLF +
         report("run-time error F6421: WRITE(PRN)", kLocked)},
    {"a session that ends well but cannot write its stop", "3\n",
     [](ChildOptions& o) { o.outputPipeClosed = true; },
     "CON: cannot write standard output: Broken pipe" + CRLF +
         report("run-time error F6421: WRITE(CON)", kLocked)},
};

TEST(LostWrite, EachEndsWithinASecondWithItsCauseAndReport) {
  for (const LostWrite& c : kCases) {
    ChildOptions options;
    options.input = c.input;
    c.arrange(options);
    options.timeoutMilliseconds = 10000;
    auto start = std::chrono::steady_clock::now();
    ChildResult run = runProgram(options);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errorOutput, c.errors) << c.name;
    EXPECT_LT(took, std::chrono::seconds(1)) << c.name;
  }
}

TEST(LostWrite, AFileSizeLimitKeepsTheBytesUpToItAndReportsTheRest) {
  ChildResult whole = runProgram(manyScreenReports());
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.output.size(), static_cast<std::size_t>(kTenBlocks));
  ChildOptions options;
  options.input = manyScreenReports();
  options.fileSizeLimit = kTenBlocks;
  ChildResult run = runProgram(options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(visible(run.output),
            visible(whole.output.substr(0, static_cast<std::size_t>(kTenBlocks))));
}

// The shell pipelines of a user: a reader that stops after 100 bytes, after a script of
// answers and after an endless stream of empty lines, which bring the menu back for
// ever. The program's status is written to a file by the shell.
TEST(LostWrite, AReaderThatStopsAfterAHundredBytesEndsTheRun) {
  struct Pipeline {
    const char* name;
    std::string script;
  } pipelines[] = {
      {"answers | head -c 100", "{ \"$0\" < \"$1\"; echo $? > \"$2\"; } | head -c 100 > /dev/null"},
      {"yes '' | roofspan | head -c 100",
       "yes '' | { \"$0\"; echo $? > \"$2\"; } | head -c 100 > /dev/null"},
  };
  for (const Pipeline& p : pipelines) {
    TempDir dir;
    std::ofstream(dir.file("answers"), std::ios::binary) << manyScreenReports();
    ChildOptions options;
    options.argv = {"/bin/sh",         "-c", p.script, ROOFSPAN_BINARY, dir.file("answers"),
                    dir.file("status")};
    options.timeoutMilliseconds = 10000;
    auto start = std::chrono::steady_clock::now();
    ChildResult run = runChild(options);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(run.timedOut) << p.name;
    EXPECT_EQ(dir.read("status"), "1\n") << p.name;
    EXPECT_EQ(run.errorOutput, "CON: cannot write standard output: Broken pipe" + CRLF +
                                   report("run-time error F6421: WRITE(CON)", kLocked))
        << p.name;
    EXPECT_LT(took, std::chrono::seconds(1)) << p.name;
  }
}

}  // namespace
}  // namespace roofspan
