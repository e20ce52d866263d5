// Answers through a pipe: whatever pieces the bytes come in, and however long the
// writer waits between them, the program reads the lines a file of the same bytes
// gives; and a writer that waits for each prompt before its answer is never left
// waiting.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"
#include "textio/output_unit.h"

namespace roofspan {
namespace {

using namespace testing;
using namespace testing::span_text;

const std::string NUL(1, '\0');

// Answers of whole sessions, with the line ends, Ctrl-Z and NUL bytes, Shift-JIS
// names and long lines that the reading rules treat specially.
struct Script {
  const char* name;
  std::string bytes;
};

// The prefix, a line of blanks, then a Ctrl-Z line that ends exactly at byte 132.
std::string ctrlZLineEndingTheBuffer(const std::string& prefix) {
  return prefix + std::string(132 - prefix.size() - 5, ' ') + CRLF + CTRL_Z + CRLF;
}

// The prefix and a line of blanks filling the first buffer, then a Ctrl-Z line that
// starts the second one and ends the input.
std::string ctrlZLineStartingTheSecondBuffer(const std::string& prefix) {
  return prefix + std::string(132 - prefix.size() - 2, ' ') + CRLF + CTRL_Z + CRLF;
}

const std::vector<Script>& scripts() {
  static const std::vector<Script> all = {
      {"screen table and a recalculation, CR LF",
       "1\r\n2\r\nABC\r\n1.2\r\n200\r\n40\r\n\r\n1\r\n1.6\r\n300\r\n50\r\n\r\n3\r\n3\r\n"},
      {"printed load table, LF", "2\n1\nABC\n1.2\n100\n20\n3\n3\n"},
      {"Shift-JIS name",
       "1\r\n2\r\n" + sj("折板ソ７５") + "\r\n1.2\r\n200\r\n40\r\n\r\n3\r\n3\r\n"},
      {"a Ctrl-Z closing the file", "1\r\n1\r\nX\r\n1.2\r\n200\r\n40\r\n3\r\n3\r\n" + CTRL_Z},
      {"NUL bytes and Ctrl-Z closing the file", "2\n1\nX\n1\n100\n20\n3\n3\n" + NUL + CTRL_Z + NUL},
      {"NUL and Ctrl-Z inside lines", "1\n2\nA" + NUL + "B" + CTRL_Z + "C\n1.2\n200\n40\n\n3\n3\n"},
      {"a name longer than a buffer",
       "1\r\n2\r\n" + std::string(300, 'N') + "\r\n1.2\r\n200\r\n40\r\n\r\n3\r\n3\r\n"},
      // The first buffer ends in the Ctrl-Z line: end of input at the menu is an invalid
      // choice there, and reading goes on; at the thickness it ends the run.
      {"a Ctrl-Z line ending the first buffer at the menu",
       ctrlZLineEndingTheBuffer("1\r\n2\r\nABC\r\n1.2\r\n200\r\n40\r\n\r\n3\r\n") + "3\r\n"},
      {"a Ctrl-Z line ending the first buffer at the thickness",
       ctrlZLineEndingTheBuffer("1\r\n2\r\n") + "1.2\r\n200\r\n40\r\n\r\n3\r\n3\r\n"},
      // A Ctrl-Z line that is a buffer's first line and the end of the input: end of
      // input at once, though the pipe cannot know that nothing follows until it ends.
      {"a Ctrl-Z line alone, first in the first buffer", CTRL_Z + CRLF},
      {"a Ctrl-Z line first in the second buffer at the menu",
       ctrlZLineStartingTheSecondBuffer("1\r\n2\r\nABC\r\n1.2\r\n200\r\n40\r\n\r\n3\r\n")},
      {"a Ctrl-Z line first in the second buffer at the thickness",
       ctrlZLineStartingTheSecondBuffer("1\r\n2\r\n")},
      // The NUL closing the input is held back, so the Ctrl-Z line before it ends the read.
      {"a Ctrl-Z line and a NUL closing the file",
       "1\n2\nABC\n1.2\n200\n40\n\n3\n" + CTRL_Z + CRLF + NUL},
      {"a Ctrl-Z line inside the first buffer",
       "1\r\n2\r\nABC\r\n1.2\r\n200\r\n40\r\n\r\n3\r\n" + CTRL_Z + CRLF + "3\r\n3\r\n"},
      {"a last line without its line end", "1\n2\nABC\n1.2\n200\n40\n\n3\n3"},
      {"a pause command", "1\n2\nABC\n1.2\n200\n40\necho  one two\n3\n3\n"},
      {"answers that run out", "1\r\n2\r\nABC\r\n1.2\r\n"},
      {"an invalid field", "1\n2\nABC\n1.2.3\n"},
  };
  return all;
}

bool special(char c) {
  auto u = static_cast<unsigned char>(c);
  return c == '\r' || c == '\n' || c == '\x1a' || c == '\0' || (u >= 0x81 && u <= 0x9F) ||
         (u >= 0xE0 && u <= 0xFC);
}

// The points where a writer might cut: around every byte the rules look at (line ends,
// so also between CR and LF; Ctrl-Z; NUL; the first byte of a Shift-JIS character),
// around every 132-byte boundary, and in the middle of every line.
std::set<std::size_t> cutPoints(const std::string& bytes) {
  std::set<std::size_t> cuts;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (special(bytes[i])) {
      cuts.insert(i);
      cuts.insert(i + 1);
    }
    if (bytes[i] == '\n') {
      cuts.insert((lineStart + i) / 2);
      lineStart = i + 1;
    }
  }
  for (std::size_t b = 132; b < bytes.size() + 2; b += 132) {
    cuts.insert(b - 1);
    cuts.insert(b);
    cuts.insert(b + 1);
  }
  std::set<std::size_t> inside;
  for (std::size_t c : cuts) {
    if (c > 0 && c < bytes.size()) inside.insert(c);
  }
  return inside;
}

std::vector<std::string> cutAt(const std::string& bytes, const std::set<std::size_t>& cuts) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t c : cuts) {
    pieces.push_back(bytes.substr(from, c - from));
    from = c;
  }
  pieces.push_back(bytes.substr(from));
  return pieces;
}

// What one run did: its bytes, its status and the commands its pause ran.
struct Outcome {
  ChildResult run;
  std::string commands;
};

Outcome runScript(const std::string& input, const std::vector<std::string>& pieces, int gap) {
  TempDir dir;
  ChildOptions options;
  options.input = input;
  options.inputPieces = pieces;
  options.pieceGapMilliseconds = gap;
  // The pause's interpreter records each command line it is given.
  options.environment = {
      {"COMSPEC", dir.script("interpreter", "printf '%s|' \"$2\" >> '" + dir.file("ran") + "'")}};
  options.timeoutMilliseconds = 20000;
  Outcome outcome{runProgram(options), ""};
  outcome.commands = dir.read("ran");
  return outcome;
}

void expectSame(const Outcome& file, const Outcome& piped, const std::string& where) {
  EXPECT_FALSE(piped.run.timedOut) << where;
  EXPECT_EQ(piped.run.status, file.run.status) << where;
  EXPECT_EQ(visible(piped.run.output), visible(file.run.output)) << where;
  EXPECT_EQ(visible(piped.run.printer), visible(file.run.printer)) << where;
  EXPECT_EQ(piped.run.errorOutput, file.run.errorOutput) << where;
  EXPECT_EQ(piped.commands, file.commands) << where;
}

TEST(PipeInput, EveryScriptCutAtEveryTelltalePointReadsAsFromAFile) {
  for (const Script& s : scripts()) {
    Outcome file = runScript(s.bytes, {}, 0);
    ASSERT_FALSE(file.run.timedOut) << s.name;
    std::set<std::size_t> cuts = cutPoints(s.bytes);
    // All the cuts at once, the writer pausing before each piece.
    expectSame(file, runScript("", cutAt(s.bytes, cuts), 3), std::string(s.name) + ", all cuts");
    // Each cut on its own: the first piece waits while the program has read it.
    for (std::size_t c : cuts) {
      expectSame(file, runScript("", cutAt(s.bytes, {c}), 20),
                 std::string(s.name) + ", cut at " + std::to_string(c));
    }
  }
}

TEST(PipeInput, ScriptsFedByteByByteOrInRandomPiecesReadAsFromAFile) {
  std::mt19937 random(11);
  for (const Script& s : scripts()) {
    Outcome file = runScript(s.bytes, {}, 0);
    std::set<std::size_t> everyByte;
    for (std::size_t i = 1; i < s.bytes.size(); ++i) everyByte.insert(i);
    expectSame(file, runScript("", cutAt(s.bytes, everyByte), 1),
               std::string(s.name) + ", byte by byte");
    for (int round = 0; round < 3; ++round) {
      std::set<std::size_t> cuts;
      std::uniform_int_distribution<std::size_t> at(1, s.bytes.size() - 1);
      for (int n = 0; n < 6; ++n) cuts.insert(at(random));
      expectSame(file, runScript("", cutAt(s.bytes, cuts), 2),
                 std::string(s.name) + ", random round " + std::to_string(round));
    }
  }
}

// The issue's own example: a fixed field cut after its decimal point.
TEST(PipeInput, AFieldCutAfterItsPointIsOneField) {
  const std::string bytes = "1\n2\nABC\n1.2\n200\n40\n\n3\n3\n";
  Outcome piped = runScript("", {"1\n2\nABC\n1.", "2\n200\n40\n\n3\n3\n"}, 500);
  EXPECT_EQ(piped.run.status, 0);
  EXPECT_EQ(piped.commands, "");  // "40" reached Zx, not the pause
  EXPECT_NE(piped.run.output.find(sj("1.20")), std::string::npos);
  expectSame(runScript(bytes, {}, 0), piped, "cut after the point");
}

// Answers from a file leave the bytes of the screen in the unit's block across reads;
// a report first sends those a read left unsent. Here a full block leaves between the
// last read and a floating-point fault: 22 recalculations of the span table of
// 200/40, 20 load tables of 100/20, then a span table of Ix 1E37, whose first load
// overflows. The report must send nothing again, and the run end as the same answers
// through a pipe end it, where every read sends all the bytes before it.
std::string fullBlockThenFault() {
  std::string input = "1\r\n2\r\nABC\r\n1.2\r\n200\r\n40\r\n\r\n";
  for (int i = 0; i < 22; ++i) input += "1\r\n1.2\r\n200\r\n40\r\n\r\n";
  input += "3\r\n2\r\n2\r\nABC\r\n1.2\r\n100\r\n20\r\n\r\n";
  for (int i = 0; i < 19; ++i) input += "1\r\n1.2\r\n100\r\n20\r\n\r\n";
  return input + "3\r\n1\r\n2\r\nABC\r\n1.2\r\n1E37\r\n";  // then Zx, the last read
}

TEST(PipeInput, AFaultAfterAFullBlockSinceTheLastReadEndsAsThroughAPipe) {
  const std::string beforeLastRead = fullBlockThenFault();
  const std::string answers = beforeLastRead + "40\r\n";
  const std::string overflow =
      report("run-time error M6104: MATH", "- floating-point error: overflow");

  // What the session tests: by its last read fewer bytes than a block were written (the
  // answers ending there end the run at that read, with everything before it written),
  // and a write reaching the block's end came after it, before the fault: a file of a
  // byte less takes it in part, and its failure is the report.
  ChildResult atLastRead = runProgram(beforeLastRead);
  ASSERT_EQ(atLastRead.errorOutput,
            report("run-time error F6501: READ(CON)", "- end of file encountered"));
  ASSERT_LT(atLastRead.output.size(), kOutputBlockSize) << "a block left before the last read";
  ChildOptions limited;
  limited.input = answers;
  limited.fileSizeLimit = static_cast<long>(kOutputBlockSize) - 1;
  ChildResult blockCut = runProgram(limited);
  ASSERT_EQ(blockCut.errorOutput,
            "CON: cannot write standard output: File too large" + CRLF +
                report("run-time error F6422: WRITE(CON)", "- no space left on device"))
      << "no block left between the last read and the fault";

  ChildResult file = runProgram(answers);
  EXPECT_EQ(file.status, 132);
  EXPECT_EQ(file.errorOutput, overflow);
  ChildOptions piped;
  piped.inputPieces = {answers};
  ChildResult pipe = runProgram(piped);
  EXPECT_EQ(pipe.status, 132);
  EXPECT_EQ(pipe.errorOutput, overflow);
  ASSERT_GT(pipe.output.size(), kOutputBlockSize);
  EXPECT_EQ(file.output.size(), pipe.output.size());
  EXPECT_TRUE(file.output == pipe.output) << "the bytes differ";
  // 23 span tables and 20 load tables on the screen, each with its pause, then the head
  // of the last.
  EXPECT_EQ(countOf(file.output, "Pause - "), 43u);

  // A file of exactly the block takes it whole and the fault is the report: nothing is
  // written again. The rest, which the way out cannot write, is lost unreported.
  limited.fileSizeLimit = static_cast<long>(kOutputBlockSize);
  ChildResult blockWhole = runProgram(limited);
  EXPECT_EQ(blockWhole.status, 132);
  EXPECT_TRUE(blockWhole.errorOutput.ends_with(overflow)) << blockWhole.errorOutput;
  EXPECT_TRUE(blockWhole.output == file.output.substr(0, kOutputBlockSize));
}

// A front end that writes each answer only once its prompt is on the screen: every
// answer must be acted on without more input, or both sides would wait for ever.
TEST(PipeInput, AConversationPromptByPromptRunsAWholeSessionToTheStop) {
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY};
  Conversation program(options);
  ASSERT_TRUE(program.started());
  const std::string menuPrompt = sj(" 番号を選んでください(1 ･･･ 3): ");
  const std::pair<std::string, std::string> steps[] = {
      {menuPrompt, "1\r\n"},
      {sj(kPrintPrompt), "2\r\n"},
      {sj(kNamePrompt), "ABC\r\n"},
      {sj(kThicknessPrompt), "1.2\r\n"},
      {sj(kIxPrompt), "200\r\n"},
      {sj(kZxPrompt), "40\r\n"},
      {"Pause - Please enter a blank line (to continue) or a DOS command." + CRLF, "\r\n"},
      {sj(kClosingPrompt), "1\r\n"},
      {sj(kThicknessPrompt), "1.2\r\n"},
      {sj(kIxPrompt), "110\r\n"},
      {sj(kZxPrompt), "40\r\n"},
      {"Pause - ", "\n"},
      {sj(kClosingPrompt), "3\n"},
      {menuPrompt, "3"},  // the last answer without its line end, then end of input
  };
  for (const auto& [prompt, answer] : steps) {
    ASSERT_TRUE(program.waitForOutput(prompt, 5000)) << visible(prompt) << " never came";
    ASSERT_TRUE(program.send(answer)) << visible(answer);
  }
  ChildResult end = program.finish(5000);
  EXPECT_FALSE(end.timedOut);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.errorOutput, "");
  const std::string stop = "Stop - Program terminated." + CRLF;
  EXPECT_EQ(end.output.substr(end.output.size() - stop.size()), stop);
}

}  // namespace
}  // namespace roofspan
