/*
 * Feeds typed answers to the program and compares what the console, the printer and the error
 * output receive with bytes built separately. Each session test appends the expected pieces to a
 * DeviceBytes in the order the program should write them, so the order of those calls is part of
 * what is checked. The SpanTexts tests check the widths and columns of the fixed texts those
 * pieces are made from. Most dialogue variants go through checkDialogue as table entries, and the
 * last test calls the dialogue directly on a fake terminal instead of starting the program.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tables/span_table.h"
#include "tables/table_dialogue.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/session.h"
#include "tests/span_expected.h"

namespace roofspan {
namespace {

using namespace testing;
using namespace testing::span_text;

// This run of bytes is what the tests count to get the number of pages, and what they search for
// to find the last one.
const std::string kNewPage = CRLF + FF + BS + " " + CR;

// The simple-beam load of this section first drops below 50 at 6.00 m, so its table has 50 rows
// and needs a second page.
const SectionView kTypical = {"ABC", " 1.20", " 200.00", "  40.00", 200, 40};
// With Ix 0 the first load is 0, below the limit of 50, so the report has its heads and no rows.
// That keeps the dialogue cases short.
const SectionView kNoRows = {"ABC", " 1.00", "    .00", "  40.00", 0, 40};

TEST(SpanTexts, WidthsAndBytesAsTheTableGivesThem) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
  } cases[] = {
      {"banner stars", sj(kBannerRows[0]), 39},
      {"banner frame", sj(kBannerRows[1]), 39},
      {"banner title", sj(kBannerRows[2]), 39},
      {"banner credit", sj(kBannerRows[3]), 39},
      {"banner version", sj(kBannerRows[4]), 39},
      {"print question", sj(kPrintQuestion), 27},
      {"print prompt", sj(kPrintPrompt), 31},
      {"name prompt", sj(kNamePrompt), 23},
      {"t prompt", sj(kThicknessPrompt), 19},
      {"Ix prompt", sj(kIxPrompt), 29},
      {"Zx prompt", sj(kZxPrompt), 21},
      {"heading title", sj(kHeadingTitle), 32},
      {"heading kind", sj(kHeadingKind), 28},
      {"heading credit", sj(kHeadingCredit), 30},
      {"name label", sj(kNameLabel), 12},
      {"t label", sj(kThicknessLabel), 10},
      {"Ix label", sj(kIxLabel), 20},
      {"Zx label", sj(kZxLabel), 20},
      {"closing stars", sj(kClosingRows[0]), 30},
      {"closing 1", sj(kClosingRows[1]), 30},
      {"closing 2", sj(kClosingRows[2]), 30},
      {"closing 3", sj(kClosingRows[3]), 30},
      {"closing prompt", sj(kClosingPrompt), 31},
  };
  // size() counts Shift-JIS bytes. A full-width character has two bytes and fills two columns, so
  // the byte count is also the width on the screen.
  for (const Case& c : cases) EXPECT_EQ(c.text.size(), c.width) << c.name;
  EXPECT_EQ(sj(kBannerRows[3]).front(), '*');
  EXPECT_EQ(sj(kBannerRows[3]).back(), '*');
  EXPECT_EQ(sj(kIxLabel).substr(10, 2), "\x81\x7C") << "the full-width minus of code page 932";
  // The second byte of this character equals an ASCII backslash, so code that treats bytes one at
  // a time as escapes would damage it.
  EXPECT_EQ(sj(kHeadingTitle).substr(24, 2), "\x95\x5C") << "a 0x5C second byte";
  EXPECT_EQ(sj(kZxLabel).substr(8),
            "\x81\x46" + std::string("\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"))
      << "a full-width colon and five ideographic spaces";
}

TEST(SpanTexts, ColumnsOfTheHeadsAndOfARow) {
  // Columns counted from 1, the control character being the first.
  auto endsOfWords = [](const std::string& record) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < record.size(); ++i) {
      // A word ends at a byte that is not blank and has a blank or the end of the record after it.
      // No byte of a two-byte Shift-JIS character is 0x20, so such a character is not split.
      if (record[i] != ' ' && (i + 1 == record.size() || record[i + 1] == ' '))
        ends.push_back(i + 1);
    }
    return ends;
  };
  // The leading blank stands for the control character, which the texts leave out. The first head
  // then ends in column 1 + 8 + 6 = 15, its three characters taking six bytes.
  EXPECT_EQ(endsOfWords(blanks(1) + spanTableTexts().columnHeads[0]),
            (std::vector<std::size_t>{15, 27, 39, 51, 63, 75}));
  EXPECT_EQ(endsOfWords(blanks(1) + spanTableTexts().columnHeads[1]),
            (std::vector<std::size_t>{14, 27, 39, 53, 63, 77}));
  // The first row of the typical table, as the report's example spells it out.
  EXPECT_EQ(blanks(1) + rowText(100, {10752, 17920, 4480, 1680, 1120}),
            blanks(10) + "1.00" + blanks(7) + "10752" + blanks(7) + "17920" + blanks(8) + "4480" +
                blanks(8) + "1680" + blanks(8) + "1120");
}

TEST(SpanSession, TheTypicalRunOnTheScreen) {
  // The answers in order: 1 for this table in the main menu, 2 for the screen, the name, t, Ix and
  // Zx, an empty line to end the pause, 3 to leave the table and 3 to leave the program.
  ChildResult run = runProgram(typed({"1", "2", "ABC", "1.2", "200", "40", "", "3", "3"}));
  DeviceBytes console;
  console.mainMenu();
  spanStart(console);
  console.clearScreen();
  // The call appends the report to the expected console bytes as well as returning the row count,
  // so it has to stand at this place in the sequence.
  EXPECT_EQ(spanReport(console, kTypical), 50);
  console.pause();
  console.clearScreen();
  spanClosing(console);
  console.mainMenu();
  console.stop();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(visible(run.output), visible(console.bytes));
  // Forty rows fill the first page and the other ten go on the second.
  EXPECT_EQ(countOf(run.output, kNewPage), 2u) << "two screen pages";
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.errorOutput, "");
}

TEST(SpanSession, APrintedReportGoesToThePrinterAndTheScreenIsClearedTwice) {
  const SectionView section = {sj("折板") + "-88", "  .80", " 200.00", "  40.00", 200, 40};
  // A printed report has no pause, so no empty line stands between Zx and the closing answer. One
  // too many would be read as that answer.
  ChildResult run = runProgram(typed({"1", "1", section.name, ".8", "200", "40", "3", "3"}));
  DeviceBytes console, printer;
  console.mainMenu();
  spanStart(console);
  // The report goes to the printer's bytes only; on the console the two clear screens follow the
  // inputs directly.
  spanReport(printer, section);
  console.clearScreen();
  console.clearScreen();
  spanClosing(console);
  console.mainMenu();
  console.stop();
  printer.end();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(visible(run.output), visible(console.bytes));
  EXPECT_EQ(visible(run.printer), visible(printer.bytes));
  EXPECT_EQ(run.printer.substr(0, 3), CRLF + FF);
  EXPECT_EQ(run.printer.substr(run.printer.size() - 2), CRLF) << "the last row's line end";
}

TEST(SpanSession, ANameCutAtItsTwentiethByteEndsOnAWholeCharacter) {
  // a and ten あ: 21 bytes, the last あ on bytes 20 and 21.
  const SectionView section = {
      sj("aあああああああああああ"), " 1.20", " 200.00", "  40.00", 200, 40};
  // A plain cut at 20 bytes would keep the first half of the tenth あ. The a and nine あ make 19
  // bytes, and a blank fills the twentieth.
  ChildResult run = runProgram(typed({"1", "1", section.name, "1.2", "200", "40", "3", "3"}));
  EXPECT_EQ(run.status, 0);
  const std::string record =
      CRLF + blanks(8) + sj(kNameLabel) + sj("aあああああああああ") + " " + CRLF;
  // The name's record is looked for on its own first, so this check does not depend on how the
  // expected report cuts the name.
  EXPECT_NE(run.printer.find(record), std::string::npos) << visible(run.printer.substr(0, 600));
  DeviceBytes printer;
  // The section still holds all 21 bytes here, so the expected side has to make the same cut
  // itself.
  spanReport(printer, section);
  printer.end();
  EXPECT_EQ(visible(run.printer), visible(printer.bytes));
}

TEST(SpanSession, PagesOfFortyRowsOnThePrinter) {
  struct Case {
    const char* name;
    std::string t, ix, zx;  // as typed
    SectionView section;
    // A page break follows each fortieth row, so pages is rows / 40 + 1 in whole numbers: 40 rows
    // give 2, 111 give 3 and none gives 1.
    int rows;
    std::size_t pages;
  } cases[] = {
      {"forty rows, then a page with no row",
       "1",
       "110",
       "10",
       {"P", " 1.00", " 110.00", "  10.00", 110, 10},
       40,
       2},
      {"all 111 rows", "1", "1608", "300", {"P", " 1.00", "1608.00", " 300.00", 1608, 300}, 111, 3},
      {"110 rows", "1", "1607", "300", {"P", " 1.00", "1607.00", " 300.00", 1607, 300}, 110, 3},
      {"no row", "1", "0", "40", {"P", " 1.00", "    .00", "  40.00", 0, 40}, 0, 1},
      {"negative Ix", "1", "-5", "40", {"P", " 1.00", "  -5.00", "  40.00", -5, 40}, 0, 1},
      {"negative Zx", "1", "200", "-40", {"P", " 1.00", " 200.00", " -40.00", 200, -40}, 50, 2},
      {"values too wide for their fields",
       "100",
       "2E6",
       "-1E6",
       {"P", "*****", "*******", "*******", 2e6, -1e6},
       111,
       3},
      {"saturated loads", "-10", "5E7", "1", {"P", "*****", "*******", "   1.00", 5e7, 1}, 111, 3},
  };
  for (const Case& c : cases) {
    // The typed strings and the field texts in the section describe the same values and must be
    // changed together: 2E6 is typed, while the report shows seven asterisks.
    ChildResult run = runProgram(typed({"1", "1", "P", c.t, c.ix, c.zx, "3", "3"}));
    DeviceBytes printer;
    // The returned count checks the expected report itself, so a mistake in its stopping rule
    // shows up apart from a difference in the program's output.
    EXPECT_EQ(spanReport(printer, c.section), c.rows) << c.name;
    printer.end();
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(visible(run.printer), visible(printer.bytes)) << c.name;
    EXPECT_EQ(countOf(run.printer, kNewPage), c.pages) << c.name;
  }
}

TEST(SpanSession, AFortiethRowIsFollowedByItsPageBreakEvenAtTheEnd) {
  ChildResult run = runProgram(typed({"1", "1", "P", "1", "110", "10", "3", "3"}));
  std::string lastPage = run.printer.substr(run.printer.rfind(kNewPage));
  EXPECT_NE(lastPage.find(sj("スパン")), std::string::npos) << "the column heads again";
  // The slice is measured back from the end by the second head row and two line ends. A row
  // printed after the heads would shift it and fail the comparison.
  EXPECT_EQ(
      lastPage.substr(lastPage.size() - 2 * CRLF.size() - spanTableTexts().columnHeads[1].size()),
      spanTableTexts().columnHeads[1] + CRLF + CRLF)
      << "the column heads, their closing empty record and the printer's last line end";
  // 4.90 is the span of the fortieth row, 1.00 + 39 * 0.10, which belongs on the page before.
  EXPECT_EQ(lastPage.find("4.90"), std::string::npos);
}

// One scripted run with what the console and the printer should have received.
struct DialogueCase {
  const char* name;
  std::string input;
  // Appends what should follow the first main menu, which checkDialogue has already put on the
  // console; a case that added it again would fail.
  std::function<void(DeviceBytes& console, DeviceBytes& printer)> expect;
  // The defaults describe a run that ends normally; a case that ends in an error gives both its
  // status and its report.
  int status = 0;
  std::string errors = "";
};

void checkDialogue(const DialogueCase& c) {
  ChildOptions options;
  options.input = c.input;
  ChildResult run = runProgram(options);
  DeviceBytes console, printer;
  console.mainMenu();
  c.expect(console, printer);
  EXPECT_EQ(run.status, c.status) << c.name;
  EXPECT_EQ(visible(run.output), visible(console.bytes)) << c.name;
  EXPECT_EQ(visible(run.printer), visible(printer.bytes)) << c.name;
  EXPECT_EQ(run.errorOutput, c.errors) << c.name;
  EXPECT_FALSE(run.timedOut) << c.name;
}

// A report on the screen after its inputs, up to the closing answer.
void screenReport(DeviceBytes& console, const SectionView& section, int wrongAnswers = 0) {
  console.clearScreen();
  spanReport(console, section);
  // The pause consumes one line of input, so a script needs an empty answer after Zx for each
  // report shown on the screen.
  console.pause();
  console.clearScreen();
  spanClosing(console, wrongAnswers);
}

void noRowsOnScreen(DeviceBytes& console, int wrongAnswers = 0) {
  // kNoRows fits only scripts that type ABC, 1, 0 and 40, since its field texts show exactly those
  // values.
  screenReport(console, kNoRows, wrongAnswers);
}

void backToTheMenu(DeviceBytes& console) {
  // Leaving the table brings the main menu back, and the script needs one more 3 there to end the
  // program.
  console.mainMenu();
  console.stop();
}

TEST(SpanSession, ClosingAnswers) {
  const DialogueCase cases[] = {
      {"0 and 4 are asked again without a clear screen",
       typed({"1", "2", "ABC", "1", "0", "40", "", "0", "4", "3", "3"}),
       [](DeviceBytes& console, DeviceBytes&) {
         spanStart(console);
         // The two wrong answers are the 0 and the 4 of the script.
         noRowsOnScreen(console, 2);
         backToTheMenu(console);
       }},
      {"2 runs the whole dialogue again",
       typed({"1", "2", "ABC", "1", "0", "40", "", "2", "2", "ABC", "1", "0", "40", "", "3", "3"}),
       [](DeviceBytes& console, DeviceBytes&) {
         // Answer 2 starts again at the banner and the print question, without the main menu in
         // between, so both passes expect the same bytes.
         for (int pass = 0; pass < 2; ++pass) {
           spanStart(console);
           noRowsOnScreen(console);
         }
         backToTheMenu(console);
       }},
      {"1 asks t, Ix and Zx below the closing menu and reports again",
       typed({"1", "2", "ABC", "1.2", "200", "40", "", "1", "-5", "110", "10", "", "3", "3"}),
       [](DeviceBytes& console, DeviceBytes&) {
         spanStart(console);
         screenReport(console, kTypical);
         // A recalculation asks for t, Ix and Zx but not for the name, so the next report still
         // shows ABC.
         spanSectionValues(console);
         // t is shown but does not enter the loads: the negative value changes its field and
         // nothing in the rows.
         screenReport(console, {"ABC", "-5.00", " 110.00", "  10.00", 110, 10});
         backToTheMenu(console);
       }},
      {"1 prints again through the same printer unit, with the same name",
       typed({"1", "1", "ABCDEFGHIJKLMNOPQRSTUVWXY", "1", "0", "40", "1", "-5", "200", "40", "3",
              "3"}),
       [](DeviceBytes& console, DeviceBytes& printer) {
         // The script types 25 letters; both reports must show the same cut name, although it was
         // typed only once.
         const std::string name = "ABCDEFGHIJKLMNOPQRST";  // the first 20 characters
         spanStart(console);
         spanReport(printer, {name, " 1.00", "    .00", "  40.00", 0, 40});
         console.clearScreen();
         console.clearScreen();
         spanClosing(console);
         spanSectionValues(console);
         spanReport(printer, {name, "-5.00", " 200.00", "  40.00", 200, 40});
         console.clearScreen();
         console.clearScreen();
         spanClosing(console);
         backToTheMenu(console);
         // One end serves both reports, so nothing may come between them on the printer but the
         // second report's own bytes.
         printer.end();
       }},
  };
  for (const DialogueCase& c : cases) checkDialogue(c);
}

TEST(SpanSession, PrintChoicesOutOfRangeAreAskedAgainBelowTheQuestion) {
  checkDialogue({"0, 3 and -1",
                 typed({"1", "0", "3", "-1", "2", "ABC", "1", "0", "40", "", "3", "3"}),
                 [](DeviceBytes& console, DeviceBytes&) {
                   // The count of 3 stands for the answers 0, 3 and -1; the 2 after them is the
                   // one accepted.
                   spanStart(console, 3);
                   noRowsOnScreen(console);
                   backToTheMenu(console);
                 }});
}

TEST(SpanSession, AnInputErrorEndsTheProgramAndKeepsWhatWasWritten) {
  const DialogueCase cases[] = {
      {"Ix that is not a number", typed({"1", "2", "ABC", "1", "abc", "40"}),
       [](DeviceBytes& console, DeviceBytes&) {
         // The run stops in the middle of the inputs, so spanStart would expect too much and the
         // prompts are laid out one by one up to the failing one. The 40 left in the script is not
         // used.
         tableBanner(console, spanTableTexts());
         tableAsk(console, sj(kNamePrompt));
         tableAsk(console, sj(kThicknessPrompt));
         console.empty();
         console.held(sj(kIxPrompt));
         console.end();
       },
       1, report("run-time error F6103: READ(CON)", "- invalid REAL")},
      {"t with two points", typed({"1", "2", "ABC", ".."}),
       [](DeviceBytes& console, DeviceBytes&) {
         tableBanner(console, spanTableTexts());
         tableAsk(console, sj(kNamePrompt));
         console.empty();
         console.held(sj(kThicknessPrompt));
         console.end();
       },
       1,
       report("run-time error F6102: READ(CON)",
              "- REAL indefinite ( uninitialized or previous error )")},
      {"a closing answer that is not a number", typed({"1", "2", "ABC", "1", "0", "40", "", "x"}),
       [](DeviceBytes& console, DeviceBytes&) {
         spanStart(console);
         console.clearScreen();
         spanReport(console, kNoRows);
         console.pause();
         console.clearScreen();
         // The closing menu is expected only up to its prompt, because the x ends the run there.
         tableClosingFrame(console, spanTableTexts());
         console.end();
       },
       1, report("run-time error F6101: READ(CON)", "- invalid INTEGER")},
      {"Ix of a recalculation after a printed report",
       typed({"1", "1", "ABC", "1", "0", "40", "1", "2", "1.2.3"}),
       [](DeviceBytes& console, DeviceBytes& printer) {
         spanStart(console);
         spanReport(printer, kNoRows);
         console.clearScreen();
         console.clearScreen();
         spanClosing(console);
         tableAsk(console, sj(kThicknessPrompt));
         console.empty();
         console.held(sj(kIxPrompt));
         // The report printed before the error must still arrive whole, its last line ended,
         // although the program stops with status 1.
         printer.end();
         console.end();
       },
       1, report("run-time error F6103: READ(CON)", "- invalid REAL")},
  };
  for (const DialogueCase& c : cases) checkDialogue(c);
}

TEST(SpanSession, AbsurdSectionsEndTheProgramAfterTheColumnHeads) {
  const std::string overflow =
      report("run-time error M6104: MATH", "- floating-point error: overflow");
  const std::string invalid =
      report("run-time error M6101: MATH", "- floating-point error: invalid");
  const DialogueCase cases[] = {
      {"loads beyond single precision", typed({"1", "2", "ABC", "1", "1E37", "40"}),
       [](DeviceBytes& console, DeviceBytes&) {
         spanStart(console);
         console.clearScreen();
         // The first row already fails, so the report stops after its column heads. At 1.00 m the
         // simple-beam load is about 5.4e38, above the largest float of about 3.4e38.
         spanReportHead(console, {"ABC", " 1.00", "*******", "  40.00", 1e37, 40});
         console.end();
       },
       132, overflow},
      {"a printed load of 2^63 or more", typed({"1", "1", "ABC", "1", "1", "1E17"}),
       [](DeviceBytes& console, DeviceBytes& printer) {
         spanStart(console);
         // Here the bending load, 800 * 1400 * 1e17 / 10000 = 1.12e19, fits a float but not the
         // conversion to an integer, whose bound is 2^63, about 9.22e18. Hence a different status
         // and report from the case before.
         spanReportHead(printer, {"ABC", " 1.00", "   1.00", "*******", 1, 1e17});
         printer.end();
       },
       129, invalid},
  };
  for (const DialogueCase& c : cases) checkDialogue(c);
}

TEST(SpanDialogue, AtATerminalItReturnsAfterTheClosingAnswerThree) {
  FakeHost fake;
  // The dialogue is called without the main menu, so the script begins with the print choice and
  // the expected bytes begin with spanStart.
  fake.startAsTerminal(
      {"2\r\n", "ABC\r\n", "1.2\r\n", "200\r\n", "40\r\n", "\r\n", "5\r\n", "3\r\n"});
  EXPECT_EQ(errorRaisedBy([&] { runTableDialogue(fake.runtime(), kSpanTable); }),
            ErrorCode::None);                            // it returned
  EXPECT_EQ(fake.input.next, fake.input.chunks.size());  // after the answer 5, then 3
  DeviceBytes console;
  spanStart(console);
  // The 5 is the one wrong closing answer.
  screenReport(console, kTypical, 1);
  EXPECT_EQ(visible(fake.output.bytes), visible(console.bytes));
  EXPECT_EQ(fake.printer.bytes, "");
}

}  // namespace
}  // namespace roofspan
