#include "platform/message_text.h"

#include "platform/shift_jis_bytes.h"
#include "platform/utf8_character.h"

namespace roofspan {
namespace {

// The longest path the system takes (PATH_MAX): a longer name names no file.
constexpr std::size_t kLongestPath = 4096;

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

Character characterAt(std::string_view text, std::size_t at, bool utf8) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) return {1, true};
  if (utf8) {
    const Utf8Character c = decodeUtf8(text, at);
    return {c.length, c.code >= 0x80 && c.code <= 0x9F};
  }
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
      const auto byte = static_cast<unsigned char>(c);
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
}

// The text escaped, up to its most characters; whether it was shown whole.
struct Shown {
  std::string text;
  bool whole = true;
};

Shown shown(std::string_view text, std::size_t mostCharacters) {
  const bool utf8 = isUtf8(text);
  Shown result;
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size() && n < mostCharacters; ++n) {
    const Character c = characterAt(text, at, utf8);
    if (c.control) {
      appendEscaped(result.text, text.substr(at, c.length));
    } else {
      result.text.append(text.substr(at, c.length));
    }
    at += c.length;
  }
  result.whole = at == text.size();
  return result;
}

std::string sizeOf(std::string_view text) { return std::to_string(text.size()) + " bytes"; }

}  // namespace

std::string quotedValue(std::string_view value) {
  Shown quoted = shown(value, kQuotedCharacters);
  if (quoted.whole) return "'" + quoted.text + "'";
  return "'" + quoted.text + "...' (" + sizeOf(value) + ")";
}

std::string shownName(std::string_view name) {
  if (name.size() <= kLongestPath) return escapedText(name);
  return shown(name, kQuotedCharacters).text + "... (" + sizeOf(name) + ")";
}

std::string escapedText(std::string_view text) { return shown(text, text.size()).text; }

std::string messageLine(std::string_view text, std::string_view lineEnd) {
  return escapedText(text).append(lineEnd);
}

}  // namespace roofspan
