#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "textio/layout.h"
#include "textio/shift_jis.h"

namespace roofspan {

// Texts both reports share.
inline constexpr auto kHeadingTitle = sjis(u8"***** 折板の荷重・スパン表 *****");
inline constexpr auto kHeadingCredit = sjis(u8"roofspan  折板荷重・スパン計算");
inline constexpr auto kNameLabel = sjis(u8"折板の種類：");
inline constexpr auto kThicknessLabel = sjis(u8"板    厚：");
inline constexpr auto kIxLabel = sjis(u8"断面２次モ－メント：");  // the minus of code page 932
inline constexpr auto kZxLabel = sjis(u8"断面係数：　　　　　");
inline constexpr auto kSimpleHead = sjis(u8"単純梁");
inline constexpr auto kTwoSpanHead = sjis(u8"２連続梁");
inline constexpr auto kBendingHead = sjis(u8"曲げ応力");
inline constexpr auto kCantileverHead = sjis(u8"片持ち梁");
inline constexpr auto kCantileverStressHead = sjis(u8"同左応力");

// The heading: title, the table's kind, the credit line and the unit, four records.
constexpr std::array<LayoutElement, 15> headingLayout(std::string_view kind,
                                                      std::string_view unit) {
  return {
      layout::literal("0"), layout::gap(22), layout::literal(kHeadingTitle),  layout::lineBreak(),
      layout::literal(" "), layout::gap(22), layout::literal(kind),           layout::lineBreak(),
      layout::literal(" "), layout::gap(22), layout::literal(kHeadingCredit), layout::lineBreak(),
      layout::literal(" "), layout::gap(65), layout::literal(unit),
  };
}

// The section block: name (in a text field of nameWidth), t, Ix and Zx, then the
// closing empty record.
constexpr std::array<LayoutElement, 28> sectionBlockLayout(std::size_t nameWidth) {
  return {
      layout::literal(" "),
      layout::gap(8),
      layout::literal(kNameLabel),
      layout::text(nameWidth),
      layout::lineBreak(),
      layout::literal(" "),
      layout::gap(8),
      layout::literal(kThicknessLabel),
      layout::fixed(5, 2),
      layout::gap(2),
      layout::literal("(mm)"),
      layout::lineBreak(),
      layout::literal(" "),
      layout::gap(8),
      layout::literal(kIxLabel),
      layout::gap(4),
      layout::fixed(7, 2),
      layout::gap(1),
      layout::literal("(cm4/m)"),
      layout::lineBreak(),
      layout::literal(" "),
      layout::gap(8),
      layout::literal(kZxLabel),
      layout::gap(4),
      layout::fixed(7, 2),
      layout::gap(1),
      layout::literal("(cm3/m)"),
      layout::lineBreak(),
  };
}

// Where the column heads of the two tables differ: the first column's head and unit.
struct FirstColumn {
  std::string_view head;  // first record, after gap 8
  std::size_t unitGap;    // second record, before the unit
  std::string_view unit;
  std::size_t gapAfterUnit;  // before the first "(L/300)"
};

// The two records of column heads, then the closing empty record.
constexpr std::array<LayoutElement, 28> columnHeadsLayout(FirstColumn first) {
  return {
      layout::literal(" "),
      layout::gap(8),
      layout::literal(first.head),
      layout::gap(6),
      layout::literal(kSimpleHead),
      layout::gap(4),
      layout::literal(kTwoSpanHead),
      layout::gap(4),
      layout::literal(kBendingHead),
      layout::gap(4),
      layout::literal(kCantileverHead),
      layout::gap(4),
      layout::literal(kCantileverStressHead),
      layout::lineBreak(),
      layout::literal(" "),
      layout::gap(first.unitGap),
      layout::literal(first.unit),
      layout::gap(first.gapAfterUnit),
      layout::literal("(L/300)"),
      layout::gap(5),
      layout::literal("(L/300)"),
      layout::gap(2),
      layout::literal("(1400Kg/cm2)"),
      layout::gap(3),
      layout::literal("(L/200)"),
      layout::gap(2),
      layout::literal("(1400Kg/cm2)"),
      layout::lineBreak(),
  };
}

}  // namespace roofspan
