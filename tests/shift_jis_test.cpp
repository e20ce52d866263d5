#include "textio/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_codec.h"
#include "tests/expected_bytes.h"

namespace roofspan {
namespace {

using namespace testing;

std::string utf8Of(char32_t c) {
  std::string out;
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

TEST(ShiftJisTable, EveryCodeAgreesWithTheHostCodec) {
  for (const ShiftJisCode& entry : kShiftJisCodes) {
    std::string expected = sj(utf8Of(entry.unicode));
    std::string actual{static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    EXPECT_EQ(actual, expected) << "U+" << std::hex << static_cast<unsigned>(entry.unicode);
  }
}

TEST(ShiftJisText, KeepsBackslashSecondBytesAndSpecialForms) {
  constexpr auto table = sjis(u8"表");  // second byte 0x5C
  EXPECT_EQ(std::string(table.view()), "\x95\x5C");
  constexpr auto minus = sjis(u8"モ－メント");  // full-width minus of code page 932
  EXPECT_EQ(std::string(minus.view()).substr(2, 2), "\x81\x7C");
  constexpr auto dots = sjis(u8"1 ･･･ 3");  // half-width middle dots are one byte each
  EXPECT_EQ(std::string(dots.view()), "1 \xA5\xA5\xA5 3");
  EXPECT_EQ(std::string(sjis(u8"　").view()), "\x81\x40");  // ideographic space
}

// The credit lines are the program's own words; their frames are fixed: 32 columns for
// the menu's, 39 and 36 for the banners', 30 for the heading's (no frame). The session
// tests check that the program shows exactly these.
TEST(CreditTexts, FillTheirFramesExactly) {
  struct Case {
    const char* text;
    std::size_t columns;
    bool framed;
  } cases[] = {
      {kMenuCredits[0], 32, true},    {kMenuCredits[1], 32, true},
      {kSpanBannerCredit, 39, true},  {kLoadBannerCredit, 36, true},
      {kHeadingCredit, 30, false},
  };
  for (const Case& c : cases) {
    std::string bytes = sj(c.text);
    EXPECT_EQ(bytes.size(), c.columns) << c.text;
    if (c.framed) {
      EXPECT_TRUE(bytes.front() == '*' && bytes.back() == '*') << c.text;
    }
  }
}

}  // namespace
}  // namespace roofspan
