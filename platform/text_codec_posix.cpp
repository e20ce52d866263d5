#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/shift_jis_bytes.h"
#include "platform/text_codec.h"

namespace roofspan {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// How many input bytes the character at the start of the bytes takes; 0 when they do
// not start with a well-formed one (a stray or cut byte, an overlong form, ...).
using CharacterLength = std::size_t (*)(const char* at, std::size_t left);

unsigned char byteAt(const char* at, std::size_t i) { return static_cast<unsigned char>(at[i]); }

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t utf8Character(const char* at, std::size_t left) {
  unsigned char lead = byteAt(at, 0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xF5   ? 0
                       : lead >= 0xF0 ? 4
                       : lead >= 0xE0 ? 3
                       : lead >= 0xC2 ? 2
                                      : 0;
  if (length == 0 || left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byteAt(at, i))) return 0;
  }
  unsigned char second = byteAt(at, 1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

// A double-byte code without a character is one unknown character, not two.
std::size_t cp932Code(const char* at, std::size_t left) {
  bool pair =
      left >= 2 && isShiftJisFirstByte(byteAt(at, 0)) && isShiftJisSecondByte(byteAt(at, 1));
  return pair ? 2 : 1;
}

bool isEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }

// JIS X 0208 in two bytes, half-width katakana after SS2, JIS X 0212 in three after SS3.
std::size_t eucJpCharacter(const char* at, std::size_t left) {
  unsigned char lead = byteAt(at, 0);
  if (lead < 0x80) return 1;
  std::size_t length = lead == 0x8F ? 3 : lead == 0x8E || isEucByte(lead) ? 2 : 0;
  if (length == 0 || left < length) return 0;
  if (lead == 0x8E) {
    unsigned char kana = byteAt(at, 1);
    return kana >= 0xA1 && kana <= 0xDF ? 2 : 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!isEucByte(byteAt(at, i))) return 0;
  }
  return length;
}

// How each character set is named to the converter, what stands for a character it
// cannot take, and how long its characters are. EUC-JP is converted as its Microsoft
// form: plain EUC-JP reads the JIS codes of －, ～, ￠, ￡ and ￢ as other characters than
// code page 932 does, and would refuse the program's own full-width minus.
struct CharsetForm {
  const char* name;
  std::string_view replacement;
  CharacterLength character;
};

const CharsetForm& formOf(Charset charset) {
  static const CharsetForm forms[] = {
      {"CP932", "?", cp932Code},
      {"UTF-8", kReplacementCharacter, utf8Character},
      {"EUC-JP-MS", "?", eucJpCharacter},
  };
  return forms[static_cast<std::size_t>(charset)];
}

// A character that cannot be taken is skipped whole; a byte that is no part of a
// well-formed character alone, so that the characters after it are kept.
std::size_t skipOf(CharacterLength character, const char* at, std::size_t left) {
  std::size_t length = character(at, left);
  return length == 0 ? 1 : length;
}

// iconv_open tells a failure by (iconv_t)-1.
bool isOpen(iconv_t cd) { return reinterpret_cast<std::intptr_t>(cd) != -1; }

// One converter between two character sets for the whole run, opened when first used.
class Converter {
 public:
  Converter(Charset to, Charset from)
      : cd_(::iconv_open(formOf(to).name, formOf(from).name)), to_(to), from_(from) {}
  ~Converter() {
    if (isOpen(cd_)) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool open() const { return isOpen(cd_); }
  // Converts input onto the end of out, replacing what it cannot take. An incomplete
  // character at the end is replaced too, unless keepIncomplete: then it is not
  // converted and is returned.
  std::string_view convertInto(std::string_view input, bool keepIncomplete, std::string& out);

 private:
  iconv_t cd_;
  Charset to_;
  Charset from_;
};

std::string_view Converter::convertInto(std::string_view input, bool keepIncomplete,
                                        std::string& out) {
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char chunk[256];
  ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the last caller may have failed midway
  while (inLeft > 0) {
    char* to = chunk;
    std::size_t room = sizeof chunk;
    std::size_t done = ::iconv(cd_, &in, &inLeft, &to, &room);
    out.append(chunk, static_cast<std::size_t>(to - chunk));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL && keepIncomplete) return {in, inLeft};
    out.append(formOf(to_).replacement);
    std::size_t skip = skipOf(formOf(from_).character, in, inLeft);
    skip = skip < inLeft ? skip : inLeft;
    in += skip;
    inLeft -= skip;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }
  return {};
}

// The converters of the run, each opened the first time it is asked for. The
// character sets convert without shift states, so one converter serves every caller.
// Each is declared in its own branch: opening one loads the converter's modules, and a
// run that shows UTF-8 has no use for the EUC-JP ones.
Converter& converter(Charset to, Charset from) {
  if (to == Charset::ShiftJis) {
    if (from == Charset::Utf8) {
      static Converter fromUtf8(Charset::ShiftJis, Charset::Utf8);
      return fromUtf8;
    }
    static Converter fromEucJp(Charset::ShiftJis, Charset::EucJp);
    return fromEucJp;
  }
  if (to == Charset::Utf8) {
    static Converter toUtf8(Charset::Utf8, Charset::ShiftJis);
    return toUtf8;
  }
  static Converter toEucJp(Charset::EucJp, Charset::ShiftJis);
  return toEucJp;
}

std::string convert(Charset to, Charset from, std::string_view input) {
  if (to == from) return std::string(input);
  Converter& cd = converter(to, from);
  if (!cd.open()) return std::string(input);
  std::string output;
  cd.convertInto(input, false, output);
  return output;
}

}  // namespace

std::string cp932From(Charset charset, std::string_view text) {
  return convert(Charset::ShiftJis, charset, text);
}

std::string cp932To(Charset charset, std::string_view cp932) {
  return convert(charset, Charset::ShiftJis, cp932);
}

std::size_t wholeCharacters(Charset charset, std::string_view text, std::size_t max) {
  CharacterLength character = formOf(charset).character;
  std::size_t length = 0;
  while (length < text.size()) {
    std::size_t next = length + skipOf(character, text.data() + length, text.size() - length);
    if (next > max) break;
    length = next;
  }
  return length;
}

// The buffers keep their room from piece to piece, so a piece costs no allocation.
struct Cp932Decoder::State {
  Converter* cd = nullptr;  // none: the bytes are shown as they are
  std::string heldBack;     // a first byte whose second byte is still to come
  std::string input;        // the bytes held back, then the piece
  std::string_view replacement;
};

Cp932Decoder::Cp932Decoder(Charset target) : state_(std::make_unique<State>()) {
  if (target == Charset::ShiftJis) return;
  Converter& cd = converter(target, Charset::ShiftJis);
  if (cd.open()) state_->cd = &cd;
  state_->replacement = formOf(target).replacement;
}

Cp932Decoder::~Cp932Decoder() = default;

void Cp932Decoder::decode(std::string_view piece, std::string& out) {
  State& state = *state_;
  if (state.cd == nullptr) {
    out.append(piece);
    return;
  }
  state.input.assign(state.heldBack).append(piece);
  state.heldBack.assign(state.cd->convertInto(state.input, true, out));
}

void Cp932Decoder::finish(std::string& out) {
  if (!state_->heldBack.empty()) out.append(state_->replacement);
  state_->heldBack.clear();
}

}  // namespace roofspan
