// The terminal's character set: chosen by the locale's name, and the program's Shift-JIS
// shown in it and typed lines read from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_display.h"
#include "platform/text_codec.h"
#include "platform/user_locale.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What a terminal receives for the pieces the program writes.
std::string shown(const std::vector<std::string>& pieces, Charset charset, bool flush = false) {
  RecordingOutput screen;
  TerminalDisplay display(screen, charset);
  for (const std::string& piece : pieces) {
    WriteResult result = display.write(piece.data(), piece.size());
    EXPECT_EQ(result.written, piece.size()) << "a piece held back still counts as written";
  }
  if (flush) display.flush();
  std::string bytes = screen.bytes;
  screen.bytes.clear();  // the display's destructor may show more; only the above counts
  return bytes;
}

std::string bytesOf(std::uint16_t code) {
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  return bytes;
}

// The EUC-JP bytes of a Shift-JIS code, worked out from the JIS X 0208 row and cell
// that both encode: Shift-JIS packs two rows into one first byte, EUC-JP adds 0xA0 to
// the row and the cell; a half-width katakana follows SS2 (0x8E).
std::string eucJpOf(std::uint16_t code) {
  if (code < 0x80) return bytesOf(code);
  if (code <= 0xFF) return "\x8E" + bytesOf(code);
  unsigned first = code >> 8;
  unsigned second = code & 0xFF;
  unsigned pair = (first >= 0xE0 ? first - 0x40 : first) - 0x81;   // two rows each
  unsigned place = (second >= 0x80 ? second - 1 : second) - 0x40;  // 0..187, 0x7F unused
  unsigned row = pair * 2 + (place >= 94 ? 1 : 0);
  unsigned cell = place % 94;
  return bytesOf(static_cast<std::uint16_t>((0xA1 + row) << 8 | (0xA1 + cell)));
}

// Every character beyond ASCII that the program writes, and those a user may type whose
// Unicode form differs between code page 932 and plain EUC-JP: ～ ∥ － ￠ ￡ ￢.
std::vector<std::uint16_t> programCodes() {
  std::vector<std::uint16_t> codes = {0x8160, 0x8161, 0x817C, 0x8191, 0x8192, 0x81CA};
  for (const ShiftJisCode& entry : kShiftJisCodes) codes.push_back(entry.code);
  for (std::uint16_t kana = 0xA1; kana <= 0xDF; ++kana) codes.push_back(kana);
  return codes;
}

TEST(LocaleName, ItsCodesetNamesTheCharacterSet) {
  struct Case {
    const char* name;
    std::optional<Charset> charset;
  } cases[] = {
      {"ja_JP.UTF-8", Charset::Utf8},
      {"C.utf8", Charset::Utf8},
      {"en_US.UTF8", Charset::Utf8},
      {"ja_JP.utf-8@cjknarrow", Charset::Utf8},
      {"ja_JP.SJIS", Charset::ShiftJis},
      {"ja_JP.sjis", Charset::ShiftJis},
      {"ja_JP.Shift_JIS", Charset::ShiftJis},
      {"ja_JP.CP932", Charset::ShiftJis},
      {"ja_JP.PCK", Charset::ShiftJis},
      {"ja_JP.eucJP", Charset::EucJp},
      {"ja_JP.EUC-JP", Charset::EucJp},
      {"ja_JP.ujis", Charset::EucJp},
      // Without a codeset, Japanese is the C library's EUC-JP.
      {"ja_JP", Charset::EucJp},
      {"ja", Charset::EucJp},
      {"ja_JP@modifier", Charset::EucJp},
      // Nothing the program can show Japanese in.
      {"C", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {"en_US", std::nullopt},
      {"de_DE@euro", std::nullopt},
      {"en_US.ISO-8859-1", std::nullopt},
      {"jaxx_YY", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(charsetOfLocaleName(c.name), c.charset) << c.name;
}

TEST(TerminalDisplay, ClearScreenHomesTheCursorAndFormFeedsAreDropped) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"clear screen", {ESC + "[2J"}, ESC + "[2J" + ESC + "[H"},
      {"after a pending line", {CRLF + ESC + "[2J" + CRLF}, CRLF + ESC + "[2J" + ESC + "[H" + CRLF},
      {"cut after ESC", {"A" + ESC, "[2J", "B"}, "A" + ESC + "[2J" + ESC + "[H" + "B"},
      {"cut into single bytes", {ESC, "[", "2", "J"}, ESC + "[2J" + ESC + "[H"},
      {"new page keeps BS SP CR", {CRLF + FF + BS + " " + CR + "X"}, CRLF + BS + " " + CR + "X"},
      {"form feed alone", {FF}, ""},
      {"another sequence passes", {ESC + "[1mA"}, ESC + "[1mA"},
      {"ESC before a clear screen", {ESC + ESC + "[2J"}, ESC + ESC + "[2J" + ESC + "[H"},
      {"broken clear screen", {ESC + "[2", FF + "K"}, ESC + "[2K"},
  };
  for (const Case& c : cases) {
    for (Charset charset : {Charset::ShiftJis, Charset::Utf8, Charset::EucJp}) {
      EXPECT_EQ(visible(shown(c.pieces, charset)), visible(c.expected))
          << c.name << " charset " << static_cast<int>(charset);
    }
  }
}

TEST(TerminalDisplay, ShiftJisBecomesUtf8InAUtf8Terminal) {
  const std::string roof = "\x89\xAE\x8D\xAA";  // 屋根 in code page 932
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"full-width text", {roof}, "屋根"},
      {"a character cut between pieces",
       {roof.substr(0, 1), roof.substr(1, 2), roof.substr(3)},
       "屋根"},
      {"half-width middle dots", {"1 \xA5\xA5\xA5 3"}, "1 ･･･ 3"},
      {"0x5C as second byte and alone", {"\x95\x5C\x5C"}, "表\\"},
      {"full-width minus", {"\x81\x7C"}, "\xEF\xBC\x8D"},  // U+FF0D
      {"ASCII and control bytes", {" A\r\n\b"}, " A\r\n\b"},
      {"an unassigned double-byte code", {"\x85\x40\x41"}, kReplacement + "A"},
      {"a byte that starts nothing", {"\x80\x41\xFD"}, kReplacement + "A" + kReplacement},
      {"a first byte before a blank", {"\x81 "}, kReplacement + " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(c.pieces, Charset::Utf8), c.expected) << c.name;
  }
  // A first byte at the very end waits; flushed alone it has no meaning.
  EXPECT_EQ(shown({"A\x89"}, Charset::Utf8), "A");
  EXPECT_EQ(shown({"A\x89"}, Charset::Utf8, true), "A" + kReplacement);
}

TEST(TerminalDisplay, JapaneseReachesAnEucJpTerminalInItsJisCodes) {
  for (std::uint16_t code : programCodes()) {
    EXPECT_EQ(visible(shown({bytesOf(code)}, Charset::EucJp)), visible(eucJpOf(code)))
        << std::hex << code;
  }
}

TEST(TerminalDisplay, AnEucJpTerminalGetsQuestionMarksForWhatHasNoMeaning) {
  const std::string roof = "\x89\xAE\x8D\xAA";  // 屋根: B2B0 BAAC in EUC-JP
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"a character cut between pieces", {roof.substr(0, 3), roof.substr(3)}, "\xB2\xB0\xBA\xAC"},
      {"an unassigned double-byte code", {"\x85\x40\x41"}, "?A"},
      {"a byte that starts nothing", {"\x80\x41"}, "?A"},
      {"ASCII and control bytes", {" A\r\n\b"}, " A\r\n\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.pieces, Charset::EucJp), c.expected) << c.name;
  EXPECT_EQ(shown({"A\x89"}, Charset::EucJp, true), "A?");
}

TEST(TerminalDisplay, AShiftJisTerminalGetsTheBytesUnchanged) {
  const std::string bytes = "\x89\xAE\x8D\xAA \xA5\x85\x40\x81";
  EXPECT_EQ(shown({bytes.substr(0, 3), bytes.substr(3)}, Charset::ShiftJis), bytes);
}

TEST(TerminalDisplay, AFailingTerminalFailsTheWrite) {
  RecordingOutput screen;
  screen.room = 2;
  screen.failure = WriteFailure::AccessDenied;
  TerminalDisplay display(screen, Charset::Utf8);
  WriteResult result = display.write("ABCD", 4);
  EXPECT_LT(result.written, 4u);
  EXPECT_EQ(result.failure, WriteFailure::AccessDenied);
}

TEST(TerminalInput, TypedLinesBecomeConsoleLines) {
  struct Case {
    const char* name;
    std::string typed;
    Charset charset;
    std::string expected;
  } cases[] = {
      {"ASCII", "1.2\n", Charset::Utf8, "1.2\r\n"},
      {"empty line", "\n", Charset::Utf8, "\r\n"},
      {"Japanese name", "波形折板A\n", Charset::Utf8, "\x94\x67\x8C\x60\x90\xDC\x94\xC2\x41\r\n"},
      {"half-width katakana", "ｱ･\n", Charset::Utf8, "\xB1\xA5\r\n"},
      {"no code page 932 form", "\xF0\x9F\x98\x80x\n", Charset::Utf8, "?x\r\n"},
      {"Shift-JIS terminal", "\x94\x67\x8C\x60\n", Charset::ShiftJis, "\x94\x67\x8C\x60\r\n"},
      {"cut without its line end", "abc", Charset::Utf8, "abc"},
      // One "?" for each byte that is no part of a well-formed character, and every
      // character after it kept: a stray lead, a lone trail, an ended sequence.
      {"invalid UTF-8", "\x41\xE9\x42\xFF\x80\x43\xC3\x28\x44\n", Charset::Utf8, "A?B??C?(D\r\n"},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80z\n", Charset::Utf8, "?????z\r\n"},
      {"a character cut at the end", "x\xE3\x81\n", Charset::Utf8, "x??\r\n"},
      {"EUC-JP name", "\xC7\xC8\xB7\xC1\xC0\xDE\xC8\xC4\x41\n", Charset::EucJp,
       "\x94\x67\x8C\x60\x90\xDC\x94\xC2\x41\r\n"},
      {"EUC-JP half-width katakana", "\x8E\xB1\x8E\xA5\n", Charset::EucJp, "\xB1\xA5\r\n"},
      {"JIS X 0212 without a code page 932 form", "\x8F\xA9\xA1x\n", Charset::EucJp, "?x\r\n"},
      {"EUC-JP cut and stray bytes", "\xA4x\x8E\xE0\n", Charset::EucJp, "?x??\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible(consoleLineOf(c.typed, c.charset)), visible(c.expected)) << c.name;
  }
}

TEST(TerminalInput, JapaneseTypedInEucJpBecomesItsShiftJis) {
  for (std::uint16_t code : programCodes()) {
    EXPECT_EQ(visible(consoleLineOf(eucJpOf(code) + LF, Charset::EucJp)),
              visible(bytesOf(code) + CRLF))
        << std::hex << code;
  }
}

TEST(TerminalInput, ACommandLineKeepsWholeCharactersWithinItsRoom) {
  const std::string typed = "echo あいう";  // 5 bytes, then three of 3 bytes each
  EXPECT_EQ(wholeCharacters(Charset::Utf8, typed, 100), typed.size());
  EXPECT_EQ(wholeCharacters(Charset::Utf8, typed, 13), 11u) << "the last character would be cut";
  EXPECT_EQ(wholeCharacters(Charset::Utf8, typed, 5), 5u);
  EXPECT_EQ(wholeCharacters(Charset::Utf8,
                            "a\xFF\xFF"
                            "b",
                            3),
            3u)
      << "a stray byte is a character of its own";
  // echo, a half-width katakana after SS2, a JIS X 0212 character after SS3, あ.
  const std::string euc = "echo \x8E\xB1\x8F\xB0\xA1\xA4\xA2";
  struct Cut {
    std::size_t room;
    std::size_t kept;
  } cuts[] = {{100, 12}, {11, 10}, {9, 7}, {6, 5}, {5, 5}};
  for (const Cut& cut : cuts) {
    EXPECT_EQ(wholeCharacters(Charset::EucJp, euc, cut.room), cut.kept) << cut.room;
  }
}

}  // namespace
}  // namespace roofspan
