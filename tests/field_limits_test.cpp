// Fields given values the reports never give them: the arithmetic ends the program
// before an infinity or a not-a-number can be made, and no report asks for more
// decimals than columns, but the field makers still return exactly w characters.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/expected_bytes.h"
#include "tests/field_text.h"

namespace roofspan {
namespace {

TEST(FieldLimits, ValuesWithoutDigitsFillTheFieldWithAsterisks) {
  const float kValues[] = {
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (float x : kValues) {
    for (auto [width, decimals] : {std::pair{5u, 2}, {7u, 2}, {8u, 3}}) {
      EXPECT_EQ(fixedText(x, width, decimals), std::string(width, '*')) << x << " in " << width;
    }
  }
}

TEST(FieldLimits, MoreDecimalsThanColumnsNeverFit) {
  // The text of the largest float with 63 decimals would be 104 characters long.
  struct Case {
    float x;
    std::size_t width;
    int decimals;
    std::string expected;
  } cases[] = {
      {3.4028235e38f, 64, 63, std::string(64, '*')},
      {-3.4028235e38f, 64, 24, std::string(64, '*')},  // 65 characters
      // The least float, 1.40129846e-45, shows its first seven digits from the 45th decimal on.
      {1e-45f, 64, 63, "." + std::string(44, '0') + "1401298" + std::string(12, '0')},
      {0.5f, 64, 62, " .5" + std::string(61, '0')},
      {0.5f, 3, 3, "***"},
      {0.5f, 4, 3, ".500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixedText(c.x, c.width, c.decimals), c.expected)
        << c.x << " in fixed " << c.width << "." << c.decimals;
  }
}

}  // namespace
}  // namespace roofspan
