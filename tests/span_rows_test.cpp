#include "tables/span_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/random_values.h"
#include "textio/float_faults.h"
#include "textio/input_conversion.h"

namespace roofspan {
namespace {

using namespace testing;
using Loads = std::array<std::int32_t, 5>;
using X = ExtendedReal;

Loads loadsOf(const SpanRow& row) {
  return {row.loads[0], row.loads[1], row.loads[2], row.loads[3], row.loads[4]};
}

// Keeps the rows a table hands over.
class RowRecorder final {
 public:
  void writeRow(const SpanRow& row) { rows.push_back(row); }
  std::vector<SpanRow> rows;
};

// The span each row of a table should have: 1.00 m, then 0.10 m more per row.
float spanOfRow(std::size_t index) { return static_cast<float>((100 + 10 * index) / 100.0L); }

class SpanRows : public ::testing::Test {
 protected:
  void SetUp() override { fake.start(); }
  std::vector<SpanRow> table(float ix, float zx) {
    RowRecorder recorder;
    runSpanRows(ix, zx, recorder);
    return recorder.rows;
  }
  FakeHost fake;
};

// Every test has a host whose run a fault ends, so that a fault shows with its report.
using ComputeSpanRow = SpanRows;
using FloatFaults = SpanRows;

TEST_F(ComputeSpanRow, RowsOfTheWorkedExamples) {
  // Rows marked "worked" were worked out with exact rational arithmetic and the
  // single-precision stores; the others are the examples as given.
  struct Case {
    const char* name;
    float spanCm, ix, zx;
    float span;
    Loads loads;
  } cases[] = {
      {"1.00 m of Ix 200", 100, 200, 40, 1.0f, {10752, 17920, 4480, 1680, 1120}},
      {"1.10 m of Ix 200", 110, 200, 40, 1.1f, {8078, 13463, 3702, 1262, 925}},
      {"5.90 m of Ix 200", 590, 200, 40, 5.9f, {52, 87, 128, 8, 32}},
      {"6.00 m of Ix 200 (worked)", 600, 200, 40, 6.0f, {49, 82, 124, 7, 31}},
      {"12.00 m of Ix 1608", 1200, 1608, 300, 12.0f, {50, 83, 233, 7, 58}},
      {"1.00 m of Ix 0.931", 100, 0.931f, 1, 1.0f, {50, 83, 112, 7, 28}},
      {"negative Zx at 1.00 m", 100, 200, -40, 1.0f, {10752, 17920, -4480, 1680, -1120}},
      {"negative Zx at 5.90 m", 590, 200, -40, 5.9f, {52, 87, -128, 8, -32}},
      // The two-span quotient 24570.9992 is stored as 24571.0 before it is truncated.
      {"Ix 365 at 1.10 m (worked)", 110, 365, 1, 1.1f, {14742, 24571, 92, 2303, 23}},
      // The cube of 530 stored in single precision is 148876992.
      {"Ix 9461 at 5.30 m (worked)", 530, 9461, 1, 5.3f, {3416, 5694, 3, 533, 0}},
      {"saturated loads", 100, 5e7f, 1, 1.0f, {INT32_MAX, INT32_MAX, 112, 420000000, 28}},
      {"saturated negative loads", 100, 1, -1e8f, 1.0f, {53, 89, INT32_MIN, 8, INT32_MIN}},
      {"denormal loads are quiet", 100, FLT_TRUE_MIN, -FLT_TRUE_MIN, 1.0f, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SpanRow row = computeSpanRow(c.spanCm, c.ix, c.zx);
    EXPECT_EQ(row.span, c.span) << c.name;
    EXPECT_EQ(loadsOf(row), c.loads) << c.name;
  }
}

// A section typed as Ix 16777217 and Zx 8388609.5, stored as 16777216 and 8388610: at
// 2.00 m the cantilever-stress quotient times 100 lies a hair from 58720270, halfway
// between two floats, and only the extended format's own rounding of it, worked out
// with exact rationals rounded to 64 and then 24 bits, stores 58720272. A 113-bit
// long double stores 58720268.
TEST_F(ComputeSpanRow, TheDigitsOfTheExtendedFormatOnEveryMachine) {
  const FixedConversion ix = convertFixed("16777217", 0);
  const FixedConversion zx = convertFixed("8388609.5", 0);
  ASSERT_EQ(ix.value, 16777216.0f);
  ASSERT_EQ(zx.value, 8388610.0f);
  const Loads expected = {112742888, 187904816, 234881088, 17616076, 58720272};
  EXPECT_EQ(loadsOf(computeSpanRow(200, ix.value, zx.value)), expected);
  std::vector<SpanRow> rows = table(ix.value, zx.value);
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[10].span, 2.0f);
  EXPECT_EQ(loadsOf(rows[10]), expected);
}

// A float from 2^-100 to 2^100, random significand bits, either sign.
float anyMagnitude(std::mt19937& random) {
  const auto exponent = static_cast<std::uint32_t>(127 - 100 + random() % 201);
  const auto sign = static_cast<std::uint32_t>(random() % 8 == 0) << 31;
  return std::bit_cast<float>(sign | exponent << 23 |
                              static_cast<std::uint32_t>(random() & 0x7fffffu));
}

// The row in double precision is only a faster way to the row in extended precision:
// wherever it is taken, the span and every load must be the same, and nothing may be
// raised (a raised fault fails the test). Sections of three kinds, each at one span of
// the table: typed values, floats of every magnitude, and any finite floats at all.
TEST_F(ComputeSpanRow, DoublePrecisionStoresWhatExtendedPrecisionStores) {
  std::mt19937 random(1992);
  std::size_t typed = 0;
  std::size_t typedTaken = 0;
  std::size_t taken = 0;
  for (long i = 0; i < ROOFSPAN_ROW_SECTIONS; ++i) {
    const int kind = static_cast<int>(i % 3);
    const auto [ix, zx] = sectionValues(random, kind, &anyMagnitude);
    const auto span = static_cast<float>(100 + 10 * (random() % 111));
    SpanRow fast;
    typed += kind == 0 ? 1 : 0;
    if (!spanRowInDouble(span, ix, zx, fast)) continue;
    ++taken;
    typedTaken += kind == 0 ? 1 : 0;
    const SpanRow extended = spanRowInExtended(span, ix, zx);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.span), std::bit_cast<std::uint32_t>(extended.span));
    ASSERT_EQ(loadsOf(fast), loadsOf(extended))
        << std::hexfloat << "span " << span << " Ix " << ix << " Zx " << zx;
  }
  // Nearly every row of a typed section takes the faster way: only loads within 2^-48
  // of a rounding point of the store are left to the extended computation. Typed values
  // of few digits give loads that fall on such a point exactly, now and then.
  EXPECT_GT(typedTaken, typed - typed / 50);
  EXPECT_GT(taken, ROOFSPAN_ROW_SECTIONS / 2);
  SpanRow row;
  // Spans the table does not have, and sections whose loads are zero, beyond the range
  // of floats or 2^30 and more somewhere in the table, are left to the extended
  // computation, which saturates or faults where it must.
  for (float spanCm : {0.0f, 90.0f, 105.0f, 100.5f, 1210.0f, -100.0f, NAN}) {
    EXPECT_FALSE(spanRowInDouble(spanCm, 200, 40, row)) << spanCm;
  }
  EXPECT_TRUE(spanRowInDouble(1200, 200, 40, row));
  EXPECT_FALSE(spanRowInDouble(100, 0, 40, row));
  EXPECT_FALSE(spanRowInDouble(100, 200, 0, row));
  EXPECT_FALSE(spanRowInDouble(100, 200, NAN, row));
  EXPECT_FALSE(spanRowInDouble(1200, 5e7f, 1, row));  // 2^31 and more at 1 m
  EXPECT_TRUE(spanRowInDouble(1200, 5e6f, 1, row));
}

// On any basis, in either units, the row in double precision stores what the row in
// extended precision stores, the SI loads through the same whole-load conversion.
TEST_F(ComputeSpanRow, DoublePrecisionStoresWhatExtendedPrecisionStoresOnAnyBasis) {
  std::mt19937 random(2024);
  std::size_t taken = 0;
  const int sections = 200000;
  for (int i = 0; i < sections; ++i) {
    const RowBasis operands = rowBasis(anyDesignBasis(random, i % 2 == 0 ? Units::Kgf : Units::Si));
    const auto span = static_cast<float>(100 + 10 * (random() % 111));
    const float ix = typedSectionValue(random);
    const float zx = typedSectionValue(random);
    SpanRow fast;
    if (!spanRowInDouble(span, ix, zx, fast, operands)) continue;
    ++taken;
    const SpanRow extended = spanRowInExtended(span, ix, zx, operands);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.span), std::bit_cast<std::uint32_t>(extended.span));
    ASSERT_EQ(loadsOf(fast), loadsOf(extended))
        << std::hexfloat << "span " << span << " Ix " << ix << " Zx " << zx << " basis " << i;
  }
  EXPECT_GT(taken, static_cast<std::size_t>(sections) * 49 / 50);  // nearly every row
}

// The row worked out from the section with exact binary fractions, rounding where the
// extended format and the single-precision stores round: every value is n * 2^e, n an
// unsigned 128-bit integer, and every rounding is to nearest, ties to even. Positive
// sections only, whose loads stay below 2^31.
namespace exact {

struct Binary {
  unsigned __int128 n = 0;
  int e = 0;
};

int bitLength(unsigned __int128 n) {
  int bits = 0;
  for (; n != 0; n >>= 1) ++bits;
  return bits;
}

Binary ofFloat(float x) {
  int e = 0;
  const float m = std::frexp(x, &e);
  return {static_cast<unsigned __int128>(std::ldexp(m, 24)), e - 24};
}

Binary times(Binary x, Binary y) { return {x.n * y.n, x.e + y.e}; }
Binary times(Binary x, std::uint64_t k) { return {x.n * k, x.e}; }

Binary rounded(Binary x, int bits) {
  const int excess = bitLength(x.n) - bits;
  if (excess <= 0) return x;
  unsigned __int128 kept = x.n >> excess;
  const unsigned __int128 rest = x.n - (kept << excess);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (excess - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return {kept, x.e + excess};  // a carry to 2^bits is still exact
}

// x / y rounded to bits significant bits: the integer quotient is taken with at least
// two bits more than kept, and a remainder left over as one more bit below them, which
// can only break a tie.
Binary quotient(Binary x, Binary y, int bits) {
  const int shift = bits + 2 + bitLength(y.n) - bitLength(x.n);
  const unsigned __int128 numerator = shift >= 0 ? x.n << shift : x.n;
  const unsigned __int128 denominator = shift >= 0 ? y.n : y.n << -shift;
  const unsigned __int128 q = numerator / denominator;
  const unsigned __int128 sticky = numerator % denominator != 0 ? 1 : 0;
  return rounded({2 * q + sticky, x.e - y.e - std::max(shift, 0) - 1}, bits);
}

std::int32_t truncated(Binary x) {
  const unsigned __int128 whole = x.e >= 0 ? x.n << x.e : -x.e >= 128 ? 0 : x.n >> -x.e;
  return static_cast<std::int32_t>(whole);
}

float toFloat(Binary x) {
  return std::ldexp(static_cast<float>(static_cast<std::uint64_t>(x.n)), x.e);
}

constexpr int kExtended = 64;  // significant bits of the extended format
constexpr int kSingle = 24;

Binary extended(Binary x) { return rounded(x, kExtended); }
Binary single(Binary x) { return rounded(x, kSingle); }

struct Row {
  float span;
  Loads loads;
};

Row workedRow(float spanCm, float ix, float zx) {
  const Binary l = ofFloat(spanCm);
  const Binary l2 = single(times(l, l));
  const Binary l3 = single(times(times(l, l), l));  // exact in the extended format first
  const Binary a = times(ofFloat(ix), 2100000);
  const Binary b = times(a, 384);
  const Binary f = times(ofFloat(zx), 1400);
  const Binary loads[5] = {
      single(quotient(b, times(l3, 15), kExtended)),
      single(quotient(b, times(l3, 9), kExtended)),
      single(quotient(times(f, 800), l2, kExtended)),
      single(extended(times(quotient(a, l3, kExtended), 4))),
      single(extended(times(quotient(times(f, 2), l2, kExtended), 100))),
  };
  Row row{toFloat(single(quotient(l, ofFloat(100.0f), kExtended))), {}};
  for (int i = 0; i < 5; ++i) row.loads[i] = truncated(loads[i]);
  return row;
}

}  // namespace exact

// Large sections, where the single-precision load has units of 2 to 16 and the
// rounding of each intermediate value decides the last digit. Most of these sections
// were found as those whose cantilever-stress load changes when ((2 f) / L2) * 100 is
// taken as (200 f) / L2, the one rounding fewer.
TEST_F(ComputeSpanRow, RowsOfLargeSectionsAsExactFractionsRoundedLikeTheExtendedFormat) {
  struct Case {
    float spanCm, ix, zx;
  } cases[] = {
      {100, 200, 1132095.25f},   {200, 200, 1132095.25f},      {100, 5000, 32961.5703125f},
      {100, 12345, 575847.625f}, {400, 80000, 2216892.5f},     {800, 250000, 4606777},
      {200, 1e6f, 8268038},      {800, 3e6f, 9135970},         {530, 9461, 10000},
      {1200, 7e6f, 1e7f},        {1150, 123456.7f, 99999.99f},
  };
  for (const Case& c : cases) {
    const exact::Row expected = exact::workedRow(c.spanCm, c.ix, c.zx);
    const SpanRow row = computeSpanRow(c.spanCm, c.ix, c.zx);
    EXPECT_EQ(row.span, expected.span) << c.spanCm << " cm, Ix " << c.ix << ", Zx " << c.zx;
    EXPECT_EQ(loadsOf(row), expected.loads) << c.spanCm << " cm, Ix " << c.ix << ", Zx " << c.zx;
  }
  // The model gives the rows worked out before on their own, the last one the digits
  // that only the extended format's own rounding gives.
  const struct {
    float spanCm, ix, zx;
    Loads loads;
  } worked[] = {
      {110, 365, 1, {14742, 24571, 92, 2303, 23}},
      {530, 9461, 1, {3416, 5694, 3, 533, 0}},
      {200, 16777216, 8388610, {112742888, 187904816, 234881088, 17616076, 58720272}},
  };
  for (const auto& w : worked) EXPECT_EQ(exact::workedRow(w.spanCm, w.ix, w.zx).loads, w.loads);
  // At 1.00 m, Zx 1132095.25: the quotient rounded to 64 bits times 100 is a hair below
  // 31698667 and stores 31698666; (200 f) / L2 would be 31698667 exactly and tie to
  // 31698668.
  EXPECT_EQ(exact::workedRow(100, 200, 1132095.25f).loads[4], 31698666);
}

TEST_F(ComputeSpanRow, SimpleBeamLoadsJustBelowFifty) {
  EXPECT_EQ(computeSpanRow(1200, 1607, 300).loads[0], 49);
  EXPECT_EQ(computeSpanRow(100, 0.93f, 1).loads[0], 49);  // 49.99...
}

TEST_F(SpanRows, TablesEndBelowFiftyOrAfterTwelveMetres) {
  struct Case {
    const char* name;
    float ix, zx;
    std::size_t rows;
    Loads last;  // of the last row, when there is one
  } cases[] = {
      {"Ix 200: 6.00 m is computed, not written", 200, 40, 50, {52, 87, 128, 8, 32}},
      {"Ix 1608 reaches the row bound", 1608, 300, 111, {50, 83, 233, 7, 58}},
      {"Ix 1607 stops at 12.00 m", 1607, 300, 110, {}},
      {"Ix 110 fills one page", 110, 10, 40, {}},
      {"Ix 0.931 has one row", 0.931f, 1, 1, {50, 83, 112, 7, 28}},
      {"Ix 0.93 has none", 0.93f, 1, 0, {}},
      {"Ix 0", 0, 40, 0, {}},
      {"negative Ix", -200, 40, 0, {}},
      {"negative Zx changes no row count", 200, -40, 50, {52, 87, -128, 8, -32}},
      {"a saturated simple-beam load goes on", 5e7f, 1, 111, {}},
      {"a negative saturated one ends at once", -5e7f, 1, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<SpanRow> rows = table(c.ix, c.zx);
    ASSERT_EQ(rows.size(), c.rows) << c.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].span, spanOfRow(i)) << c.name << ", row " << i + 1;
      ASSERT_GE(rows[i].loads[0], 50) << c.name << ", row " << i + 1;
    }
    if (c.last != Loads{}) {
      EXPECT_EQ(loadsOf(rows.back()), c.last) << c.name;
    }
  }
}

TEST_F(SpanRows, EveryTableStartsAgainAtOneMetreWithStepZero) {
  const Loads first = {10752, 17920, 4480, 1680, 1120};
  // After a table of rows, after one with none, after one ended by the row bound.
  for (float before : {200.0f, 0.5f, 1608.0f}) {
    table(before, 40);
    std::vector<SpanRow> rows = table(200, 40);
    ASSERT_EQ(rows.size(), 50u) << "after Ix " << before;
    EXPECT_EQ(rows[0].span, 1.0f) << "after Ix " << before;
    EXPECT_EQ(loadsOf(rows[0]), first) << "after Ix " << before;
    EXPECT_EQ(rows[1].span, 1.1f) << "after Ix " << before;
  }
}

TEST_F(SpanRows, AbsurdSectionsEndTheProgramInTheFirstRow) {
  struct Case {
    const char* name;
    float ix, zx;
    int status;
    std::string report;
  } cases[] = {
      {"simple-beam load beyond single precision", 1e37f, 1, 132,
       report("run-time error M6104: MATH", "- floating-point error: overflow")},
      // Every load is stored before any is converted: the two-span store overflows
      // although the simple-beam load, stored first, is already beyond 2^63.
      {"two-span load beyond single precision", 5e36f, 1, 132,
       report("run-time error M6104: MATH", "- floating-point error: overflow")},
      {"bending load beyond single precision", 1, 1e37f, 132,
       report("run-time error M6104: MATH", "- floating-point error: overflow")},
      {"simple-beam load of 2^63 or more", 2e17f, 1, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
      {"bending load of 2^63 or more", 1, 1e17f, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
      {"negative bending load of 2^63 or more", 1, -1e17f, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
  };
  for (const Case& c : cases) {
    fake.start();
    RowRecorder recorder;
    EXPECT_EQ(fake.run([&] { runSpanRows(c.ix, c.zx, recorder); }), c.status) << c.name;
    EXPECT_EQ(fake.errorOutput.bytes, c.report) << c.name;
    EXPECT_TRUE(recorder.rows.empty()) << c.name;
  }
}

TEST_F(FloatFaults, TruncationSaturatesBelowTwoTo63) {
  struct Case {
    float x;
    std::int32_t value;
  } cases[] = {
      {49.97f, 49},
      {-128.7f, -128},
      {-0.5f, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, INT32_MAX},
      {9223371487098961920.0f, INT32_MAX},  // the largest float below 2^63
      {-2147483648.0f, INT32_MIN},
      {-2147483904.0f, INT32_MIN},
      {-9223371487098961920.0f, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(truncateToInteger(c.x), c.value) << c.x;
}

TEST_F(FloatFaults, StoresRoundToTheNearestFloatUpToTheOverflow) {
  EXPECT_EQ(storeSingle(X(0x1.fffffe8p+127)), FLT_MAX);  // rounds down to the largest float
  EXPECT_EQ(storeSingle(X(-0x1.fffffe8p+127)), -FLT_MAX);
  EXPECT_EQ(storeSingle(X(1e-50)), 0.0f);  // underflow is quiet
  EXPECT_EQ(storeSingle(X(24570.9992)), 24571.0f);
}

TEST_F(FloatFaults, FaultsEndTheProgramWithTheirReport) {
  struct Case {
    const char* name;
    void (*operation)();
    int status;
    std::string report;
  } cases[] = {
      {"store halfway to 2^128", [] { storeSingle(X(0x1.ffffffp+127)); }, 132,
       report("run-time error M6104: MATH", "- floating-point error: overflow")},
      {"negative store beyond the range", [] { storeSingle(X(-1e39)); }, 132,
       report("run-time error M6104: MATH", "- floating-point error: overflow")},
      {"conversion of 2^63", [] { truncateToInteger(9223372036854775808.0f); }, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
      {"conversion of -2^63", [] { truncateToInteger(-9223372036854775808.0f); }, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
      {"a non-zero number divided by zero", [] { quotient(X(1.0), X(0.0)); }, 131,
       report("run-time error M6103: MATH", "- floating-point error: divide by 0")},
      {"zero divided by zero", [] { quotient(X(0.0), X(0.0)); }, 129,
       report("run-time error M6101: MATH", "- floating-point error: invalid")},
  };
  for (const Case& c : cases) {
    fake.start();
    EXPECT_EQ(fake.run(c.operation), c.status) << c.name;
    EXPECT_EQ(fake.errorOutput.bytes, c.report) << c.name;
  }
}

}  // namespace
}  // namespace roofspan
