#include "tables/table_dialogue.h"

#include "textio/field_input.h"
#include "textio/pause_stop.h"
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
constexpr LayoutElement kPrintPrompt[] = {layout::literal(" "), layout::literal(kPrintChoices),
                                          layout::hold()};
constexpr LayoutElement kIxPromptRecord[] = {layout::literal(" "), layout::literal(kIxPrompt),
                                             layout::hold()};
constexpr LayoutElement kZxPromptRecord[] = {layout::literal(" "), layout::literal(kZxPrompt),
                                             layout::hold()};

constexpr int kChoiceWidth = 2;
constexpr int kRealWidth = 10;
constexpr int kRealDecimals = 0;

// An empty record, then a held prompt on the console.
void prompt(LayoutWriter promptRecord) {
  writeLayout<kEmptyRecord>(consoleUnit(), {});
  promptRecord(consoleUnit());
}

void askPrintChoice(DialogueState& state) {
  do {
    writeLayout<kEmptyRecord>(consoleUnit(), {});
    writeCharItems(consoleUnit(), {kPrintQuestion});
    writeLayout(consoleUnit(), kPrintPrompt);
    readIntegerField(state.printChoice, kChoiceWidth, false);
  } while (state.printChoice < 1 || state.printChoice > 2);
}

// t, Ix and Zx: asked for every section, and again for a recalculation.
void askSectionValues(const TableDialogue& dialogue, PlateSection& section) {
  prompt(dialogue.thicknessPrompt);
  readFixedField(section.thickness, kRealWidth, kRealDecimals);
  prompt(&writeConstantLayout<kIxPromptRecord>);
  readFixedField(section.ix, kRealWidth, kRealDecimals);
  prompt(&writeConstantLayout<kZxPromptRecord>);
  readFixedField(section.zx, kRealWidth, kRealDecimals);
}

void askSection(const TableDialogue& dialogue, DialogueState& state) {
  clearScreen();
  writeLayout(consoleUnit(), dialogue.banner);
  askPrintChoice(state);
  writeLayout<kEmptyRecord>(consoleUnit(), {});
  writeLayout(consoleUnit(), dialogue.namePrompt);
  readTextField(state.section.name, kPlateNameSize, static_cast<int>(kPlateNameSize));
  askSectionValues(dialogue, state.section);
}

OutputUnit& reportChannel(const DialogueState& state) {
  if (state.printChoice == 1) {
    connectPrinter();  // on every report; a connected printer stays as it is
    return channelUnit(kPrinterChannel);
  }
  clearScreen();
  return channelUnit(kConsoleChannel);
}

void writeSectionBlock(OutputUnit& channel, const TableDialogue& dialogue,
                       const PlateSection& section) {
  const FieldValue values[] = {
      textValue(std::string_view(section.name, kPlateNameSize)),
      realValue(section.thickness),
      realValue(section.ix),
      realValue(section.zx),
  };
  writeLayout(channel, dialogue.sectionBlock, values);
}

void writeReport(const TableDialogue& dialogue, DialogueState& state) {
  OutputUnit& channel = reportChannel(state);
  writeReportRecords(dialogue, state.section, channel, state.pager);
  if (state.printChoice == 1) {
    clearScreen();
  } else {
    pausePrompt();
  }
  clearScreen();
}

void askClosingChoice(const TableDialogue& dialogue, std::int32_t& menuChoice) {
  do {
    dialogue.closingFrame(consoleUnit());
    dialogue.closingPrompt(consoleUnit());
    readIntegerField(menuChoice, kChoiceWidth, false);
  } while (menuChoice < 1 || menuChoice > 3);
}

}  // namespace

void writeReportRecords(const TableDialogue& dialogue, const PlateSection& section,
                        OutputUnit& channel, ReportPager& pager) {
  writeLayout<kNewPage>(channel, {});
  dialogue.heading(channel);
  writeSectionBlock(channel, dialogue, section);
  pager = ReportPager{&channel, &dialogue, 0, 0};
  dialogue.columnHeads(channel);
  dialogue.writeRows(section, pager);
}

void rowWritten(ReportPager& pager) {
  OutputUnit& channel = *pager.channel;
  if (++pager.blockCounter == kRowsPerBlock) {
    writeLayout<kEmptyRecord>(channel, {});
    pager.blockCounter = 0;
  }
  if (++pager.pageCounter == kRowsPerPage) {
    writeLayout<kNewPage>(channel, {});
    pager.dialogue->heading(channel);
    pager.dialogue->columnHeads(channel);
    pager.pageCounter = 0;
    pager.blockCounter = 0;
  }
}

void runTableDialogue(const TableDialogue& dialogue, DialogueState& state,
                      std::int32_t& menuChoice) {
  do {
    askSection(dialogue, state);
    writeReport(dialogue, state);
    askClosingChoice(dialogue, menuChoice);
    while (menuChoice == 1) {  // recalculate: new t, Ix and Zx below the closing menu
      askSectionValues(dialogue, state.section);
      writeReport(dialogue, state);
      askClosingChoice(dialogue, menuChoice);
    }
  } while (menuChoice == 2);
}

}  // namespace roofspan
