#include "tests/span_expected.h"

#include <cmath>
#include <vector>

#include "tests/expected_bytes.h"

namespace roofspan::testing {

namespace {

float single(double x) { return static_cast<float>(x); }

// Truncation toward zero; beyond 32 bits a load saturates.
std::int32_t truncated(float load) {
  double t = std::trunc(static_cast<double>(load));
  if (t > INT32_MAX) return INT32_MAX;
  if (t < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(t);
}

// Integer 8: right-justified, asterisks when wider.
std::string integer8(std::int32_t v) {
  std::string digits = std::to_string(v);
  return digits.size() > 8 ? std::string(8, '*') : blanks(8 - digits.size()) + digits;
}

// The span in metres as fixed 7.2 shows it; every span is a whole number of 10 cm.
std::string spanMetres(int spanCm) {
  std::string text = std::to_string(spanCm / 100) + "." + std::to_string(spanCm / 10 % 10) + "0";
  return blanks(7 - text.size()) + text;
}

}  // namespace

std::array<std::int32_t, 5> referenceLoads(int spanCm, double ix, double zx) {
  const double e = 2100000.0, fa = 1400.0, l = spanCm;
  ix = single(ix);
  zx = single(zx);
  const double l2 = single(l * l), l3 = single(l * l * l);
  const float w[5] = {
      single(384 * e * ix / (15 * l3)), single(384 * e * ix / (9 * l3)), single(800 * fa * zx / l2),
      single(4 * e * ix / l3),          single(200 * fa * zx / l2),
  };
  return {truncated(w[0]), truncated(w[1]), truncated(w[2]), truncated(w[3]), truncated(w[4])};
}

std::string rowText(int spanCm, const std::array<std::int32_t, 5>& loads) {
  std::string text = blanks(6) + spanMetres(spanCm);
  for (std::int32_t load : loads) text += blanks(4) + integer8(load);
  return text;
}

namespace span_text {

std::string bannerRow(int row) {
  switch (row) {
    case 1:
    case 7:
      return sj("***************************************");
    case 3:
      return sj("*  折板の荷重・スパン表（スパン基準） *");
    case 4:
      return sj(kSpanBannerCredit);
    case 5:
      return sj("*       Ver. 4.13  (H4.08.10.)        *");
    default:
      return sj("*                                     *");
  }
}

std::string printQuestion() { return sj(" 計算結果は、印字しますか？"); }
std::string printPrompt() { return sj(" 1･･･印字する  2･･･印字しない："); }
std::string namePrompt() { return sj(" 折板の種類(半角20字): "); }
std::string thicknessPrompt() { return sj(" 折板の厚さ t(mm): "); }
std::string ixPrompt() { return sj(" 断面２次モメント Ix(cm4/m): "); }
std::string zxPrompt() { return sj(" 断面係数 Zx(cm3/m): "); }
std::string headingTitle() { return sj("***** 折板の荷重・スパン表 *****"); }
std::string headingKind() { return sj("      （スパン基準）V 4.13  "); }
std::string headingCredit() { return sj(kHeadingCredit); }
std::string nameLabel() { return sj("折板の種類："); }
std::string thicknessLabel() { return sj("板    厚："); }
std::string ixLabel() { return sj("断面２次モ－メント："); }
std::string zxLabel() { return sj("断面係数：　　　　　"); }

std::string columnHead(int record) {
  if (record == 1) {
    return blanks(8) + sj("スパン") + blanks(6) + sj("単純梁") + blanks(4) + sj("２連続梁") +
           blanks(4) + sj("曲げ応力") + blanks(4) + sj("片持ち梁") + blanks(4) + sj("同左応力");
  }
  return blanks(10) + "(m)" + blanks(6) + "(L/300)" + blanks(5) + "(L/300)" + blanks(2) +
         "(1400Kg/cm2)" + blanks(3) + "(L/200)" + blanks(2) + "(1400Kg/cm2)";
}

std::string closingRow(int row) {
  switch (row) {
    case 2:
      return sj("*  1･･再計算( Ix,Zx )をする  *");
    case 3:
      return sj("*  2･･つぎの計算をする       *");
    case 4:
      return sj("*  3･･終　了　　　　　　　   *");
    default:
      return sj("******************************");
  }
}

std::string closingPrompt() { return sj(" 番号( 1･･･3 )を選んで下さい： "); }

}  // namespace span_text

using namespace span_text;

const TableTexts& spanTableTexts() {
  static const TableTexts texts{
      .title = headingTitle(),
      .kind = headingKind(),
      .credit = headingCredit(),
      .unit = "Unit:Kg/m2",
      .columnHeads = {columnHead(1), columnHead(2)},
      .labels = {nameLabel(), thicknessLabel(), ixLabel(), zxLabel()},
      .nameGap = 0,
      .closingRows = {closingRow(1), closingRow(2), closingRow(3), closingRow(4), closingRow(5)},
      .closingPrompt = closingPrompt(),
  };
  return texts;
}

namespace {

SectionTexts shown(const SectionView& section) {
  return {section.name, section.t, section.ix, section.zx};
}

}  // namespace

void spanAsk(DeviceBytes& console, const std::string& prompt) {
  console.empty();
  console.held(prompt);
  console.fieldInput();
}

void spanBanner(DeviceBytes& console, int wrongChoices) {
  console.clearScreen();
  for (int row = 1; row <= 7; ++row) {
    console.record(row == 1 ? '0' : ' ', blanks(1) + bannerRow(row));
  }
  console.empty();
  for (int i = 0; i <= wrongChoices; ++i) {
    console.empty();
    console.record(' ', printQuestion());
    console.held(printPrompt());
    console.fieldInput();
  }
}

void spanStart(DeviceBytes& console, int wrongChoices) {
  spanBanner(console, wrongChoices);
  spanAsk(console, namePrompt());
  spanSectionValues(console);
}

void spanSectionValues(DeviceBytes& console) {
  spanAsk(console, thicknessPrompt());
  spanAsk(console, ixPrompt());
  spanAsk(console, zxPrompt());
}

void spanReportHead(DeviceBytes& channel, const SectionView& section) {
  tableReportHead(channel, spanTableTexts(), shown(section));
}

int spanReport(DeviceBytes& channel, const SectionView& section) {
  std::vector<std::string> rows;
  for (int span = 100; rows.size() < 111; span += 10) {
    std::array<std::int32_t, 5> loads = referenceLoads(span, section.ixValue, section.zxValue);
    if (loads[0] < 50) break;
    rows.push_back(rowText(span, loads));
  }
  tableReport(channel, spanTableTexts(), shown(section), rows);
  return static_cast<int>(rows.size());
}

void spanClosingFrame(DeviceBytes& console) { tableClosingFrame(console, spanTableTexts()); }

void spanClosing(DeviceBytes& console, int wrongAnswers) {
  for (int i = 0; i <= wrongAnswers; ++i) {
    spanClosingFrame(console);
    console.fieldInput();
  }
}

}  // namespace roofspan::testing
