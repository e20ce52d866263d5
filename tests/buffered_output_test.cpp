#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/field_input.h"
#include "textio/layout_writer.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan {
namespace {

using namespace testing;

constexpr LayoutElement kColumn[] = {layout::gap(2), layout::integer(5)};
constexpr LayoutElement kRow[] = {layout::literal(" "), layout::fixed(6, 2),
                                  layout::repeat(3, kColumn)};
constexpr LayoutElement kHeldRow[] = {layout::literal("0"), layout::literal("ask"), layout::hold()};
constexpr LayoutElement kPageRow[] = {layout::literal("1"), layout::integer(3)};

// A host whose console output and printer are buffered, as off a terminal.
class BufferedHost : public ::testing::Test {
 protected:
  BufferedHost() { fake.buffered = true; }
  void start(std::vector<std::string> lines) {
    fake.start(std::move(lines));
    fake.input.watched = &fake.output;
  }
  FakeHost fake;
  RecordingOutput& consoleBytes = fake.output;
  RecordingOutput& printerBytes = fake.printer;
  ScriptedInput& input = fake.input;
};

TEST_F(BufferedHost, EverythingWrittenIsOutBeforeAReadAndInFewWrites) {
  start({"5\r\n"});
  for (int i = 0; i < 50; ++i) record(fake.runtime().console, " row");
  EXPECT_EQ(consoleBytes.bytes, "");  // still held back
  std::int32_t value = 0;
  readIntegerField(fake.runtime(), value, 2, false);
  ASSERT_EQ(input.seen.size(), 1u);
  std::string rows = "row";
  for (int i = 1; i < 50; ++i) rows += CRLF + "row";
  EXPECT_EQ(input.seen[0], rows + CRLF);  // with the line end the field input owes first
  EXPECT_EQ(consoleBytes.writes.size(), 1u);
}

TEST_F(BufferedHost, TheOtherUnitsBytesGoOutBeforeAUnitWrites) {
  start({});
  connectPrinter(fake.runtime());
  record(channelUnit(fake.runtime(), kPrinterChannel), " report");
  EXPECT_EQ(printerBytes.bytes, "");
  clearScreen(fake.runtime());
  EXPECT_EQ(printerBytes.bytes, "report");  // the printer's bytes left when the console wrote
  EXPECT_EQ(consoleBytes.bytes, "");
}

TEST_F(BufferedHost, TheEndOfTheProgramSendsEverythingWithTheLastLineEnds) {
  start({});
  connectPrinter(fake.runtime());
  record(channelUnit(fake.runtime(), kPrinterChannel), " p");
  record(fake.runtime().console, " c");
  EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 0);
  EXPECT_EQ(printerBytes.bytes, "p" + CRLF);
  // The stop's own line end, its text, then the end of the program's: the flags still
  // owe the record's line end.
  EXPECT_EQ(consoleBytes.bytes, "c" + CRLF + "Stop - Program terminated." + CRLF + CRLF);
}

TEST_F(BufferedHost, AFailureFoundAtAFlushIsReportedForItsUnit) {
  struct Case {
    RecordingOutput* device;
    int channel;
    WriteFailure failure;
    std::string report;
  } cases[] = {
      {&consoleBytes, kConsoleChannel, WriteFailure::NoSpace,
       report("run-time error F6422: WRITE(CON)", "- no space left on device")},
      {&printerBytes, kPrinterChannel, WriteFailure::AccessDenied,
       report("run-time error F6421: WRITE(PRN)", "- file read-only or locked against writing")},
  };
  for (const Case& c : cases) {
    start({});
    c.device->room = 0;
    c.device->failure = c.failure;
    connectPrinter(fake.runtime());
    record(channelUnit(fake.runtime(), c.channel), " held back");
    // Held back until the stop: the failure still ends the program with status 1.
    EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 1);
    EXPECT_EQ(fake.errorOutput.bytes, c.report);
  }
}

// A unit's block goes out when the next record might not fit: each write but the last
// is nearly a whole block and ends right after a record's text, the line end that
// record owes starting the next write; the bytes are those of one record a write.
TEST_F(BufferedHost, AFullBlockLeavesAtARecordsEnd) {
  start({});
  OutputUnit& console = fake.runtime().console;
  const std::string text = "  1.50     12     -3  *****";
  const int rows = 5000;  // about 145,000 bytes: two full blocks and a part
  for (int i = 0; i < rows; ++i) writeLayout<kRow>(console, 1.5f, 12, -3, 123456);
  ASSERT_EQ(consoleBytes.writes.size(), 2u);
  for (const std::string& write : consoleBytes.writes) {
    EXPECT_LE(write.size(), kOutputBlockSize);
    EXPECT_GT(write.size(), kOutputBlockSize - kControlRoom - kRecordBufferSize);
    EXPECT_TRUE(write.ends_with(text)) << write.size();
  }
  EXPECT_TRUE(consoleBytes.writes[1].starts_with(CRLF + text));
  EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 0);
  std::string expected = text;
  for (int i = 1; i < rows; ++i) expected += CRLF + text;
  expected += CRLF + "Stop - Program terminated." + CRLF + CRLF;
  EXPECT_EQ(consoleBytes.bytes, expected);
}

// A page record of the longest text, 131 bytes, with its six control bytes, starting in
// a block filled to just below, at, and just above the last size that still has room
// for any record: it goes into the block or after it, never past its end.
TEST_F(BufferedHost, AFullLengthPageRecordNeverRunsPastTheBlock) {
  const std::string pageText(kRecordBufferSize - 1, 'P');
  const std::string rowText(kRecordBufferSize - 1, 'r');
  for (std::size_t filled = kOutputBlockSize - 141; filled <= kOutputBlockSize - 131; ++filled) {
    SCOPED_TRACE("block filled to 64 KiB - " + std::to_string(kOutputBlockSize - filled));
    start({});
    OutputUnit& console = fake.runtime().console;
    // A first record, which owes no line end before it, then rows of CR LF and 131
    // bytes each.
    const std::size_t rows = filled / (2 + rowText.size());
    const std::size_t first = filled - rows * (2 + rowText.size());
    ASSERT_LT(first, kRecordBufferSize);
    record(console, " " + std::string(first, 'f'));
    for (std::size_t i = 0; i < rows; ++i) record(console, " " + rowText);
    ASSERT_TRUE(consoleBytes.writes.empty()) << "all of it is still in the block";
    record(console, "1" + pageText);
    flushUnit(console, true);
    std::string expected(first, 'f');
    for (std::size_t i = 0; i < rows; ++i) expected += CRLF + rowText;
    ASSERT_EQ(expected.size(), filled);
    expected += CRLF + FF + BS + " " + CR + pageText;
    for (const std::string& write : consoleBytes.writes) EXPECT_LE(write.size(), kOutputBlockSize);
    EXPECT_EQ(consoleBytes.bytes, expected);
  }
}

// Bytes outside records longer than the room left, or than a whole block, arrive whole
// and in order, in writes no larger than a block.
TEST_F(BufferedHost, BytesOutsideRecordsFillBlocksInOrder) {
  start({});
  OutputUnit& console = fake.runtime().console;
  record(console, " first");
  std::string many;
  for (int i = 0; many.size() < 2 * kOutputBlockSize + 100; ++i) many += std::to_string(i) + ",";
  writeOutsideRecord(console, many);
  record(console, " last");
  flushUnit(console, true);
  EXPECT_EQ(consoleBytes.bytes, "first" + many + CRLF + "last");
  for (const std::string& write : consoleBytes.writes) EXPECT_LE(write.size(), kOutputBlockSize);
  EXPECT_EQ(consoleBytes.writes.size(), 3u);
}

// Records of constant layouts through buffered devices keep their bytes and their
// order, between units and after hold.
TEST_F(BufferedHost, LayoutRecordsKeepTheirBytesThroughTheBuffers) {
  start({});
  const std::int32_t a = 12;
  const std::int32_t b = -3;
  const std::int32_t c = 123456;
  const std::string text = "  1.50     12     -3  *****";
  OutputUnit& console = fake.runtime().console;
  writeLayout<kRow>(console, 1.5f, a, b, c);  // the first record: no line end owed yet
  writeLayout<kRow>(console, 1.5f, a, b, c);
  writeLayout<kHeldRow>(console);
  writeLayout<kRow>(console, 1.5f, a, b, c);  // after hold its control character is text
  writeLayout<kRow>(console, 1.5f, a, b, c);
  connectPrinter(fake.runtime());
  OutputUnit& printer = channelUnit(fake.runtime(), kPrinterChannel);
  writeLayout<kRow>(printer, 1.5f, a, b, c);
  writeLayout<kPageRow>(printer, a);
  writeLayout<kRow>(console, 2.0f, a, b, c);  // after the printer wrote
  EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 0);
  EXPECT_EQ(printerBytes.bytes, text + CRLF + FF + BS + " " + CR + " 12" + CRLF);
  const std::string shown = text + CRLF + text + CRLF + CRLF + "ask" + " " + text + CRLF + text +
                            CRLF + "  2.00     12     -3  *****";
  EXPECT_EQ(consoleBytes.bytes.substr(0, shown.size()), shown);
}

}  // namespace
}  // namespace roofspan
