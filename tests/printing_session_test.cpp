#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/path_search.h"
#include "tests/expected_bytes.h"
#include "tests/fake_spooler.h"
#include "tests/pdf_check.h"
#include "tests/requirements.h"
#include "tests/root_setup.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kNewPage = CRLF + FF + BS + " " + CR;
const std::string kStop = "Stop - Program terminated." + CRLF;
const std::string kWriteFailure =
    report("run-time error F6421: WRITE(PRN)", "- file read-only or locked against writing");

// A span-based table printed for a plate, with the answers from the print question on.
std::string printedReport(const std::string& ix) { return "1\nPLATE\n1.2\n" + ix + "\n40\n"; }

// Two printed reports in one run: Ix 200 gives 50 rows, then a recalculation with Ix 110
// gives 40; each has two new pages, the second after its 40th row.
const std::string kTwoPrintedReports = "1\n" + printedReport("200") + "1\n1.2\n110\n40\n3\n3\n";

// The program with descriptor 4 closed, so that it prints through lp along path; the
// fake lp comes first on it, and where none is wanted the path holds no other.
ChildResult runSpooling(const std::string& input, const std::string& path,
                        const std::vector<std::string>& arguments = {}) {
  ChildOptions options;
  if (!arguments.empty()) options.argv.push_back(ROOFSPAN_BINARY);
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.input = input;
  options.printer = false;
  options.environment = {{"PATH", path}};
  options.unsetEnvironment = {"COMSPEC"};
  return runProgram(options);
}

class PrintingSession : public ::testing::Test {
 protected:
  // An lp that records each start and then runs body.
  void fakeLp(const std::string& body) {
    fakeSpooler(bin, "echo started >> '" + dir.file("starts") + "'\n" + body);
  }
  std::string copyToJob() const { return "/bin/cat > '" + dir.file("job") + "'"; }
  TempDir dir, bin;
};

TEST_F(PrintingSession, TwoReportsReachLpAsOnePdfJobOfTheirPages) {
  ChildResult direct = runProgram(kTwoPrintedReports);
  ASSERT_EQ(direct.status, 0) << direct.errorOutput;
  ASSERT_EQ(countOf(direct.printer, kNewPage), 4u);
  // Like the real lp, it tells the job's id; that must not get into the screen's bytes.
  fakeLp(copyToJob() + "\necho \"$@\" > '" + dir.file("arguments") + "'" +
         "\necho 'request id is fake-1 (1 file(s))'");
  ChildResult spooled = runSpooling(kTwoPrintedReports, bin.path() + ":" + searchPath());
  EXPECT_EQ(spooled.status, 0) << spooled.errorOutput;
  EXPECT_EQ(dir.read("starts"), "started\n");
  EXPECT_EQ(dir.read("arguments"), "-t roofspan\n");
  EXPECT_EQ(dir.read("job").rfind("%PDF-", 0), 0u);
  // Ix 200: 40 rows and 10; Ix 110: 40 rows, then a page of heading and column heads.
  EXPECT_EQ(pdfPageCount(dir.file("job")), 4);
  EXPECT_EQ(visible(spooled.output), visible(direct.output));
  EXPECT_EQ(spooled.errorOutput, "request id is fake-1 (1 file(s))\n");
}

TEST_F(PrintingSession, PrintRawHandsLpTheBytesOfDescriptorFour) {
  ChildResult direct = runProgram(kTwoPrintedReports);
  ASSERT_EQ(direct.status, 0) << direct.errorOutput;
  fakeLp(copyToJob() + "\necho \"$@\" > '" + dir.file("arguments") + "'");
  ChildResult spooled =
      runSpooling(kTwoPrintedReports, bin.path() + ":" + searchPath(), {"--print-raw"});
  EXPECT_EQ(spooled.status, 0) << spooled.errorOutput;
  EXPECT_EQ(dir.read("starts"), "started\n");
  EXPECT_EQ(dir.read("arguments"), "-t roofspan -o raw\n");
  EXPECT_EQ(visible(dir.read("job")), visible(direct.printer));
  EXPECT_EQ(visible(spooled.output), visible(direct.output));
}

TEST_F(PrintingSession, ARunThatPrintsNothingStartsNoLp) {
  fakeLp(copyToJob());
  ChildResult run = runSpooling("1\n2\nPLATE\n1.2\n200\n40\n\n3\n3\n", bin.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(dir.has("starts"));
}

TEST_F(PrintingSession, WithoutLpTheCauseAndTheWriteFailureEndTheRun) {
  ChildResult run = runSpooling("1\n" + printedReport("200") + "3\n3\n", bin.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput, "PRN: cannot start the print spooler lp: No such file or directory" +
                                 CRLF + kWriteFailure);
}

TEST_F(PrintingSession, AnLpThatFailsIsToldAndTheStatusIsOne) {
  fakeLp(copyToJob() + "\nexit 1");
  ChildResult run =
      runSpooling("1\n" + printedReport("200") + "3\n3\n", bin.path() + ":" + searchPath());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput, "PRN: the print spooler lp ended with status 1" + CRLF);
  EXPECT_EQ(run.output.substr(run.output.size() - kStop.size()), kStop) << "the stop came first";
}

TEST_F(PrintingSession, AJobFileThatCannotBeMadeOrWrittenEndsTheRunAndStartsNoLp) {
  fakeLp(copyToJob());
  struct Case {
    const char* name;
    std::string temporaryDirectory;
    long fileSizeLimit;
    std::string errorOutput;
  } cases[] = {
      {"no such directory", dir.file("missing"), -1,
       "PRN: cannot make the print job's temporary file: No such file or directory" + CRLF +
           kWriteFailure},
      // Two printed reports hold more than 1,024 bytes.
      {"the file-size limit", dir.path(), 1024,
       "PRN: cannot write the print job's temporary file: File too large" + CRLF +
           report("run-time error F6422: WRITE(PRN)", "- no space left on device")},
  };
  for (const Case& c : cases) {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "--print-raw"};
    options.input = kTwoPrintedReports;
    options.printer = false;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()},
                           {"TMPDIR", c.temporaryDirectory}};
    options.unsetEnvironment = {"COMSPEC"};
    options.fileSizeLimit = c.fileSizeLimit;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errorOutput, c.errorOutput) << c.name;
    EXPECT_FALSE(dir.has("starts")) << c.name << ": a job not kept whole is not handed over";
  }
}

// A disk with no room for the printed pages, whether it fills as they are written (here
// at the end, where one report's pages are written) or cannot take even a new file: the
// cause, then the report of a printer write that finds no room, as anywhere else.
TEST_F(PrintingSession, ADiskWithNoRoomIsToldAsNoSpaceLeftAfterItsCause) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  fakeLp(copyToJob());
  MountedTmpfs full("64k", 100), noInodes("1m", 1);  // the root directory takes the one
  ASSERT_TRUE(full.mounted() && noInodes.mounted());
  ASSERT_TRUE(full.fill("filler"));
  const std::string noSpace =
      report("run-time error F6422: WRITE(PRN)", "- no space left on device");
  struct Case {
    const char* name;
    std::string temporaryDirectory;
    std::string printTo;  // empty: through lp
    std::string cause;
    bool reported = true;  // the printer's report follows: something was printed
  } cases[] = {
      {"the job's file fills", full.path(), "",
       "PRN: cannot write the print job's temporary file: No space left on device"},
      {"the job's file cannot be made", noInodes.path(), "",
       "PRN: cannot make the print job's temporary file: No space left on device"},
      {"the file printed to fills", dir.path(), full.path() + "/report.pdf",
       "PRN: the file " + full.path() + "/report.pdf is not written: No space left on device"},
      // Made before the first prompt: nothing is asked, nothing printed.
      {"the file printed to cannot be made", dir.path(), noInodes.path() + "/report.pdf",
       "PRN: cannot create the file " + noInodes.path() + "/report.pdf: No space left on device",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOptions options;
    if (!c.printTo.empty()) options.argv = {ROOFSPAN_BINARY, "--print-to", c.printTo};
    options.input = "1\n" + printedReport("200") + "3\n3\n";
    options.printer = false;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()},
                           {"TMPDIR", c.temporaryDirectory}};
    options.unsetEnvironment = {"COMSPEC"};
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput, c.cause + CRLF + (c.reported ? noSpace : ""));
    EXPECT_FALSE(dir.has("starts")) << "no job is handed over";
    EXPECT_FALSE(std::filesystem::exists(full.path() + "/report.pdf"));
  }
}

// The seconds between two moments, as a figure for a message.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A spooler that does not answer lpstat -d keeps the dialogue for five seconds at most:
// lpstat is ended, a line says so, and the dialogue goes on to print through lp.
TEST_F(PrintingSession, AnLpstatThatDoesNotAnswerIsEndedAfterFiveSecondsAndSaidSo) {
  fakeLp(copyToJob());
  bin.script("lpstat", "echo $$ > '" + dir.file("lpstat") + "'\nexec sleep 30");
  ChildOptions options;
  options.printer = false;
  options.environment = {{"PATH", bin.path() + ":" + searchPath()}};
  options.unsetEnvironment = {"COMSPEC"};
  options.argv = {ROOFSPAN_BINARY};
  Conversation program(options);
  const auto chosen = std::chrono::steady_clock::now();
  ASSERT_TRUE(program.send("1\n1\n"));
  ASSERT_TRUE(program.waitForOutput(sj(span_text::kNamePrompt), 9000))
      << "no prompt after " << secondsSince(chosen) << " s";
  EXPECT_GE(secondsSince(chosen), 4.5) << "the spooler is given its five seconds";
  EXPECT_EQ(
      program.errorOutput(),
      "PRN: lpstat -d gave no answer within 5 seconds; the destination is not checked" + CRLF);
  ASSERT_TRUE(dir.has("lpstat"));
  const int lpstat = std::stoi(dir.read("lpstat"));
  EXPECT_NE(::kill(lpstat, 0), 0) << "lpstat was ended";
  ::kill(lpstat, SIGKILL);  // should it have been left behind
  ASSERT_TRUE(program.send("PLATE\n1.2\n200\n40\n3\n3\n"));
  ChildResult end = program.finish(5000);
  EXPECT_EQ(end.status, 0) << end.errorOutput;
  EXPECT_EQ(dir.read("starts"), "started\n");
  EXPECT_EQ(pdfPageCount(dir.file("job")), 2);
}

// An lp that does not end is left to go on alone after five seconds, with the job
// whole: the run says so and ends with status 1, since the printing is not known done.
TEST_F(PrintingSession, AnLpThatDoesNotEndIsLeftAfterFiveSecondsAndTheStatusIsOne) {
  fakeLp(copyToJob() + "\necho $$ > '" + dir.file("lp") + "'\nexec sleep 30");
  ChildOptions options;
  options.input = "1\n" + printedReport("200") + "3\n3\n";
  options.printer = false;
  options.environment = {{"PATH", bin.path() + ":" + searchPath()}};
  options.unsetEnvironment = {"COMSPEC"};
  options.timeoutMilliseconds = 9000;
  const auto start = std::chrono::steady_clock::now();
  ChildResult run = runProgram(options);
  const double took = secondsSince(start);
  if (dir.has("lp")) ::kill(std::stoi(dir.read("lp")), SIGKILL);
  EXPECT_FALSE(run.timedOut) << "waited for lp " << took << " s";
  EXPECT_GE(took, 4.5);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput,
            "PRN: the print spooler lp has not ended within 5 seconds; it goes on alone, and "
            "whether it queues the job is not known" +
                CRLF);
  EXPECT_EQ(pdfPageCount(dir.file("job")), 2) << "lp had the whole job";
}

// The pause of a screen table, answered with a command line.
std::string pausedRun(const std::string& reply) {
  return "1\n2\nPLATE\n1.2\n200\n40\n" + reply + "\n3\n3\n";
}

TEST(PauseSession, ThePauseRunsItsLineWithComspecElseCommandComElseTheShell) {
  TempDir dir, bin;
  std::string comspec =
      bin.script("comspec", "printf 'comspec|%s|%s' \"$1\" \"$2\" > '" + dir.file("ran") + "'");
  TempDir withCommandCom, empty;
  withCommandCom.script("command.com",
                        "printf 'command.com|%s|%s' \"$1\" \"$2\" > '" + dir.file("ran") + "'");
  const std::string line = "echo shell > '" + dir.file("ran") + "'";
  struct Case {
    const char* name;
    std::string comspec;  // empty: not set
    std::string path;
    std::string ran;
  } cases[] = {
      {"COMSPEC set", comspec, withCommandCom.path(), "comspec|/c|" + line},
      {"command.com along PATH", "", withCommandCom.path(), "command.com|/c|" + line},
      {"neither", "", empty.path(), "shell\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.file("ran"));
    ChildOptions options;
    options.input = pausedRun(line);
    options.environment = {{"PATH", c.path}};
    if (c.comspec.empty()) {
      options.unsetEnvironment = {"COMSPEC"};
    } else {
      options.environment.emplace_back("COMSPEC", c.comspec);
    }
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(dir.read("ran"), c.ran) << c.name;
  }
}

}  // namespace
}  // namespace roofspan
