/*
 * Checks how lines typed at a terminal or redirected from a file become integers, reals and
 * fixed-width text, and what failures, pauses and stops leave behind. Each case queues its input
 * bytes in a FakeHost, runs the reader on that host's runtime, then compares the stored value, the
 * exit status and the exact bytes written. Reads share one input buffer and one console state
 * within a host, so the order of prompts, reads and records inside a test matters. Input must be
 * queued with start or startAsTerminal before the first read, and that choice changes what happens
 * on errors and at end of input.
 */
#include "textio/field_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/layout.h"
#include "textio/pause.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan {
namespace {

using namespace testing;

// The leading blank is carriage control and does not reach the output. The final true holds the
// line end back, so the console owes it until a read or a later record settles it.
void writePrompt(FakeHost& fake, std::string_view text) {
  record(fake.runtime().console, " " + std::string(text), true);
}

// A new host for each line keeps buffered input from leaking between cases. The start value -99
// matches no expected result, so a read that stores nothing shows up as a failure.
std::int32_t readInteger2(const std::string& line) {
  FakeHost fake;
  fake.startAsTerminal({line + CRLF});
  std::int32_t value = -99;
  readIntegerField(fake.runtime(), value, 2, false);
  return value;
}

// A blank adds no digit but still takes a column: "1 5" fills its two columns with "1" and the
// blank and gives 1, while "789" stops at 78. A comma ends the field early. A # with no radix
// before it reads hexadecimal, so "#A" gives 10, and a radix with no digits after it, "2#", gives
// 0.
TEST(IntegerField, CollectsTwoColumnsWithBlanksIgnored) {
  struct Case {
    const char* line;
    std::int32_t value;
  } cases[] = {
      {"", 0},  {" 7", 7},  {"7 ", 7}, {"07", 7}, {"+7", 7},  {"7,9", 7}, {"789", 78},
      {"-", 0}, {"#A", 10}, {"#7", 7}, {"2#", 0}, {"1 5", 1}, {"\t3", 3}, {"00", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(readInteger2(c.line), c.value) << c.line;
}

// With false as the last argument a bad entry does not return to the caller: the run ends with
// status 1 and a two-line report on the error output.
TEST(IntegerField, InvalidEntriesEndTheProgramWithTheirReport) {
  struct Case {
    const char* line;
    const char* report1;
    const char* report2;
  } cases[] = {
      {"7x", "run-time error F6101: READ(CON)", "- invalid INTEGER"},
      {"x", "run-time error F6101: READ(CON)", "- invalid INTEGER"},
      {"7.", "run-time error F6101: READ(CON)", "- invalid INTEGER"},
      {"+-", "run-time error F6101: READ(CON)", "- invalid INTEGER"},
      {"1-", "run-time error F6101: READ(CON)", "- invalid INTEGER"},
      {"1#", "run-time error F6303: READ(CON)", "- illegal radix specifier"},
      {"##", "run-time error F6302: READ(CON)", "- multiple radix specifiers"},
      {"\x1a", "run-time error F6501: READ(CON)", "- end of file encountered"},
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.startAsTerminal({c.line + CRLF});
    // The prompt is held on purpose, so that the failure has an owed line end to write before the
    // program ends.
    writePrompt(fake, "Q:");
    std::int32_t value = 0;
    EXPECT_EQ(fake.run([&] { readIntegerField(fake.runtime(), value, 2, false); }), 1) << c.line;
    EXPECT_EQ(fake.errorOutput.bytes, report(c.report1, c.report2)) << c.line;
    EXPECT_EQ(fake.output.bytes, "Q:" + CRLF) << "the console's owed line end is written";
  }
}

// Ten columns are taken before conversion. "12345678901" loses its last digit, and 1234567890 is
// stored as 1234567936 because floats of that size are 128 apart. "0000000001.5" uses up its
// columns on the zeros and the 1, so the fraction is never reached.
TEST(FixedField, CollectsTenColumnsAndConverts) {
  struct Case {
    const char* line;
    float value;
  } cases[] = {
      {"", 0.0f},
      {"12", 12.0f},
      {"1.25", 1.25f},
      {" 1 . 5 ", 1.5f},
      {"1,5", 1.0f},
      {"1.5E 2", 150.0f},
      {"E5", 0.0f},
      {"-", 0.0f},
      {"12345678901", 1234567936.0f},
      {"0000000001.5", 1.0f},  // dropped zeros still take columns
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.startAsTerminal({c.line + CRLF});
    float value = -99.0f;
    readFixedField(fake.runtime(), value, 10, 0);
    EXPECT_EQ(value, c.value) << c.line;
  }
}

// An exponent letter without digits and a stray letter share one report, while a second point has
// its own. 1E39 is well formed but lies beyond the largest float, about 3.4E38, so it is reported
// as overflow.
TEST(FixedField, ErrorsAndTheirReports) {
  struct Case {
    const char* line;
    const char* report1;
    const char* report2;
  } cases[] = {
      {"1.5E", "run-time error F6103: READ(CON)", "- invalid REAL"},
      {"abc", "run-time error F6103: READ(CON)", "- invalid REAL"},
      {"..", "run-time error F6102: READ(CON)",
       "- REAL indefinite ( uninitialized or previous error )"},
      {"1E39", "run-time error F6104: READ(CON)", "- REAL math overflow"},
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.startAsTerminal({c.line + CRLF});
    float value = 0.0f;
    EXPECT_EQ(fake.run([&] { readFixedField(fake.runtime(), value, 10, 0); }), 1) << c.line;
    EXPECT_EQ(fake.errorOutput.bytes, report(c.report1, c.report2)) << c.line;
  }
}

TEST(TextField, TakesTwentyBytesAndFillsWithBlanks) {
  const std::string a = "\x82\xA0";  // あ
  const std::string kana = "\xB1";   // ｱ, half-width: one byte
  auto times = [](int n, const std::string& s) {
    std::string all;
    for (int i = 0; i < n; ++i) all += s;
    return all;
  };
  struct Case {
    std::string line;
    std::string stored;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
      {"abc", "abc" + blanks(17)},
      {"a\tb  c", "a\tb  c" + blanks(14)},
      {"", blanks(20)},
      {std::string(20, 'x'), std::string(20, 'x')},
      // A double-byte character that ends at the twentieth byte is kept.
      {times(10, a), times(10, a)},
      {times(10, a) + "z", times(10, a)},
      {std::string(18, 'x') + a + "z", std::string(18, 'x') + a},
      // One that would straddle the twentieth and twenty-first bytes is left out
      // whole, its place a blank: a first byte alone would be printed with the CR.
      {"a" + times(10, a), "a" + times(9, a) + " "},
      {std::string(19, 'x') + "\x89\xAE", std::string(19, 'x') + " "},
      {std::string(19, 'x') + "\x89", std::string(19, 'x') + " "},
      // Half-width katakana are whole in one byte, even where a second byte could stand.
      {times(21, kana), times(20, kana)},
      {"a" + times(9, a) + kana + "z", "a" + times(9, a) + kana},
      // A twentieth byte that could begin a character but is the second byte of 次 (8E 9F).
      {times(9, a) + "\x8E\x9F" + "z", times(9, a) + "\x8E\x9F"},
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.startAsTerminal({c.line + CRLF});
    // The array is neither initialised nor terminated, so the comparison covers its full twenty
    // bytes and would show a tail that was not filled with blanks.
    char name[20];
    readTextField(fake.runtime(), name, sizeof name, 20);
    EXPECT_EQ(std::string(name, sizeof name), c.stored) << c.line;
  }
}

// Reading at a terminal cancels the prompt's owed line end, so "next" lands right behind "Q:". The
// control character 0 then asks for a blank line before "after", which gives two line ends in a
// row. The last record's own line end is still owed, so the output stops at "after".
TEST(FieldInput, HeldPromptGetsNothingAndTheNextRecordStartsFresh) {
  FakeHost fake;
  fake.startAsTerminal({"5" + CRLF});
  writePrompt(fake, "Q:");
  std::int32_t value = 0;
  readIntegerField(fake.runtime(), value, 2, false);
  record(fake.runtime().console, " next");
  record(fake.runtime().console, "0after");
  // No line end after the typed line: the terminal's own echo ended it.
  EXPECT_EQ(fake.output.bytes, "Q:next" + CRLF + CRLF + "after");
}

TEST(FieldInput, ALineOf132BytesWithoutItsEndOverflowsOnADevice) {
  FakeHost fake;
  // These bytes fill a whole 132-byte read with no line end among them. From a file, a last line
  // that ends exactly at a full read is accepted instead.
  fake.startAsTerminal({std::string(132, '1')});
  float value = 0.0f;
  EXPECT_EQ(fake.run([&] { readFixedField(fake.runtime(), value, 10, 0); }), 1);
  EXPECT_EQ(fake.errorOutput.bytes,
            report("run-time error F6407: READ(CON)", "- terminal buffer overflow"));
}

TEST(FieldInput, EachReadAsksFor132Bytes) {
  FakeHost fake;
  fake.startAsTerminal({"1" + CRLF});
  std::int32_t value = 0;
  readIntegerField(fake.runtime(), value, 2, false);
  ASSERT_EQ(fake.input.requested.size(), 1u);
  EXPECT_EQ(fake.input.requested[0], 132u);
}

// Input redirected from a file: several lines arrive in one read.
class FileInput : public ::testing::Test {
 protected:
  // The final true makes an invalid entry come back as false in ok instead of ending the program.
  // The result means something only when ok is true; -99 stands for a read that stored nothing.
  std::int32_t menu(bool& ok) {
    std::int32_t value = -99;
    ok = readIntegerField(fake.runtime(), value, 2, true);
    return value;
  }
  FakeHost fake;
};

// CR LF, a bare LF and the end of the file each close a line here, and the three values must come
// from the buffer in order: 1, 22 and 3.
TEST_F(FileInput, LinesOfOneReadAreTakenOneByOne) {
  fake.start({"1\r\n22\n3"});
  std::int32_t a = 0, b = 0, c = 0;
  readIntegerField(fake.runtime(), a, 2, false);
  readIntegerField(fake.runtime(), b, 2, false);
  readIntegerField(fake.runtime(), c, 2, false);  // a last line without its line end is complete
  EXPECT_EQ(a * 100 + b * 10 + c, 100 + 220 + 3);
}

// The two-column field takes "1x" and fails with the buffer standing at the 5. Dropping the rest
// of the line here would make the second call return 3.
TEST_F(FileInput, AFailedMenuInputLeavesTheRestOfItsLine) {
  fake.start({"1x5\r\n3\r\n"});
  bool ok;
  menu(ok);
  EXPECT_FALSE(ok);        // "1x" is not an integer
  EXPECT_EQ(menu(ok), 5);  // the field goes on right after the one that failed
  EXPECT_TRUE(ok);
  EXPECT_EQ(menu(ok), 3);
}

// The same entries as in the file case above, but at a terminal the 5 goes with its failed line
// and the next call gets the next typed line.
TEST_F(FileInput, OnTheSharedConsoleAFailedMenuInputDiscardsItsLine) {
  fake.startAsTerminal({"1x5" + CRLF, "3" + CRLF});
  bool ok;
  menu(ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(menu(ok), 3);
}

TEST_F(FileInput, ACtrlZLineClosingAReadIsEndOfInputOnlyForThatLine) {
  // The first read of a file is its first 132 bytes: "1", "2", a line of 121 blanks and
  // the Ctrl-Z line; the pieces the bytes come in change nothing.
  const std::string first = "1\r\n2\r\n" + std::string(121, ' ') + CRLF + CTRL_Z + CRLF;
  // 6 bytes for the two short lines, 121 blanks, 2 for their line end, 1 for Ctrl-Z and 2 for its
  // line end make 132. The case needs the Ctrl-Z line to close the read exactly, so a change to
  // the text must keep this sum.
  ASSERT_EQ(first.size(), 132u);
  // The pieces are 40, 91 and 1 bytes long, so the final LF arrives alone and the reader must go
  // on collecting until its 132 bytes are there.
  fake.start({first.substr(0, 40), first.substr(40, 91), first.substr(131), "3\r\n"});
  bool ok;
  EXPECT_EQ(menu(ok), 1);
  EXPECT_EQ(menu(ok), 2);
  // The line of blanks is a valid entry worth 0, not an end of input, which is why ok stays true.
  EXPECT_EQ(menu(ok), 0);
  EXPECT_TRUE(ok);
  menu(ok);
  EXPECT_FALSE(ok);  // end of input, but reading goes on after it
  EXPECT_EQ(menu(ok), 3);
  EXPECT_TRUE(ok);
}

// Passing true does not soften the end of a file: the second call ends the run with status 1,
// where a terminal would get false back.
TEST_F(FileInput, EndOfInputAtTheMenuEndsTheProgram) {
  fake.start({"2\r\n" + CTRL_Z});  // the Ctrl-Z closing the file is held back
  bool ok;
  EXPECT_EQ(menu(ok), 2);
  EXPECT_EQ(fake.run([&] { menu(ok); }), 1);
  EXPECT_EQ(fake.errorOutput.bytes,
            report("run-time error F6501: READ(CON)", "- end of file encountered"));
}

// No input is queued, so the very first read meets the failure. It has its own report, distinct
// from end of input, and ends the program even for a menu.
TEST_F(FileInput, AReadErrorAtTheMenuEndsTheProgram) {
  fake.start();
  fake.input.failAtEnd = true;
  bool ok;
  EXPECT_EQ(fake.run([&] { menu(ok); }), 1);
  EXPECT_EQ(fake.errorOutput.bytes, report("run-time error F6500: READ(CON)",
                                           "- file not open for reading or file locked"));
}

TEST_F(FileInput, EndOfInputAtATerminalMenuIsAnInvalidChoice) {
  fake.startAsTerminal({"\x1a\r\n"});
  bool ok;
  menu(ok);
  EXPECT_FALSE(ok);  // the Ctrl-Z line
  // A nonzero start value tells an untouched variable from the 0 that an empty line would store.
  std::int32_t value = 7;
  EXPECT_FALSE(readIntegerField(fake.runtime(), value, 2, true));  // Ctrl-D: a read with nothing
  EXPECT_EQ(value, 7);                             // the variable keeps its value
  EXPECT_EQ(fake.errorOutput.bytes, "");
}

TEST_F(FileInput, ALastLineEndingExactlyAtAFullReadIsComplete) {
  // 129 blanks, the LF and "42" make 132 bytes, so the last line ends with the read and nothing
  // yet shows whether more follows. It must still count as complete, and only the third call meets
  // the end of input.
  std::string input = blanks(129);
  input += "\n42";
  fake.start({input});
  bool ok;
  EXPECT_EQ(menu(ok), 0);
  EXPECT_EQ(menu(ok), 42);
  EXPECT_EQ(fake.run([&] { menu(ok); }), 1);
}

// After a failed entry the next record writes the prompt's line end first, so "msg" starts its own
// line. After a successful terminal read the text would follow "Q:" directly.
TEST_F(FileInput, AFailedMenuInputKeepsTheOwedLineEnd) {
  fake.start({"x\r\n"});
  writePrompt(fake, "Q:");
  bool ok;
  menu(ok);
  EXPECT_FALSE(ok);
  record(fake.runtime().console, " msg");
  EXPECT_EQ(fake.output.bytes, "Q:" + CRLF + "msg");
}

// Trailing blanks are cut before the length is judged, so "x  " counts as one character and is not
// run. Leading blanks stay: " dir  " is passed on as " dir".
TEST(Pause, ShowsItsTextAndRunsALongerReplyAsACommand) {
  struct Case {
    std::string reply;
    std::vector<std::string> commands;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"x  ", {}},  // a single character is not run
      {" dir  ", {" dir"}},
      {"ls -l", {"ls -l"}},
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.startAsTerminal({c.reply + CRLF});
    record(fake.runtime().console, " row");
    pausePrompt(fake.runtime());
    record(fake.runtime().console, " next");
    EXPECT_EQ(fake.interpreter.lines, c.commands) << c.reply;
    // Two line ends stand between the pause text and "next", whereas a record after a held prompt
    // and a field read gets none.
    EXPECT_EQ(fake.output.bytes,
              "row" + CRLF + "Pause - Please enter a blank line (to continue) or a DOS command." +
                  CRLF + CRLF + "next");
    ASSERT_EQ(fake.input.requested.size(), 1u);
    // A pause asks for 128 bytes, not the 132 of a field read.
    EXPECT_EQ(fake.input.requested[0], 128u);
  }
}

// The first field read pulls the reply into the buffer along with its own line, so the pause must
// take it from there. Of the first 132 bytes "2" and its line end use 3, leaving 129: the reply of
// 130 letters therefore runs over into a later read. Its letters past 128 are dropped with the
// line, and the next field still finds 3.
TEST(Pause, OnAFileTakesTheNextBufferedLineWithoutItsLineEnd) {
  struct Case {
    std::string line;  // the reply's line in the file, its line end included
    std::vector<std::string> commands;
  } cases[] = {
      {"ls -l" + CRLF, {"ls -l"}},
      {"ls -l" + LF, {"ls -l"}},
      {" dir  " + CRLF, {" dir"}},
      {"x" + CRLF, {}},
      {std::string(127, 'a') + CRLF, {std::string(127, 'a')}},  // its CR is the 128th byte
      {std::string(128, 'a') + CRLF, {std::string(128, 'a')}},
      {std::string(130, 'a') + CRLF, {std::string(128, 'a')}},  // at most 128 characters
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.start({"2" + CRLF + c.line + "3" + CRLF});
    std::int32_t value = 0;
    readIntegerField(fake.runtime(), value, 2, false);
    pausePrompt(fake.runtime());
    EXPECT_EQ(fake.interpreter.lines, c.commands) << visible(c.line);
    readIntegerField(fake.runtime(), value, 2, false);
    EXPECT_EQ(value, 3) << visible(c.line) << ": the next field reads the next line";
  }
}

// The terminal read has already cancelled the prompt's line end, so the message follows "Q:"
// directly. Stopping writes the message's own line end at once, since no later record will.
TEST(Stop, WritesItsMessageAndEndsWithStatusZero) {
  FakeHost fake;
  fake.startAsTerminal({"3" + CRLF});
  writePrompt(fake, "Q:");
  std::int32_t value = 0;
  readIntegerField(fake.runtime(), value, 2, true);
  EXPECT_EQ(fake.run([&] { stopProgram(fake.runtime()); }), 0);
  EXPECT_EQ(fake.output.bytes, "Q:Stop - Program terminated." + CRLF);
}

}  // namespace
}  // namespace roofspan
