#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/field_input.h"
#include "textio/layout_writer.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/run_time_error.h"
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

// From a pipe or a device someone may be waiting for the prompt: what was written is
// out before the read. A regular file holds every answer already: the bytes stay.
TEST_F(BufferedHost, EverythingWrittenIsOutBeforeAReadUnlessTheInputIsAFile) {
  std::string rows = "row";
  for (int i = 1; i < 50; ++i) rows += CRLF + "row";
  rows += CRLF;  // with the line end the field input owes first
  for (bool file : {false, true}) {
    fake.inputIsFile = file;
    start({"5\r\n"});
    for (int i = 0; i < 50; ++i) record(fake.runtime().console, " row");
    EXPECT_EQ(consoleBytes.bytes, "");  // still held back
    std::int32_t value = 0;
    readIntegerField(fake.runtime(), value, 2, false);
    EXPECT_EQ(value, 5);
    ASSERT_EQ(input.seen.size(), 1u);
    EXPECT_EQ(input.seen[0], file ? "" : rows) << file;
    EXPECT_EQ(consoleBytes.writes.size(), file ? 0u : 1u) << file;
    fake.flush();
    EXPECT_EQ(consoleBytes.bytes, rows) << file;
  }
}

// A read from a file leaves the bytes before it unsent, but a report still sends them
// first, checked: the run ends as it does where the read sent them, with the same
// report and the same bytes on the device, whichever write the room runs out in. The
// bytes written after the read are lost unchecked at a report, as they are there.
TEST_F(BufferedHost, AReportAfterAReadFromAFileFindsTheFailureTheReadWouldHave) {
  const std::string invalid = report("run-time error F6101: READ(CON)", "- invalid INTEGER");
  const std::string noSpace =
      report("run-time error F6422: WRITE(CON)", "- no space left on device");
  // Record "a", the read, record "b", the report; then the end's line end, unchecked.
  const std::string all = "a" + CRLF + "b" + CRLF;
  for (std::size_t room = 0; room <= all.size(); ++room) {
    for (bool file : {false, true}) {
      fake.inputIsFile = file;
      start({});
      consoleBytes.room = room;
      record(fake.runtime().console, " a");
      const int status = fake.run([&] {
        sendBeforeRead(fake.runtime().order, fake.runtime().input.fileInput);
        record(fake.runtime().console, " b");
        raiseRunTimeError(ErrorCode::InvalidInteger, "CON");
      });
      const std::string where = "room " + std::to_string(room) + (file ? ", file" : ", pipe");
      EXPECT_EQ(status, 1) << where;
      EXPECT_EQ(fake.errorOutput.bytes, room == 0 ? noSpace : invalid) << where;
      EXPECT_EQ(consoleBytes.bytes, all.substr(0, room)) << where;
    }
  }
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

// A unit sends exactly a block at a time, wherever a record falls: the part of a
// record beyond the block goes with the next one. Only the end sends less.
TEST_F(BufferedHost, BlocksLeaveWholeWithTheRestCarriedOver) {
  start({});
  OutputUnit& console = fake.runtime().console;
  const std::string text = "  1.50     12     -3  *****";
  // 29 bytes a record: two full blocks and a part.
  const auto rows = static_cast<int>((2 * kOutputBlockSize + 10000) / 29);
  for (int i = 0; i < rows; ++i) writeLayout<kRow>(console, 1.5f, 12, -3, 123456);
  ASSERT_EQ(consoleBytes.writes.size(), 2u);
  EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 0);
  std::string expected = text;
  for (int i = 1; i < rows; ++i) expected += CRLF + text;
  expected += CRLF + "Stop - Program terminated." + CRLF + CRLF;
  EXPECT_EQ(consoleBytes.writes[0], expected.substr(0, kOutputBlockSize));
  EXPECT_EQ(consoleBytes.writes[1], expected.substr(kOutputBlockSize, kOutputBlockSize));
  // A block is not a whole number of records: the first block ends inside one.
  EXPECT_FALSE(consoleBytes.writes[0].ends_with(text));
  EXPECT_EQ(consoleBytes.bytes, expected);
}

// A page record of the longest text, 131 bytes, with its six control bytes, starting in
// a block filled to around the last size that has room for a record within the block,
// and to just below and at its size, where a record still starts in it and runs into
// the room behind it: it never runs past that room, and what is sent before the flush is
// whole blocks.
TEST_F(BufferedHost, AFullLengthPageRecordNeverRunsPastTheBlock) {
  const std::string pageText(kRecordBufferSize - 1, 'P');
  const std::string rowText(kRecordBufferSize - 1, 'r');
  std::vector<std::size_t> sizes;
  for (std::size_t filled = kOutputBlockSize - 141; filled <= kOutputBlockSize - 131; ++filled) {
    sizes.push_back(filled);
  }
  for (std::size_t filled = kOutputBlockSize - 2; filled <= kOutputBlockSize; ++filled) {
    sizes.push_back(filled);
  }
  for (const std::size_t filled : sizes) {
    SCOPED_TRACE("block filled to its size - " + std::to_string(kOutputBlockSize - filled));
    start({});
    OutputUnit& console = fake.runtime().console;
    // A first record, which owes no line end before it, then rows of CR LF and 131
    // bytes each. A rest of 132 bytes fits no record: the first record is then empty
    // and a row of 130 bytes follows it.
    const std::size_t rows = filled / (2 + rowText.size());
    std::size_t first = filled - rows * (2 + rowText.size());
    std::string shortRow;
    if (first == kRecordBufferSize) {
      first = 0;
      shortRow = rowText.substr(1);
    }
    ASSERT_LT(first, kRecordBufferSize);
    record(console, " " + std::string(first, 'f'));
    if (!shortRow.empty()) record(console, " " + shortRow);
    for (std::size_t i = 0; i < rows; ++i) record(console, " " + rowText);
    ASSERT_TRUE(consoleBytes.writes.empty()) << "all of it is still in the block";
    record(console, "1" + pageText);
    flushUnit(console, true);
    std::string expected(first, 'f');
    if (!shortRow.empty()) expected += CRLF + shortRow;
    for (std::size_t i = 0; i < rows; ++i) expected += CRLF + rowText;
    ASSERT_EQ(expected.size(), filled);
    expected += CRLF + FF + BS + " " + CR + pageText;
    ASSERT_FALSE(consoleBytes.writes.empty());
    for (std::size_t i = 0; i + 1 < consoleBytes.writes.size(); ++i) {
      EXPECT_EQ(consoleBytes.writes[i].size(), kOutputBlockSize);
    }
    EXPECT_LE(consoleBytes.writes.back().size(), kBlockRoom);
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
  ASSERT_EQ(consoleBytes.writes.size(), 3u);
  EXPECT_EQ(consoleBytes.writes[0].size(), kOutputBlockSize);
  EXPECT_EQ(consoleBytes.writes[1].size(), kOutputBlockSize);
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
