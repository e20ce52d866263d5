#include "platform/text_codec.h"

#include <cerrno>

#include <iconv.h>

namespace roofspan {
namespace {

// How many input bytes one unconvertible character takes.
using SkipLength = std::size_t (*)(const char* at);

std::size_t oneByte(const char*) { return 1; }

// A whole UTF-8 character, so that it becomes a single replacement.
std::size_t utf8Character(const char* at) {
  unsigned char lead = static_cast<unsigned char>(*at);
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Converts all of input with iconv, replacing what it cannot take.
std::string convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, SkipLength skipLength) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  std::string output;
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char chunk[256];
  while (inLeft > 0) {
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    std::size_t result = ::iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(chunk, static_cast<std::size_t>(out - chunk));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    output.append(replacement);
    std::size_t skip = errno == EINVAL ? inLeft : skipLength(in);
    skip = skip < inLeft ? skip : inLeft;
    in += skip;
    inLeft -= skip;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  ::iconv_close(cd);
  return output;
}

}  // namespace

std::string cp932FromUtf8(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8, "?", utf8Character);
}

std::string utf8FromCp932(std::string_view cp932) {
  return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", oneByte);
}

}  // namespace roofspan
