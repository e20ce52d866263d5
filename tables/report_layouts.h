#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "tables/table_description.h"
#include "textio/layout.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"

namespace roofspan {

// Texts both reports share.
inline constexpr auto kHeadingTitle = sjis(u8"***** 折板の荷重・スパン表 *****");
inline constexpr auto kHeadingCredit = sjis(u8"roofspan  折板荷重・スパン計算");
inline constexpr auto kNameLabel = sjis(u8"折板の種類：");
inline constexpr auto kThicknessLabel = sjis(u8"板    厚：");
inline constexpr auto kIxLabel = sjis(u8"断面２次モ－メント：");  // the minus of code page 932
inline constexpr auto kZxLabel = sjis(u8"断面係数：　　　　　");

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

// A row record: control " ", then each column's gap and field.
template <std::size_t kColumnCount>
constexpr std::array<LayoutElement, 1 + 2 * kColumnCount> rowRecordLayout(
    const ColumnSpec (&columns)[kColumnCount]) {
  std::array<LayoutElement, 1 + 2 * kColumnCount> record{};
  record[0] = layout::literal(" ");
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const ColumnSpec& column = columns[c];
    record[1 + 2 * c] = layout::gap(column.gap);
    record[2 + 2 * c] = column.kind == ElementKind::Fixed
                            ? layout::fixed(column.width, column.decimals)
                            : layout::integer(column.width);
  }
  return record;
}

// The two records of column heads, then the closing empty record. Each head ends one
// column past the end of its field in a row record, as the numbers stand right below
// it; each tag ends its overhang past the end of its head.
template <std::size_t kColumnCount>
constexpr std::array<LayoutElement, 4 + 4 * kColumnCount> columnHeadsLayout(
    const ColumnSpec (&columns)[kColumnCount]) {
  std::array<LayoutElement, 4 + 4 * kColumnCount> heads{};
  std::array<std::size_t, kColumnCount> headEnds{};  // columns counted from 1, control first
  std::size_t fieldEnd = 1;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    fieldEnd += columns[c].gap + columns[c].width;
    headEnds[c] = fieldEnd + 1;
  }
  std::size_t i = 0;
  auto line = [&](auto textOf, auto endOf) {
    heads[i++] = layout::literal(" ");
    std::size_t end = 1;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      const std::string_view text = textOf(columns[c]);
      const std::size_t textEnd = endOf(c);
      heads[i++] = layout::gap(textEnd - text.size() - end);
      heads[i++] = layout::literal(text);
      end = textEnd;
    }
    heads[i++] = layout::lineBreak();
  };
  line([](const ColumnSpec& c) { return c.head.shiftJis; },
       [&](std::size_t c) { return headEnds[c]; });
  line([](const ColumnSpec& c) { return c.tag; },
       [&](std::size_t c) {
         const int overhang = columns[c].tagOverhang;
         return overhang < 0 ? headEnds[c] - static_cast<std::size_t>(-overhang)
                             : headEnds[c] + static_cast<std::size_t>(overhang);
       });
  return heads;
}

namespace report_detail {

template <ElementKind kKind>
auto cellValue(const TableCell& cell) {
  if constexpr (kKind == ElementKind::Fixed) {
    return cell.real;
  } else {
    return cell.integer;
  }
}

template <const auto& kRecord, const auto& kColumns, std::size_t... C>
[[gnu::always_inline]] inline void writeRow(OutputUnit& unit, RowCells row,
                                            std::index_sequence<C...>) {
  writeLayout<kRecord>(unit, cellValue<kColumns[C].kind>(row[C])...);
}

}  // namespace report_detail

// Writes the row as the row record kRecord of the columns kColumns, each cell the value
// its column's field takes.
template <const auto& kRecord, const auto& kColumns>
[[gnu::always_inline]] inline void writeRowRecord(OutputUnit& unit, RowCells row) {
  report_detail::writeRow<kRecord, kColumns>(unit, row,
                                             std::make_index_sequence<std::size(kColumns)>{});
}

}  // namespace roofspan
