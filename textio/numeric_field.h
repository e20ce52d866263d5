#pragma once

namespace roofspan {

// What a numeric field (integer or fixed) does with one character of its line, a line
// end aside: every character counts against the field's width.
enum class FieldCharacter {
  Collect,   // becomes part of the field's text
  Skip,      // blank, tab or a leading zero: taken and dropped
  EndTaken,  // a comma: taken, and the field ends
};

// The rule for c, given whether the field's text is still empty.
constexpr FieldCharacter numericFieldCharacter(char c, bool nothingCollected) {
  if (c == ',') return FieldCharacter::EndTaken;
  if (c == ' ' || c == '\t') return FieldCharacter::Skip;
  if (c == '0' && nothingCollected) return FieldCharacter::Skip;
  return FieldCharacter::Collect;
}

}  // namespace roofspan
