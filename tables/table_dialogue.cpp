/*
 * Runs a table's question-and-answer session on the console and writes its report to the screen or
 * the printer. The texts and layouts that differ between tables come through the TableDialogue
 * pointers, while the print choice and the Ix and Zx prompts are shared here. One PlateSection is
 * filled by the prompts, then passed to the report, whose head is written before its rows. The
 * closing answer decides whether the same section is recalculated, a new one is asked for or the
 * session ends.
 */
#include "tables/table_dialogue.h"

#include <cstdint>

#include "tables/report_rows.h"
#include "textio/field_input.h"
#include "textio/numeric_field.h"
#include "textio/pause.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

constexpr auto kPrintQuestion = sjis(u8" 計算結果は、印字しますか？");
constexpr auto kPrintChoices = sjis(u8" 1･･･印字する  2･･･印字しない：");
constexpr auto kIxPrompt = sjis(u8" 断面２次モメント Ix(cm4/m): ");
constexpr auto kZxPrompt = sjis(u8" 断面係数 Zx(cm3/m): ");

constexpr auto kPrintPrompt = heldPrompt(kPrintChoices);
constexpr auto kIxPromptRecord = heldPrompt(kIxPrompt);
constexpr auto kZxPromptRecord = heldPrompt(kZxPrompt);

constexpr int kChoiceWidth = 2;

constexpr std::int32_t kToPrinter = 1;  // the print choice of a printed report

// The report up to its column heads.
void writeReportHead(const TableDialogue& dialogue, const PlateSection& section,
                     OutputUnit& channel) {
  // The new-page record comes first in every report, so a recalculated one also starts with it,
  // whichever channel it goes to.
  writeLayout<kNewPage>(channel);
  dialogue.heading(channel);
  dialogue.sectionBlock(channel, section);
  dialogue.columnHeads(channel);
}

// An empty record, then a held prompt on the console.
void prompt(Runtime& runtime, LayoutWriter promptRecord) {
  writeLayout<kEmptyRecord>(runtime.console);
  promptRecord(runtime.console);
}

// 1 printer, 2 screen.
std::int32_t askPrintChoice(Runtime& runtime) {
  // Zero lies outside the accepted 1 to 2, so a read that leaves the value untouched asks again.
  // An answer such as 3 also repeats the question and its choices.
  std::int32_t printChoice = 0;
  do {
    writeLayout<kEmptyRecord>(runtime.console);
    writeCharItems(runtime.console, {kPrintQuestion});
    writeLayout<kPrintPrompt>(runtime.console);
    readIntegerField(runtime, printChoice, kChoiceWidth, false);
  } while (printChoice < 1 || printChoice > 2);
  return printChoice;
}

// t, Ix and Zx: asked for every section, and again for a recalculation.
void askSectionValues(Runtime& runtime, const TableDialogue& dialogue, PlateSection& section) {
  // Only these three members are overwritten; section.name stays, which lets a recalculation keep
  // the plate's name.
  prompt(runtime, dialogue.thicknessPrompt);
  readFixedField(runtime, section.thickness, kRealField.width, kRealField.decimals);
  prompt(runtime, &writeLayout<kIxPromptRecord>);
  readFixedField(runtime, section.ix, kRealField.width, kRealField.decimals);
  prompt(runtime, &writeLayout<kZxPromptRecord>);
  readFixedField(runtime, section.zx, kRealField.width, kRealField.decimals);
}

// The banner, the print choice (returned) and the whole section.
std::int32_t askSection(Runtime& runtime, const TableDialogue& dialogue, PlateSection& section) {
  clearScreen(runtime);
  dialogue.banner(runtime.console);
  const std::int32_t printChoice = askPrintChoice(runtime);
  if (printChoice == kToPrinter) printingChosen(runtime);
  prompt(runtime, dialogue.namePrompt);
  readTextField(runtime, section.name, kPlateNameSize, static_cast<int>(kPlateNameSize));
  askSectionValues(runtime, dialogue, section);
  return printChoice;
}

OutputUnit& reportChannel(Runtime& runtime, std::int32_t printChoice) {
  if (printChoice == kToPrinter) return startPrintedReport(runtime);
  clearScreen(runtime);
  return channelUnit(runtime, kConsoleChannel);
}

void writeReport(Runtime& runtime, const TableSpec& table, std::int32_t printChoice,
                 const PlateSection& section) {
  // The channel is made ready while the arguments are evaluated, so the screen is cleared or the
  // printed report started before the first record is written.
  writeReportRecords(table, section, reportChannel(runtime, printChoice));
  if (printChoice == kToPrinter) {
    endPrintedReport(runtime);
    clearScreen(runtime);
  } else {
    // A screen report has to be held here, because the clearScreen below would wipe it before it
    // could be read.
    pausePrompt(runtime);
  }
  clearScreen(runtime);
}

std::int32_t askClosingChoice(Runtime& runtime, const TableDialogue& dialogue) {
  std::int32_t closingChoice = 0;
  do {
    dialogue.closingFrame(runtime.console);
    dialogue.closingPrompt(runtime.console);
    readIntegerField(runtime, closingChoice, kChoiceWidth, false);
  } while (closingChoice < 1 || closingChoice > 3);
  return closingChoice;
}

}  // namespace

void writeReportRecords(const TableSpec& table, const PlateSection& section, OutputUnit& channel) {
  writeReportHead(*table.dialogue, section, channel);
  table.dialogue->reportRows(section, channel);
}

void writeReportRecords(const TableSpec& table, const PlateSection& section,
                        const RowGrid<TableCell>& rows, OutputUnit& channel) {
  // The head prints the section's values and the rows come from the grid as given, so the caller
  // must pass rows computed from this same section.
  writeReportHead(*table.dialogue, section, channel);
  table.dialogue->givenRows(rows, channel);
}

void runTableDialogue(Runtime& runtime, const TableSpec& table) {
  const TableDialogue& dialogue = *table.dialogue;
  std::int32_t closingChoice = 0;
  do {
    // Declared inside the outer loop, so answer 2 starts from a fresh section and a new print
    // choice, while the inner loop keeps both.
    PlateSection section;
    const std::int32_t printChoice = askSection(runtime, dialogue, section);
    writeReport(runtime, table, printChoice, section);
    closingChoice = askClosingChoice(runtime, dialogue);
    // Closing answers 1, 1, 2, 3 give four reports: three for the first section, the last two of
    // them recalculated, and one for the second.
    while (closingChoice == 1) {  // recalculate: new t, Ix and Zx below the closing menu
      askSectionValues(runtime, dialogue, section);
      writeReport(runtime, table, printChoice, section);
      closingChoice = askClosingChoice(runtime, dialogue);
    }
  } while (closingChoice == 2);
}

}  // namespace roofspan
