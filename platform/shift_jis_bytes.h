#pragma once

#include <string_view>

namespace roofspan {

// The byte classes of Shift-JIS (code page 932), for everything that walks its bytes:
// the terminal's converter, the line printer, the name field.

// Whether a byte where a character starts is the first of a double-byte character.
// Half-width katakana (A1..DF) are characters of one byte.
constexpr bool isShiftJisFirstByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Whether a byte can be the second of a double-byte character.
constexpr bool isShiftJisSecondByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Whether the last byte of the bytes begins a double-byte character, its second byte
// still to come. A first byte takes the byte after it, whatever that is, as a Shift-JIS
// printer does.
constexpr bool endsInFirstByte(std::string_view bytes) {
  bool second = false;  // the next byte is a second byte
  for (char c : bytes) second = !second && isShiftJisFirstByte(static_cast<unsigned char>(c));
  return second;
}

}  // namespace roofspan
