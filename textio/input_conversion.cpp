/*
 * Converts the text of a numeric field to a 32-bit integer or a single-precision value, returning
 * a failure as an error code beside a zero value. Integers are built in one pass, in which a #
 * turns the digits so far into the radix. Reals are first split into sign, significant digits and
 * powers of ten, then joined in extended precision and narrowed through double. Both paths reject
 * text they cannot use up to its end.
 */
#include "textio/input_conversion.h"

#include <cfloat>
#include <cstdint>

#include "textio/decimal_extended.h"

namespace roofspan {
namespace {

// Decimal stops at 2^31 - 1, but other radices may fill all 32 bits: 16#FFFFFFFF gives -1.
constexpr std::uint64_t kDecimalLimit = 2147483647;
constexpr std::uint64_t kRadixLimit = 4294967295;

// The value of a digit in radices up to 36, or -1.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A fixed field's text split into its parts.
struct RealParts {
  char digits[19] = {};  // up to 18 significant digits
  int digitCount = 0;
  int scale = 0;  // power of ten that the digits are multiplied by
  bool negative = false;
  bool anyDigit = false;  // the mantissa has a digit at all
  bool point = false;
  long exponent = 0;
};

// Leading zeros are not stored, yet after the point they still lower the scale: 0.05 becomes the
// digit 5 with scale -2.
void addMantissaDigit(RealParts& parts, char c) {
  parts.anyDigit = true;
  if (parts.digitCount == 0 && c == '0') {
    if (parts.point) --parts.scale;
  } else if (parts.digitCount < 18) {
    parts.digits[parts.digitCount++] = c;
    if (parts.point) --parts.scale;
  } else if (!parts.point) {
    ++parts.scale;  // digits past the 18th only set the magnitude
  }
}

// Reads exponent digits at text[i...]; there must be at least one.
ErrorCode readExponentDigits(std::string_view text, std::size_t& i, bool negative, long& exponent) {
  if (i == text.size() || !isDigit(text[i])) return ErrorCode::InvalidReal;
  long value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Growth stops at six digits so that value cannot overflow; the remaining digits are still
    // consumed.
    if (value < 100000) value = value * 10 + (text[i] - '0');
  }
  exponent = negative ? -value : value;
  return ErrorCode::None;
}

// A sign alone can start the exponent, so 1.5+3 is 1500. Any other character is left for
// splitReal's end check to reject.
ErrorCode readExponent(std::string_view text, std::size_t& i, long& exponent) {
  if (i >= text.size()) return ErrorCode::None;
  char c = text[i];
  bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
  if (!letter && c != '+' && c != '-') return ErrorCode::None;
  if (letter) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return readExponentDigits(text, i, negative, exponent);
}

ErrorCode splitReal(std::string_view text, RealParts& parts) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (isDigit(c)) {
      addMantissaDigit(parts, c);
    } else if (c == '.' && !parts.point) {
      parts.point = true;
    } else if (c == '.' && !parts.anyDigit) {
      // A second point before any digit has its own error; after a digit, as in 1.2.3, the text is
      // InvalidReal.
      return ErrorCode::RealIndefinite;
    } else {
      break;
    }
  }
  ErrorCode error = readExponent(text, i, parts.exponent);
  if (error != ErrorCode::None) return error;
  return i == text.size() ? ErrorCode::None : ErrorCode::InvalidReal;
}

// The digits times their power of ten, rounded once to extended precision.
ExtendedReal extendedValue(const RealParts& parts) {
  std::uint64_t digits = 0;  // at most 18 digits: below 2^63, exact
  for (int i = 0; i < parts.digitCount; ++i) digits = digits * 10 + (parts.digits[i] - '0');
  return decimalInExtended(digits, static_cast<long>(parts.scale) + parts.exponent);
}

}  // namespace

IntegerConversion convertInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  std::uint64_t radix = 10;
  std::uint64_t limit = kDecimalLimit;
  bool radixSeen = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '#') {
      if (radixSeen) return {ErrorCode::MultipleRadix, 0};
      radixSeen = true;
      // Nothing or zero before the # means hexadecimal: #1F is 31.
      radix = value == 0 ? 16 : value;
      if (radix == 1 || radix > 36) return {ErrorCode::IllegalRadix, 0};
      limit = radix == 10 ? kDecimalLimit : kRadixLimit;
      value = 0;
      continue;
    }
    int digit = digitValue(text[i]);
    if (digit < 0 || static_cast<std::uint64_t>(digit) >= radix)
      return {ErrorCode::InvalidInteger, 0};
    value = value * radix + static_cast<std::uint64_t>(digit);
    // Clamping here also keeps the next multiplication well inside 64 bits.
    if (value > kRadixLimit) value = kRadixLimit + 1;  // stays above every limit
  }
  // The limit applies to the magnitude before the sign, so decimal -2147483648 overflows. Empty
  // text or a lone sign gives zero.
  if (value > limit) return {ErrorCode::IntegerOverflow, 0};
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  return {ErrorCode::None, static_cast<std::int32_t>(bits)};
}

FixedConversion convertFixed(std::string_view text, int decimals) {
  if (text.size() > 100) return {ErrorCode::InvalidReal, 0.0f};
  RealParts parts;
  ErrorCode error = splitReal(text, parts);
  if (error != ErrorCode::None) return {error, 0.0f};
  // Without a mantissa digit the field is zero, even if an exponent was given.
  if (!parts.anyDigit) return {ErrorCode::None, 0.0f};
  // Without a typed point the last digits are decimals: 123 with two decimals is 1.23, and 123E1
  // is 12.3.
  if (!parts.point) parts.scale -= decimals;
  double value = 0.0;
  if (parts.digitCount > 0) value = extendedValue(parts).toDouble();
  if (parts.negative) value = -value;
  // Tested in double before the cast, so a value just above FLT_MAX is an overflow even if it
  // would round back to it.
  if (value > FLT_MAX || value < -FLT_MAX) return {ErrorCode::RealOverflow, 0.0f};
  return {ErrorCode::None, static_cast<float>(value)};
}

}  // namespace roofspan
