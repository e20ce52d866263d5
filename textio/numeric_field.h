#pragma once

#include <cstddef>
#include <string_view>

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

// The text of a numeric field of a width, collected as the characters of its line are
// taken one by one, a line end aside (which ends the field untaken). The dialogue takes
// them from standard input and the table commands from an argument: one reading for both.
class NumericFieldText {
 public:
  explicit NumericFieldText(int width) : width_(width) {}
  // Whether the field takes another character: its width is not used up and no comma
  // has ended it.
  bool open() const { return !ended_ && taken_ < width_; }
  // Takes c, the next character of the line; only while open().
  void take(char c) {
    ++taken_;
    const FieldCharacter rule = numericFieldCharacter(c, length_ == 0);
    if (rule == FieldCharacter::EndTaken) ended_ = true;
    if (rule == FieldCharacter::Collect && length_ < kMaxText) text_[length_++] = c;
  }
  std::string_view text() const { return {text_, length_}; }

 private:
  // A field is at most as wide as the line buffer; the fields of the program, ten.
  static constexpr std::size_t kMaxText = 132;
  int width_;
  int taken_ = 0;
  bool ended_ = false;
  std::size_t length_ = 0;
  char text_[kMaxText] = {};
};

// The width and decimals of a fixed field.
struct FixedFieldShape {
  int width;
  int decimals;
};

// The field every real of a section is typed in: t, Ix and Zx, in the dialogue as on
// the command line.
inline constexpr FixedFieldShape kRealField = {10, 0};

}  // namespace roofspan
