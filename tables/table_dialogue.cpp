#include "tables/table_dialogue.h"

#include "textio/field_input.h"
#include "textio/pause.h"
#include "textio/shift_jis.h"
#include "textio/units.h"

namespace roofspan {
namespace {

constexpr auto kPrintQuestion = sjis(u8" 計算結果は、印字しますか？");
constexpr auto kPrintChoices = sjis(u8" 1･･･印字する  2･･･印字しない：");
constexpr auto kIxPrompt = sjis(u8" 断面２次モメント Ix(cm4/m): ");
constexpr auto kZxPrompt = sjis(u8" 断面係数 Zx(cm3/m): ");

constexpr LayoutElement kEmptyRecord[] = {layout::literal(" ")};
constexpr LayoutElement kNewPage[] = {layout::literal("1")};
constexpr auto kPrintPrompt = heldPrompt(kPrintChoices);
constexpr auto kIxPromptRecord = heldPrompt(kIxPrompt);
constexpr auto kZxPromptRecord = heldPrompt(kZxPrompt);

constexpr int kChoiceWidth = 2;
constexpr int kRealWidth = 10;
constexpr int kRealDecimals = 0;

constexpr std::int32_t kToPrinter = 1;  // the print choice of a printed report

// An empty record, then a held prompt on the console.
void prompt(LayoutWriter promptRecord) {
  writeLayout<kEmptyRecord>(consoleUnit());
  promptRecord(consoleUnit());
}

// 1 printer, 2 screen.
std::int32_t askPrintChoice() {
  std::int32_t printChoice = 0;
  do {
    writeLayout<kEmptyRecord>(consoleUnit());
    writeCharItems(consoleUnit(), {kPrintQuestion});
    writeLayout<kPrintPrompt>(consoleUnit());
    readIntegerField(printChoice, kChoiceWidth, false);
  } while (printChoice < 1 || printChoice > 2);
  return printChoice;
}

// t, Ix and Zx: asked for every section, and again for a recalculation.
void askSectionValues(const TableDialogue& dialogue, PlateSection& section) {
  prompt(dialogue.thicknessPrompt);
  readFixedField(section.thickness, kRealWidth, kRealDecimals);
  prompt(&writeLayout<kIxPromptRecord>);
  readFixedField(section.ix, kRealWidth, kRealDecimals);
  prompt(&writeLayout<kZxPromptRecord>);
  readFixedField(section.zx, kRealWidth, kRealDecimals);
}

// The banner, the print choice (returned) and the whole section.
std::int32_t askSection(const TableDialogue& dialogue, PlateSection& section) {
  clearScreen();
  dialogue.banner(consoleUnit());
  const std::int32_t printChoice = askPrintChoice();
  writeLayout<kEmptyRecord>(consoleUnit());
  dialogue.namePrompt(consoleUnit());
  readTextField(section.name, kPlateNameSize, static_cast<int>(kPlateNameSize));
  askSectionValues(dialogue, section);
  return printChoice;
}

OutputUnit& reportChannel(std::int32_t printChoice) {
  if (printChoice == kToPrinter) {
    connectPrinter();  // on every report; a connected printer stays as it is
    return channelUnit(kPrinterChannel);
  }
  clearScreen();
  return channelUnit(kConsoleChannel);
}

void writeReport(const TableDialogue& dialogue, std::int32_t printChoice,
                 const PlateSection& section) {
  writeReportRecords(dialogue, section, reportChannel(printChoice));
  if (printChoice == kToPrinter) {
    clearScreen();
  } else {
    pausePrompt();
  }
  clearScreen();
}

std::int32_t askClosingChoice(const TableDialogue& dialogue) {
  std::int32_t closingChoice = 0;
  do {
    dialogue.closingFrame(consoleUnit());
    dialogue.closingPrompt(consoleUnit());
    readIntegerField(closingChoice, kChoiceWidth, false);
  } while (closingChoice < 1 || closingChoice > 3);
  return closingChoice;
}

}  // namespace

void writeReportRecords(const TableDialogue& dialogue, const PlateSection& section,
                        OutputUnit& channel) {
  writeLayout<kNewPage>(channel);
  dialogue.heading(channel);
  dialogue.sectionBlock(channel, section);
  ReportPager pager{&channel, &dialogue, 0, 0};
  dialogue.columnHeads(channel);
  dialogue.writeRows(section, pager);
}

void rowWritten(ReportPager& pager) {
  OutputUnit& channel = *pager.channel;
  if (++pager.blockCounter == kRowsPerBlock) {
    writeLayout<kEmptyRecord>(channel);
    pager.blockCounter = 0;
  }
  if (++pager.pageCounter == kRowsPerPage) {
    writeLayout<kNewPage>(channel);
    pager.dialogue->heading(channel);
    pager.dialogue->columnHeads(channel);
    pager.pageCounter = 0;
    pager.blockCounter = 0;
  }
}

void runTableDialogue(const TableDialogue& dialogue) {
  std::int32_t closingChoice = 0;
  do {
    PlateSection section;
    const std::int32_t printChoice = askSection(dialogue, section);
    writeReport(dialogue, printChoice, section);
    closingChoice = askClosingChoice(dialogue);
    while (closingChoice == 1) {  // recalculate: new t, Ix and Zx below the closing menu
      askSectionValues(dialogue, section);
      writeReport(dialogue, printChoice, section);
      closingChoice = askClosingChoice(dialogue);
    }
  } while (closingChoice == 2);
}

}  // namespace roofspan
