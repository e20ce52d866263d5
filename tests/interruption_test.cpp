// Interruptions of the built program while it prints through lp, and the parent's
// choices it starts with. A stand-in lp records its starts, the bytes it receives and
// whether it saw the end of its input: a job cut short must never be handed over.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/path_search.h"
#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kCancelled = "PRN: the print job was cancelled" + CRLF;

// Three printed reports, the last two recalculations; the run then waits at the
// closing menu.
const std::string kThreePrinted = "1\n1\nABC\n1.2\n200\n40\n1\n1.2\n110\n40\n1\n1.6\n300\n50\n";

class InterruptedPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    bin.script("lp", "echo started >> '" + dir.file("starts") + "'\n/bin/cat > '" +
                         dir.file("received") + "'\necho end-of-input > '" + dir.file("ended") +
                         "'");
  }
  // The program printing through the stand-in lp, which gets the printer's own bytes.
  ChildOptions spooling() const {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "--print-raw"};
    options.printer = false;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()}};
    options.unsetEnvironment = {"COMSPEC"};
    options.timeoutMilliseconds = 10000;
    return options;
  }
  void interruptThreeReports(int signal);
  TempDir dir, bin, temporary;
};

// The run is interrupted by the signal while three printed reports wait for the end of
// the run: the job is dropped, lp is never started, and the run ends by that signal.
void InterruptedPrinting::interruptThreeReports(int signal) {
  SCOPED_TRACE("signal " + std::to_string(signal));
  ChildOptions options = spooling();
  options.environment.emplace_back("TMPDIR", temporary.path());
  Conversation program(options);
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
  EXPECT_EQ(end.errorOutput, kCancelled);
  EXPECT_FALSE(waitUntil([&] { return dir.has("starts"); }, 300)) << "lp was never started";
  EXPECT_FALSE(dir.has("received"));
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

TEST_F(InterruptedPrinting, AnInterruptionDropsTheJobStartsNoLpAndEndsByItsSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) interruptThreeReports(signal);
}

// The signals whose default action dumps core, on their own: an emulator running the
// program says so on the standard error output. SIGXCPU: the CPU-time limit, reached as
// the program prints.
TEST_F(InterruptedPrinting, ASignalThatDumpsCoreDropsTheJobStartsNoLpAndEndsByIt) {
  for (int signal : {SIGQUIT, SIGXCPU}) interruptThreeReports(signal);
}

TEST_F(InterruptedPrinting, AnInterruptionBeforeAnythingIsPrintedStartsNoJob) {
  Conversation program(spooling());
  ASSERT_TRUE(program.send("1\n1\nABC\n"));
  ASSERT_TRUE(program.waitForOutput(sj(span_text::kThicknessPrompt), 5000));
  program.signal(SIGTERM);
  ChildResult end = program.finish(5000);
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(end.errorOutput, "");
  EXPECT_FALSE(dir.has("starts"));
}

TEST_F(InterruptedPrinting, AJobEndsWholeWhenTheParentIgnoresChildrenOrClosedStandardError) {
  ChildResult whole = runProgram(kThreePrinted + "3\n3\n");
  ASSERT_EQ(whole.status, 0);
  struct Parent {
    const char* name;
    bool childSignalIgnored;
    bool errorClosed;
  } parents[] = {{"SIGCHLD ignored", true, false}, {"standard error closed", false, true}};
  for (const Parent& p : parents) {
    std::filesystem::remove(dir.file("ended"));
    std::filesystem::remove(dir.file("starts"));
    // The stand-in also talks, as lp does, on both of its outputs.
    bin.script("lp", "echo started >> '" + dir.file("starts") + "'\n/bin/cat > '" +
                         dir.file("received") + "'\necho request id is fake-1\n" +
                         "echo note >&2\necho end-of-input > '" + dir.file("ended") + "'");
    ChildOptions options = spooling();
    options.input = kThreePrinted + "3\n3\n";
    options.childSignalIgnored = p.childSignalIgnored;
    options.errorClosed = p.errorClosed;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << p.name << ": " << run.errorOutput;
    EXPECT_EQ(dir.read("ended"), "end-of-input\n") << p.name;
    EXPECT_EQ(dir.read("starts"), "started\n") << p.name << ": one job";
    EXPECT_EQ(visible(dir.read("received")), visible(whole.printer)) << p.name;
    EXPECT_EQ(visible(run.output), visible(whole.output)) << p.name;
    if (!p.errorClosed) {
      EXPECT_EQ(run.errorOutput, "request id is fake-1\nnote\n") << p.name;
    }
  }
}

}  // namespace
}  // namespace roofspan
