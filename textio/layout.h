#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace roofspan {

// Record layouts: every record the program writes is described by a constant layout
// and written by writeLayout<kLayout>(unit, values...) (textio/layout_writer.h).
// Adding a report layout means writing one constant layout with the makers below and
// passing its values, one per field in order: a float for fixed, std::int32_t for
// integer, std::string_view for text. The writer checks both when it is compiled.

// The kinds of element a record layout is made of.
enum class ElementKind : std::uint8_t {
  Literal,
  Gap,
  Fixed,
  Integer,
  Text,
  LineBreak,
  Hold,
  Repeat
};

// One element of a record layout.
struct LayoutElement {
  ElementKind kind = ElementKind::Literal;
  std::string_view literal = {};              // Literal: its bytes
  std::size_t blanks = 0;                     // Gap: the blanks it owes
  std::size_t width = 0;                      // Fixed, Integer, Text: the field's columns
  int decimals = 0;                           // Fixed
  std::size_t times = 0;                      // Repeat: how often the group stands
  std::span<const LayoutElement> group = {};  // Repeat
};

// A record layout: its elements, walked left to right.
using Layout = std::span<const LayoutElement>;

// Makers of layout elements.
namespace layout {
constexpr LayoutElement literal(std::string_view bytes) {
  return {.kind = ElementKind::Literal, .literal = bytes};
}
constexpr LayoutElement gap(std::size_t n) { return {.kind = ElementKind::Gap, .blanks = n}; }
constexpr LayoutElement fixed(std::size_t w, int d) {
  return {.kind = ElementKind::Fixed, .width = w, .decimals = d};
}
constexpr LayoutElement integer(std::size_t w) {
  return {.kind = ElementKind::Integer, .width = w};
}
constexpr LayoutElement text(std::size_t w) { return {.kind = ElementKind::Text, .width = w}; }
constexpr LayoutElement lineBreak() { return {.kind = ElementKind::LineBreak}; }
constexpr LayoutElement hold() { return {.kind = ElementKind::Hold}; }
constexpr LayoutElement repeat(std::size_t k, std::span<const LayoutElement> group) {
  return {.kind = ElementKind::Repeat, .times = k, .group = group};
}
}  // namespace layout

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

// A prompt: control " ", its literal, and hold.
constexpr std::array<LayoutElement, 3> heldPrompt(std::string_view text) {
  return {layout::literal(" "), layout::literal(text), layout::hold()};
}

}  // namespace roofspan
