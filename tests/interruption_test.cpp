// Interruptions of the built program while it prints through lp, and the parent's
// choices it starts with. A stand-in lp records the bytes it receives and whether it
// saw the end of its input: a job cut short must never be handed over as whole.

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
    // Like the real lp it withdraws the job it has begun when it is terminated; the shell
    // runs the trap once cat has ended.
    bin.script("lp", "echo started >> '" + dir.file("starts") + "'\ntrap 'echo withdrawn > \"" +
                         dir.file("outcome") + "\"; exit 1' TERM\n/bin/cat > '" +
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
  TempDir dir, bin;
};

TEST_F(InterruptedPrinting, AnInterruptionCancelsTheJobBeforeItsInputEndsAndEndsByItsSignal) {
  ChildResult whole = runProgram(kThreePrinted + "3\n3\n");
  ASSERT_EQ(whole.status, 0);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    // The stand-in writes into dir: each signal starts afresh.
    std::filesystem::remove(dir.file("received"));
    std::filesystem::remove(dir.file("ended"));
    std::filesystem::remove(dir.file("starts"));
    std::filesystem::remove(dir.file("outcome"));
    Conversation program(spooling());
    ASSERT_TRUE(program.send(kThreePrinted));
    for (int report = 0; report < 3; ++report) {
      ASSERT_TRUE(program.waitForOutput(span_text::closingPrompt(), 5000));
    }
    // What the reports printed reached lp before the program waited for input.
    ASSERT_TRUE(waitUntil([&] { return dir.read("received").size() + 2 >= whole.printer.size(); }));
    program.signal(signal);
    ChildResult end = program.finish(5000);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.status, 128 + signal) << "ended by the same signal";
    EXPECT_EQ(end.errorOutput, kCancelled);
    EXPECT_EQ(dir.read("starts"), "started\n");
    // lp was told to withdraw the job before its input ended: it never finished one.
    EXPECT_TRUE(waitUntil([&] { return dir.read("outcome") == "withdrawn\n"; }));
    EXPECT_FALSE(waitUntil([&] { return dir.has("ended"); }, 300));
    std::string received = dir.read("received");
    EXPECT_LT(received.size(), whole.printer.size());
    EXPECT_EQ(visible(received), visible(whole.printer.substr(0, received.size())));
  }
}

TEST_F(InterruptedPrinting, AnInterruptionBeforeAnythingIsPrintedStartsNoJob) {
  Conversation program(spooling());
  ASSERT_TRUE(program.send("1\n1\nABC\n"));
  ASSERT_TRUE(program.waitForOutput(span_text::thicknessPrompt(), 5000));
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
    // The stand-in also talks, as lp does, on both of its outputs.
    bin.script("lp", "/bin/cat > '" + dir.file("received") + "'\necho request id is fake-1\n" +
                         "echo note >&2\necho end-of-input > '" + dir.file("ended") + "'");
    ChildOptions options = spooling();
    options.input = kThreePrinted + "3\n3\n";
    options.childSignalIgnored = p.childSignalIgnored;
    options.errorClosed = p.errorClosed;
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 0) << p.name << ": " << run.errorOutput;
    EXPECT_EQ(dir.read("ended"), "end-of-input\n") << p.name;
    EXPECT_EQ(visible(dir.read("received")), visible(whole.printer)) << p.name;
    EXPECT_EQ(visible(run.output), visible(whole.output)) << p.name;
    if (!p.errorClosed) {
      EXPECT_EQ(run.errorOutput, "request id is fake-1\nnote\n") << p.name;
    }
  }
}

}  // namespace
}  // namespace roofspan
