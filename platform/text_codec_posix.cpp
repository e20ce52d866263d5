#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>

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

constexpr std::size_t kCharsets = 3;

// Keeps the modules of a conversion loaded for the rest of the run. The C library
// unloads a module that no open converter uses once a few others have been closed, so
// a run converting a text at a time in two character sets would load and unload one
// every few texts. The first converter opened for each pair of character sets is left
// open, and never used: it holds no state that anyone reads or changes.
// (It is kept where the leak checker finds it.)
void keepLoaded(Charset to, Charset from) {
  struct Kept {
    std::once_flag once;
    iconv_t cd;
  };
  static Kept kept[kCharsets][kCharsets];
  Kept& pair = kept[static_cast<std::size_t>(to)][static_cast<std::size_t>(from)];
  std::call_once(pair.once, [&] { pair.cd = ::iconv_open(formOf(to).name, formOf(from).name); });
}

iconv_t openConverter(Charset to, Charset from) {
  keepLoaded(to, from);
  return ::iconv_open(formOf(to).name, formOf(from).name);
}

// A converter between two character sets, with the state of the conversion it is in:
// each conversion opens one of its own, and each decoder holds one, so that no two
// callers (two threads among them) ever share one. Opening one loads the converter's
// modules, and only those: a run that shows UTF-8 has no use for the EUC-JP ones.
class Converter {
 public:
  Converter(Charset to, Charset from) : to_(to), from_(from), cd_(openConverter(to, from)) {}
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
  // Converts from in onto the end of out until the input ends (0) or a character
  // cannot be taken (EILSEQ, or EINVAL for one cut short); in is left at that character.
  int convertUpToFailure(const char*& in, std::size_t& inLeft, std::string& out);

 private:
  Charset to_;
  Charset from_;
  iconv_t cd_;
};

int Converter::convertUpToFailure(const char*& in, std::size_t& inLeft, std::string& out) {
  char* at = const_cast<char*>(in);
  char chunk[256];
  int error = 0;
  while (inLeft > 0 && error == 0) {
    char* to = chunk;
    std::size_t room = sizeof chunk;
    std::size_t done = ::iconv(cd_, &at, &inLeft, &to, &room);
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) error = errno;
    out.append(chunk, static_cast<std::size_t>(to - chunk));
  }
  in = at;
  return error;
}

std::string_view Converter::convertInto(std::string_view input, bool keepIncomplete,
                                        std::string& out) {
  const char* in = input.data();
  std::size_t inLeft = input.size();
  while (int error = convertUpToFailure(in, inLeft, out)) {
    if (error == EINVAL && keepIncomplete) return {in, inLeft};
    out.append(formOf(to_).replacement);
    std::size_t skip = skipOf(formOf(from_).character, in, inLeft);
    skip = skip < inLeft ? skip : inLeft;
    in += skip;
    inLeft -= skip;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }
  return {};
}

// ASCII is the same bytes in each of the character sets. Most texts (typed numbers,
// names) are ASCII alone, and opening a converter costs three times what converting
// a name through it does.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return byteAt(&c, 0) < 0x80; });
}

std::string convert(Charset to, Charset from, std::string_view input) {
  if (to == from || isAscii(input)) return std::string(input);
  Converter cd(to, from);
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

namespace {

// The code point of a well-formed UTF-8 character of the given length.
char32_t utf8Code(const char* at, std::size_t length) {
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = byteAt(at, 0) & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byteAt(at, i) & 0x3F);
  return code;
}

// The code point of one well-formed character of the character set; none where its
// code stands for no character.
std::optional<char32_t> codeOf(Charset charset, std::string_view character) {
  std::string utf8;
  if (charset == Charset::Utf8) {
    utf8 = character;
  } else {
    Converter cd(Charset::Utf8, charset);
    const char* in = character.data();
    std::size_t left = character.size();
    if (!cd.open() || cd.convertUpToFailure(in, left, utf8) != 0) return std::nullopt;
  }
  std::size_t length = utf8Character(utf8.data(), utf8.size());
  if (length == 0 || length != utf8.size()) return std::nullopt;
  return utf8Code(utf8.data(), length);
}

}  // namespace

ExactCp932 exactCp932From(Charset charset, std::string_view text) {
  ExactCp932 result;
  if (charset == Charset::ShiftJis || isAscii(text)) {
    result.bytes = text;
    return result;
  }
  Converter cd(Charset::ShiftJis, charset);
  const char* in = text.data();
  std::size_t left = text.size();
  if (!cd.open()) {
    result.bytes = text;  // as cp932From: no converter, no conversion
  } else if (cd.convertUpToFailure(in, left, result.bytes) != 0) {
    Cp932Obstacle& obstacle = result.obstacle.emplace();
    obstacle.at = static_cast<std::size_t>(in - text.data());
    obstacle.length = formOf(charset).character(in, left);
    if (obstacle.length == 0) {
      obstacle.length = 1;
    } else {
      obstacle.code = codeOf(charset, {in, obstacle.length});
    }
  }
  return result;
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
  std::optional<Converter> cd;  // none: the bytes are shown as they are
  std::string heldBack;         // a first byte whose second byte is still to come
  std::string input;            // the bytes held back, then the piece
  std::string_view replacement;
};

Cp932Decoder::Cp932Decoder(Charset target) : state_(std::make_unique<State>()) {
  if (target == Charset::ShiftJis) return;
  state_->cd.emplace(target, Charset::ShiftJis);
  if (!state_->cd->open()) state_->cd.reset();
  state_->replacement = formOf(target).replacement;
}

Cp932Decoder::~Cp932Decoder() = default;

void Cp932Decoder::decode(std::string_view piece, std::string& out) {
  State& state = *state_;
  if (!state.cd) {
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
