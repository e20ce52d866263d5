#include <gtest/gtest.h>

#include <string>

#include "tests/expected_bytes.h"
#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kStop = "Stop - Program terminated." + CRLF;

TEST(MainMenuSession, StartsWithTheClearScreenAndStopsOnChoiceThree) {
  ChildResult run = runProgram("3\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(visible(run.output), visible(mainMenuScreen(false) + kStop));
  EXPECT_EQ(run.errorOutput, "");
  EXPECT_EQ(run.printer, "");
}

TEST(MainMenuSession, TheFirstRowIsOnTheFourthLineAndThePromptOnTheNineteenth) {
  ChildResult run = runProgram("3\n");
  std::string screen = run.output;
  ASSERT_EQ(screen.rfind(ESC + "[2J", 0), 0u) << "nothing before the clear screen";
  auto lineOf = [&](std::string_view text) {
    std::size_t at = screen.find(text);
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += screen[i] == '\n';
    return line;
  };
  EXPECT_EQ(lineOf(" ****"), 4u);
  EXPECT_EQ(lineOf(sj(" 番号を選んでください")), 19u);
}

TEST(MainMenuSession, InvalidChoicesShowTheMessageAndTheMenuAgain) {
  const std::string menu = mainMenuScreen(false);
  const std::string again = mainMenuScreen(true);
  struct Case {
    const char* name;
    std::string input;
    std::string between;  // what the console shows between the first menu and the next
  } cases[] = {
      {"empty line", "\r\n", invalidChoiceBytes(false)},
      {"zero", "0\r\n", invalidChoiceBytes(false)},
      {"minus one", "-1\r\n", invalidChoiceBytes(false)},
      {"four", "4\r\n", invalidChoiceBytes(false)},
      {"two columns only", "123\r\n", invalidChoiceBytes(false)},
      {"radix form", "#4\r\n", invalidChoiceBytes(false)},
  };
  for (const Case& c : cases) {
    ChildResult run = runProgram(c.input + "3\r\n");
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(visible(run.output), visible(menu + c.between + again + kStop)) << c.name;
  }
}

TEST(MainMenuSession, AFailedFieldFromAFileLeavesTheRestOfItsLineForTheNextInput) {
  // The field fails with the prompt's line end still owed; the line end after the two
  // columns it took is then read as an empty entry, which is 0.
  for (const std::string& entry :
       {std::string("1x"), std::string("1#"), std::string("##"), CTRL_Z + "x"}) {
    ChildResult run = runProgram(entry + "\r\n3\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(visible(run.output),
              visible(mainMenuScreen(false) + invalidChoiceBytes(true) + mainMenuScreen(true) +
                      invalidChoiceBytes(false) + mainMenuScreen(true) + kStop))
        << entry;
  }
}

// A line of Ctrl-Z and one more byte that ends what a read delivers is end of input,
// one invalid choice, and reading goes on. A read ends at 132 bytes, or where the input
// ends; a Ctrl-Z or NUL closing the input is held back and leaves the line last. The
// same from a file and through a pipe that delivers the bytes one by one.
TEST(MainMenuSession, ACtrlZLineThatClosesAReadIsOneInvalidChoice) {
  const std::string NUL(1, '\0');
  const std::string menu = mainMenuScreen(false);
  const std::string again = mainMenuScreen(true);
  const std::string emptyEntry = invalidChoiceBytes(false) + again;  // a field read as 0
  const std::string endOfInput = invalidChoiceBytes(true) + again;   // the prompt's line end owed
  const std::string stop = "Stop - Program terminated." + CRLF;
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    int status;
  } cases[] = {
      // An empty entry of 129 bytes, then Ctrl-Z CR LF at bytes 130 to 132.
      {"ending the first read", blanks(127) + CRLF + CTRL_Z + CRLF + "3\r\n",
       menu + emptyEntry + endOfInput + stop, 0},
      {"alone, the whole input", CTRL_Z + CRLF, menu + endOfInput + CRLF, 1},
      {"first in the second read, the end of the input", blanks(130) + CRLF + CTRL_Z + CRLF,
       menu + emptyEntry + endOfInput + CRLF, 1},
      {"before a NUL that closes the input", CTRL_Z + CRLF + NUL, menu + endOfInput + CRLF, 1},
      {"before Ctrl-Z and NUL that close the input",
       blanks(130) + CRLF + CTRL_Z + CRLF + CTRL_Z + NUL, menu + emptyEntry + endOfInput + CRLF, 1},
  };
  for (const Case& c : cases) {
    for (bool piped : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (piped ? ", through a pipe" : ", from a file"));
      ChildOptions options;
      if (piped) {
        for (char byte : c.input) options.inputPieces.emplace_back(1, byte);
        options.pieceGapMilliseconds = 1;
      } else {
        options.input = c.input;
      }
      ChildResult run = runProgram(options);
      EXPECT_FALSE(run.timedOut);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(visible(run.output), visible(c.output));
      EXPECT_EQ(run.errorOutput, c.status == 0 ? ""
                                               : report("run-time error F6501: READ(CON)",
                                                        "- end of file encountered"));
    }
  }
}

TEST(MainMenuSession, ChoicesThatSelectThree) {
  for (const char* line : {" 3", "3 ", "03", "+3", "3,5", "3 5", "#3"}) {
    ChildResult run = runProgram(std::string(line) + "\r\n");
    EXPECT_EQ(run.status, 0) << line;
    EXPECT_EQ(visible(run.output), visible(mainMenuScreen(false) + kStop)) << line;
  }
}

TEST(MainMenuSession, InputThatEndsForGoodEndsTheProgram) {
  struct Case {
    const char* name;
    ChildOptions options;
    std::string report;
  } cases[] = {
      {"empty file", {}, report("run-time error F6501: READ(CON)", "- end of file encountered")},
      {"/dev/null", {}, report("run-time error F6501: READ(CON)", "- end of file encountered")},
      {"closed input",
       {},
       report("run-time error F6500: READ(CON)", "- file not open for reading or file locked")},
      {"after an invalid choice",
       {},
       report("run-time error F6501: READ(CON)", "- end of file encountered")},
  };
  cases[1].options.inputPath = "/dev/null";
  cases[2].options.inputClosed = true;
  cases[3].options.input = "9\n";
  for (Case& c : cases) {
    ChildResult run = runProgram(c.options);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errorOutput, c.report) << c.name;
    // The prompt's line end is the last thing the console receives.
    EXPECT_EQ(run.output.substr(run.output.size() - 2), CRLF) << c.name;
    EXPECT_FALSE(run.timedOut) << c.name;
  }
}

// The bytes that may close a redirected input, Ctrl-Z and NUL, wait for the next read,
// which finds nothing: whatever of them the input ends with, the menu meets the end of
// the input and nothing else. So from a file, and through a pipe that delivers them one
// by one.
TEST(MainMenuSession, CtrlZAndNulClosingTheInputAreItsEnd) {
  const std::string NUL(1, '\0');
  const std::string endings[] = {"", CTRL_Z, NUL, NUL + CTRL_Z + NUL};
  struct Before {
    const char* name;
    std::string input;
    std::string shown;  // the console's bytes up to the last menu's prompt
  } befores[] = {
      {"at the first menu", "", mainMenuScreen(false)},
      {"after an invalid choice", "9\r\n",
       mainMenuScreen(false) + invalidChoiceBytes(false) + mainMenuScreen(true)},
  };
  for (const Before& before : befores) {
    for (const std::string& ending : endings) {
      for (bool piped : {false, true}) {
        SCOPED_TRACE(std::string(before.name) + ", input ending in " + visible(ending) +
                     (piped ? ", through a pipe" : ", from a file"));
        ChildOptions options;
        if (piped) {
          options.inputPieces = {before.input};
          for (char c : ending) options.inputPieces.emplace_back(1, c);
          options.pieceGapMilliseconds = 10;
        } else {
          options.input = before.input + ending;
        }
        ChildResult run = runProgram(options);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 1);
        // The prompt's line end, owed, is written on the way out.
        EXPECT_EQ(visible(run.output), visible(before.shown + CRLF));
        EXPECT_EQ(run.errorOutput,
                  report("run-time error F6501: READ(CON)", "- end of file encountered"));
      }
    }
  }
}

TEST(MainMenuSession, AFullOutputDeviceEndsTheProgramWithItsReport) {
  ChildOptions options;
  options.input = "3\n";
  options.outputPath = "/dev/full";
  ChildResult run = runProgram(options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput,
            "CON: cannot write standard output: No space left on device\r\n" +
                report("run-time error F6422: WRITE(CON)", "- no space left on device"));
}

}  // namespace
}  // namespace roofspan
