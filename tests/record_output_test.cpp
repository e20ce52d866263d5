#include <gtest/gtest.h>

#include <string>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/layout.h"
#include "textio/output_unit.h"
#include "textio/units.h"

namespace roofspan {
namespace {

using namespace testing;

class RecordOutput : public ::testing::Test {
 protected:
  void SetUp() override { fake.startAsTerminal(); }
  OutputUnit& console() { return consoleUnit(); }
  const std::string& screen() { return fake.output.bytes; }
  // One record with control character c and text, ended normally.
  void record(char c, std::string_view text) {
    putText(console(), std::string(1, c));
    putText(console(), text);
    endRecord(console(), false);
  }
  FakeHost fake;
};

TEST_F(RecordOutput, ControlCharactersWithAndWithoutAPendingLine) {
  struct Case {
    char control;
    std::string first;  // bytes before the text when no line is pending
    std::string later;  // ... when the record before still owes its line end
  } cases[] = {
      {' ', "", CRLF},
      {'0', CRLF, CRLF + CRLF},
      {'1', CRLF + FF + BS + " " + CR, CRLF + FF + BS + " " + CR},
      {'+', CR, CR},
      {'x', "", CRLF},
  };
  for (const Case& c : cases) {
    fake.startAsTerminal();
    record(c.control, "A");
    record(c.control, "B");
    EXPECT_EQ(screen(), c.first + "A" + c.later + "B") << "control " << c.control;
  }
}

TEST_F(RecordOutput, HoldKeepsTheLineOpenAndTheNextRecordContinuesIt) {
  putText(console(), " PROMPT:");
  endRecord(console(), true);
  record(' ', "next");
  // The held line takes the next record unchanged, control character included.
  EXPECT_EQ(screen(), "PROMPT: next");
}

TEST_F(RecordOutput, GapsAreOwedUntilCharactersFollow) {
  putText(console(), " ");
  addGap(console(), 3);
  putText(console(), "x");
  addGap(console(), 5);  // at the end of the record: dropped
  lineBreak(console());
  addGap(console(), 4);  // a record of a gap alone is an empty record
  endRecord(console(), false);
  record(' ', "y");
  EXPECT_EQ(screen(), "   x" + CRLF + CRLF + "y");
}

TEST_F(RecordOutput, ALongRecordLeavesTheBufferIn132BytePieces) {
  std::string text(299, 'a');
  record(' ', text);
  ASSERT_EQ(fake.output.writes.size(), 3u);
  EXPECT_EQ(fake.output.writes[0].size(), 131u);  // 132 with the control character taken off
  EXPECT_EQ(fake.output.writes[1].size(), 132u);
  EXPECT_EQ(fake.output.writes[2].size(), 36u);
  EXPECT_EQ(screen(), text);
}

TEST_F(RecordOutput, BareItemsRecordsHoldSeventyNineCharacters) {
  writeCharItems(console(), {std::string(80, 'a')});
  EXPECT_EQ(screen(), std::string(79, 'a') + CRLF + "a");
  fake.startAsTerminal();
  writeCharItems(console(), {std::string(79, 'b')});
  record(' ', "c");
  EXPECT_EQ(screen(), std::string(79, 'b') + CRLF + CRLF + "c");  // an empty record between
  fake.startAsTerminal();
  writeCharItems(console(), {"ab", "cd"});
  EXPECT_EQ(screen(), "abcd");
}

TEST_F(RecordOutput, ClearScreenAndNewPage) {
  clearScreen();
  EXPECT_EQ(screen(), ESC + "[2J");
  clearScreen();
  record('1', "");
  EXPECT_EQ(screen(), ESC + "[2J" + CRLF + ESC + "[2J" + CRLF + FF + BS + " " + CR);
}

TEST_F(RecordOutput, PendingLineEndIsWrittenWithoutChangingTheFlags) {
  writePendingLineEnd(console());
  EXPECT_EQ(screen(), "");
  record(' ', "a");
  writePendingLineEnd(console());
  record(' ', "b");
  EXPECT_EQ(screen(), "a" + CRLF + CRLF + "b");
}

TEST_F(RecordOutput, ConnectingThePrinterTwiceKeepsOneUnit) {
  connectPrinter();
  OutputUnit& printer = channelUnit(kPrinterChannel);
  connectPrinter();
  EXPECT_EQ(&channelUnit(kPrinterChannel), &printer);
  EXPECT_EQ(printer.name, "PRN");
  EXPECT_EQ(&channelUnit(kConsoleChannel), &console());
  EXPECT_EQ(fake.printer.bytes, "");
}

TEST_F(RecordOutput, EndOfProgramClosesThePrinterFirstThenTheConsole) {
  connectPrinter();
  OutputUnit& printer = channelUnit(kPrinterChannel);
  record(' ', "a");
  putText(printer, "1");
  endRecord(printer, false);
  std::string order;
  try {
    closeAllUnits(0);
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(fake.printer.bytes, CRLF + FF + BS + " " + CR + CRLF);  // no form feed at the end
  EXPECT_EQ(screen(), "a" + CRLF);
}

TEST_F(RecordOutput, WriteFailuresEndTheProgramWithTheirReport) {
  struct Case {
    WriteFailure failure;
    std::string report;
  } cases[] = {
      {WriteFailure::NoSpace, report("run-time error F6422: WRITE(CON)", "- no space left on device")},
      {WriteFailure::AccessDenied,
       report("run-time error F6421: WRITE(CON)", "- file read-only or locked against writing")},
      // A broken pipe, a closed handle, an I/O error: bytes lost all the same.
      {WriteFailure::Other,
       report("run-time error F6421: WRITE(CON)", "- file read-only or locked against writing")},
  };
  for (const Case& c : cases) {
    fake.startAsTerminal();
    fake.output.room = 2;
    fake.output.failure = c.failure;
    int status = -1;
    try {
      record(' ', "abcdef");
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fake.errorOutput.bytes, c.report);
  }
}

// Layouts walk their elements into records.
constexpr LayoutElement kLoadColumn[] = {layout::gap(4), layout::integer(8)};
constexpr LayoutElement kRow[] = {
    layout::literal(" "), layout::gap(6), layout::fixed(7, 2), layout::repeat(2, kLoadColumn),
};

TEST_F(RecordOutput, LayoutWritesGapsAndFieldBlanksTogether) {
  const FieldValue values[] = {realValue(1.0f), integerValue(10752), integerValue(-5)};
  writeLayout(console(), kRow, values);
  EXPECT_EQ(screen(), blanks(9) + "1.00" + blanks(7) + "10752" + blanks(10) + "-5");
  EXPECT_EQ(fake.output.writes.size(), 1u);
}

TEST_F(RecordOutput, LayoutStopsAtTheFirstFieldWithoutAValue) {
  constexpr LayoutElement prompt[] = {layout::literal(" "), layout::literal("ASK:"), layout::hold(),
                                      layout::integer(3), layout::literal("never")};
  writeLayout(console(), prompt);
  EXPECT_EQ(screen(), "ASK:");
  EXPECT_TRUE(console().held);
}

TEST_F(RecordOutput, LayoutEndingInALineBreakLeavesAnEmptyRecord) {
  constexpr LayoutElement block[] = {layout::literal(" "), layout::literal("a"), layout::lineBreak()};
  writeLayout(console(), block);
  record(' ', "b");
  EXPECT_EQ(screen(), "a" + CRLF + CRLF + "b");
}

}  // namespace
}  // namespace roofspan
