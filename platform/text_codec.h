#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace roofspan {

// The code page 932 (Shift-JIS) bytes of a UTF-8 text; unmappable characters become "?".
std::string cp932FromUtf8(std::string_view utf8);

// The length of the longest start of a UTF-8 text, within max bytes, that cuts no
// character.
std::size_t utf8Prefix(std::string_view utf8, std::size_t max);

// The UTF-8 text of code page 932 bytes; bytes without a meaning become U+FFFD.
std::string utf8FromCp932(std::string_view cp932);

// Turns code page 932 bytes into UTF-8 piece by piece: a double-byte character whose
// first byte ends one piece is completed by the next.
class Cp932Decoder {
 public:
  Cp932Decoder();
  ~Cp932Decoder();
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  // Appends to out the UTF-8 text of the piece, after the byte held back from the last
  // one; a code with no character becomes U+FFFD; a lone first byte at the end waits.
  void decode(std::string_view piece, std::string& out);

  // Appends the text of a first byte still waiting (U+FFFD), and starts afresh.
  void finish(std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace roofspan
