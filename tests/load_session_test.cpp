#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/load_table.h"
#include "tests/expected_bytes.h"
#include "tests/load_expected.h"
#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;
using namespace testing::load_text;

// The worked example: the name ABC, t 1.2, Ix 100 and Zx 20.
const SectionTexts kExample = {"ABC" + blanks(17), " 1.20", " 100.00", "  20.00"};

// A report on the screen after its inputs, up to the closing answer.
void screenReport(DeviceBytes& console, const SectionTexts& section,
                  const std::vector<LoadRow>& rows, int wrongAnswers = 0) {
  console.clearScreen();
  loadReport(console, section, rows);
  console.pause();
  console.clearScreen();
  loadClosing(console, wrongAnswers);
}

// Back at the main menu, then its stop.
void backToTheMenu(DeviceBytes& console) {
  console.mainMenu();
  console.stop();
}

TEST(LoadReportTexts, HaveTheWidthsTheirRecordsState) {
  struct Case {
    const char* text;
    std::size_t bytes;
  } cases[] = {
      {kBannerRows[0], 36},   {kBannerRows[1], 36},  {kBannerRows[2], 36},  {kBannerRows[3], 36},
      {kBannerRows[4], 36},   {kPrintQuestion, 27},  {kPrintPrompt, 31},    {kNamePrompt, 24},
      {kThicknessPrompt, 18}, {kIxPrompt, 29},       {kZxPrompt, 21},       {kHeadingTitle, 32},
      {kHeadingKind, 28},     {kNameLabel, 12},      {kThicknessLabel, 10}, {kIxLabel, 20},
      {kZxLabel, 20},         {kClosingRows[0], 31}, {kClosingRows[1], 31}, {kClosingRows[2], 31},
      {kClosingRows[3], 31},  {kClosingPrompt, 32},  {"荷　重", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(sj(c.text).size(), c.bytes) << c.text;
}

TEST(LoadReportTexts, RowsAndHeadsSitInTheirColumns) {
  // Columns counted from 1 with the control character first: text index = column - 2.
  std::string row = loadRowText(computeLoadRow(800.0f, 100.0f, 20.0f));
  EXPECT_EQ(row, blanks(10) + "800" + blanks(7) + "1.887" + blanks(7) + "2.237" + blanks(7) +
                     "1.673" + blanks(7) + "1.016" + blanks(8) + ".837");
  const int spanColumns[] = {19, 31, 43, 55, 67};
  for (int first : spanColumns) EXPECT_EQ(row[first - 2 + 4], '.') << "column " << first;
  EXPECT_EQ(row.substr(8 - 2, 7), "    800");
  const std::string& firstHead = loadTableTexts().columnHeads[0];
  for (std::size_t end : {15u, 27u, 39u, 51u, 63u, 75u}) {
    EXPECT_NE(firstHead[end - 2], ' ') << "a head ends in column " << end;
    EXPECT_TRUE(end - 1 == firstHead.size() || firstHead[end - 1] == ' ') << end;
  }
}

TEST(LoadSession, AScreenReportHasTwoPagesAndThePause) {
  std::vector<LoadRow> rows = loadRowsFor(100.0f, 20.0f);
  ASSERT_EQ(loadRowText(rows.front()), blanks(11) + "50" + blanks(7) + "4.755" + blanks(7) +
                                           "5.638" + blanks(7) + "6.693" + blanks(7) + "2.561" +
                                           blanks(7) + "3.347");
  ChildResult run = runProgram(typed({"2", "2", "ABC", "1.2", "100", "20", "", "3", "3"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errorOutput, "");
  EXPECT_EQ(run.printer, "");
  DeviceBytes console;
  console.mainMenu();
  loadStart(console);
  screenReport(console, kExample, rows);
  backToTheMenu(console);
  EXPECT_EQ(visible(run.output), visible(console.bytes));
}

TEST(LoadSession, APrintedReportAndItsRecalculationGoThroughOnePrinterUnit) {
  ChildResult run =
      runProgram(typed({"2", "1", "ABC", "1.2", "100", "20", "1", "0.8", "250", "35", "3", "3"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errorOutput, "");
  // The dialogue stays on the screen; after each report it is cleared twice.
  DeviceBytes console, printer;
  console.mainMenu();
  loadStart(console);
  for (int report = 0; report < 2; ++report) {
    if (report > 0) loadSectionValues(console);
    console.clearScreen();
    console.clearScreen();
    loadClosing(console);
  }
  backToTheMenu(console);
  EXPECT_EQ(visible(run.output), visible(console.bytes));
  // The second report keeps the name and starts again at load 50; the printer's one
  // closing line end comes at the end of the program.
  const SectionTexts recalculated = {"ABC" + blanks(17), "  .80", " 250.00", "  35.00"};
  loadReport(printer, kExample, loadRowsFor(100.0f, 20.0f));
  loadReport(printer, recalculated, loadRowsFor(250.0f, 35.0f));
  printer.end();
  EXPECT_EQ(visible(run.printer), visible(printer.bytes));
}

TEST(LoadSession, AnswersOutOfRangeAreAskedAgainAndNextCalculationStartsOver) {
  ChildResult run = runProgram(typed({"2",  "3", "2",   "ABC", "1.2", "100", "20", "",  "4", "2",
                                      "-1", "2", "XYZ", "2.3", "1",   "0",   "",   "0", "3", "3"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errorOutput, "");
  const SectionTexts second = {"XYZ" + blanks(17), " 2.30", "   1.00", "    .00"};
  DeviceBytes console;
  console.mainMenu();
  loadStart(console, 1);
  screenReport(console, kExample, loadRowsFor(100, 20), 1);
  loadStart(console, 1);
  screenReport(console, second, loadRowsFor(1, 0), 1);
  backToTheMenu(console);
  EXPECT_EQ(visible(run.output), visible(console.bytes));
}

TEST(LoadSession, TheNameStandsInAThirtyColumnFieldAfterTenBlanks) {
  struct Case {
    const char* typed;
    std::string shown;  // the 20 bytes of the name
  } cases[] = {
      {"ABC", "ABC" + blanks(17)},
      // Ten full-width characters, two of them with 0x5C as their second byte.
      {"ソフト表面折板ハゼ式", sj("ソフト表面折板ハゼ式")},
      {"", blanks(20)},
      // The eleventh あ would take bytes 20 and 21: the field ends on a whole character,
      // and so does the record, its last byte a blank instead of a lone first byte.
      {"aあああああああああああ", sj("aあああああああああ") + " "},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.shown.size(), 20u);
    ChildResult run = runProgram(typed({"2", "1", sj(c.typed), "1.2", "100", "20", "3", "3"}));
    EXPECT_EQ(run.status, 0) << c.typed;
    std::string record = CRLF + blanks(8) + sj(kNameLabel) + blanks(10) + c.shown + CRLF;
    EXPECT_NE(run.printer.find(record), std::string::npos) << c.typed << "\n"
                                                           << visible(run.printer.substr(0, 800));
  }
}

TEST(LoadSession, MathErrorsEndTheProgramAfterTheColumnHeads) {
  struct Case {
    bool printed;
    const char *ix, *zx;            // as typed
    const char *shownIx, *shownZx;  // fixed 7.2
    const char *line1, *line2;      // the report
  } cases[] = {
      {false, "0", "20", "    .00", "  20.00", "run-time error M6202: MATH", "- log: SING error"},
      {false, "-5", "20", "  -5.00", "  20.00", "run-time error M6201: MATH",
       "- log: DOMAIN error"},
      {true, "100", "-1", " 100.00", "  -1.00", "run-time error M6201: MATH",
       "- sqrt: DOMAIN error"},
  };
  for (const Case& c : cases) {
    ChildResult run = runProgram(typed({"2", c.printed ? "1" : "2", "ABC", "1.2", c.ix, c.zx}));
    EXPECT_EQ(run.status, 1) << c.line2;
    EXPECT_EQ(run.errorOutput, report(c.line1, c.line2));
    // The head is complete and no row follows; the end of the program writes the line
    // end the report's unit still owes.
    DeviceBytes console, printer;
    console.mainMenu();
    loadStart(console);
    if (!c.printed) console.clearScreen();
    loadReportHead(c.printed ? printer : console,
                   {"ABC" + blanks(17), " 1.20", c.shownIx, c.shownZx});
    (c.printed ? printer : console).end();
    EXPECT_EQ(visible(run.output), visible(console.bytes)) << c.line2;
    EXPECT_EQ(visible(run.printer), visible(printer.bytes)) << c.line2;
  }
}

TEST(LoadSession, AFieldThatDoesNotConvertEndsTheProgram) {
  // The held prompt's line end is owed until the end of the program.
  ChildResult choice = runProgram(typed({"2", "1x"}));
  EXPECT_EQ(choice.status, 1);
  EXPECT_EQ(choice.errorOutput, report("run-time error F6101: READ(CON)", "- invalid INTEGER"));
  DeviceBytes console;
  console.mainMenu();
  tableBanner(console, loadTableTexts());  // up to the held print prompt and its answer
  ASSERT_TRUE(console.bytes.ends_with(sj(kPrintPrompt)));
  // The answer fails: the prompt's line end is owed until the end of the program.
  EXPECT_EQ(visible(choice.output), visible(console.bytes + CRLF));
  ChildResult zx = runProgram(typed({"2", "2", "ABC", "1.2", "100", "2O"}));
  EXPECT_EQ(zx.status, 1);
  EXPECT_EQ(zx.errorOutput, report("run-time error F6103: READ(CON)", "- invalid REAL"));
  DeviceBytes zxConsole;
  zxConsole.mainMenu();
  tableBanner(zxConsole, loadTableTexts());
  tableAsk(zxConsole, sj(kNamePrompt));
  tableAsk(zxConsole, sj(kThicknessPrompt));
  tableAsk(zxConsole, sj(kIxPrompt));
  zxConsole.empty();
  zxConsole.held(sj(kZxPrompt));
  zxConsole.end();
  EXPECT_EQ(visible(zx.output), visible(zxConsole.bytes));
  EXPECT_EQ(zx.printer, "");
}

}  // namespace
}  // namespace roofspan
