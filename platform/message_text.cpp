/*
 * Turns foreign text into one-line message text by walking it a character at a time, escaping
 * control characters and copying the rest byte for byte. The encoding is settled once over the
 * whole text, UTF-8 if it all decodes and Shift-JIS otherwise, and then steers each step. Quoting,
 * name shortening and plain escaping are the same walk over different ranges of characters.
 */
#include "platform/message_text.h"

#include "platform/shift_jis_bytes.h"
#include "platform/utf8_character.h"

namespace roofspan {
namespace {

// The characters of a long file's name shown from its start; the rest are its end.
constexpr std::size_t kNameStart = 20;

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = decodeUtf8(text, at).length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

struct Character {
  std::size_t length = 1;
  bool control = false;
};

// With utf8 true, the whole text must have passed isUtf8: a length of 0 from decodeUtf8 would
// stall the loops that advance by it.
Character characterAt(std::string_view text, std::size_t at, bool utf8) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) return {1, true};
  if (utf8) {
    const Utf8Character c = decodeUtf8(text, at);
    return {c.length, c.code >= 0x80 && c.code <= 0x9F};
  }
  // The pair is tested before the C1 range because first bytes overlap it: 83 5C is one character
  // kept whole, while 83 as the last byte is escaped as \x83.
  if (isShiftJisFirstByte(byte) && at + 1 < text.size() &&
      isShiftJisSecondByte(static_cast<unsigned char>(text[at + 1]))) {
    return {2, false};
  }
  return {1, byte >= 0x80 && byte <= 0x9F};
}

void appendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // Unsigned, so that a byte from 80 up gives an index within kHex; U+0085, the bytes C2 85,
      // becomes \xc2\x85.
      const auto byte = static_cast<unsigned char>(c);
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
}

// The text escaped, its characters from first up to most of them; whether it was shown
// to its end.
struct Shown {
  std::string text;
  bool toEnd = true;
};

Shown shown(std::string_view text, std::size_t first, std::size_t most) {
  const bool utf8 = isUtf8(text);
  Shown result;
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size() && n < first + most; ++n) {
    const Character c = characterAt(text, at, utf8);
    if (n < first) {
      // before the part shown
    } else if (c.control) {
      appendEscaped(result.text, text.substr(at, c.length));
    } else {
      result.text.append(text.substr(at, c.length));
    }
    at += c.length;
  }
  // A text of exactly 60 characters shown up to 60 counts as complete; one of 61 does not.
  result.toEnd = at == text.size();
  return result;
}

std::size_t charactersOf(std::string_view text) {
  const bool utf8 = isUtf8(text);
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) at += characterAt(text, at, utf8).length;
  return n;
}

std::string sizeOf(std::string_view text) { return std::to_string(text.size()) + " bytes"; }

}  // namespace

std::string quotedValue(std::string_view value) {
  const Shown quoted = shown(value, 0, kQuotedCharacters);
  if (quoted.toEnd) return "'" + quoted.text + "'";
  return "'" + quoted.text + "...' (" + sizeOf(value) + ")";
}

std::string shownName(std::string_view name) {
  const std::size_t characters = charactersOf(name);
  if (characters <= kQuotedCharacters) return escapedText(name);
  // The start of the path and its end, the file's own name: what tells the file.
  return shown(name, 0, kNameStart).text + "..." +
         shown(name, characters - (kQuotedCharacters - kNameStart), kQuotedCharacters).text;
}

// The byte count serves as the limit, since no text has more characters than bytes.
std::string escapedText(std::string_view text) { return shown(text, 0, text.size()).text; }

std::string messageLine(std::string_view text, std::string_view lineEnd) {
  return escapedText(text).append(lineEnd);
}

}  // namespace roofspan
