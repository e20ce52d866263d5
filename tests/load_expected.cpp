#include "tests/load_expected.h"

#include <cmath>
#include <cstdio>

#include "tests/expected_bytes.h"

namespace roofspan::testing {
namespace {

using namespace load_text;

// A record with control " " after a pending line: the line end, then the text.
std::string line(std::string_view text) { return CRLF + std::string(text); }

// A framed row: control " ", gap 1 and the literal.
std::string framedRow(std::string_view literal) { return CRLF + ' ' + sj(literal); }

// Fixed 8.3 of a span (never negative): the exact value rounded half away from zero to
// three decimals, no zero before the point, asterisks when wider than eight columns.
std::string fixed83(float x) {
  if (x >= 1e7f) return std::string(8, '*');
  double scaled = static_cast<double>(x) * 1000.0;  // exact: 24 bits times 1000
  auto units = static_cast<long long>(std::floor(scaled + 0.5));
  char decimals[8];
  (void)std::snprintf(decimals, sizeof decimals, "%03lld", units % 1000);  // three digits
  std::string text = units >= 1000 ? std::to_string(units / 1000) : "";
  text += '.';
  text += decimals;
  return text.size() > 8 ? std::string(8, '*') : blanks(8 - text.size()) + text;
}

// Integer 7: right-justified, asterisks when wider.
std::string integer7(std::int32_t v) {
  std::string text = std::to_string(v);
  return text.size() > 7 ? std::string(7, '*') : blanks(7 - text.size()) + text;
}

SectionTexts shown(const ShownSection& section) {
  return {section.name, section.thickness, section.ix, section.zx};
}

}  // namespace

std::string pauseBytes() {
  return CRLF + "Pause - Please enter a blank line (to continue) or a DOS command." + CRLF;
}

std::string stopBytes() { return "Stop - Program terminated." + CRLF; }

std::string loadDialogueStart(bool linePending) {
  std::string bytes = clearScreenBytes(linePending);
  bytes += CRLF + CRLF + " " + sj(kBannerStars);  // control "0" after the clear screen
  for (const char* row : {kBannerEmpty, kBannerTitle}) bytes += framedRow(row);
  bytes += CRLF + ' ' + sj(kLoadBannerCredit);
  for (const char* row : {kBannerVersion, kBannerEmpty, kBannerStars}) bytes += framedRow(row);
  bytes += CRLF;  // the closing empty record
  return bytes + printQuestion(true);
}

std::string printQuestion(bool linePending) {
  std::string bytes = linePending ? CRLF : "";  // the empty record
  return bytes + line(sj(kPrintQuestion)) + line(sj(kPrintPrompt));
}

std::string platePrompts() { return line(sj(kNamePrompt)) + sectionValuePrompts(); }

std::string sectionValuePrompts() {
  return line(sj(kThicknessPrompt)) + line(sj(kIxPrompt)) + line(sj(kZxPrompt));
}

const TableTexts& loadTableTexts() {
  static const TableTexts texts{
      .title = sj(kHeadingTitle),
      .kind = sj(kHeadingKind),
      .credit = sj(kHeadingCredit),
      .unit = "Unit: m",
      .columnHeads = {blanks(8) + sj("荷　重") + blanks(6) + sj("単純梁") + blanks(4) +
                          sj("２連続梁") + blanks(4) + sj("曲げ応力") + blanks(4) + sj("片持ち梁") +
                          blanks(4) + sj("同左応力"),
                      blanks(7) + "(kg/m2)" + blanks(5) + "(L/300)" + blanks(5) + "(L/300)" +
                          blanks(2) + "(1400Kg/cm2)" + blanks(3) + "(L/200)" + blanks(2) +
                          "(1400Kg/cm2)"},
      .labels = {sj(kNameLabel), sj(kThicknessLabel), sj(kIxLabel), sj(kZxLabel)},
      .nameGap = 10,
      .closingRows = {sj(kClosingStars), sj(kClosingAgain), sj(kClosingNext), sj(kClosingEnd),
                      sj(kClosingStars)},
      .closingPrompt = sj(kClosingPrompt),
  };
  return texts;
}

std::string loadColumnHeads() {
  DeviceBytes channel(true);
  tableColumnHeads(channel, loadTableTexts());
  return channel.bytes;
}

std::string loadReportHead(const ShownSection& section) {
  DeviceBytes channel;
  tableReportHead(channel, loadTableTexts(), shown(section));
  return channel.bytes;
}

std::string loadRowText(const LoadRow& row) {
  std::string text = blanks(6) + integer7(row.load);
  for (float span : row.spans) text += blanks(4) + fixed83(span);
  return text;
}

std::string loadReport(const ShownSection& section, std::span<const LoadRow> rows) {
  std::vector<std::string> rowTexts;
  for (const LoadRow& row : rows) rowTexts.push_back(loadRowText(row));
  DeviceBytes channel;
  tableReport(channel, loadTableTexts(), shown(section), rowTexts);
  return channel.bytes;
}

std::string closingMenu(bool linePending) {
  DeviceBytes console(linePending);
  tableClosingFrame(console, loadTableTexts());
  return console.bytes;
}

std::vector<LoadRow> loadRowsFor(float ix, float zx) {
  std::vector<LoadRow> rows;
  for (int load = 50; load <= 800; load += 10) {
    rows.push_back(computeLoadRow(static_cast<float>(load), ix, zx));
  }
  return rows;
}

}  // namespace roofspan::testing
