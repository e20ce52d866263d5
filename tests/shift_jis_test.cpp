#include "textio/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

#include "app/main_menu.h"
#include "platform/text_codec.h"
#include "tests/expected_bytes.h"

namespace roofspan {
namespace {

using testing::sj;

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

TEST(MainMenuTexts, RowsAreThirtyTwoColumnsFramedByAsterisks) {
  auto rows = mainMenuBlock();
  ASSERT_EQ(rows.size(), 14u);
  for (std::string_view row : rows) {
    EXPECT_EQ(row.size(), 32u) << utf8FromCp932(row);
    EXPECT_EQ(row.front(), '*');
    EXPECT_EQ(row.back(), '*');
  }
  EXPECT_EQ(std::string(rows[2]), sj("*  屋根用折板の荷重・スパン表  *"));
  EXPECT_EQ(std::string(rows[11]), sj("*    3 ･･･ 終    了            *"));
}

}  // namespace
}  // namespace roofspan
