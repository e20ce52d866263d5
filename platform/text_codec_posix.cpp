#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/text_codec.h"

namespace roofspan {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// How many input bytes one unconvertible character takes.
using SkipLength = std::size_t (*)(const char* at, std::size_t left);

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of the bytes, 0 when
// they do not start with one (a stray or cut byte, an overlong or surrogate form).
std::size_t wellFormedUtf8(const char* at, std::size_t left) {
  auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xF5   ? 0
                       : lead >= 0xF0 ? 4
                       : lead >= 0xE0 ? 3
                       : lead >= 0xC2 ? 2
                                      : 0;
  if (length == 0 || left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  unsigned char second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

// A whole character without a form in the target becomes a single replacement; a byte
// that is not part of a well-formed character becomes one of its own, so that the
// characters after it are kept.
std::size_t utf8Character(const char* at, std::size_t left) {
  std::size_t length = wellFormedUtf8(at, left);
  return length == 0 ? 1 : length;
}

bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool isCp932Trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// A double-byte code without a character is one unknown character, not two.
std::size_t cp932Code(const char* at, std::size_t left) {
  auto lead = static_cast<unsigned char>(at[0]);
  bool pair = left >= 2 && isCp932Lead(lead) && isCp932Trail(static_cast<unsigned char>(at[1]));
  return pair ? 2 : 1;
}

iconv_t openConverter(const char* to, const char* from) { return ::iconv_open(to, from); }

// iconv_open tells a failure by (iconv_t)-1.
bool isOpen(iconv_t cd) { return reinterpret_cast<std::intptr_t>(cd) != -1; }

// Converts input with cd onto the end of out, replacing what it cannot take. An
// incomplete character at the end is replaced too, unless keepIncomplete: then it is
// not converted and is returned.
std::string_view convertInto(iconv_t cd, std::string_view input, std::string_view replacement,
                             SkipLength skipLength, bool keepIncomplete, std::string& out) {
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char chunk[256];
  while (inLeft > 0) {
    char* to = chunk;
    std::size_t room = sizeof chunk;
    std::size_t done = ::iconv(cd, &in, &inLeft, &to, &room);
    out.append(chunk, static_cast<std::size_t>(to - chunk));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL && keepIncomplete) return {in, inLeft};
    out.append(replacement);
    std::size_t skip = skipLength(in, inLeft);
    skip = skip < inLeft ? skip : inLeft;
    in += skip;
    inLeft -= skip;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return {};
}

// Converts all of input with a converter of its own.
std::string convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, SkipLength skipLength) {
  iconv_t cd = openConverter(to, from);
  if (!isOpen(cd)) return std::string(input);
  std::string output;
  convertInto(cd, input, replacement, skipLength, false, output);
  ::iconv_close(cd);
  return output;
}

}  // namespace

std::string cp932FromUtf8(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8, "?", utf8Character);
}

std::size_t utf8Prefix(std::string_view utf8, std::size_t max) {
  std::size_t length = 0;
  while (length < utf8.size()) {
    std::size_t next = length + utf8Character(utf8.data() + length, utf8.size() - length);
    if (next > max) break;
    length = next;
  }
  return length;
}

std::string utf8FromCp932(std::string_view cp932) {
  return convert("UTF-8", "CP932", cp932, kReplacementCharacter, cp932Code);
}

// The buffers keep their room from piece to piece, so a piece costs no allocation.
struct Cp932Decoder::State {
  iconv_t cd = openConverter("UTF-8", "CP932");
  std::string heldBack;  // a first byte whose second byte is still to come
  std::string input;     // the bytes held back, then the piece
};

Cp932Decoder::Cp932Decoder() : state_(std::make_unique<State>()) {}

Cp932Decoder::~Cp932Decoder() {
  if (isOpen(state_->cd)) ::iconv_close(state_->cd);
}

void Cp932Decoder::decode(std::string_view piece, std::string& out) {
  State& state = *state_;
  if (!isOpen(state.cd)) {
    out.append(piece);  // no converter: show the bytes as they are
    return;
  }
  state.input.assign(state.heldBack).append(piece);
  std::string_view rest =
      convertInto(state.cd, state.input, kReplacementCharacter, cp932Code, true, out);
  state.heldBack.assign(rest);
}

void Cp932Decoder::finish(std::string& out) {
  if (!state_->heldBack.empty()) out.append(kReplacementCharacter);
  state_->heldBack.clear();
}

}  // namespace roofspan
