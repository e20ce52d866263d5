// Fuzzes the extended format computed in software (SoftExtended, the arithmetic of the
// aarch64 build) against the processor's own on x86: the four operations, the square
// root, scaling by a power of two, the conversions from and to the other formats and
// the comparisons must give the very bits of long double; the logarithm, the
// exponential and the load table's cube root the same bits as the same routine on the
// processor's format, and within a unit of the last place of the C library's logl and
// expl; the reading of a decimal the bits of strtold, in software and in hardware.
//
// Input (short inputs are padded with zeros): bytes 0-9 the operand a and 10-19 the
// operand b (significand, then sign and biased exponent, little-endian; the leading
// bit is made the one the format has, so that no unnormal reaches either side), bytes
// 20-23 a power of two n, bytes 24-31 an integer: the digits of the decimal (below
// 10^18) and the value converted from an integer, a float and a double.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/extended_bits.h"
#include "textio/decimal_extended.h"
#include "textio/extended_log_exp.h"
#include "textio/extended_real.h"

#if !defined(ROOFSPAN_EXTENDED_IN_HARDWARE)
// cppcheck-suppress preprocessorErrorDirective
#error "the software extended format is fuzzed against the processor's, on x86"
#endif

namespace {

using roofspan::HardwareExtended;
using roofspan::SoftExtended;

[[noreturn]] void fail(const char* what, long double x, long double y) {
  (void)std::fprintf(stderr, "software extended disagrees: %s\nx = %La\ny = %La\n", what, x, y);
  std::abort();
}

using roofspan::testing::hardOf;
using roofspan::testing::sameBits;

long double hardOf(HardwareExtended x) { return hardOf(x.toSoft()); }

void expectSame(const char* what, SoftExtended soft, long double hard, long double x,
                long double y) {
  if (!sameBits(soft, hard)) fail(what, x, y);
}

template <typename T>
T take(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// An operand as the format has it: the leading bit set exactly where the exponent is
// not zero.
SoftExtended operandAt(const std::uint8_t* bytes) {
  std::uint64_t significand = take<std::uint64_t>(bytes);
  const auto signAndExponent = take<std::uint16_t>(bytes + 8);
  constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
  significand = (signAndExponent & 0x7fff) == 0 ? significand & ~kLeading : significand | kLeading;
  return SoftExtended::fromBits(signAndExponent, significand);
}

// Whether the result lies within a unit of the last place of the library's value.
bool withinAUnit(long double result, long double library) {
  if (!std::isfinite(library) || library == 0) return result == library;
  const long double unit = std::ldexp(1.0L, std::ilogb(library) - 63);
  return std::fabs(result - library) <= unit;
}

void checkOperations(SoftExtended a, SoftExtended b, int n) {
  const long double x = hardOf(a), y = hardOf(b);
  expectSame("a + b", a + b, x + y, x, y);
  expectSame("a - b", a - b, x - y, x, y);
  expectSame("a * b", a * b, x * y, x, y);
  expectSame("a / b", a / b, x / y, x, y);
  expectSame("-a", -a, -x, x, y);
  expectSame("sqrt(a)", sqrt(a), std::sqrt(x), x, y);
  expectSame("a scaled by 2^n", a.scaled(n), std::ldexp(x, n), x, static_cast<long double>(n));
  if ((a == b) != (x == y) || (a < b) != (x < y) || (a > b) != (x > y)) fail("a compared", x, y);
  const float single = a.toSingle();
  const auto hardSingle = static_cast<float>(x);
  if (std::bit_cast<std::uint32_t>(single) != std::bit_cast<std::uint32_t>(hardSingle) &&
      !(std::isnan(single) && std::isnan(hardSingle))) {
    fail("a stored in single precision", x, hardSingle);
  }
  const double dbl = a.toDouble();
  const auto hardDouble = static_cast<double>(x);
  if (std::bit_cast<std::uint64_t>(dbl) != std::bit_cast<std::uint64_t>(hardDouble) &&
      !(std::isnan(dbl) && std::isnan(hardDouble))) {
    fail("a stored in double precision", x, hardDouble);
  }
}

void checkConversions(std::uint64_t bits) {
  const auto integer = static_cast<long double>(bits);
  expectSame("from an integer", SoftExtended::fromInteger(bits), integer, integer, 0);
  const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  expectSame("from a float", SoftExtended(single), single, single, 0);
  const auto dbl = std::bit_cast<double>(bits);
  expectSame("from a double", SoftExtended(dbl), dbl, dbl, 0);
}

// The logarithm, the exponential and the cube root as the load table takes it.
void checkLogExp(SoftExtended a) {
  const SoftExtended x = a.signBit() ? -a : a;
  const HardwareExtended h = HardwareExtended::fromSoft(x);
  const long double hx = hardOf(x);
  if (!x.isZero()) {
    const SoftExtended ln = roofspan::naturalLogarithm(x);
    expectSame("ln x", ln, hardOf(roofspan::naturalLogarithm(h)), hx, 0);
    if (std::isfinite(hx) && !withinAUnit(hardOf(ln), std::log(hx))) fail("ln x by logl", hx, 0);
    const SoftExtended third(1.0f / 3.0f);
    const SoftExtended root = roofspan::exponential(third * ln);
    const HardwareExtended hardRoot =
        roofspan::exponential(HardwareExtended(1.0f / 3.0f) * roofspan::naturalLogarithm(h));
    expectSame("cube root", root, hardOf(hardRoot), hx, 0);
  }
  const long double ha = hardOf(a);
  const SoftExtended e = roofspan::exponential(a);
  expectSame("e^a", e, hardOf(roofspan::exponential(HardwareExtended::fromSoft(a))), ha, 0);
  // Where the library's result is normal; e^a of a subnormal size is rounded twice.
  const long double library = std::exp(ha);
  if (std::isnormal(library) && !withinAUnit(hardOf(e), library)) fail("e^a by expl", ha, library);
}

// The decimal digits * 10^power, as the field's conversion reads it, against strtold.
void checkDecimal(std::uint64_t digits, long power) {
  const SoftExtended soft = roofspan::decimalIn<SoftExtended>(digits, power);
  const long double hard = hardOf(roofspan::decimalIn<HardwareExtended>(digits, power));
  const std::string text = std::to_string(digits) + "e" + std::to_string(power);
  const long double library = std::strtold(text.c_str(), nullptr);
  expectSame("a decimal in software and in hardware", soft, hard, library, 0);
  if (digits == 0 || (power >= -64 && power <= 38)) {
    expectSame("a decimal by strtold", soft, library, library, 0);
  } else if (power > 38) {
    if (!soft.isInfinite()) fail("a decimal beyond 10^39 is not infinite", library, 0);
  } else if (!soft.isZero()) {
    fail("a decimal below 10^-46 is not zero", library, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[32] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const SoftExtended a = operandAt(bytes);
  const SoftExtended b = operandAt(bytes + 10);
  // Powers within the format's range and past it both ways.
  const int n = take<std::int32_t>(bytes + 20) % 40000;
  const auto integer = take<std::uint64_t>(bytes + 24);
  checkOperations(a, b, n);
  checkConversions(integer);
  checkLogExp(a);
  checkDecimal(integer % 1'000'000'000'000'000'000u, n % 120 - (n < 0 ? 0 : 70));
  return 0;
}
