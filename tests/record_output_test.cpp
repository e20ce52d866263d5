#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/layout_writer.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan {
namespace {

using namespace testing;

class RecordOutput : public ::testing::Test {
 protected:
  void SetUp() override { fake.startAsTerminal(); }
  OutputUnit& console() { return fake.runtime().console; }
  const std::string& screen() { return fake.output.bytes; }
  // One record with control character c and text, ended normally.
  void record(char c, std::string_view text) {
    testing::record(console(), std::string(1, c) + std::string(text));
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

constexpr auto kPrompt = heldPrompt("PROMPT:");

TEST_F(RecordOutput, HoldKeepsTheLineOpenAndTheNextRecordContinuesIt) {
  writeLayout<kPrompt>(console());
  EXPECT_TRUE(console().held);
  record(' ', "next");
  // The held line takes the next record unchanged, control character included.
  EXPECT_EQ(screen(), "PROMPT: next");
}

// Record 1: gap 5 at its end is dropped. Record 2: a gap alone, an empty record.
// Record 3: an empty literal writes nothing, so its gaps are dropped too. Record 4:
// the gap's first blank is the control character.
constexpr LayoutElement kGaps[] = {
    layout::literal(" "), layout::gap(3), layout::literal("x"), layout::gap(5),
    layout::lineBreak(),  layout::gap(4), layout::lineBreak(),  layout::gap(2),
    layout::literal(""),  layout::gap(1), layout::lineBreak(),  layout::gap(2),
    layout::literal("z"),
};

TEST_F(RecordOutput, GapsAreOwedUntilCharactersFollow) {
  writeLayout<kGaps>(console());
  record(' ', "y");
  EXPECT_EQ(screen(), "   x" + CRLF + CRLF + CRLF + " z" + CRLF + "y");
}

// The longest record the buffer takes: 131 characters after the control character,
// in one write.
constexpr auto kLongText = [] {
  std::array<char, 131> text{};
  text.fill('a');
  return text;
}();
constexpr LayoutElement kLongRecord[] = {layout::literal(" "),
                                         layout::literal({kLongText.data(), kLongText.size()})};

TEST_F(RecordOutput, ARecordFillingTheBufferLeavesItInOneWrite) {
  writeLayout<kLongRecord>(console());
  writeLayout<kLongRecord>(console());
  ASSERT_EQ(fake.output.writes.size(), 2u);
  EXPECT_EQ(screen(), std::string(131, 'a') + CRLF + std::string(131, 'a'));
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
  clearScreen(fake.runtime());
  EXPECT_EQ(screen(), ESC + "[2J");
  clearScreen(fake.runtime());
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
  connectPrinter(fake.runtime());
  OutputUnit& printer = channelUnit(fake.runtime(), kPrinterChannel);
  connectPrinter(fake.runtime());
  EXPECT_EQ(&channelUnit(fake.runtime(), kPrinterChannel), &printer);
  EXPECT_EQ(printer.name, "PRN");
  EXPECT_EQ(&channelUnit(fake.runtime(), kConsoleChannel), &console());
  EXPECT_EQ(fake.printer.bytes, "");
}

TEST_F(RecordOutput, EndOfProgramClosesThePrinterFirstThenTheConsole) {
  connectPrinter(fake.runtime());
  OutputUnit& printer = channelUnit(fake.runtime(), kPrinterChannel);
  record(' ', "a");
  testing::record(printer, "1");
  EXPECT_EQ(fake.run([] {}), 0);  // the end of a run
  EXPECT_EQ(fake.printer.bytes, CRLF + FF + BS + " " + CR + CRLF);  // no form feed at the end
  EXPECT_EQ(screen(), "a" + CRLF);
}

TEST_F(RecordOutput, WriteFailuresEndTheProgramWithTheirReport) {
  struct Case {
    WriteFailure failure;
    std::string report;
  } cases[] = {
      {WriteFailure::NoSpace,
       report("run-time error F6422: WRITE(CON)", "- no space left on device")},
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
    EXPECT_EQ(fake.run([this] { record(' ', "abcdef"); }), 1);
    EXPECT_EQ(fake.errorOutput.bytes, c.report);
  }
}

// Layouts put their elements into records.
constexpr LayoutElement kLoadColumn[] = {layout::gap(4), layout::integer(8)};
constexpr LayoutElement kRow[] = {
    layout::literal(" "),
    layout::gap(6),
    layout::fixed(7, 2),
    layout::repeat(2, kLoadColumn),
};

TEST_F(RecordOutput, LayoutWritesGapsAndFieldBlanksTogether) {
  writeLayout<kRow>(console(), 1.0f, std::int32_t{10752}, std::int32_t{-5});
  EXPECT_EQ(screen(), blanks(9) + "1.00" + blanks(7) + "10752" + blanks(10) + "-5");
  EXPECT_EQ(fake.output.writes.size(), 1u);
}

// Text fields, several records and hold in one statement, the hold marking its end.
constexpr LayoutElement kNamedRows[] = {
    layout::literal("0"), layout::text(6),      layout::hold(),          layout::lineBreak(),
    layout::literal(" "), layout::text(2),      layout::gap(1),          layout::integer(3),
    layout::lineBreak(),  layout::literal("+"), layout::literal("ASK:"),
};

TEST_F(RecordOutput, LayoutWritesTextFieldsRecordsAndHold) {
  record(' ', "before");
  writeLayout<kNamedRows>(console(), std::string_view("abc"), std::string_view("wxyz"),
                          std::int32_t{7});
  EXPECT_TRUE(console().held);
  record(' ', "typed");  // after hold: the control character is text
  EXPECT_EQ(screen(), "before" + CRLF + CRLF + "   abc" + CRLF + "wx   7" + CR + "ASK: typed");
}

constexpr LayoutElement kOpenBlock[] = {layout::literal(" "), layout::literal("a"),
                                        layout::lineBreak()};

TEST_F(RecordOutput, LayoutEndingInALineBreakLeavesAnEmptyRecord) {
  writeLayout<kOpenBlock>(console());
  record(' ', "b");
  EXPECT_EQ(screen(), "a" + CRLF + CRLF + "b");
}

}  // namespace
}  // namespace roofspan
