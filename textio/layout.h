#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "textio/output_unit.h"

namespace roofspan {

// The kinds of element a record layout is made of.
enum class ElementKind : std::uint8_t { Literal, Gap, Fixed, Integer, Text, LineBreak, Hold, Repeat };

// One element of a record layout.
struct LayoutElement {
  ElementKind kind = ElementKind::Literal;
  std::string_view literal = {};        // Literal
  std::size_t count = 0;                // Gap: blanks; field: width; Repeat: times
  int decimals = 0;                     // Fixed
  std::span<const LayoutElement> group = {};  // Repeat
};

// A record layout: its elements, walked left to right.
using Layout = std::span<const LayoutElement>;

// The value one field of a layout takes; the layout's element says which member.
struct FieldValue {
  float real = 0.0f;
  std::int32_t integer = 0;
  std::string_view text = {};
};

// Makers of layout elements, for layouts held as constant data.
namespace layout {
constexpr LayoutElement literal(std::string_view bytes) { return {ElementKind::Literal, bytes}; }
constexpr LayoutElement gap(std::size_t n) { return {ElementKind::Gap, {}, n}; }
constexpr LayoutElement fixed(std::size_t w, int d) { return {ElementKind::Fixed, {}, w, d}; }
constexpr LayoutElement integer(std::size_t w) { return {ElementKind::Integer, {}, w}; }
constexpr LayoutElement text(std::size_t w) { return {ElementKind::Text, {}, w}; }
constexpr LayoutElement lineBreak() { return {ElementKind::LineBreak}; }
constexpr LayoutElement hold() { return {ElementKind::Hold}; }
constexpr LayoutElement repeat(std::size_t k, std::span<const LayoutElement> group) {
  return {ElementKind::Repeat, {}, k, 0, group};
}
}  // namespace layout

// The value of a fixed, integer or text field.
constexpr FieldValue realValue(float x) { return {x}; }
constexpr FieldValue integerValue(std::int32_t v) { return {0.0f, v}; }
constexpr FieldValue textValue(std::string_view s) { return {0.0f, 0, s}; }

// Whether a block of records ends with a line break that leaves an empty record open.
enum class ClosingRecord { None, Empty };

// A framed block: one record per row, the first with control "0" and the others with
// control " ", each followed by gap 1 and the row's literal, joined by line breaks.
template <ClosingRecord closing, std::size_t N>
constexpr auto framedBlock(const std::string_view (&rows)[N]) {
  constexpr std::size_t kSize = 4 * N - 1 + (closing == ClosingRecord::Empty ? 1 : 0);
  std::array<LayoutElement, kSize> block{};
  std::size_t i = 0;
  for (std::size_t row = 0; row < N; ++row) {
    if (row > 0) block[i++] = layout::lineBreak();
    block[i++] = layout::literal(row == 0 ? "0" : " ");
    block[i++] = layout::gap(1);
    block[i++] = layout::literal(rows[row]);
  }
  if (closing == ClosingRecord::Empty) block[i++] = layout::lineBreak();
  return block;
}

// Writes one output statement: the layout's elements with the values for its fields.
void writeLayout(OutputUnit& unit, Layout elements, std::span<const FieldValue> values = {});

}  // namespace roofspan
