#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host.h"
#include "platform/path_search.h"
#include "platform/print_spooler.h"
#include "platform/sha256.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/temp_dir.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan {
namespace {

using namespace testing;

// The digests of FIPS 180-2's examples, the bytes given in pieces that fall across the
// 64-byte blocks every way, and one piece of all.
TEST(Sha256, GivesTheStandardsDigestsHoweverTheBytesArePieced) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{55}, std::size_t{63}, std::size_t{64},
                              std::size_t{65}, c.bytes.size() + 1}) {
      Sha256 digest;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        const std::size_t size = std::min(piece, c.bytes.size() - at);
        digest.update(c.bytes.data() + at, size);
      }
      EXPECT_EQ(digest.hex(), c.digest) << c.bytes.size() << " bytes in pieces of " << piece;
    }
  }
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
      {"COMSPEC set", {comspec, withCommandCom.path(), {}}, "comspec|/c|" + line},
      {"COMSPEC unset",
       {"", empty.path() + ":" + withCommandCom.path(), {}},
       "command.com|/c|" + line},
      {"COMSPEC names nothing",
       {bin.file("none"), withCommandCom.path(), {}},
       "command.com|/c|" + line},
      {"neither", {"", empty.path(), {}}, "shell\n"},
      {"no PATH either", {"", "", {}}, "shell\n"},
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
  searchingInterpreter({"", empty.path(), {}})
      ->run("grep SigIgn /proc/$$/status > '" + ran() + "'");
  std::string line = dir.read("ran");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  constexpr unsigned long long kBrokenPipe = 1ull << (13 - 1);  // signal 13
  EXPECT_EQ(ignored & kBrokenPipe, 0u) << line;
}

}  // namespace
}  // namespace roofspan
