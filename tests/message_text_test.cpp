// What a message shows of what it did not write itself: one line whatever a value holds,
// no byte a terminal would act on, and little of a long value. On the text alone, then
// on the program as a user runs it (arguments with line ends, a catalogue cell that
// would retitle and clear a terminal, a cell of 20 MB), and at a terminal under tmux.
#include "platform/message_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/command_run.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

using namespace testing;

// n bytes of c (the string constructor's size would look like a mistake).
std::string filled(std::size_t n, char c) {
  std::string text;
  text.resize(n, c);
  return text;
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(MessageText, AValueIsQuotedWithItsControlCharactersEscapedAndItsCharactersWhole) {
  const std::string nul("a\0b", 3);
  const struct {
    std::string value;
    std::string quoted;
  } cases[] = {
      {"200", "'200'"},
      {"", "''"},
      {"--bo\ngus", "'--bo\\ngus'"},  // LF
      {"\r", "'\\r'"},                // CR
      {"a\tb", "'a\\tb'"},
      {nul, "'a\\x00b'"},                                           // NUL
      {"\x1b]0;pwned\x07\x1b[2J", "'\\x1b]0;pwned\\x07\\x1b[2J'"},  // ESC, BEL
      {"x\x7f", "'x\\x7f'"},                                        // DEL
      {"\x1f", "'\\x1f'"},
      // UTF-8: U+009B (CSI) is a control; U+00A0 and Japanese are not.
      {std::string("\xC2\x9B") + "2J", "'\\xc2\\x9b2J'"},
      {"\xC2\xA0\xE6\x8A\x98\xE6\x9D\xBF", "'\xC2\xA0\xE6\x8A\x98\xE6\x9D\xBF'"},
      // Shift-JIS: a second byte of 5C or 9F is part of its character and kept; a
      // byte 80 to 9F that begins no character is a C1 control.
      {"\x95\x5C\x8E\x9F", "'\x95\x5C\x8E\x9F'"},  // 表次
      {"\xC2\x82\xA0", "'\xC2\x82\xA0'"},          // ﾂあ: not UTF-8 as a whole
      {std::string("\x9B") + "2J", "'\\x9b2J'"},
      {"\x82\xA0\x80", "'\x82\xA0\\x80'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedValue(c.value), c.quoted) << c.value;
}

TEST(MessageText, ALongValueShowsItsFirstSixtyCharactersAndItsSize) {
  const struct {
    std::string value;
    std::string quoted;
  } cases[] = {
      {std::string(60, '1'), "'" + std::string(60, '1') + "'"},
      {std::string(61, '1'), "'" + std::string(60, '1') + "...' (61 bytes)"},
      // Three bytes a character in UTF-8, two in Shift-JIS: never cut inside one.
      {repeated("あ", 61), "'" + repeated("あ", 60) + "...' (183 bytes)"},
      {"a" + repeated("\x82\xA0", 60), "'a" + repeated("\x82\xA0", 59) + "...' (121 bytes)"},
      // An escape is one character of the value.
      {std::string(61, '\n'), "'" + repeated("\\n", 60) + "...' (61 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedValue(c.value), c.quoted);
  const std::string huge = filled(100'000'000, '7');
  EXPECT_EQ(quotedValue(huge), "'" + std::string(60, '7') + "...' (100000000 bytes)");
}

TEST(MessageText, ALineIsOneLineWhateverItHolds) {
  EXPECT_EQ(messageLine("out\n.csv: No such file"), "out\\n.csv: No such file\n");
  EXPECT_EQ(messageLine("PRN: \x1b[2J", "\r\n"), "PRN: \\x1b[2J\r\n");
  // What is quoted already is not escaped again.
  const std::string quoted = quotedValue("a\\nb\n");
  EXPECT_EQ(messageLine("x: " + quoted), "x: 'a\\nb\\n'\n");
  // A file's name is shown whole to 60 characters; past them its start and its end.
  EXPECT_EQ(shownName("/tmp/a\nb.csv"), "/tmp/a\\nb.csv");
  const std::string path = "/home/user/" + std::string(40, 'd') + "/sheet.pdf";  // 61
  EXPECT_EQ(shownName(path.substr(0, 60)), path.substr(0, 60));
  EXPECT_EQ(shownName(path), "/home/user/ddddddddd..." + std::string(30, 'd') + "/sheet.pdf");
  EXPECT_EQ(shownName(repeated("あ", 100)), repeated("あ", 20) + "..." + repeated("あ", 40));
}

// The program's messages, as a user meets them.
TEST(MessageText, TheProgramWritesEachMessageOnOneLine) {
  TempDir dir;
  std::ofstream(dir.file("a.csv")) << "name,t,ix,zx\nA,1,200,40\n";
  const struct {
    std::vector<std::string> arguments;
    std::string errorOutput;
  } cases[] = {
      {{"span", "--ix", "200", "--zx", "40", "--bo\ngus"},
       "roofspan span: unknown option '--bo\\ngus'\n"
       "Try 'roofspan span --help' for the options.\n"},
      {{"\r"}, "roofspan: unknown command '\\r'\nTry 'roofspan --help' for more information.\n"},
      {{"--version", "\x1b[2J"},
       "roofspan: --version: takes no other argument ('\\x1b[2J')\n"
       "Try 'roofspan --help' for more information.\n"},
      {{"catalog", dir.file("a.csv"), "b\nc.csv"},
       "roofspan catalog: 'b\\nc.csv': only one catalogue file is read\n"
       "Try 'roofspan catalog --help' for the options.\n"},
      {{"span", "--ix", "200", "--zx", "40", "-o", dir.file("no\nsuch/t.csv")},
       "roofspan span: " + dir.path() + "/no\\nsuch/t.csv: No such file or directory\n"},
      {{"--print-to", dir.file("no\nsuch/r.pdf")},
       "PRN: cannot create the file " + dir.path() +
           "/no\\nsuch/r.pdf: No such file or directory\r\n"},
      {{"catalog", dir.file("a\r.csv")},
       "roofspan catalog: " + dir.path() + "/a\\r.csv: No such file or directory\n"},
      {{"span", "--ix", "200", "--zx", "40", "--project", std::string(100'000, 'p')},
       "roofspan span: --project: '" + std::string(60, 'p') +
           "...' (100000 bytes) is longer than the title block's 40 characters\n"
           "Try 'roofspan span --help' for the options.\n"},
  };
  for (const auto& c : cases) {
    ChildResult run = runCommand(c.arguments);
    EXPECT_EQ(run.errorOutput, c.errorOutput);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.status, 0);
  }
}

// A catalogue is another's file: its cells reach standard error escaped, and a cell of
// 20 MB is not written back whole.
TEST(MessageText, ACatalogueCellReachesStandardErrorEscapedAndCut) {
  TempDir dir;
  // The name would set the terminal's title and clear it; its section's span table is
  // a floating-point fault, which names the section.
  std::ofstream(dir.file("esc.csv")) << "name,t,ix,zx,table\n"
                                        "\"\x1b]0;pwned\x07\x1b[2J\",0.8,1E30,40,span\n"
                                        "B,1,200,40,span\n";
  ChildResult fault =
      runCommand({"catalog", dir.file("esc.csv"), "--format", "csv", "-o", dir.file("out.csv")});
  EXPECT_EQ(fault.status, 1);
  EXPECT_EQ(fault.errorOutput,
            "roofspan catalog: " + dir.file("esc.csv") +
                ", line 2 (\\x1b]0;pwned\\x07\\x1b[2J, span): run-time error M6101: MATH - "
                "floating-point error: invalid\n"
                "roofspan catalog: 1 of 2 tables written; 1 of 2 sections with a table not "
                "written\n");
  // A cell as long as a record may be is quoted by its start and its size; a record of
  // 20 MB is refused by its length, in a line that quotes none of it.
  std::ofstream(dir.file("big.csv")) << "name,t,ix,zx\nA,1," << filled(60'000, '1') << ",40\n";
  ChildResult big = runCommand(
      {"catalog", dir.file("big.csv"), "--format", "csv", "-o", dir.file("big-out.csv")});
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.errorOutput, "roofspan catalog: " + dir.file("big.csv") +
                                 ", line 2, column 3 (ix): '" + std::string(60, '1') +
                                 "...' (60000 bytes) is more than the field's ten columns "
                                 "read as one number\n");
  std::ofstream(dir.file("huge.csv")) << "name,t,ix,zx\nA,1," << filled(20'000'000, '1') << ",40\n";
  ChildResult huge = runCommand(
      {"catalog", dir.file("huge.csv"), "--format", "csv", "-o", dir.file("big-out.csv")});
  EXPECT_EQ(huge.status, 2);
  const std::string hugeStart = "roofspan catalog: " + dir.file("huge.csv") + ", line 2";
  EXPECT_EQ(huge.errorOutput.substr(0, hugeStart.size()), hugeStart);
  EXPECT_EQ(huge.errorOutput.find('\n'), huge.errorOutput.size() - 1) << huge.errorOutput;
  EXPECT_EQ(huge.errorOutput.find(std::string(61, '1')), std::string::npos) << huge.errorOutput;
  EXPECT_FALSE(dir.has("big-out.csv"));
}

// At a real terminal: the cell's bytes would retitle the pane and clear what it shows.
TEST(MessageText, ATerminalShowsTheEscapesAndActsOnNone) {
  TempDir files;
  std::ofstream(files.file("esc.csv")) << "name,t,ix,zx,table\n"
                                          "\"\x1b]0;pwned\x07\x1b[2J\",0.8,1E30,40,span\n";
  TmuxPane pane("printf 'before\\n'; '" + std::string(ROOFSPAN_BINARY) + "' catalog '" +
                files.file("esc.csv") + "' --format csv -o '" + files.file("out.csv") +
                "'; echo \"exit $?\" > '" + files.file("status") + "'; sleep 60");
  REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");  // .ci/run installs it
  ASSERT_TRUE(exitedWith(files, 1));
  const std::vector<std::string> screen = pane.screen();
  ASSERT_GE(screen.size(), 2U);
  EXPECT_EQ(screen[0], "before");  // not cleared
  EXPECT_NE(screen[1].find("(\\x1b]0;pwned\\x07\\x1b[2J, span)"), std::string::npos) << screen[1];
  const std::string title = pane.run({"display-message", "-p", "#{pane_title}"}).output;
  EXPECT_EQ(title.find("pwned"), std::string::npos) << title;
}

}  // namespace
}  // namespace roofspan
