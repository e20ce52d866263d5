// Nothing half-made is left under any name, however the run ends: a file being printed
// has no name until it is complete, and where the file system cannot have such files,
// the short name it is written under is removed at every end the program sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/pdf_check.h"
#include "tests/printed_reports.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The span-based table for Ix 200 / Zx 40 printed, answered up to its closing menu.
const std::string kPrintedSpanReport = "1\n1\nPLATE\n1.2\n200\n40\n";

class UnfinishedFile : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(pdf) << "old"; }
  ChildOptions printingTo(const std::string& file, bool nameless) const {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "--print-to", file};
    options.printer = false;
    options.namelessFilesRefused = !nameless;
    return options;
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir out;
  std::string pdf = out.file("reports.pdf");
};

TEST_F(UnfinishedFile, SigkillLeavesNothingWhereTheFileHasNoName) {
  Conversation program(printingTo(pdf, true));
  ASSERT_TRUE(program.send(kPrintedSpanReport));
  ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 5000))
      << "the report is printed";
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << "the new file has no name";
  program.signal(SIGKILL);
  EXPECT_EQ(program.finish(5000).status, 128 + SIGKILL);
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"});
  EXPECT_EQ(out.read("reports.pdf"), "old");
}

// The signals the program ends by: the interruptions and the CPU-time limit. The file
// is begun before the first prompt; a signal puts it in place with the finished report,
// or, before any, drops it: either way its short name is gone.
TEST_F(UnfinishedFile, TheShortNameGoesAtEverySignalTheProgramSeesWithoutNamelessFiles) {
  struct Case {
    const char* name;
    std::string input;
    const char* waitFor;  // the prompt the run then waits at
    bool printed;         // a report has reached its end
  } cases[] = {
      {"before the report", "1\n1\nPLATE\n", span_text::kThicknessPrompt, false},
      {"after the report", kPrintedSpanReport, span_text::kClosingPrompt, true},
  };
  for (const Case& c : cases) {
    for (int signal : {SIGTERM, SIGINT, SIGXCPU}) {
      SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(signal));
      std::ofstream(pdf) << "old";
      Conversation program(printingTo(pdf, false));
      ASSERT_TRUE(program.send(c.input));
      ASSERT_TRUE(program.waitForOutput(sj(c.waitFor), 5000));
      std::vector<std::string> during = files();
      ASSERT_EQ(during.size(), 2u) << "the old file and the new one";
      // Hidden, and short enough to sit beside a name as long as the system allows.
      EXPECT_EQ(during[0].size(), 11u) << during[0];
      EXPECT_TRUE(during[0].starts_with(".rs")) << during[0];
      program.signal(signal);
      ChildResult end = program.finish(5000);
      EXPECT_EQ(end.status, 128 + signal);
      EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"});
      if (c.printed) {
        EXPECT_EQ(pdfPageCount(pdf), 2);
      } else {
        EXPECT_EQ(out.read("reports.pdf"), "old");
      }
    }
  }
}

// The signals that end the program at once, those it does not otherwise handle and a
// second interruption right after the first, drop the file being printed and its short
// name with it; of two at once, the first may have put the file in place already.
TEST_F(UnfinishedFile, ASignalThatEndsTheProgramAtOnceTakesTheShortNameWithoutNamelessFiles) {
  struct Case {
    const char* name;
    std::vector<int> signals;  // sent one right after the other
  } cases[] = {
      {"SIGUSR1", {SIGUSR1}},
      {"SIGALRM", {SIGALRM}},
      {"SIGUSR2", {SIGUSR2}},
      {"a real-time signal", {SIGRTMIN + 1}},
      {"SIGTERM and SIGINT at once", {SIGTERM, SIGINT}},
      {"SIGINT and SIGHUP at once", {SIGINT, SIGHUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(pdf) << "old";
    Conversation program(printingTo(pdf, false));
    ASSERT_TRUE(program.send(kPrintedSpanReport));
    ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 5000));
    ASSERT_EQ(files().size(), 2u) << "the old file and the new one";
    for (int signal : c.signals) program.signal(signal);
    ChildResult end = program.finish(5000);
    EXPECT_TRUE(std::any_of(c.signals.begin(), c.signals.end(), [&](int signal) {
      return end.status == 128 + signal;
    })) << end.status;
    EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"});
    if (c.signals.size() == 1 || out.read("reports.pdf") == "old") {
      EXPECT_EQ(out.read("reports.pdf"), "old");
    } else {
      EXPECT_EQ(pdfPageCount(pdf), 2) << "put in place whole by the first";
    }
  }
}

TEST_F(UnfinishedFile, TheFileSizeLimitLeavesNothingEitherWithoutNamelessFiles) {
  // SIGXFSZ is ignored: the write that passes the limit fails, and is reported.
  ChildOptions options = printingTo(pdf, false);
  options.input = kTwoReports;
  options.fileSizeLimit = 8192;
  ChildResult run = runChild(options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput,
            "PRN: the file " + pdf + " is not written: File too large" + CRLF +
                report("run-time error F6422: WRITE(PRN)", "- no space left on device"));
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"});
  EXPECT_EQ(out.read("reports.pdf"), "old");
}

// Nothing may need a longer name than the file's own: a table written to such a name,
// replaced by another, and the printed pages.
void writeUnderTheLongestName(const TempDir& out, bool nameless) {
  const std::string name(255, 'r');
  for (const char* table : {"span", "load"}) {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, table, "--ix", "200", "--zx", "40", "-o", out.file(name)};
    options.inputClosed = true;
    options.printer = false;
    options.namelessFilesRefused = !nameless;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    ChildResult run = runChild(options);
    EXPECT_EQ(run.status, 0) << table << ": " << run.errorOutput;
  }
  EXPECT_NE(out.read(name).find("（荷 重 基準）"), std::string::npos);
  std::filesystem::remove(out.file(name));
  ChildOptions printing;
  printing.argv = {ROOFSPAN_BINARY, "--print-to", out.file(name)};
  printing.input = kTwoReports;
  printing.printer = false;
  printing.namelessFilesRefused = !nameless;
  ChildResult printed = runChild(printing);
  EXPECT_EQ(printed.status, 0) << printed.errorOutput;
  EXPECT_TRUE(holdsTheTwoReports(out.file(name)));
}

TEST_F(UnfinishedFile, ANameAsLongAsTheSystemAllowsIsWrittenAndReplaced) {
  writeUnderTheLongestName(out, true);
  EXPECT_EQ(files(), (std::vector<std::string>{"reports.pdf", std::string(255, 'r')}));
}

TEST_F(UnfinishedFile, ANameAsLongAsTheSystemAllowsIsWrittenWithoutNamelessFiles) {
  writeUnderTheLongestName(out, false);
  EXPECT_EQ(files(), (std::vector<std::string>{"reports.pdf", std::string(255, 'r')}));
}

}  // namespace
}  // namespace roofspan
