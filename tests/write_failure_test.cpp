// Write failures: a full console, a printer opened for reading only or full, and a
// printer whose room runs out anywhere in a report. Each ends the program with one
// report naming the unit, and what reached a device is exactly what was accepted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kNoSpaceConsole =
    report("run-time error F6422: WRITE(CON)", "- no space left on device");
// The line the built program tells before each report, naming what failed and why.
const std::string kFullStandardOutput =
    "CON: cannot write standard output: No space left on device\r\n";
const std::string kFullPrinter = "PRN: cannot write descriptor 4: No space left on device\r\n";
const std::string kNoSpacePrinter =
    report("run-time error F6422: WRITE(PRN)", "- no space left on device");
const std::string kLockedPrinter =
    report("run-time error F6421: WRITE(PRN)", "- file read-only or locked against writing");

// The answers of a printed table and of a screen table, each ending at the main menu.
struct Session {
  const char* name;
  std::string input;
};
const Session kPrinted[] = {
    {"span table", "1\n1\nABC\n1.2\n200\n40\n3\n3\n"},
    {"load table", "2\n1\nABC\n1.2\n100\n20\n3\n3\n"},
};
const Session kOnScreen[] = {
    {"span table", "1\n2\nABC\n1.2\n200\n40\n\n3\n3\n"},
    {"load table", "2\n2\nABC\n1.2\n100\n20\n\n3\n3\n"},
};

// The last prompt before a report, the Zx prompt, as it reaches the console.
const std::string kZxPrompt = sj(" 断面係数 Zx(cm3/m): ");

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Answers that end the run with a report of their own where the console takes the bytes.
const Session kEndingEarly[] = {
    {"input ending in the dialogue", "1\n1\nABC\n"},
    {"an invalid answer", "2\nX\n"},
};

// With standard input a file the program reads on before it sends anything; the
// console's failure still ends the run, before any report the answers would give.
TEST(WriteFailureSession, AFullConsoleEndsEveryDialogueAtItsFirstRecord) {
  for (const Session& s :
       {kPrinted[0], kPrinted[1], kOnScreen[0], kOnScreen[1], kEndingEarly[0], kEndingEarly[1]}) {
    ChildOptions options;
    options.input = s.input;
    options.outputPath = "/dev/full";
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 1) << s.name;
    EXPECT_EQ(run.errorOutput, kFullStandardOutput + kNoSpaceConsole) << s.name;
    EXPECT_EQ(run.printer, "") << s.name;
  }
}

TEST(WriteFailureSession, AFullPrinterFailsAtItsFirstByteAfterThePrompts) {
  for (const Session& s : kPrinted) {
    ChildOptions options;
    options.input = s.input;
    // Descriptor 4 on the full device, put there by a shell that then becomes the program.
    options.argv = {"/bin/sh", "-c", "exec \"$0\" 4>/dev/full", ROOFSPAN_BINARY};
    ChildResult run = runProgram(options);
    EXPECT_EQ(run.status, 1) << s.name;
    EXPECT_EQ(run.errorOutput, kFullPrinter + kNoSpacePrinter) << s.name;
    EXPECT_TRUE(endsWith(run.output, kZxPrompt)) << s.name;
  }
}

// Where a device of the fake host stops taking bytes, and how it fails then.
struct Limit {
  RecordingOutput FakeHost::*device = nullptr;
  std::size_t room = 0;
  WriteFailure kind = WriteFailure::NoSpace;
};

// A whole run in process on the fake host; the exit status it ended with.
int runInProcess(FakeHost& host, const std::string& input, Limit limit = {}) {
  host.start({input});
  if (limit.device != nullptr) {
    (host.*limit.device).room = limit.room;
    (host.*limit.device).failure = limit.kind;
  }
  return host.run([&] { MainMenu(host.runtime()); });
}

struct Failure {
  WriteFailure kind;
  const std::string* report;
};

TEST(WriteFailureInProcess, APrinterThatFillsAnywhereInTheReportEndsWithOneReport) {
  for (const Session& s : kPrinted) {
    FakeHost whole;
    ASSERT_EQ(runInProcess(whole, s.input), 0) << s.name;
    ASSERT_GT(whole.printer.bytes.size(), 2000u) << s.name;
    for (Failure failure : {Failure{WriteFailure::NoSpace, &kNoSpacePrinter},
                            Failure{WriteFailure::AccessDenied, &kLockedPrinter}}) {
      // Up to the last row's last character: the line ends after it are control bytes
      // and the end of the program's line end, which go out unchecked.
      const std::size_t lastText = whole.printer.bytes.find_last_not_of(CRLF) + 1;
      for (std::size_t room = 0; room < lastText; ++room) {
        FakeHost host;
        std::string where = std::string(s.name) + ", room " + std::to_string(room);
        ASSERT_EQ(runInProcess(host, s.input, {&FakeHost::printer, room, failure.kind}), 1)
            << where;
        ASSERT_EQ(host.errorOutput.bytes, *failure.report) << where;
        // The printer holds what it took, the report's first bytes; the console stops
        // after the last prompt, with no line end owed.
        ASSERT_EQ(host.printer.bytes, whole.printer.bytes.substr(0, room)) << where;
        ASSERT_TRUE(endsWith(host.output.bytes, kZxPrompt)) << where;
        ASSERT_EQ(whole.output.bytes.compare(0, host.output.bytes.size(), host.output.bytes), 0)
            << where;
      }
    }
  }
}

TEST(WriteFailureInProcess, AConsoleThatFillsInAScreenReportEndsWithOneReport) {
  for (const Session& s : kOnScreen) {
    FakeHost whole;
    ASSERT_EQ(runInProcess(whole, s.input), 0) << s.name;
    // From the report's first byte to the pause, whose text goes out unchecked.
    const std::size_t reportStart = whole.output.bytes.find(kZxPrompt) + kZxPrompt.size();
    const std::size_t pause = whole.output.bytes.find("Pause - ");
    ASSERT_LT(reportStart, pause) << s.name;
    for (std::size_t room = reportStart; room < pause; room += 3) {
      FakeHost host;
      std::string where = std::string(s.name) + ", room " + std::to_string(room);
      ASSERT_EQ(runInProcess(host, s.input, {&FakeHost::output, room}), 1) << where;
      ASSERT_EQ(host.errorOutput.bytes, kNoSpaceConsole) << where;
      ASSERT_EQ(host.output.bytes, whole.output.bytes.substr(0, room)) << where;
    }
  }
}

TEST(WriteFailureInProcess, AnyOtherFailureEndsTheRunAsALockedDeviceDoes) {
  for (const Session& s : kPrinted) {
    FakeHost whole;
    ASSERT_EQ(runInProcess(whole, s.input), 0) << s.name;
    FakeHost host;
    EXPECT_EQ(runInProcess(host, s.input, {&FakeHost::printer, 100, WriteFailure::Other}), 1)
        << s.name;
    EXPECT_EQ(host.errorOutput.bytes, kLockedPrinter) << s.name;
    EXPECT_EQ(host.printer.bytes, whole.printer.bytes.substr(0, 100)) << s.name;
    EXPECT_TRUE(endsWith(host.output.bytes, kZxPrompt)) << s.name;
  }
}

// A report already written puts the program on its way out: its last line end, lost
// on a console that has just filled, is not reported again, whatever the first report.
TEST(WriteFailureInProcess, TheClosingLineEndLostAfterAReportIsNotReportedAgain) {
  struct Case {
    const char* name;
    std::string input;
    std::string report;
  };
  const Case cases[] = {
      {"invalid integer", "1\nABC\n",
       report("run-time error F6101: READ(CON)", "- invalid INTEGER")},
      {"end of input", "1\n",
       report("run-time error F6501: READ(CON)", "- end of file encountered")},
      {"math error", "2\n2\nABC\n1.2\n0\n20\n",
       report("run-time error M6202: MATH", "- log: SING error")},
  };
  for (const Case& c : cases) {
    FakeHost whole;
    ASSERT_EQ(runInProcess(whole, c.input), 1) << c.name;
    ASSERT_EQ(whole.errorOutput.bytes, c.report) << c.name;
    ASSERT_TRUE(endsWith(whole.output.bytes, CRLF)) << c.name;
    for (WriteFailure kind : {WriteFailure::NoSpace, WriteFailure::AccessDenied}) {
      FakeHost host;
      const std::size_t room = whole.output.bytes.size() - CRLF.size();
      EXPECT_EQ(runInProcess(host, c.input, {&FakeHost::output, room, kind}), 1) << c.name;
      EXPECT_EQ(host.errorOutput.bytes, c.report) << c.name;
      EXPECT_EQ(host.output.bytes, whole.output.bytes.substr(0, room)) << c.name;
    }
  }
}

}  // namespace
}  // namespace roofspan
