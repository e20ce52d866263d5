#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/expected_bytes.h"
#include "tests/field_text.h"

namespace roofspan {
namespace {

struct FixedCase {
  float value;
  std::size_t width;
  int decimals;
  const char* expected;
};

// The rounding, sign and width rules, case by case.
const FixedCase kFixedCases[] = {
    {12.345f, 7, 2, "  12.35"},  // stored as 12.3450002...
    {0.5f, 7, 2, "    .50"},     // no zero before the point
    {0.05f, 7, 2, "    .05"},
    {0.0f, 7, 2, "    .00"},
    {-0.0f, 7, 2, "    .00"},
    {0.004f, 7, 2, "    .00"},
    {-0.004f, 7, 2, "    .00"},  // a value that shows only zeros has no sign
    {-0.006f, 7, 2, "   -.01"},
    {-5.0f, 5, 2, "-5.00"},
    {1.125f, 7, 2, "   1.13"},  // an exact tie rounds away from zero
    {0.125f, 5, 2, "  .13"},
    {9.996f, 5, 2, "10.00"},   // the carry adds an integer digit and still fits
    {99.995f, 5, 2, "*****"},  // rounds to 100.00: six characters
    {9999.995f, 7, 2, "*******"},
    {0.83666f, 8, 3, "    .837"},
    {4.7551384f, 8, 3, "   4.755"},
    {10000.0f, 8, 3, "********"},
    {-999.9996f, 8, 3, "********"},  // rounds to -1000.000: nine characters
    {1.0f, 7, 2, "   1.00"},
    {1.1f, 7, 2, "   1.10"},  // the single-precision value nearest 1.1
    {12.0f, 7, 2, "  12.00"},
    {1234.567f, 8, 2, " 1234.57"},
    {123456789.0f, 12, 2, "123456800.00"},  // seven significant digits, then zeros
    {0.0004f, 8, 3, "    .000"},            // below a tenth of the last place
    {0.0005f, 8, 3, "    .001"},            // 0.000500000024: rounds up from nothing shown
    {-0.0004f, 8, 3, "    .000"},
    {-0.0005f, 8, 3, "   -.001"},  // -0.000500000024: the sign comes with the digit
    {-0.0f, 8, 3, "    .000"},
    {0.3f, 3, 0, " 0."},  // with no decimals a zero stands before the point
    {0.6f, 3, 0, " 1."},
    {3.4028235e38f, 7, 2, "*******"},
    {1e-45f, 7, 2, "    .00"},  // the smallest subnormal
    {-1e-45f, 7, 2, "    .00"},
    {std::numeric_limits<float>::infinity(), 8, 3, "********"},
    {-std::numeric_limits<float>::infinity(), 8, 3, "********"},
    {std::numeric_limits<float>::quiet_NaN(), 8, 3, "********"},
    {-std::numeric_limits<float>::quiet_NaN(), 8, 3, "********"},
};

TEST(FixedText, FollowsTheRoundingAndWidthRules) {
  for (const FixedCase& c : kFixedCases) {
    EXPECT_EQ(fixedText(c.value, c.width, c.decimals), c.expected)
        << "value " << c.value << " width " << c.width << "." << c.decimals;
  }
}

TEST(IntegerText, RightJustifiesOrFillsWithAsterisks) {
  struct Case {
    std::int32_t value;
    std::size_t width;
    const char* expected;
  } cases[] = {
      {50, 8, "      50"},
      {0, 8, "       0"},
      {-123, 7, "   -123"},
      {123456789, 8, "********"},
      {-1234567, 8, "-1234567"},
      {-12345678, 8, "********"},
      {2147483647, 10, "2147483647"},
      {-2147483647 - 1, 11, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(integerText(c.value, c.width), c.expected) << c.value;
}

TEST(TextField, RightJustifiesTheWholeValueOrCutsIt) {
  std::string name = "abc" + testing::blanks(17);
  EXPECT_EQ(textField(name, 30), testing::blanks(10) + name);
  EXPECT_EQ(textField(name, 20), name);
  EXPECT_EQ(textField("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(textField(testing::blanks(20), 20), testing::blanks(20));  // the value's own blanks
  EXPECT_EQ(textField("", 5), testing::blanks(5));
}

}  // namespace
}  // namespace roofspan
