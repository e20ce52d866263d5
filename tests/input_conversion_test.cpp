/*
 * Checks convertInteger and convertFixed, which turn text into a 32-bit integer and a float, by
 * comparing the error code and value they return. Two tests walk tables of texts with expected
 * outcomes, and compare the value only where no error is expected. A third feeds convertFixed
 * seeded random decimals with strtold as the reference. The last covers the second argument of
 * convertFixed, the number of implied decimals. The tests share no state, so their order does not
 * matter.
 */
#include "textio/input_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace roofspan {
namespace {

// Texts as the field collection hands them over: blanks and leading zeros are gone.
TEST(ConvertInteger, SignsDigitsAndRadixForms) {
  // The decimal limit is on the magnitude whatever the sign, so -2147483648 overflows, while
  // #80000000 reaches that value as a 32-bit pattern. A # with no number before it means base 16,
  // so #A is 10. As a radix, 1 and 37 are refused, 2 and 36 accepted.
  struct Case {
    const char* text;
    ErrorCode error;
    std::int32_t value;
  } cases[] = {
      {"", ErrorCode::None, 0},
      {"7", ErrorCode::None, 7},
      {"+7", ErrorCode::None, 7},
      {"-7", ErrorCode::None, -7},
      {"-", ErrorCode::None, 0},
      {"78", ErrorCode::None, 78},
      {"7x", ErrorCode::InvalidInteger, 0},
      {"x", ErrorCode::InvalidInteger, 0},
      {"7.", ErrorCode::InvalidInteger, 0},
      {"+-", ErrorCode::InvalidInteger, 0},
      {"1-", ErrorCode::InvalidInteger, 0},
      {"#A", ErrorCode::None, 10},
      {"#a", ErrorCode::None, 10},
      {"#7", ErrorCode::None, 7},
      {"#G", ErrorCode::InvalidInteger, 0},
      {"1#", ErrorCode::IllegalRadix, 0},
      {"37#1", ErrorCode::IllegalRadix, 0},
      {"##", ErrorCode::MultipleRadix, 0},
      {"2#", ErrorCode::None, 0},
      {"2#101", ErrorCode::None, 5},
      {"2#2", ErrorCode::InvalidInteger, 0},
      {"36#Z", ErrorCode::None, 35},
      {"2147483647", ErrorCode::None, 2147483647},
      {"2147483648", ErrorCode::IntegerOverflow, 0},
      {"-2147483648", ErrorCode::IntegerOverflow, 0},
      {"99999999999999999999", ErrorCode::IntegerOverflow, 0},
      {"#FFFFFFFF", ErrorCode::None, -1},  // radix forms use all 32 bits
      {"#80000000", ErrorCode::None, -2147483647 - 1},
      {"#100000000", ErrorCode::IntegerOverflow, 0},
      {"10#2147483648", ErrorCode::IntegerOverflow, 0},  // radix 10 keeps the decimal limit
      {"-#1", ErrorCode::None, -1},
  };
  for (const auto& c : cases) {
    IntegerConversion result = convertInteger(c.text);
    EXPECT_EQ(result.error, c.error) << c.text;
    if (c.error == ErrorCode::None) {
      EXPECT_EQ(result.value, c.value) << c.text;
    }
  }
}

// The exponent letter may be left out before a sign: 1.5+2 is 1.5 * 10^2 = 150. E5 has no digits
// before its exponent and reads as zero, but an exponent without digits, as in 1.5E or 1.5-, is
// invalid.
TEST(ConvertFixed, DecimalNumbersAndExponents) {
  struct Case {
    const char* text;
    ErrorCode error;
    float value;
  } cases[] = {
      {"", ErrorCode::None, 0.0f},
      {"12", ErrorCode::None, 12.0f},
      {"1.25", ErrorCode::None, 1.25f},
      {"1.5", ErrorCode::None, 1.5f},
      {"1.5E2", ErrorCode::None, 150.0f},
      {"1.5e2", ErrorCode::None, 150.0f},
      {"1.5D2", ErrorCode::None, 150.0f},
      {"1.5d-1", ErrorCode::None, 0.15f},
      {"1.5+2", ErrorCode::None, 150.0f},
      {"1.5+3", ErrorCode::None, 1500.0f},
      {"-", ErrorCode::None, 0.0f},
      {".", ErrorCode::None, 0.0f},
      {"E5", ErrorCode::None, 0.0f},
      {".5", ErrorCode::None, 0.5f},
      {"-2.", ErrorCode::None, -2.0f},
      {"1.5E", ErrorCode::InvalidReal, 0.0f},
      {"1.5-", ErrorCode::InvalidReal, 0.0f},
      {"1.2.3", ErrorCode::InvalidReal, 0.0f},
      {"1a", ErrorCode::InvalidReal, 0.0f},
      {"abc", ErrorCode::InvalidReal, 0.0f},
      {"E", ErrorCode::InvalidReal, 0.0f},
      {"..", ErrorCode::RealIndefinite, 0.0f},
      {"-..", ErrorCode::RealIndefinite, 0.0f},
      {"1E39", ErrorCode::RealOverflow, 0.0f},
      {"-1E39", ErrorCode::RealOverflow, 0.0f},
      {"3.4028234E38", ErrorCode::None, 3.4028234e38f},  // rounds to the largest float
      {"3.4028235E38", ErrorCode::RealOverflow, 0.0f},   // just above it
      {"1E-50", ErrorCode::None, 0.0f},                  // too small: zero without an error
      {"1E-40", ErrorCode::None, 1e-40f},
      {"1234567890", ErrorCode::None, 1234567936.0f},
      {"0.1", ErrorCode::None, 0.1f},
      // Digits past the eighteenth only set the magnitude.
      {"1234567890123456789", ErrorCode::None, 1234567890123456789.0f},
  };
  for (const auto& c : cases) {
    FixedConversion result = convertFixed(c.text, 0);
    EXPECT_EQ(result.error, c.error) << c.text;
    if (c.error == ErrorCode::None) {
      EXPECT_EQ(result.value, c.value) << c.text;
    }
  }
}

// Decimal texts of every length and exponent against the C library reading them in
// extended precision, then the stores to double and to float.
TEST(ConvertFixed, ValuesAreTheTextRoundedOnceThenStored) {
  std::mt19937_64 random(6174);
  for (int i = 0; i < 200000; ++i) {
    // At most 18 digits, because later ones only set the magnitude in convertFixed, while strtold
    // would use their values.
    const int digitCount = 1 + static_cast<int>(random() % 18);
    std::string text;
    for (int d = 0; d < digitCount; ++d) text += static_cast<char>('0' + random() % 10);
    // The position runs from 0 to size - 1, so 125 can become .125, 1.25 or 12.5, but the point is
    // never last.
    if (random() % 2 != 0) text.insert(random() % text.size(), ".");
    const long exponent = static_cast<long>(random() % 81) - 40;
    text += "e" + std::to_string(exponent);
    const FixedConversion result = convertFixed(text, 0);
    // The step through long double matters: parsing straight to double would round once less and
    // could differ in the last bit.
    const auto expected = static_cast<double>(std::strtold(text.c_str(), nullptr));
    // Compared as a double, before narrowing: a value just above FLT_MAX must overflow even where
    // the cast to float would round it down to FLT_MAX.
    if (expected > FLT_MAX) {
      ASSERT_EQ(result.error, ErrorCode::RealOverflow) << text;
      continue;
    }
    ASSERT_EQ(result.error, ErrorCode::None) << text;
    // Comparing bits also tells 0 from -0, which == takes as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(result.value),
              std::bit_cast<std::uint32_t>(static_cast<float>(expected)))
        << text;
  }
}

TEST(ConvertFixed, DecimalsApplyOnlyWithoutAPoint) {
  EXPECT_EQ(convertFixed("125", 2).value, 1.25f);
  EXPECT_EQ(convertFixed("1.25", 1).value, 1.25f);
  // The number is about 1.1e100, far beyond a float, yet the error must be InvalidReal and not
  // RealOverflow.
  EXPECT_EQ(convertFixed(std::string(101, '1'), 0).error, ErrorCode::InvalidReal);
}

}  // namespace
}  // namespace roofspan
