#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roofspan {

// Widest field a layout may ask for.
inline constexpr std::size_t kMaxFieldWidth = 64;

// The characters of one output field, exactly its width.
struct FieldText {
  char bytes[kMaxFieldWidth];  // only the first size bytes are set
  std::size_t size = 0;
  std::size_t leadingBlanks = 0;  // blanks that justify the value, owed like a gap

  constexpr std::string_view view() const { return {bytes, size}; }
  friend bool operator==(const FieldText& text, std::string_view expected) {
    return text.view() == expected;
  }
};

// Fixed w.d: x rounded half away from zero to d decimals, right-justified, no zero
// before the point of a value below 1, asterisks when the text is wider than w.
FieldText fixedText(float x, std::size_t width, int decimals);

// Integer w: v right-justified, asterisks when wider than w.
FieldText integerText(std::int32_t v, std::size_t width);

// Text w of a value of length L: right-justified when w >= L, else its first w bytes.
FieldText textField(std::string_view value, std::size_t width);

// Room for the characters of any fixed or integer field before they are justified:
// a sign, at most 40 integer digits (the largest float rounded up), '.', the decimals.
struct FieldScratch {
  char bytes[1 + 40 + 1 + kMaxFieldWidth];
};

// A field as the record writer takes it: the blanks that justify it, then its
// characters, which lie in a scratch, in the value or in constant data.
struct FieldPiece {
  std::size_t leadingBlanks = 0;
  std::string_view text = {};
};

// The field fixedText makes, without copying its characters into a FieldText.
FieldPiece fixedPiece(float x, std::size_t width, int decimals, FieldScratch& scratch);

// The field integerText makes, without copying its characters into a FieldText.
FieldPiece integerPiece(std::int32_t v, std::size_t width, FieldScratch& scratch);

// The field textField makes: a part of the value itself.
FieldPiece textPiece(std::string_view value, std::size_t width);

}  // namespace roofspan
