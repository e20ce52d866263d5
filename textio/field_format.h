#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roofspan {

// Widest field a layout may ask for.
inline constexpr std::size_t kMaxFieldWidth = 64;

// The characters of one output field, exactly its width.
struct FieldText {
  char bytes[kMaxFieldWidth] = {};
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

}  // namespace roofspan
