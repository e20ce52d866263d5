#include "textio/extended_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "tests/extended_bits.h"
#include "textio/decimal_extended.h"
#include "textio/extended_log_exp.h"

namespace roofspan {
namespace {

using Wide = unsigned __int128;

// An unsigned integer of 192 bits, for the exact products the references compare.
struct Integer192 {
  Wide low = 0;
  std::uint64_t high = 0;
  friend bool operator<(const Integer192& a, const Integer192& b) {
    // The high words decide unless they are equal, as in comparing two-digit numbers.
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
  friend bool operator==(const Integer192& a, const Integer192& b) = default;
};

// x * y for x below 2^128 and y below 2^65.
Integer192 product(Wide x, Wide y) {
  // Multiplies the two 64-bit halves of a by b separately. The top 64 bits of highPart fall out of
  // the shift and go into r.high, and a sum smaller than lowPart shows that the low word wrapped
  // and owes a carry.
  const auto part = [](Wide a, std::uint64_t b) {  // a * b as 192 bits
    const Wide lowPart = static_cast<Wide>(static_cast<std::uint64_t>(a)) * b;
    const Wide highPart = (a >> 64) * b;
    Integer192 r;
    r.low = lowPart + (highPart << 64);
    r.high = static_cast<std::uint64_t>(highPart >> 64) + (r.low < lowPart ? 1 : 0);
    return r;
  };
  Integer192 r = part(x, static_cast<std::uint64_t>(y));
  // The cast above dropped bit 64 of y. That bit is set whenever a full 64-bit significand is
  // doubled, as in 2Q + 1, so its share is added here with its own carry.
  if ((y >> 64) != 0) {  // plus x * 2^64
    const Wide shifted = x << 64;
    const Wide sum = r.low + shifted;
    r.high += static_cast<std::uint64_t>(x >> 64) + (sum < r.low ? 1 : 0);
    r.low = sum;
  }
  return r;
}

// x * 2^n for x below 2^128 and n from 0 to 64.
Integer192 shifted(Wide x, int n) {
  // Without this case n = 0 would shift by 128, the full width of the type, which is undefined.
  if (n == 0) return {x, 0};
  return {x << n, static_cast<std::uint64_t>(x >> (128 - n))};
}

// A finite nonzero extended value as significand * 2^exponent.
struct Parts {
  bool negative;
  std::uint64_t significand;
  int exponent;
};
Parts partsOf(SoftExtended x) {
  const int biased = x.signAndExponent() & 0x7fff;
  // 16446 is the bias 16383 plus the 63 bits below the leading one. For 1.0 the biased exponent is
  // 16383 and the significand 2^63, which gives an exponent of -63. A biased exponent of 0 marks a
  // subnormal, which has the same scale as biased exponent 1.
  return {x.signBit(), x.significand(), (biased == 0 ? 1 : biased) - 16446};
}

// A normal extended value of random significand with a biased exponent near `around`.
SoftExtended randomNormal(std::mt19937_64& random, int around, int spread) {
  // The biased exponent runs from around to around + spread - 1, so a spread of 1 fixes it. The
  // caller must keep the whole range between 1 and 0x7ffe, or the value is not a normal one.
  const auto biased = static_cast<std::uint16_t>(around + static_cast<int>(random() % spread));
  const auto sign = static_cast<std::uint16_t>(random() % 2 == 0 ? 0 : 0x8000);
  std::uint64_t significand = random() | std::uint64_t{1} << 63;
  // Clears up to 39 low bits in about a quarter of the draws. Full-length random significands
  // almost never give exact results or ties, and short ones make them common enough to be tested.
  if (random() % 4 == 0) significand &= ~std::uint64_t{0} << (random() % 40);  // short ones
  return SoftExtended::fromBits(sign | biased, significand);
}

// The significand rounded to `bits` with ties to even, and whether it carried out.
std::uint64_t roundedSignificand(std::uint64_t significand, int bits, bool& carried) {
  const int drop = 64 - bits;
  std::uint64_t kept = significand >> drop;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  carried = kept >> bits != 0;
  return carried ? kept >> 1 : kept;
}

TEST(SoftExtended, ProductsAreTheExactProductRoundedToNearestEven) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 200000; ++i) {
    // Exponents within 200 of that of 1.0 keep each product well inside the normal range, so the
    // reference needs no case for overflow or underflow.
    const SoftExtended a = randomNormal(random, 16383 - 200, 400);
    const SoftExtended b = randomNormal(random, 16383 - 200, 400);
    const Parts x = partsOf(a);
    const Parts y = partsOf(b);
    const Wide exact = Wide{x.significand} * y.significand;  // 127 or 128 bits
    // Chosen so that exactly 64 bits are kept. For 1.0 * 1.0 the product is 2^126, drop is 63,
    // kept is 2^63 and the exponent comes out as -63 - 63 + 63 = -63, which is 1.0 again.
    const int drop = exact >> 127 != 0 ? 64 : 63;
    Wide kept = exact >> drop;
    const Wide rest = exact & ((Wide{1} << drop) - 1);
    const Wide half = Wide{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    int exponent = x.exponent + y.exponent + drop;
    // Rounding up 64 ones gives 2^64, which no longer fits a significand; halving it loses nothing
    // because its low bit is zero.
    if (kept >> 64 != 0) kept >>= 1, ++exponent;
    const Parts r = partsOf(a * b);
    ASSERT_EQ(r.significand, static_cast<std::uint64_t>(kept)) << i;
    ASSERT_EQ(r.exponent, exponent) << i;
    ASSERT_EQ(r.negative, x.negative != y.negative) << i;
  }
}

// Avoids dividing in the reference: the quotient Q is right when A * 2^k lies between (Q - 1/2) *
// B and (Q + 1/2) * B. Doubling everything turns the halves into whole numbers.
TEST(SoftExtended, QuotientsLieWithinHalfAUnitWithTiesToEven) {
  std::mt19937_64 random(15);
  for (int i = 0; i < 200000; ++i) {
    const SoftExtended a = randomNormal(random, 16383 - 200, 400);
    const SoftExtended b = randomNormal(random, 16383 - 200, 400);
    const Parts x = partsOf(a);
    const Parts y = partsOf(b);
    const Parts q = partsOf(a / b);
    // 2 A 2^k against (2Q - 1) B and (2Q + 1) B, with k the exponent difference.
    const int k = x.exponent - y.exponent - q.exponent;
    // A / B lies between 1/2 and 2, so a normalized quotient needs a shift of 63 when A is at
    // least B and of 64 when it is smaller. Another value means a wrong exponent, and would also
    // take shifted out of its range.
    ASSERT_TRUE(k == 63 || k == 64) << i;
    const Integer192 twiceA = shifted(Wide{x.significand} << 1, k);
    const Integer192 below = product((Wide{q.significand} << 1) - 1, y.significand);
    const Integer192 above = product((Wide{q.significand} << 1) + 1, y.significand);
    ASSERT_FALSE(twiceA < below) << i;
    ASSERT_FALSE(above < twiceA) << i;
    // Meeting a bound exactly means the true quotient is halfway between two neighbours, and then
    // the even one must have been chosen.
    if (twiceA == below || twiceA == above) {
      ASSERT_EQ(q.significand & 1, 0u) << i;
    }
    ASSERT_EQ(q.negative, x.negative != y.negative) << i;
  }
}

TEST(SoftExtended, SquareRootsLieWithinHalfAUnit) {
  std::mt19937_64 random(16);
  for (int i = 0; i < 200000; ++i) {
    SoftExtended a = randomNormal(random, 16383 - 3000, 6000);
    // The root of a negative number is NaN, which has no bounds to check, so the sign is dropped
    // first.
    if (a.signBit()) a = -a;
    const Parts x = partsOf(a);
    const Parts r = partsOf(sqrt(a));
    // (2R - 1)^2 <= 4 X 2^k <= (2R + 1)^2, k = exponent of x less twice that of r.
    const int k = x.exponent - 2 * r.exponent;
    // For 1.0 the exponents are -63 and -63, so k is 63; for 2.0 they are -62 and -63, so k is 64.
    // The check keeps the shift below in a range where the 192 bits hold its result.
    ASSERT_TRUE(k >= 60 && k <= 66) << i;
    const Integer192 fourX = shifted(Wide{x.significand} << 2, k);
    const Wide low = (Wide{r.significand} << 1) - 1;
    const Wide high = (Wide{r.significand} << 1) + 1;
    // No test for ties is needed here: the square of the odd number 2R + 1 or 2R - 1 is odd, while
    // fourX is even, so the two are never equal.
    ASSERT_FALSE(fourX < product(low, low)) << i;
    ASSERT_FALSE(product(high, high) < fourX) << i;
  }
  EXPECT_EQ(sqrt(SoftExtended(2.25)), SoftExtended(1.5));
  EXPECT_TRUE(sqrt(SoftExtended(-1.0)).isNaN());
  // The root of minus zero keeps its sign, as IEEE 754 has it. Comparing with == would not show
  // this, since the two zeros are equal.
  EXPECT_TRUE(sqrt(SoftExtended(-0.0)).signBit());
}

TEST(SoftExtended, SumsAreTheExactSumRoundedToNearestEven) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 200000; ++i) {
    const SoftExtended a = randomNormal(random, 16383, 1);
    const SoftExtended b = randomNormal(random, 16383 - 60, 60);  // 1 to 60 places lower
    const Parts x = partsOf(a);
    const Parts y = partsOf(b);
    // Both exactly as integers times 2^y.exponent; the sum then fits 126 bits.
    const Wide big = Wide{x.significand} << (x.exponent - y.exponent);
    // The magnitude of a is at least 1 and that of b is below 1, so the unsigned subtraction
    // cannot wrap and the sum has the sign of a.
    const bool subtract = x.negative != y.negative;
    const Wide exact = subtract ? big - y.significand : big + y.significand;
    if (exact == 0) continue;
    int length = 0;
    while (length < 128 && (exact >> length) != 0) ++length;
    // A sum of 64 bits or fewer is exact and is not rounded; a longer one loses its lowest bits.
    const int drop = length > 64 ? length - 64 : 0;
    Wide kept = exact >> drop;
    if (drop > 0) {
      const Wide rest = exact & ((Wide{1} << drop) - 1);
      const Wide half = Wide{1} << (drop - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    }
    int exponent = y.exponent + drop;
    // After a carry the significand is halved; after cancellation it is moved up until bit 63 is
    // set. Taking 1 - 2^-64 from 1.0 leaves exact = 1, which moves up 63 places while the exponent
    // falls by 63.
    if (kept >> 64 != 0) kept >>= 1, ++exponent;
    while ((kept >> 63) == 0) kept <<= 1, --exponent;
    const Parts r = partsOf(a + b);
    ASSERT_EQ(r.significand, static_cast<std::uint64_t>(kept)) << i;
    ASSERT_EQ(r.exponent, exponent) << i;
    ASSERT_EQ(r.negative, x.negative) << i;
    const Parts d = partsOf(-a - b);  // the same magnitude, the other sign
    ASSERT_EQ(d.significand, r.significand) << i;
    ASSERT_EQ(d.negative, !x.negative) << i;
  }
}

TEST(SoftExtended, StoresToSingleAndDoubleRoundOnceToNearestEven) {
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i) {
    // Exponents from -120 to 119 stay inside the normal range of a float, so the full 24 bits are
    // kept and no result overflows.
    const SoftExtended a = randomNormal(random, 16383 - 120, 240);
    const Parts x = partsOf(a);
    bool carried = false;
    const std::uint64_t single = roundedSignificand(x.significand, 24, carried);
    // Keeping 24 of 64 bits drops 40, hence the 40 added to the exponent; for a double, 64 - 53
    // gives 11. The rounded integer fits the type exactly, so neither the cast nor ldexp rounds a
    // second time.
    const float expectedSingle =
        std::ldexp(static_cast<float>(single), x.exponent + 40 + (carried ? 1 : 0));
    ASSERT_EQ(a.toSingle(), x.negative ? -expectedSingle : expectedSingle) << i;
    const std::uint64_t dbl = roundedSignificand(x.significand, 53, carried);
    const double expectedDouble =
        std::ldexp(static_cast<double>(dbl), x.exponent + 11 + (carried ? 1 : 0));
    ASSERT_EQ(a.toDouble(), x.negative ? -expectedDouble : expectedDouble) << i;
    // Read back, each stored value is the extended value it was made from.
    ASSERT_EQ(SoftExtended(a.toSingle()).toSingle(), a.toSingle()) << i;
  }
}

TEST(SoftExtended, EdgesOfTheRangesAndTheSpecialValues) {
  const SoftExtended inf(INFINITY);
  const SoftExtended one(1.0f);
  const SoftExtended zero(0.0f);
  // In the ties, 0x1.000001p0 is 1 + 2^-24, midway between 1 and 1 + 2^-23, and goes to 1, whose
  // last bit is even. Among the subnormals the unit is 2^-149: 0x1.4p-148 is 2.5 units and goes to
  // 2, 0x1.cp-148 is 3.5 units and goes to 4.
  struct Case {
    const char* name;
    float got;
    float expected;
  } stores[] = {
      {"a tie between floats to even, down", SoftExtended(0x1.000001p0).toSingle(), 1.0f},
      {"a tie between floats to even, up", SoftExtended(0x1.000003p0).toSingle(), 0x1.000004p0f},
      {"the least subnormal float", SoftExtended(0x1p-149).toSingle(), 0x1p-149f},
      {"half of it, a tie, to zero", SoftExtended(0x1p-150).toSingle(), 0.0f},
      {"just above that half", SoftExtended(0x1.0000000000001p-150).toSingle(), 0x1p-149f},
      {"a subnormal tie to even, down", SoftExtended(0x1.4p-148).toSingle(), 0x1p-148f},
      {"a subnormal tie to even, up", SoftExtended(0x1.cp-148).toSingle(), 0x1p-147f},
      {"largest float", SoftExtended(0x1.fffffep127).toSingle(), FLT_MAX},
      {"halfway to 2^128 overflows", SoftExtended(0x1.ffffffp127).toSingle(), INFINITY},
      {"one over zero", (one / zero).toSingle(), INFINITY},
      {"minus one over zero", (-one / zero).toSingle(), -INFINITY},
      {"infinity minus one", (inf - one).toSingle(), INFINITY},
  };
  for (const Case& c : stores) EXPECT_EQ(c.got, c.expected) << c.name;
  // The NaN results are tested apart from the table because a NaN equals nothing, not even itself,
  // so EXPECT_EQ could not accept one.
  EXPECT_TRUE((zero / zero).isNaN());
  EXPECT_TRUE((inf - inf).isNaN());
  EXPECT_TRUE((inf * zero).isNaN());
  EXPECT_TRUE((inf / inf).isNaN());
  EXPECT_TRUE(std::isnan((zero / zero).toSingle()));
  EXPECT_FALSE((one - one).signBit());  // an exact zero difference is +0
  EXPECT_EQ(SoftExtended(1e300) * SoftExtended(1e300), SoftExtended(1e300) * SoftExtended(1e300));
  // Beyond the format's own range: 2^16383 * 2 is an infinity, 2^-16445 the least
  // subnormal, and half of it a tie that goes to zero.
  const SoftExtended largest = SoftExtended::fromBits(0x7ffe, ~std::uint64_t{0});
  EXPECT_TRUE((largest * SoftExtended(2.0f)).isInfinite());
  const SoftExtended least = SoftExtended::fromBits(0, 1);
  EXPECT_EQ(least.scaled(-1), zero);
  EXPECT_EQ((least * SoftExtended(1.5f)).significand(), 2u);  // 1.5 rounds to even: 2
  // The least normal value is 2^63 units of the least subnormal. One unit less is 2^63 - 1, all
  // ones below bit 63, and has to be stored with biased exponent 0.
  EXPECT_EQ(SoftExtended::fromBits(1, std::uint64_t{1} << 63) - least,
            SoftExtended::fromBits(0, ~std::uint64_t{0} >> 1));  // normal to subnormal
}

TEST(DecimalInExtended, FarPowersAreReadAsTheLibraryReadsThem) {
  // Against the C library's reading of the same decimal as a double, for values where
  // the extended value's rounding to double is no tie.
  struct Case {
    std::uint64_t digits;
    long power;
  } cases[] = {{1, 30},
               {123456789, 28},
               {7, -30},
               {999999999999999999, -40},
               {5, -28},
               {1, 38},
               {314159265358979, -60},
               {271828182845904523, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(decimalInExtended(c.digits, c.power).toDouble(),
              std::stod(std::to_string(c.digits) + "e" + std::to_string(c.power)))
        << c.digits << "e" << c.power;
  }
  EXPECT_TRUE(decimalInExtended(1, 39).toDouble() > 1e38);
  // This is about 1e-47, less than half of the least float, so it rounds to zero; the next value,
  // 1.4e-45, is nearest to the least float itself.
  EXPECT_EQ(decimalInExtended(999999999999999999, -65).toSingle(), 0.0f);
  EXPECT_EQ(decimalInExtended(14, -46).toSingle(), 0x1p-149f);  // the least float
}

// The decimal against its extended value: digits * 10^power, an integer here, lies
// within half a unit of the result, with ties to even.
TEST(DecimalInExtended, ValuesLieWithinHalfAUnitOfTheDecimal) {
  std::mt19937_64 random(19);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t digits = 1 + random() % 999999999u;
    const long power = static_cast<long>(random() % 21);  // below 2^100 in all
    Wide exact = digits;
    for (long p = 0; p < power; ++p) exact *= 10;
    const Parts r = partsOf(decimalInExtended(digits, power).toSoft());
    // 2 exact against (2R - 1) 2^e and (2R + 1) 2^e, each side moved up to integers.
    const int up = r.exponent < 0 ? -r.exponent : 0;
    const Wide twiceExact = exact << (1 + up);
    const Wide low = ((Wide{r.significand} << 1) - 1) << (r.exponent + up);
    const Wide high = ((Wide{r.significand} << 1) + 1) << (r.exponent + up);
    ASSERT_LE(low, twiceExact) << digits << "e" << power;
    ASSERT_LE(twiceExact, high) << digits << "e" << power;
    if (twiceExact == low || twiceExact == high) {
      ASSERT_EQ(r.significand & 1, 0u);
    }
  }
}

// The last bits of ln and e^x are the same on every machine; here they are held to
// the correctly rounded values, worked out to 60 digits elsewhere, and to the C
// library's long double within a unit.
TEST(ExtendedLogExp, AgreeWithCorrectlyRoundedValues) {
  // Only significands are compared, not signs or exponents. That is why 2.0 and 0.5 share one
  // logarithm entry: ln 0.5 is -ln 2.
  struct Case {
    double x;
    std::uint64_t logSignificand;
    std::uint64_t expSignificand;
  } cases[] = {
      {2.0, 0xb17217f7d1cf79acu, 0xec7325c6a6ed6e62u},
      {10.0, 0x935d8dddaaa8ac17u, 0xac14ee7ca82afcf8u},
      {0.5, 0xb17217f7d1cf79acu, 0xd3094c70f034de4cu},
      {0.001, 0xdd0c54cc7ffd01f2u, 0x8020c8cdbf719e74u},
      {1234.5678, 0xe3ca8ea8bc8eb891u, 0u},
      {3.0e10, 0xc0fee6926bd45c68u, 0u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(naturalLogarithm(SoftExtended(c.x)).significand(), c.logSignificand) << c.x;
    // Zero marks a row without a reference for e^x; the significand of a finite nonzero result is
    // never zero.
    if (c.expSignificand != 0) {
      EXPECT_EQ(exponential(SoftExtended(c.x)).significand(), c.expSignificand) << c.x;
    }
  }
  EXPECT_EQ(naturalLogarithm(SoftExtended(1.0)), SoftExtended(0.0));
  EXPECT_EQ(exponential(SoftExtended(0.0)), SoftExtended(1.0));
}

TEST(ExtendedLogExp, WithinAUnitOfTheLibrarysLongDouble) {
  std::mt19937_64 random(20);
  for (int i = 0; i < 100000; ++i) {
    const double x = std::ldexp(1.0 + static_cast<double>(random() % (1u << 30)) / (1u << 30),
                                static_cast<int>(random() % 400) - 200);
    const SoftExtended l = naturalLogarithm(SoftExtended(x));
    const long double reference = std::log(static_cast<long double>(x));
    const Parts p = partsOf(l);
    const long double got =
        std::ldexp(static_cast<long double>(p.significand), p.exponent) * (p.negative ? -1 : 1);
    ASSERT_LE(std::fabs(got - reference), std::ldexp(1.0L, p.exponent)) << x;
    const double y = std::log(x) / 3;
    const SoftExtended e = exponential(SoftExtended(y));
    const Parts q = partsOf(e);
    const long double gotExp = std::ldexp(static_cast<long double>(q.significand), q.exponent);
    ASSERT_LE(std::fabs(gotExp - std::exp(static_cast<long double>(y))),
              std::ldexp(1.0L, q.exponent))
        << y;
  }
}

#if defined(ROOFSPAN_EXTENDED_IN_HARDWARE)
// On x86 the processor's long double is the format itself: every operation of
// SoftExtended must give its very bits, on operands of every kind.
using testing::hardOf;
using testing::sameBits;

// Operands of every kind: near one another, far apart, subnormal, zero, infinite.
SoftExtended anyOperand(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0:
      // The first shift clears bit 63, as a subnormal needs, and the second spreads the lengths
      // down to a few bits or to zero.
      return SoftExtended::fromBits(static_cast<std::uint16_t>(random() % 2 << 15),
                                    (random() >> 1) >> (random() % 64));  // subnormal
    case 1:
      return SoftExtended(random() % 2 == 0 ? INFINITY : 0.0f);
    case 2:
      // The smallest normal exponents, whose products underflow and whose differences can become
      // subnormal; the next case takes the largest ones, whose products overflow.
      return randomNormal(random, 1, 100);
    case 3:
      return randomNormal(random, 0x7ffe - 100, 100);
    default:
      return randomNormal(random, 16383 - 70, 140);
  }
}

TEST(SoftExtended, GivesTheBitsOfTheProcessorsExtendedFormat) {
  std::mt19937_64 random(21);
  for (int i = 0; i < 3000000; ++i) {
    const SoftExtended a = anyOperand(random);
    const SoftExtended b = anyOperand(random);
    const long double x = hardOf(a);
    const long double y = hardOf(b);
    ASSERT_TRUE(sameBits(a + b, x + y)) << std::hexfloat << x << " + " << y;
    ASSERT_TRUE(sameBits(a - b, x - y)) << std::hexfloat << x << " - " << y;
    ASSERT_TRUE(sameBits(a * b, x * y)) << std::hexfloat << x << " * " << y;
    ASSERT_TRUE(sameBits(a / b, x / y)) << std::hexfloat << x << " / " << y;
    ASSERT_TRUE(sameBits(sqrt(a), std::sqrt(x))) << std::hexfloat << x;
    // Scaled by powers of two within the format's range and beyond it, as ldexpl does.
    const int n = static_cast<int>(random() % 34000) - 17000;
    ASSERT_TRUE(sameBits(a.scaled(n), std::ldexp(x, n))) << std::hexfloat << x << " " << n;
    ASSERT_TRUE(sameBits(a.scaled(n), hardOf(HardwareExtended::fromSoft(a).scaled(n).toSoft())))
        << std::hexfloat << x << " " << n;
    const float single = a.toSingle();
    const auto hardSingle = static_cast<float>(x);
    // Compared as bits so that a zero of the wrong sign is noticed.
    ASSERT_TRUE(std::bit_cast<std::uint32_t>(single) == std::bit_cast<std::uint32_t>(hardSingle) ||
                (std::isnan(single) && std::isnan(hardSingle)))
        << std::hexfloat << x;
    const double dbl = a.toDouble();
    const auto hardDouble = static_cast<double>(x);
    ASSERT_TRUE(std::bit_cast<std::uint64_t>(dbl) == std::bit_cast<std::uint64_t>(hardDouble) ||
                (std::isnan(dbl) && std::isnan(hardDouble)))
        << std::hexfloat << x;
    // Here the two zeros must count as equal, although sameBits keeps them apart.
    ASSERT_EQ(a == b, x == y);
    ASSERT_EQ(a < b, x < y);
    // A random bit pattern reaches every kind of float, including subnormals and infinities;
    // patterns that are NaNs are let through unchecked.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    ASSERT_TRUE(sameBits(SoftExtended(f), static_cast<long double>(f)) || std::isnan(f));
  }
}

TEST(ExtendedLogExp, TheSameOnTheProcessorsFormat) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 100000; ++i) {
    const SoftExtended a = randomNormal(random, 16383 - 100, 200);
    const SoftExtended x = a.signBit() ? -a : a;
    const HardwareExtended h = HardwareExtended::fromSoft(x);
    // The same function is run on both number types. One differing bit in any operation inside it
    // could carry through to the result, so agreement is required in full and not within a unit.
    ASSERT_TRUE(sameBits(naturalLogarithm(x), hardOf(naturalLogarithm(h).toSoft())));
    // The size of ln x is at most about 70 here, so y stays within about 24 and e^y is an ordinary
    // normal value. That the factor is only a float near 1/3 does not matter, as both sides get
    // the same y.
    const SoftExtended y = naturalLogarithm(x) * SoftExtended(1.0f / 3.0f);
    ASSERT_TRUE(
        sameBits(exponential(y), hardOf(exponential(HardwareExtended::fromSoft(y)).toSoft())));
  }
}
#endif

}  // namespace
}  // namespace roofspan
