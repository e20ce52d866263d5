// Interruptions of the built program while it prints through lp: every report that
// reached its end is handed to lp, a report the signal cut is dropped, one line says
// which, and the program ends by the signal. A stand-in lp records its starts, the
// bytes it receives and whether it saw the end of its input.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "platform/path_search.h"
#include "tests/expected_bytes.h"
#include "tests/fake_spooler.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kNewPage = CRLF + FF + BS + " " + CR;

// Three printed reports, the last two recalculations; the run then waits at the
// closing menu.
const std::string kThreePrinted = "1\n1\nABC\n1.2\n200\n40\n1\n1.2\n110\n40\n1\n1.6\n300\n50\n";
const std::string kToTheEnd = "3\n3\n";

// What the printer gets from the answers in a run that ends by itself: every report,
// and the line end the last one owes, which the end of the program writes.
std::string printedBytes(const std::string& answers) {
  return runProgram(answers + kToTheEnd).printer;
}

class InterruptedPrinting : public ::testing::Test {
 protected:
  void SetUp() override { fakeLp(""); }
  // A stand-in lp that runs first, then takes the job.
  void fakeLp(const std::string& first) {
    fakeSpooler(bin, first + "echo started >> '" + dir.file("starts") + "'\n/bin/cat > '" +
                         dir.file("received") + "'\necho end-of-input > '" + dir.file("ended") +
                         "'");
  }
  // The program printing through the stand-in lp, which gets the printer's own bytes.
  ChildOptions spooling() const {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "--print-raw"};
    options.printer = false;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()}, {"TMPDIR", temporary.path()}};
    options.unsetEnvironment = {"COMSPEC"};
    options.timeoutMilliseconds = 10000;
    return options;
  }
  void interruptThreeReports(std::initializer_list<int> signals);
  TempDir dir, bin, temporary;
};

// The run is interrupted by each signal while three printed reports wait for the end of
// the run: lp is handed all three, and the run ends by that signal.
void InterruptedPrinting::interruptThreeReports(std::initializer_list<int> signals) {
  const std::string three = printedBytes(kThreePrinted);
  ASSERT_EQ(countOf(three, kNewPage), 6u) << "two pages a report";
  for (int signal : signals) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    std::filesystem::remove(dir.file("starts"));
    std::filesystem::remove(dir.file("received"));
    Conversation program(spooling());
    ASSERT_TRUE(program.send(kThreePrinted));
    for (int report = 0; report < 3; ++report) {
      ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 5000));
    }
    // Three reports are printed and the run waits: the job is gathered, not spooled,
    // and its file has no name that could be left behind.
    EXPECT_FALSE(dir.has("starts"));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    program.signal(signal);
    ChildResult end = program.finish(5000);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.status, 128 + signal) << "ended by the same signal";
    EXPECT_EQ(end.errorOutput, "PRN: 3 finished tables printed" + CRLF);
    // The program waited for lp, which had the whole job.
    EXPECT_EQ(dir.read("starts"), "started\n");
    EXPECT_EQ(dir.read("ended"), "end-of-input\n");
    EXPECT_EQ(visible(dir.read("received")), visible(three));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  }
}

TEST_F(InterruptedPrinting, EveryFinishedReportReachesLpAndTheRunEndsByItsSignal) {
  interruptThreeReports({SIGINT, SIGTERM, SIGHUP});
}

// The signals whose default action dumps core, on their own: an emulator running the
// program says so on the standard error output. SIGXCPU: the CPU-time limit, reached as
// the program prints.
TEST_F(InterruptedPrinting, ASignalThatDumpsCoreKeepsTheFinishedReportsAndEndsByIt) {
  interruptThreeReports({SIGQUIT, SIGXCPU});
}

TEST_F(InterruptedPrinting, AnInterruptionBeforeAnythingIsPrintedStartsNoJobAndSaysNothing) {
  Conversation program(spooling());
  ASSERT_TRUE(program.send("1\n1\nABC\n"));
  ASSERT_TRUE(program.waitForOutput(sj(span_text::kThicknessPrompt), 5000));
  program.signal(SIGTERM);
  ChildResult end = program.finish(5000);
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(end.errorOutput, "");
  EXPECT_FALSE(dir.has("starts"));
}

// A signal the parent set to be ignored (as nohup does SIGHUP) is no interruption: the
// run goes on, and ends well with the whole job.
TEST_F(InterruptedPrinting, ASignalTheParentIgnoredStaysIgnored) {
  const std::string one = printedBytes("1\n1\nABC\n1.2\n200\n40\n");
  const struct {
    const char* name;  // as the shell's trap names it
    int signal;
  } ignored[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}};
  for (const auto& i : ignored) {
    SCOPED_TRACE(i.name);
    std::filesystem::remove(dir.file("received"));
    ChildOptions options = spooling();
    options.argv = {"/bin/sh", "-c", std::string("trap '' ") + i.name + "; exec \"$0\" --print-raw",
                    ROOFSPAN_BINARY};
    Conversation program(options);
    ASSERT_TRUE(program.send("1\n1\nABC\n1.2\n200\n40\n"));
    ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 5000));
    program.signal(i.signal);
    ASSERT_TRUE(program.send(kToTheEnd));
    ChildResult end = program.finish(5000);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.errorOutput, "");
    EXPECT_EQ(visible(dir.read("received")), visible(one));
  }
}

// The reports of one run as answered: the first, then recalculations of the same
// section, each with the same two pages.
std::string manyReports(int count) {
  std::string answers = "1\n1\nABC\n1.2\n200\n40\n";
  for (int i = 1; i < count; ++i) answers += "1\n1.2\n200\n40\n";
  return answers;
}

// The job of the first whole reports of all: the bytes up to the report after them,
// and the line end the last one owes.
std::string firstReports(const std::string& all, int reports) {
  std::size_t at = 0;
  for (int page = 0; page <= 2 * reports && at != std::string::npos; ++page) {
    at = all.find(kNewPage, page == 0 ? 0 : at + 1);
  }
  return at == std::string::npos ? all : all.substr(0, at) + CRLF;
}

// A signal at a moment the test does not choose, into a run that prints report after
// report from a file as fast as it can: whether it comes while a report is being
// printed or between two, the job holds whole reports only, as many as the line says.
// Most come while a report is being printed, which is then said to be dropped.
TEST_F(InterruptedPrinting, AReportTheSignalCutIsDroppedAndEveryFinishedOneKept) {
  constexpr int kReports = 2000;
  const std::string answers = manyReports(kReports);
  std::ofstream(dir.file("answers")) << answers << kToTheEnd;
  const std::string all = printedBytes(answers);
  ASSERT_EQ(countOf(all, kNewPage), 2u * kReports);
  const std::regex said(
      "PRN: (nothing printed|([0-9]+) finished tables? printed)(; the table being printed "
      "was dropped)?\r\n");
  ChildOptions options = spooling();
  options.argv = {"/bin/sh", "-c",
                  "exec \"$0\" --print-raw < '" + dir.file("answers") + "' > /dev/null",
                  ROOFSPAN_BINARY};
  // How long the whole run takes here; the signals come within it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runProgram(options).status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  std::mt19937 random(20);
  std::uniform_int_distribution<long> moment(whole.count() / 5, whole.count() * 7 / 10);
  int cut = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    std::filesystem::remove(dir.file("received"));
    std::filesystem::remove(dir.file("ended"));
    Conversation program(options);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    program.signal(SIGTERM);
    ChildResult end = program.finish(10000);
    if (end.status == 0) continue;  // too late: the run had ended
    ASSERT_EQ(end.status, 128 + SIGTERM) << end.errorOutput;
    if (end.errorOutput.empty()) {
      // Before anything was printed; or as the run ended, lp being handed every report.
      if (waitUntil([&] { return dir.has("ended"); }, 5000)) {
        EXPECT_EQ(visible(dir.read("received")), visible(all)) << "the whole job";
      }
      continue;
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_match(end.errorOutput, match, said)) << end.errorOutput;
    const int finished = match[2].matched ? std::stoi(match[2]) : 0;
    if (match[3].matched) ++cut;
    if (finished == 0) {
      EXPECT_FALSE(dir.has("received")) << "no job without a finished report";
      continue;
    }
    ASSERT_TRUE(dir.has("received"));
    EXPECT_EQ(visible(dir.read("received")), visible(firstReports(all, finished)))
        << finished << " reports";
  }
  EXPECT_GT(cut, 0) << "no attempt cut a report";
}

TEST_F(InterruptedPrinting, AJobEndsWholeWhenTheParentIgnoresChildrenOrClosedStandardError) {
  const std::string whole = printedBytes(kThreePrinted);
  struct Parent {
    const char* name;
    bool childSignalIgnored;
    bool errorClosed;
  } parents[] = {{"SIGCHLD ignored", true, false}, {"standard error closed", false, true}};
  for (const Parent& p : parents) {
    std::filesystem::remove(dir.file("ended"));
    std::filesystem::remove(dir.file("starts"));
    // The stand-in also talks, as lp does, on both of its outputs.
    fakeSpooler(bin, "echo started >> '" + dir.file("starts") + "'\n/bin/cat > '" +
                         dir.file("received") + "'\necho request id is fake-1\n" +
                         "echo note >&2\necho end-of-input > '" + dir.file("ended") + "'");
    ChildOptions options = spooling();
    options.input = kThreePrinted + kToTheEnd;
    options.childSignalIgnored = p.childSignalIgnored;
    options.errorClosed = p.errorClosed;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << p.name << ": " << run.errorOutput;
    EXPECT_EQ(dir.read("ended"), "end-of-input\n") << p.name;
    EXPECT_EQ(dir.read("starts"), "started\n") << p.name << ": one job";
    EXPECT_EQ(visible(dir.read("received")), visible(whole)) << p.name;
    if (!p.errorClosed) {
      EXPECT_EQ(run.errorOutput, "request id is fake-1\nnote\n") << p.name;
    }
  }
}

// The finishing hands the job to lp and waits for it; a second signal meanwhile ends
// the program at once, and lp, which has the whole job, goes on alone.
TEST_F(InterruptedPrinting, ASecondSignalDuringTheFinishingEndsTheProgramAtOnce) {
  const std::string one = printedBytes("1\n1\nABC\n1.2\n200\n40\n");
  fakeLp("echo > '" + dir.file("waiting") + "'\nsleep 3\n");
  Conversation program(spooling());
  ASSERT_TRUE(program.send("1\n1\nABC\n1.2\n200\n40\n"));
  ASSERT_TRUE(program.waitForOutput(sj(span_text::kClosingPrompt), 5000));
  program.signal(SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return dir.has("waiting"); }, 5000)) << "lp was started";
  // For lp as for lpstat, the end is polled for, under a time limit.
  EXPECT_TRUE(waitsOpenToInterruptions(program.pid(), "poll")) << "waits for lp";
  const auto second = std::chrono::steady_clock::now();
  program.signal(SIGINT);
  ChildResult end = program.finish(5000);
  EXPECT_LT(std::chrono::steady_clock::now() - second, std::chrono::seconds(2));
  EXPECT_EQ(end.status, 128 + SIGINT) << "ended by the second signal";
  EXPECT_TRUE(waitUntil([&] { return dir.has("ended"); }, 10000));
  EXPECT_EQ(visible(dir.read("received")), visible(one));
}

// A command at the pause is waited for; an interruption ends the wait, and the run.
TEST_F(InterruptedPrinting, AnInterruptionEndsTheWaitForThePausesCommand) {
  const std::string one = printedBytes("1\n1\nABC\n1.2\n200\n40\n");
  ChildOptions options = spooling();
  options.environment[0].second = bin.path() + ":/usr/bin:/bin";  // no command.com: sh
  Conversation program(options);
  const std::string command = "echo $$ > '" + dir.file("command") + "'; exec sleep 30";
  ASSERT_TRUE(program.send("1\n1\nABC\n1.2\n200\n40\n2\n2\nABC\n1.2\n200\n40\n" + command + "\n"));
  ASSERT_TRUE(waitUntil([&] { return !dir.read("command").empty(); }, 5000));
  EXPECT_TRUE(waitsOpenToInterruptions(program.pid(), "poll")) << "waits for the command";
  const auto sent = std::chrono::steady_clock::now();
  program.signal(SIGTERM);
  ChildResult end = program.finish(5000);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(end.errorOutput, "PRN: 1 finished table printed" + CRLF);
  EXPECT_EQ(visible(dir.read("received")), visible(one));
  ::kill(std::stoi(dir.read("command")), SIGKILL);  // the command goes on alone
}

}  // namespace
}  // namespace roofspan
