#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host.h"
#include "platform/path_search.h"
#include "platform/print_spooler.h"
#include "platform/terminal_display.h"
#include "platform/text_codec.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/temp_dir.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What a terminal receives for the pieces the program writes.
std::string shown(const std::vector<std::string>& pieces, bool utf8, bool flush = false) {
  RecordingOutput screen;
  TerminalDisplay display(screen, utf8);
  for (const std::string& piece : pieces) {
    WriteResult result = display.write(piece.data(), piece.size());
    EXPECT_EQ(result.written, piece.size()) << "a piece held back still counts as written";
  }
  if (flush) display.flush();
  std::string bytes = screen.bytes;
  screen.bytes.clear();  // the display's destructor may show more; only the above counts
  return bytes;
}

TEST(TerminalDisplay, ClearScreenHomesTheCursorAndFormFeedsAreDropped) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"clear screen", {ESC + "[2J"}, ESC + "[2J" + ESC + "[H"},
      {"after a pending line", {CRLF + ESC + "[2J" + CRLF}, CRLF + ESC + "[2J" + ESC + "[H" + CRLF},
      {"cut after ESC", {"A" + ESC, "[2J", "B"}, "A" + ESC + "[2J" + ESC + "[H" + "B"},
      {"cut into single bytes", {ESC, "[", "2", "J"}, ESC + "[2J" + ESC + "[H"},
      {"new page keeps BS SP CR", {CRLF + FF + BS + " " + CR + "X"}, CRLF + BS + " " + CR + "X"},
      {"form feed alone", {FF}, ""},
      {"another sequence passes", {ESC + "[1mA"}, ESC + "[1mA"},
      {"ESC before a clear screen", {ESC + ESC + "[2J"}, ESC + ESC + "[2J" + ESC + "[H"},
      {"broken clear screen", {ESC + "[2", FF + "K"}, ESC + "[2K"},
  };
  for (const Case& c : cases) {
    for (bool utf8 : {false, true}) {
      EXPECT_EQ(visible(shown(c.pieces, utf8)), visible(c.expected)) << c.name << " utf8=" << utf8;
    }
  }
}

TEST(TerminalDisplay, ShiftJisBecomesUtf8InAUtf8Terminal) {
  const std::string roof = "\x89\xAE\x8D\xAA";  // 屋根 in code page 932
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"full-width text", {roof}, "屋根"},
      {"a character cut between pieces",
       {roof.substr(0, 1), roof.substr(1, 2), roof.substr(3)},
       "屋根"},
      {"half-width middle dots", {"1 \xA5\xA5\xA5 3"}, "1 ･･･ 3"},
      {"0x5C as second byte and alone", {"\x95\x5C\x5C"}, "表\\"},
      {"full-width minus", {"\x81\x7C"}, "\xEF\xBC\x8D"},  // U+FF0D
      {"ASCII and control bytes", {" A\r\n\b"}, " A\r\n\b"},
      {"an unassigned double-byte code", {"\x85\x40\x41"}, kReplacement + "A"},
      {"a byte that starts nothing", {"\x80\x41\xFD"}, kReplacement + "A" + kReplacement},
      {"a first byte before a blank", {"\x81 "}, kReplacement + " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(c.pieces, true), c.expected) << c.name;
  }
  // A first byte at the very end waits; flushed alone it has no meaning.
  EXPECT_EQ(shown({"A\x89"}, true), "A");
  EXPECT_EQ(shown({"A\x89"}, true, true), "A" + kReplacement);
}

TEST(TerminalDisplay, OtherTerminalsGetTheShiftJisBytesUnchanged) {
  const std::string bytes = "\x89\xAE\x8D\xAA \xA5\x85\x40\x81";
  EXPECT_EQ(shown({bytes.substr(0, 3), bytes.substr(3)}, false), bytes);
}

TEST(TerminalDisplay, AFailingTerminalFailsTheWrite) {
  RecordingOutput screen;
  screen.room = 2;
  screen.failure = WriteFailure::AccessDenied;
  TerminalDisplay display(screen, true);
  WriteResult result = display.write("ABCD", 4);
  EXPECT_LT(result.written, 4u);
  EXPECT_EQ(result.failure, WriteFailure::AccessDenied);
}

TEST(TerminalInput, TypedLinesBecomeConsoleLines) {
  struct Case {
    const char* name;
    std::string typed;
    bool utf8;
    std::string expected;
  } cases[] = {
      {"ASCII", "1.2\n", true, "1.2\r\n"},
      {"empty line", "\n", true, "\r\n"},
      {"Japanese name", "波形折板A\n", true, "\x94\x67\x8C\x60\x90\xDC\x94\xC2\x41\r\n"},
      {"half-width katakana", "ｱ･\n", true, "\xB1\xA5\r\n"},
      {"no code page 932 form", "\xF0\x9F\x98\x80x\n", true, "?x\r\n"},
      {"Shift-JIS terminal", "\x94\x67\x8C\x60\n", false, "\x94\x67\x8C\x60\r\n"},
      {"cut without its line end", "abc", true, "abc"},
      // One "?" for each byte that is no part of a well-formed character, and every
      // character after it kept: a stray lead, a lone trail, an ended sequence.
      {"invalid UTF-8", "\x41\xE9\x42\xFF\x80\x43\xC3\x28\x44\n", true, "A?B??C?(D\r\n"},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80z\n", true, "?????z\r\n"},
      {"a character cut at the end", "x\xE3\x81\n", true, "x??\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible(consoleLineOf(c.typed, c.utf8)), visible(c.expected)) << c.name;
  }
}

TEST(TerminalInput, ACommandLineKeepsWholeCharactersWithinItsRoom) {
  const std::string typed = "echo あいう";  // 5 bytes, then three of 3 bytes each
  EXPECT_EQ(utf8Prefix(typed, 100), typed.size());
  EXPECT_EQ(utf8Prefix(typed, 13), 11u) << "the last character would be cut";
  EXPECT_EQ(utf8Prefix(typed, 5), 5u);
  EXPECT_EQ(utf8Prefix("a\xFF\xFF"
                       "b",
                       3),
            3u)
      << "a stray byte is a character of its own";
}

TEST(PathSearch, FindsTheFirstMatchingFileAlongThePath) {
  TempDir first, second;
  second.script("tool", "exit 0");
  std::string plain = first.file("tool");
  std::ofstream(plain) << "not a program\n";
  std::string path = first.path() + ":" + second.path();
  EXPECT_EQ(findAlongPath("tool", path, PathMatch::RegularFile), plain);
  EXPECT_EQ(findAlongPath("tool", path, PathMatch::Executable), second.file("tool"));
  EXPECT_EQ(findAlongPath("missing", path, PathMatch::RegularFile), "");
  EXPECT_EQ(findAlongPath("tool", "", PathMatch::RegularFile), "") << "PATH not set";
}

// A fake lp that counts its starts and copies its input, as the test's script says.
class Spooling : public ::testing::Test {
 protected:
  void SetUp() override { ignoreBrokenPipes(); }
  // An lp on the path that records each start, then runs body.
  void fakeLp(const std::string& body) {
    bin.script("lp", "echo started >> '" + dir.file("starts") + "'\n" + body);
  }
  std::string copyToJob() { return "cat > '" + dir.file("job") + "'"; }
  WriteResult put(std::string_view bytes) { return spooler.write(bytes.data(), bytes.size()); }
  TempDir dir, bin;
  RecordingOutput errors;
  PrintSpooler spooler{bin.path(), errors};
};

TEST_F(Spooling, AllBytesOfARunAreOneJobThatLpGetsOnlyAtTheEnd) {
  fakeLp(copyToJob());
  EXPECT_FALSE(dir.has("starts")) << "nothing printed yet, so no lp";
  for (std::string_view piece : {"\r\n\f\b \r", "first", "\r\n", "second\r\n"}) {
    WriteResult result = put(piece);
    EXPECT_EQ(result.written, piece.size());
    EXPECT_EQ(result.failure, WriteFailure::None);
  }
  EXPECT_FALSE(dir.has("starts")) << "the job is gathered until the end";
  EXPECT_EQ(spooler.finish(0), 0);
  EXPECT_EQ(dir.read("starts"), "started\n");
  EXPECT_EQ(visible(dir.read("job")), visible("\r\n\f\b \rfirst\r\nsecond\r\n"));
  EXPECT_EQ(errors.bytes, "");
}

TEST_F(Spooling, ARunThatPrintsNothingStartsNoLp) {
  fakeLp(copyToJob());
  EXPECT_EQ(spooler.finish(0), 0);
  EXPECT_FALSE(dir.has("starts"));
}

TEST_F(Spooling, WithoutAnLpThatCanRunTheCauseIsToldOnceAndWritesAreRefused) {
  std::ofstream(bin.file("lp")) << "echo not executable\n";  // a file lp that may not be run
  for (int i = 0; i < 3; ++i) {
    WriteResult result = put("abc");
    EXPECT_EQ(result.written, 0u);
    EXPECT_EQ(result.failure, WriteFailure::AccessDenied);
  }
  EXPECT_EQ(errors.bytes, "PRN: cannot start the print spooler lp: No such file or directory\r\n");
  EXPECT_EQ(spooler.finish(0), 1);
}

TEST_F(Spooling, AnLpThatFailsMakesTheStatusOne) {
  fakeLp(copyToJob() + "\nexit 3");
  EXPECT_EQ(put("job").failure, WriteFailure::None);
  EXPECT_EQ(spooler.finish(0), 1);
  EXPECT_EQ(errors.bytes, "PRN: the print spooler lp ended with status 3\r\n");
  EXPECT_EQ(dir.read("job"), "job");
}

TEST_F(Spooling, AFaultStatusIsKeptWhenLpFails) {
  fakeLp(copyToJob() + "\nexit 1");
  put("job");
  EXPECT_EQ(spooler.finish(131), 131);
}

TEST_F(Spooling, AnLpThatReadsNothingStillEndsTheJob) {
  // With a file as its input, an lp that closes it unread blocks nobody.
  fakeLp("exec 0<&-\n: > '" + dir.file("closed") + "'");
  std::string block(1 << 20, 'x');  // more than any pipe would hold
  EXPECT_EQ(put(block).written, block.size());
  EXPECT_EQ(spooler.finish(0), 0);
  EXPECT_TRUE(dir.has("closed"));
  EXPECT_EQ(errors.bytes, "");
}

TEST_F(Spooling, ACancelledJobNeverStartsLp) {
  fakeLp(copyToJob());
  EXPECT_EQ(put("part of a job").failure, WriteFailure::None);
  spooler.cancel();  // as the interruption's handler calls it
  EXPECT_EQ(spooler.finish(0), 0);
  EXPECT_FALSE(dir.has("starts"));
  EXPECT_FALSE(dir.has("job"));
}

// The printer unit on the spooler, its job finished when the run has ended, as the
// program's entry ends it.
class PrintingThroughUnits : public Spooling {
 protected:
  void startUnitsOnSpooler() {
    fake.start();
    Host host;
    host.console.input = &fake.input;
    host.console.output = &fake.output;
    host.console.errorOutput = &errors;  // reports and the spooler's causes in one stream
    host.printer = &spooler;
    host.interpreter = &fake.interpreter;
    startRuntime(runtime, host);
  }
  // Connects the printer and writes a record with control c and text to it.
  void printRecord(char c, std::string_view text) {
    connectPrinter(runtime);
    OutputUnit& printer = channelUnit(runtime, kPrinterChannel);
    record(printer, std::string(1, c) + std::string(text));
  }
  // The status the program ends with after the run's body.
  template <typename Body>
  int endProgram(Body body) {
    return spooler.finish(runToEnd(runtime, body));
  }
  int endProgram() {
    return endProgram([] {});
  }
  FakeHost fake;
  Runtime runtime;
};

TEST_F(PrintingThroughUnits, TwoReportsAreOneJobEndedWithTheProgram) {
  fakeLp(copyToJob());
  startUnitsOnSpooler();
  printRecord('1', "");
  printRecord('0', "ABC");
  printRecord('1', "");
  printRecord(' ', "DEF");
  EXPECT_EQ(endProgram(), 0);
  // New page, a record after an empty line, new page, a record, the last line end.
  EXPECT_EQ(visible(dir.read("job")), visible(CRLF + FF + BS + " " + CR + CRLF + CRLF + "ABC" +
                                              CRLF + FF + BS + " " + CR + CRLF + "DEF" + CRLF));
  EXPECT_EQ(dir.read("starts"), "started\n");
  EXPECT_EQ(errors.bytes, "");
}

TEST_F(PrintingThroughUnits, WithoutLpTheCauseComesBeforeTheWriteFailureReport) {
  startUnitsOnSpooler();  // no lp on the path
  int status = endProgram([this] {
    printRecord('1', "");
    printRecord('0', "ABC");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.bytes, "PRN: cannot start the print spooler lp: No such file or directory\r\n" +
                              report("run-time error F6421: WRITE(PRN)",
                                     "- file read-only or locked against writing"));
}

TEST_F(PrintingThroughUnits, AnLpThatFailsTurnsTheStopIntoStatusOne) {
  fakeLp(copyToJob() + "\nexit 1");
  startUnitsOnSpooler();
  printRecord('1', "");
  EXPECT_EQ(endProgram(), 1);
  EXPECT_EQ(errors.bytes, "PRN: the print spooler lp ended with status 1\r\n");
}

// Fake interpreters that write down how they were started.
class PauseInterpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    comspec = bin.script("comspec", "printf 'comspec|%s|%s' \"$1\" \"$2\" > '" + ran() + "'");
    withCommandCom.script("command.com",
                          "printf 'command.com|%s|%s' \"$1\" \"$2\" > '" + ran() + "'");
  }
  std::string ran() const { return dir.file("ran"); }
  TempDir dir, bin, withCommandCom, empty;
  std::string comspec;
};

TEST_F(PauseInterpreter, ComspecElseCommandComElseTheHostShell) {
  const std::string line = " echo shell > '" + ran() + "'";
  struct Case {
    const char* name;
    InterpreterSearch search;
    std::string expected;
  } cases[] = {
      {"COMSPEC set", {comspec, withCommandCom.path()}, "comspec|/c|" + line},
      {"COMSPEC unset", {"", empty.path() + ":" + withCommandCom.path()}, "command.com|/c|" + line},
      {"COMSPEC names nothing",
       {bin.file("none"), withCommandCom.path()},
       "command.com|/c|" + line},
      {"neither", {"", empty.path()}, "shell\n"},
      {"no PATH either", {"", ""}, "shell\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(ran());
    searchingInterpreter(c.search)->run(line);
    EXPECT_EQ(dir.read("ran"), c.expected) << c.name;
  }
}

TEST_F(PauseInterpreter, ACommandGetsTheDefaultBrokenPipeSignal) {
  ignoreBrokenPipes();
  // The signals the command's shell ignores, as the kernel reports them.
  searchingInterpreter({"", empty.path()})->run("grep SigIgn /proc/$$/status > '" + ran() + "'");
  std::string line = dir.read("ran");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  constexpr unsigned long long kBrokenPipe = 1ull << (13 - 1);  // signal 13
  EXPECT_EQ(ignored & kBrokenPipe, 0u) << line;
}

}  // namespace
}  // namespace roofspan
