/*
 * Works out what a span table should print, without calling the table code, so that tests can
 * compare the program's bytes with it. spanReport steps through the spans, gets five loads for
 * each from referenceLoads, turns them into text with rowText, and hands the rows and the fixed
 * texts to the shared tableReport. spanReportHead gives just the part before the rows, for runs
 * that stop there.
 */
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
  // The limits are checked in double, which holds both exactly, and before the cast, since casting
  // a value out of range is undefined.
  if (t > INT32_MAX) return INT32_MAX;
  if (t < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(t);
}

// Integer 8: right-justified, asterisks when wider.
std::string integer8(std::int32_t v) {
  std::string digits = std::to_string(v);
  // The width is tested first because 8 - size() is unsigned and would wrap for a longer text.
  return digits.size() > 8 ? std::string(8, '*') : blanks(8 - digits.size()) + digits;
}

// The span in metres as fixed 7.2 shows it; every span is a whole number of 10 cm.
std::string spanMetres(int spanCm) {
  // A span of 590 gives 5, 9 and the fixed 0, so 5.90 after three blanks.
  std::string text = std::to_string(spanCm / 100) + "." + std::to_string(spanCm / 10 % 10) + "0";
  return blanks(7 - text.size()) + text;
}

}  // namespace

std::array<std::int32_t, 5> referenceLoads(int spanCm, double ix, double zx) {
  const double e = 2100000.0, fa = 1400.0, l = spanCm;
  ix = single(ix);
  zx = single(zx);
  // Both powers are rounded to single before they divide: the cube of 530 is 148877000 but is kept
  // as 148876992.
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

const TableTexts& spanTableTexts() {
  using namespace span_text;
  static const TableTexts texts{
      .bannerRows = {sj(kBannerRows[0]), sj(kBannerRows[1]), sj(kBannerRows[2]), sj(kBannerRows[3]),
                     sj(kBannerRows[4]), sj(kBannerRows[5]), sj(kBannerRows[6])},
      .namePrompt = sj(kNamePrompt),
      .thicknessPrompt = sj(kThicknessPrompt),
      .title = sj(kHeadingTitle),
      .kind = sj(kHeadingKind),
      .credit = sj(kHeadingCredit),
      .unit = "Unit:Kg/m2",
      .columnHeads = {blanks(8) + sj("スパン") + blanks(6) + sj("単純梁") + blanks(4) +
                          sj("２連続梁") + blanks(4) + sj("曲げ応力") + blanks(4) + sj("片持ち梁") +
                          blanks(4) + sj("同左応力"),
                      blanks(10) + "(m)" + blanks(6) + "(L/300)" + blanks(5) + "(L/300)" +
                          blanks(2) + "(1400Kg/cm2)" + blanks(3) + "(L/200)" + blanks(2) +
                          "(1400Kg/cm2)"},
      .labels = {sj(kNameLabel), sj(kThicknessLabel), sj(kIxLabel), sj(kZxLabel)},
      .nameGap = 0,
      .closingRows = {sj(kClosingRows[0]), sj(kClosingRows[1]), sj(kClosingRows[2]),
                      sj(kClosingRows[3]), sj(kClosingRows[4])},
      .closingPrompt = sj(kClosingPrompt),
  };
  return texts;
}

namespace {

SectionTexts shown(const SectionView& section) {
  return {section.name, section.t, section.ix, section.zx};
}

}  // namespace

void spanReportHead(DeviceBytes& channel, const SectionView& section) {
  tableReportHead(channel, spanTableTexts(), shown(section));
}

int spanReport(DeviceBytes& channel, const SectionView& section) {
  std::vector<std::string> rows;
  for (int span = 100; rows.size() < 111; span += 10) {
    std::array<std::int32_t, 5> loads = referenceLoads(span, section.ixValue, section.zxValue);
    // The test comes before the row is added, so the span that falls short is left out: with Ix
    // 200 the load is 52 at 590 and 49 at 600, which leaves 50 rows. The other end is 111 rows,
    // the last at 1200.
    if (loads[0] < 50) break;
    rows.push_back(rowText(span, loads));
  }
  tableReport(channel, spanTableTexts(), shown(section), rows);
  return static_cast<int>(rows.size());
}

}  // namespace roofspan::testing
