#pragma once

#include <cstddef>
#include <string_view>

namespace roofspan {

// Header-only, as textio/utf8.h that includes it: the drawing module, which links
// nothing of the program, and the messages of the host layer decode UTF-8 alike.

// One character of a UTF-8 text: its code point and its length in bytes. The length
// is 0 where no well-formed character starts: a stray continuation byte, an overlong
// form, a surrogate, a code point beyond U+10FFFF, or a character cut short.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

inline Utf8Character decodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace roofspan
