#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/cups_scheduler.h"
#include "tests/expected_bytes.h"
#include "tests/fake_spooler.h"
#include "tests/pdf_check.h"
#include "tests/printed_reports.h"
#include "tests/requirements.h"
#include "tests/root_setup.h"
#include "tests/session.h"
#include "tests/span_expected.h"

namespace roofspan {
namespace {

using namespace testing;

// The printing session against a real scheduler: a cupsd of the test's own with a
// cups-pdf queue. cups-pdf runs only under a scheduler started as root.
class RealSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OR_SKIP(runningAsRoot(), "cups-pdf runs only under a scheduler run as root");
    scheduler = std::make_unique<CupsScheduler>();
    ASSERT_EQ(scheduler->problem(), "");
  }
  // The program on the two reports, printing through lp along the system's path to the
  // destination the environment names.
  ChildResult run(std::vector<std::pair<std::string, std::string>> environment,
                  const std::vector<std::string>& arguments = {}) {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.input = kTwoReports;
    options.printer = false;
    environment.insert(environment.begin(), {"PATH", "/usr/bin:/bin"});  // unless given
    environment.push_back(scheduler->server());
    options.environment = environment;
    options.unsetEnvironment = {"LPDEST", "PRINTER"};
    options.timeoutMilliseconds = 60000;
    return runProgram(options);
  }
  std::unique_ptr<CupsScheduler> scheduler;
};

TEST_F(RealSpooler, BothReportsAreOneJobOfFourPdfPagesThatTheQueuePrints) {
  ChildResult result = run({{"LPDEST", scheduler->queue()}});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  int job = requestedJob(result.errorOutput);
  ASSERT_GT(job, 0) << "lp tells the job's id: " << result.errorOutput;
  ASSERT_TRUE(scheduler->waitForCompletion(job)) << scheduler->log();
  EXPECT_EQ(scheduler->jobs().size(), 1u);
  EXPECT_NE(scheduler->log().find("[Job " + std::to_string(job) +
                                  "] File of type application/pdf queued"),
            std::string::npos)
      << "the spooler types the document as PDF";
  EXPECT_TRUE(holdsTheTwoReports(scheduler->spooledDocument(job)));
  // What the queue made of it: cups-pdf's PDF, made through PostScript, which keeps the
  // pages but not their text. Its renderer draws the glyphs a little bolder; each page
  // carries the ink of the one sent, in the same proportion for every page.
  std::string printed = scheduler->pdfOutput(job);
  ASSERT_NE(printed, "") << scheduler->log();
  EXPECT_EQ(pdfPageCount(printed), 4);
  std::vector<double> sent = pdfInkPerPage(scheduler->spooledDocument(job));
  std::vector<double> made = pdfInkPerPage(printed);
  ASSERT_EQ(sent.size(), 4u);
  ASSERT_EQ(made.size(), 4u);
  const double proportion = made[0] / sent[0];
  EXPECT_GT(proportion, 0.5);
  EXPECT_LT(proportion, 2.0);
  for (std::size_t page = 0; page < 4; ++page) {
    EXPECT_GT(sent[page], 0.002) << "page " << page + 1 << " is not blank";
    EXPECT_NEAR(made[page] / sent[page], proportion, proportion * 0.1) << "page " << page + 1;
  }
}

TEST_F(RealSpooler, PrinterNamesTheDestinationWhenLpdestIsNotSet) {
  ChildResult result = run({{"PRINTER", scheduler->queue()}});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  int job = requestedJob(result.errorOutput);
  ASSERT_GT(job, 0) << result.errorOutput;
  EXPECT_EQ(pdfPageCount(scheduler->spooledDocument(job)), 4);
}

TEST_F(RealSpooler, PrintRawSpoolsThePrintersOwnBytes) {
  ChildResult direct = runProgram(kTwoReports);
  ASSERT_EQ(direct.status, 0);
  ChildResult result = run({{"LPDEST", scheduler->queue()}}, {"--print-raw"});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  int job = requestedJob(result.errorOutput);
  ASSERT_GT(job, 0) << result.errorOutput;
  EXPECT_EQ(visible(scheduler->spooledBytes(job)), visible(direct.printer));
  // The queue goes on with the job; its end is waited for, so that what cups-pdf makes of
  // it is there to be removed with the scheduler.
  EXPECT_TRUE(scheduler->waitForCompletion(job)) << scheduler->log();
  EXPECT_NE(scheduler->log().find("[Job " + std::to_string(job) +
                                  "] File of type application/vnd.cups-raw queued"),
            std::string::npos);
}

TEST_F(RealSpooler, PrintToWritesTheSamePagesAndGivesTheSpoolerNoJob) {
  TempDir out;
  ChildResult result = run({{"LPDEST", scheduler->queue()}}, {"--print-to", out.file("r.pdf")});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  EXPECT_EQ(result.errorOutput, "");
  EXPECT_TRUE(holdsTheTwoReports(out.file("r.pdf")));
  EXPECT_TRUE(scheduler->jobs().empty());
}

TEST_F(RealSpooler, WithoutLpTheCauseAndTheWriteFailureEndTheRunAndNoJobIsMade) {
  TempDir emptyPath;
  ChildResult result = run({{"LPDEST", scheduler->queue()}, {"PATH", emptyPath.path()}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.errorOutput,
      "PRN: cannot start the print spooler lp: No such file or directory" + CRLF +
          report("run-time error F6421: WRITE(PRN)", "- file read-only or locked against writing"));
  EXPECT_TRUE(scheduler->jobs().empty());
}

// The program on the span-based report at its closing menu, printing through the
// system's lp to this scheduler: a conversation that goes on as the test says.
ChildOptions conversing(const CupsScheduler& scheduler, const TempDir& home,
                        std::vector<std::pair<std::string, std::string>> environment) {
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY};
  options.printer = false;
  // No lpoptions of the user's names a default of its own.
  options.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", home.path()}, scheduler.server()};
  options.environment.insert(options.environment.end(), environment.begin(), environment.end());
  options.unsetEnvironment = {"COMSPEC", "LPDEST", "PRINTER"};
  options.timeoutMilliseconds = 20000;
  return options;
}

TEST_F(RealSpooler, AnInterruptionAtTheClosingMenuHandsLpTheFinishedReport) {
  // CUPS's lp creates its job as soon as it starts: a queue empty while the run waits
  // means no lp has been started before the end.
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "--print-raw" : "PDF");
    TempDir home;
    ChildOptions options = conversing(*scheduler, home, {{"LPDEST", scheduler->queue()}});
    if (raw) options.argv.emplace_back("--print-raw");
    const std::size_t before = scheduler->jobs().size();  // the jobs of earlier cases
    Conversation program(options);
    ASSERT_TRUE(program.send("1\n1\nPLATE\n1.2\n200\n40\n"));
    ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 10000));
    // Time for an lp started at the first printed byte to reach the scheduler: such an
    // lp would have made its job by now.
    EXPECT_FALSE(waitUntil([&] { return scheduler->jobs().size() > before; }, 2000))
        << "a job while the run waits: " << ::testing::PrintToString(scheduler->jobs());
    program.signal(SIGTERM);
    ChildResult end = program.finish(10000);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_TRUE(end.errorOutput.ends_with("PRN: 1 finished table printed" + CRLF))
        << end.errorOutput;
    int job = requestedJob(end.errorOutput);
    ASSERT_GT(job, 0) << "lp tells the job's id: " << end.errorOutput;
    EXPECT_EQ(scheduler->jobs().size(), before + 1);
    ASSERT_TRUE(scheduler->waitForCompletion(job)) << scheduler->log();
    if (!raw) {
      EXPECT_EQ(pdfPageCount(scheduler->spooledDocument(job)), 2);
    }
  }
}

// Without a destination lp would print to, the first choice to print says so at once,
// before the section is asked; the dialogue goes on, and lp fails at the end as it
// would have.
TEST_F(RealSpooler, AMissingDestinationIsToldAtTheFirstChoiceToPrint) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string reason;
  } cases[] = {
      {"no default destination", {}, "no default destination"},
      {"LPDEST names none",
       {{"LPDEST", "nosuch"}},
       "LPDEST environment variable names non-existent destination \"nosuch\""},
      {"PRINTER names none",
       {{"PRINTER", "nosuch"}},
       "PRINTER environment variable names non-existent destination \"nosuch\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    Conversation program(conversing(*scheduler, home, c.environment));
    ASSERT_TRUE(program.send("1\n1\n"));
    ASSERT_TRUE(program.waitForOutput(sj(span_text::kNamePrompt), 10000));
    EXPECT_EQ(program.errorOutput(), noPrinterLine(c.reason)) << "told before the name is asked";
    // A second report of the run asks nothing again.
    ASSERT_TRUE(program.send("PLATE\n1.2\n200\n40\n2\n1\nPLATE\n1.2\n200\n40\n3\n3\n"));
    ChildResult end = program.finish(20000);
    EXPECT_EQ(end.status, 1);
    EXPECT_TRUE(end.errorOutput.starts_with(noPrinterLine(c.reason) + "lp: ")) << end.errorOutput;
    EXPECT_TRUE(end.errorOutput.ends_with("PRN: the print spooler lp ended with status 1" + CRLF))
        << end.errorOutput;
    EXPECT_TRUE(scheduler->jobs().empty());
  }
}

TEST_F(RealSpooler, TheSpoolersDefaultDestinationIsFoundAndNothingIsTold) {
  ASSERT_TRUE(scheduler->makeDefault());
  TempDir home;
  ChildOptions options = conversing(*scheduler, home, {});
  options.input = kTwoReports;
  ChildResult result = runProgram(options);
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  EXPECT_EQ(result.errorOutput.find("PRN: no printer"), std::string::npos) << result.errorOutput;
  int job = requestedJob(result.errorOutput);
  ASSERT_GT(job, 0) << result.errorOutput;
  ASSERT_TRUE(scheduler->waitForCompletion(job)) << scheduler->log();
  EXPECT_TRUE(holdsTheTwoReports(scheduler->spooledDocument(job)));
}

}  // namespace
}  // namespace roofspan
