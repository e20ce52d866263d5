#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace roofspan {

// A character set the user's text may be in. The program's own is code page 932
// (Shift-JIS); the others are converted to and from it.
enum class Charset { ShiftJis, Utf8, EucJp };

// The code page 932 bytes of a text in the character set: a character without a form
// there becomes "?", and so does each byte that is no part of a well-formed character.
// Shift-JIS text is taken as it is.
std::string cp932From(Charset charset, std::string_view text);

// What keeps a text in the character set from having code page 932 bytes: the first
// character that has no form there, with its code point, or the first byte that is no
// part of a well-formed character (a stray or cut byte, a code with no character).
struct Cp932Obstacle {
  std::size_t at = 0;      // where it begins in the text
  std::size_t length = 0;  // its bytes
  std::optional<char32_t> code;
};

// The code page 932 bytes of a text in the character set, with no character taken for
// another: where one cannot be, obstacle tells which, and bytes are then no whole
// text. Shift-JIS text is taken as it is.
struct ExactCp932 {
  std::string bytes;
  std::optional<Cp932Obstacle> obstacle;
};
ExactCp932 exactCp932From(Charset charset, std::string_view text);

// The text in the character set of code page 932 bytes: a code without a character
// becomes U+FFFD in UTF-8, "?" in EUC-JP; to Shift-JIS the bytes pass as they are.
std::string cp932To(Charset charset, std::string_view cp932);

// The length of the longest start of a text in the character set, within max bytes,
// that cuts no character.
std::size_t wholeCharacters(Charset charset, std::string_view text, std::size_t max);

inline std::string cp932FromUtf8(std::string_view utf8) { return cp932From(Charset::Utf8, utf8); }
inline std::string utf8FromCp932(std::string_view cp932) { return cp932To(Charset::Utf8, cp932); }

// A text made in UTF-8, for a reader of the character set (by way of Shift-JIS, so
// that EUC-JP gets the same characters as the Shift-JIS bytes would show).
inline std::string utf8TextIn(Charset charset, std::string utf8) {
  if (charset == Charset::Utf8) return utf8;
  return cp932To(charset, cp932FromUtf8(utf8));
}

// Turns code page 932 bytes into another character set piece by piece: a double-byte
// character whose first byte ends one piece is completed by the next.
class Cp932Decoder {
 public:
  explicit Cp932Decoder(Charset target = Charset::Utf8);
  ~Cp932Decoder();
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  // Appends to out the text of the piece, after the byte held back from the last one;
  // a code with no character becomes the target's replacement; a lone first byte at the
  // end waits.
  void decode(std::string_view piece, std::string& out);

  // Appends the text of a first byte still waiting (a replacement), and starts afresh.
  void finish(std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace roofspan
