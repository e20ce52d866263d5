// Fuzzes the rules by which the program takes the user's text, each against the rule
// as the README gives it, written here on its own:
// - the character set of the user's text: the codeset of the first of LC_ALL, LC_CTYPE
//   and LANG that is set and not empty (any case, punctuation left out), ja and ja_JP
//   without one EUC-JP, else UTF-8 at a terminal and Shift-JIS elsewhere;
// - the name's field: the name in Shift-JIS, a character at a time, refused where a
//   character has no code there or a byte is no part of a character, with a line end,
//   or past 20 bytes; its twentieth byte left out when it would begin a double-byte
//   character, then blanks to 20 bytes;
// - the terminal's display: the console's bytes written in any pieces show what they
//   show written whole, and that is the clear screen homed, the form feeds left out and
//   the text in the terminal's character set.
//
// Input: byte 0 chooses the rule (its value modulo 3), byte 1 its setting (the locale
// variables set, bits 0-2, and a terminal, bit 3; the name's or the terminal's
// character set); then the locale names separated by NUL bytes, or the name, or (for the
// display) a count of cuts, the cuts, and the console's bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/option_values.h"
#include "fuzz/findings.h"
#include "fuzz/rfc4180.h"
#include "platform/shift_jis_bytes.h"
#include "platform/terminal_display.h"
#include "platform/text_codec.h"
#include "platform/user_locale.h"
#include "tests/fake_host.h"

namespace {

using roofspan::Charset;

[[noreturn]] void fail(const char* what, const std::string& input) {
  roofspan::fuzz::finding("text rule disagrees", what, input);
}

Charset charsetOf(std::uint8_t choice) {
  constexpr Charset kCharsets[] = {Charset::ShiftJis, Charset::Utf8, Charset::EucJp};
  return kCharsets[choice % 3];
}

// --- the locale's character set ---

std::optional<Charset> namedCharset(std::string name) {
  if (const std::size_t modifier = name.find('@'); modifier != std::string::npos)
    name.resize(modifier);
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    const std::string language = name.substr(0, name.find('_'));
    return language == "ja" ? std::optional<Charset>(Charset::EucJp) : std::nullopt;
  }
  std::string codeset;
  for (char c : name.substr(dot + 1)) {
    if (c >= 'A' && c <= 'Z') codeset += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) codeset += c;
  }
  if (codeset == "utf8") return Charset::Utf8;
  if (codeset == "eucjp" || codeset == "ujis") return Charset::EucJp;
  if (codeset == "sjis" || codeset == "shiftjis" || codeset == "cp932" || codeset == "pck") {
    return Charset::ShiftJis;
  }
  return std::nullopt;
}

void checkLocale(std::uint8_t setting, const std::string& names, const std::string& input) {
  constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::string> values(3);
  for (std::size_t i = 0, at = 0; i < 3 && at <= names.size(); ++i) {
    const std::size_t end = std::min(names.find('\0', at), names.size());
    values[i] = names.substr(at, end - at);
    at = end + 1;
  }
  std::optional<std::string> inForce;
  for (std::size_t i = 0; i < 3; ++i) {
    const bool set = (setting >> i & 1) != 0;
    if (set) {
      (void)::setenv(kVariables[i], values[i].c_str(), 1);
    } else {
      (void)::unsetenv(kVariables[i]);
    }
    if (set && !values[i].empty() && !inForce) inForce = values[i];
  }
  const bool terminal = (setting & 8) != 0;
  const std::optional<Charset> named = inForce ? namedCharset(*inForce) : std::nullopt;
  const Charset expected = named ? *named : terminal ? Charset::Utf8 : Charset::ShiftJis;
  if (roofspan::userCharset(terminal) != expected) fail("the locale's character set", input);
  if (inForce && roofspan::charsetOfLocaleName(*inForce) != named) {
    fail("the character set a locale name names", input);
  }
}

// --- the name's field ---

// The length of the character at the place in the character set, or 0 for a byte that
// is no part of a well-formed one.
std::size_t characterLength(Charset charset, std::string_view text, std::size_t at) {
  const auto b = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto in = [](unsigned x, unsigned lo, unsigned hi) { return x >= lo && x <= hi; };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  if (charset == Charset::EucJp) {
    if (c == 0x8E) return in(b(1), 0xA1, 0xDF) ? 2 : 0;
    if (c == 0x8F) return in(b(1), 0xA1, 0xFE) && in(b(2), 0xA1, 0xFE) ? 3 : 0;
    return in(c, 0xA1, 0xFE) && in(b(1), 0xA1, 0xFE) ? 2 : 0;
  }
  return roofspan::fuzz::utf8Length(text, at);
}

// The name in Shift-JIS, a character at a time; nothing where a byte is no part of a
// character of the character set, or a character has no code in Shift-JIS.
std::optional<std::string> shiftJisOf(Charset charset, const std::string& name) {
  if (charset == Charset::ShiftJis) return name;
  std::string bytes;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = characterLength(charset, name, at);
    if (length == 0) return std::nullopt;
    const std::string character = name.substr(at, length);
    const std::string code = roofspan::cp932From(charset, character);
    if (code == "?" && character != "?") return std::nullopt;  // the converter's stand-in
    bytes += code;
    at += length;
  }
  return bytes;
}

void checkName(Charset charset, const std::string& name, const std::string& input) {
  const std::optional<std::string> converted = shiftJisOf(charset, name);
  std::string bytes = converted.value_or("");
  const bool refused =
      !converted || bytes.find_first_of("\r\n") != std::string::npos || bytes.size() > 20;
  // A first byte takes the byte after it, whatever that is.
  std::size_t at = 0;
  while (at < bytes.size()) {
    at += roofspan::isShiftJisFirstByte(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
  }
  if (at > bytes.size() && bytes.size() == 20) bytes.pop_back();  // it would end the field
  bytes.resize(20, ' ');
  char stored[roofspan::kPlateNameSize];
  std::memset(stored, 'X', sizeof stored);
  const std::optional<std::string> error =
      roofspan::readSectionName("--name", name, charset, stored);
  if (error.has_value() != refused) fail(refused ? "a name taken" : "a name refused", input);
  if (error && !error->starts_with("--name: '")) fail("the refusal names another option", input);
  if (!refused && std::string(stored, sizeof stored) != bytes) fail("the name as stored", input);
}

// --- the terminal's display ---

// What the terminal shows of the console's bytes, in Shift-JIS still.
std::string displayed(std::string_view bytes) {
  constexpr std::string_view kClear = "\x1b[2J";
  std::string shown;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.substr(at, kClear.size()) == kClear) {
      shown += "\x1b[2J\x1b[H";
      at += kClear.size();
    } else {
      if (bytes[at] != '\f') shown += bytes[at];
      ++at;
    }
  }
  return shown;
}

std::string shownInPieces(Charset charset, std::string_view bytes,
                          const std::vector<std::size_t>& cuts) {
  roofspan::testing::RecordingOutput screen;
  {
    roofspan::TerminalDisplay display(screen, charset);
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
      (void)display.write(bytes.data() + at, cut - at);
      at = cut;
    }
    (void)display.write(bytes.data() + at, bytes.size() - at);
  }
  return screen.bytes;
}

void checkDisplay(Charset charset, std::string_view rest, const std::string& input) {
  const std::size_t count = rest.empty() ? 0 : static_cast<unsigned char>(rest[0]) % 8;
  if (rest.size() < 1 + count) return;
  const std::string_view bytes = rest.substr(1 + count);
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < count; ++i) {
    cuts.push_back(bytes.empty() ? 0
                                 : static_cast<unsigned char>(rest[1 + i]) % (bytes.size() + 1));
  }
  std::sort(cuts.begin(), cuts.end());
  const std::string whole = shownInPieces(charset, bytes, {});
  if (shownInPieces(charset, bytes, cuts) != whole) fail("pieces show other text", input);
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < bytes.size(); ++i) everyByte.push_back(i);
  if (shownInPieces(charset, bytes, everyByte) != whole)
    fail("single bytes show other text", input);
  if (whole != roofspan::cp932To(charset, displayed(bytes))) fail("the text shown", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string rest = input.substr(2);
  switch (data[0] % 3) {
    case 0:
      checkLocale(data[1], rest, input);
      break;
    case 1:
      checkName(charsetOf(data[1]), rest, input);
      break;
    default:
      checkDisplay(charsetOf(data[1]), rest, input);
      break;
  }
  return 0;
}
