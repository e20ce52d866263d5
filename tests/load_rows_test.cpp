#include "tables/load_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/random_values.h"

namespace roofspan {
namespace {

using namespace testing;

// Keeps every row the table hands over.
class RecordedRows final {
 public:
  void writeRow(const LoadRow& row) { rows.push_back(row); }
  std::vector<LoadRow> rows;
};

// The spans of the worked example (Ix 100, Zx 20) as stored single-precision values.
constexpr float kFirstSpans[5] = {4.7551384f, 5.6378403f, 6.6932802f, 2.5611587f, 3.3466401f};
constexpr float kLastSpans[5] = {1.8870779f, 2.2373784f, 1.6733201f, 1.0163965f, 0.8366600f};

void expectSpans(const LoadRow& row, const float (&expected)[5], const char* what) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row.spans[i], expected[i])
        << what << ", span " << i + 1 << ": got " << std::hexfloat << row.spans[i];
  }
}

TEST(ComputeLoadRow, GivesTheWorkedExampleBitForBit) {
  // A cube root taken with cbrt, or with the exact third as exponent, misses these by
  // one or more units in the last place.
  LoadRow first = computeLoadRow(50.0f, 100.0f, 20.0f);
  EXPECT_EQ(first.load, 50);
  expectSpans(first, kFirstSpans, "load 50");
  LoadRow last = computeLoadRow(800.0f, 100.0f, 20.0f);
  EXPECT_EQ(last.load, 800);
  expectSpans(last, kLastSpans, "load 800");
}

// A float from 2^-100 to 2^100, random significand bits.
float anyMagnitude(std::mt19937& random) {
  const auto exponent = static_cast<std::uint32_t>(127 - 100 + random() % 201);
  return std::bit_cast<float>(exponent << 23 | static_cast<std::uint32_t>(random() & 0x7fffffu));
}

// The row in double precision is only a faster way to the row in extended precision:
// wherever it is taken, every stored span must be the same, and nothing may be raised.
// Sections of three kinds, each at one load a table computes (in kg/m2, or in kg/m2
// nearest a load in N/m2): typed values, positive floats of every magnitude, and any
// finite floats at all, zero, negative and subnormal ones among them.
TEST(ComputeLoadRow, DoublePrecisionStoresWhatExtendedPrecisionStores) {
  // A fault where none belongs raises its run-time error, which fails the test.
  std::mt19937 random(1994);
  std::size_t typed = 0;
  std::size_t typedTaken = 0;
  std::size_t taken = 0;
  for (long i = 0; i < ROOFSPAN_ROW_SECTIONS; ++i) {
    const int kind = static_cast<int>(i % 3);
    const auto [ix, zx] = sectionValues(random, kind, &anyMagnitude);
    const auto row = static_cast<float>(random() % 77);
    const float load = random() % 4 == 0 ? kgfLoad(500 + 100 * row, Units::Si) : 50 + 10 * row;
    LoadRow fast;
    typed += kind == 0 ? 1 : 0;
    if (!loadRowInDouble(load, ix, zx, fast)) continue;
    ++taken;
    typedTaken += kind == 0 ? 1 : 0;
    const LoadRow extended = loadRowInExtended(load, ix, zx);
    ASSERT_EQ(fast.load, extended.load);
    for (int k = 0; k < 5; ++k) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.spans[k]),
                std::bit_cast<std::uint32_t>(extended.spans[k]))
          << std::hexfloat << "load " << load << " Ix " << ix << " Zx " << zx << " span " << k;
    }
  }
  // Nearly every row of a typed section takes the faster way: only spans within 2^-42
  // of a rounding point of the store are left to the extended computation.
  EXPECT_GT(typedTaken, typed - typed / 1000);
  EXPECT_GT(taken, ROOFSPAN_ROW_SECTIONS / 2);
  LoadRow row;
  // Roots of zero, of negative values or of what is not a number are left to the
  // extended computation, which reports their errors; so are loads the table does not
  // compute.
  EXPECT_FALSE(loadRowInDouble(50, 0, 20, row));
  EXPECT_FALSE(loadRowInDouble(50, -100, 20, row));
  EXPECT_FALSE(loadRowInDouble(50, 100, 0, row));
  EXPECT_FALSE(loadRowInDouble(50, 100, NAN, row));
  EXPECT_FALSE(loadRowInDouble(NAN, 100, 20, row));
  for (float load : {0.0f, 40.0f, 55.0f, 50.5f, 820.0f, -50.0f, 1e10f}) {
    EXPECT_FALSE(loadRowInDouble(load, 100, 20, row)) << load;
  }
  EXPECT_TRUE(loadRowInDouble(810, 100, 20, row));
  EXPECT_TRUE(loadRowInDouble(kgfLoad(8100, Units::Si), 100, 20, row));
  EXPECT_FALSE(loadRowInDouble(kgfLoad(8150, Units::Si), 100, 20, row));
}

// Rows whose span in double precision lies within a few of its last-place units of a
// point halfway between two floats, on the other side of it from the span in extended
// precision: stored from the double they would be one unit off. Found once by running
// the table loads 50 to 800 for 36 million sections, Ix and Zx drawn log-uniformly from
// 0.1 to 1e5, through the double-precision spans of loadRowInDouble with this machine's
// exp and log, and keeping those within 1024 units of a halfway point whose float
// differs from the extended row's. The distance is in units of the double's last place.
struct NearHalfway {
  float load, ix, zx;
  int span;      // 0 to 4
  int distance;  // from the halfway point, in units of the double's last place
};
constexpr NearHalfway kNearHalfway[] = {
    {90, 0x1.6e7d7ep+9f, 0x1.d0341cp+12f, 1, -2},   {160, 0x1.09db86p+8f, 0x1.5d71fp+1f, 1, -3},
    {160, 0x1.bb188ap+8f, 0x1.aed324p+13f, 0, -3},  {540, 0x1.06536ap-3f, 0x1.40a82ep+1f, 0, -3},
    {770, 0x1.57a71ap+15f, 0x1.130dc6p+8f, 3, -3},  {290, 0x1.92962p+14f, 0x1.c97a3cp+1f, 3, 3},
    {580, 0x1.2df098p+12f, 0x1.5bab4ep+2f, 1, 3},   {610, 0x1.571648p+8f, 0x1.bff8a8p+10f, 3, 3},
    {510, 0x1.47d90ep+15f, 0x1.7016e2p+13f, 0, -1}, {550, 0x1.a05322p+15f, 0x1.369bb2p+2f, 3, -1},
    {190, 0x1.3d122ep+6f, 0x1.f682dp+9f, 1, 0},     {180, 0x1.d181a4p+8f, 0x1.2c26dep+7f, 3, 1},
};

TEST(ComputeLoadRow, NearAHalfwayPointTheDoublePathStandsAsideOrAgrees) {
  FakeHost fake;
  fake.start();
  for (const NearHalfway& c : kNearHalfway) {
    SCOPED_TRACE(::testing::Message()
                 << std::hexfloat << "load " << c.load << " Ix " << c.ix << " Zx " << c.zx
                 << ", span " << c.span + 1 << ", " << c.distance << " units from halfway");
    const LoadRow extended = loadRowInExtended(c.load, c.ix, c.zx);
    LoadRow fast;
    if (loadRowInDouble(c.load, c.ix, c.zx, fast)) {
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.spans[k]),
                  std::bit_cast<std::uint32_t>(extended.spans[k]))
            << "span " << k + 1;
      }
    }
    const LoadRow row = computeLoadRow(c.load, c.ix, c.zx);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(row.spans[k], extended.spans[k]) << "span " << k + 1;
  }
}

// On any basis the operands are single-precision values, as today's constants are: the
// faster way must still store what the extended one stores.
TEST(ComputeLoadRow, DoublePrecisionStoresWhatExtendedPrecisionStoresOnAnyBasis) {
  std::mt19937 random(2023);
  std::uniform_real_distribution<float> section(0.01f, 1e5f);
  std::size_t taken = 0;
  for (int i = 0; i < 200000; ++i) {
    const RowBasis operands = rowBasis(anyDesignBasis(random, i % 2 == 0 ? Units::Kgf : Units::Si));
    const float load = static_cast<float>(50 + 10 * (i % 76));
    const float ix = section(random);
    const float zx = section(random);
    LoadRow fast;
    if (!loadRowInDouble(load, ix, zx, fast, operands)) continue;
    ++taken;
    const LoadRow extended = loadRowInExtended(load, ix, zx, operands);
    for (int k = 0; k < 5; ++k) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.spans[k]),
                std::bit_cast<std::uint32_t>(extended.spans[k]))
          << std::hexfloat << "load " << load << " Ix " << ix << " Zx " << zx << " span " << k;
    }
  }
  EXPECT_GT(taken, 199000u);  // nearly every row takes the faster way
}

// The faster way is taken only for sections whose factors lie within bounds that keep
// every span of a table far inside the range of floats, so that a span is never
// checked for overflow or subnormals, only for its rounding. At the ends of those
// bounds, the roots' and the square roots' arguments near 2^170 and 2^-170, every
// row of both tables must store what the extended computation stores, and the spans
// must reach near the extremes the bounds allow (2^76 and 2^-97).
TEST(ComputeLoadRow, AtTheBoundsOfTheFasterWayEverySpanStoresAsInExtended) {
  struct Section {
    float modulus, ix, stress, zx;
  };
  constexpr Section kAtTheBounds[] = {
      {0x1p100f, 0x1p64f, 0x1p100f, 0x1p60f},      // 384a/9 = 2^169.4, 800f = 2^169.6
      {0x1p-100f, 0x1p-71f, 0x1p-100f, 0x1p-77f},  // 4a = 2^-169, 200f = 2^-169.4
      {0x1p100f, 0x1p64f, 0x1p-100f, 0x1p-77f},
      {0x1p-100f, 0x1p-71f, 0x1p100f, 0x1p60f},
  };
  float least = INFINITY;
  float most = 0;
  std::size_t rows = 0;
  std::size_t taken = 0;
  for (const Section& section : kAtTheBounds) {
    RowBasis basis;
    basis.modulus = section.modulus;
    basis.allowableStress = section.stress;
    for (Units units : {Units::Kgf, Units::Si}) {
      for (int i = 0; i < 77; ++i) {
        const float load = units == Units::Si ? kgfLoad(static_cast<float>(500 + 100 * i), units)
                                              : static_cast<float>(50 + 10 * i);
        ++rows;
        LoadRow fast;
        if (!loadRowInDouble(load, section.ix, section.zx, fast, basis)) continue;
        ++taken;
        const LoadRow extended = loadRowInExtended(load, section.ix, section.zx, basis);
        for (int k = 0; k < 5; ++k) {
          ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.spans[k]),
                    std::bit_cast<std::uint32_t>(extended.spans[k]))
              << std::hexfloat << "load " << load << " Ix " << section.ix << " span " << k;
          least = std::min(least, fast.spans[k]);
          most = std::max(most, fast.spans[k]);
        }
      }
    }
  }
  EXPECT_GT(taken, rows - rows / 100);
  EXPECT_LT(least, 0x1p-95f);
  EXPECT_GT(most, 0x1p75f);
  // Just past the bounds the faster way stands aside.
  RowBasis large;
  large.modulus = 0x1p100f;
  LoadRow row;
  EXPECT_FALSE(loadRowInDouble(50, 0x1p65f, 1, row, large));  // 384a/9 = 2^170.4
  RowBasis small;
  small.allowableStress = 0x1p-100f;
  EXPECT_FALSE(loadRowInDouble(50, 1, 0x1p-78f, row, small));  // 200f = 2^-170.4
}

TEST(ComputeLoadRow, AZeroSectionModulusZeroesOnlyTheStressSpans) {
  for (float zx : {0.0f, -0.0f}) {
    LoadRow row = computeLoadRow(50.0f, 100.0f, zx);
    const float expected[5] = {kFirstSpans[0], kFirstSpans[1], 0.0f, kFirstSpans[3], 0.0f};
    expectSpans(row, expected, zx == 0 && std::signbit(zx) ? "Zx -0" : "Zx 0");
    EXPECT_FALSE(std::signbit(row.spans[2]));
    EXPECT_FALSE(std::signbit(row.spans[4]));
  }
}

TEST(ComputeLoadRow, TheRowsLoadIsTheLoadTruncatedTowardZero) {
  EXPECT_EQ(computeLoadRow(809.99f, 100.0f, 20.0f).load, 809);
  EXPECT_EQ(computeLoadRow(50.5f, 100.0f, 20.0f).load, 50);
}

TEST(RunLoadRows, WritesLoads50To800ForAnySectionAndEveryTableStartsAt50) {
  // Run one after another, each table after the first also shows that the step it
  // leaves behind does not move the next table's first load.
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float huge = std::numeric_limits<float>::max();
  struct Case {
    float ix, zx;
  } cases[] = {{100.0f, 20.0f}, {tiny, 0.0f}, {huge, huge}, {0.5f, 1e6f}, {100.0f, 20.0f}};
  for (const Case& c : cases) {
    RecordedRows recorded;
    runLoadRows(c.ix, c.zx, recorded);
    ASSERT_EQ(recorded.rows.size(), 76u) << "Ix " << c.ix << " Zx " << c.zx;
    for (std::size_t i = 0; i < recorded.rows.size(); ++i) {
      const LoadRow& row = recorded.rows[i];
      ASSERT_EQ(row.load, 50 + 10 * static_cast<int>(i)) << "Ix " << c.ix << " row " << i + 1;
      const LoadRow alone = computeLoadRow(static_cast<float>(row.load), c.ix, c.zx);
      for (int s = 0; s < 5; ++s) ASSERT_EQ(row.spans[s], alone.spans[s]) << "row " << i + 1;
    }
  }
}

TEST(RunLoadRows, TheWorkedExampleRunsFromItsFirstRowToItsLast) {
  RecordedRows recorded;
  runLoadRows(100.0f, 20.0f, recorded);
  ASSERT_EQ(recorded.rows.size(), 76u);
  expectSpans(recorded.rows.front(), kFirstSpans, "row 1");
  expectSpans(recorded.rows.back(), kLastSpans, "row 76");
}

TEST(RunLoadRows, EverySpanSolvesItsCriterion) {
  // The spans in metres from the closed forms of the five criteria, in double precision;
  // the single-precision stores and the exponent just above a third stay within 1e-6.
  constexpr double E = 2.1e6, fa = 1400.0;
  for (auto [ix, zx] : {std::pair{100.0, 20.0}, std::pair{5000.0, 300.0}}) {
    RecordedRows recorded;
    runLoadRows(static_cast<float>(ix), static_cast<float>(zx), recorded);
    for (const LoadRow& row : recorded.rows) {
      const double W = row.load;
      const double exact[5] = {std::cbrt(384 * E * ix / (15 * W)) / 100,
                               std::cbrt(384 * E * ix / (9 * W)) / 100,
                               std::sqrt(800 * fa * zx / W) / 100, std::cbrt(4 * E * ix / W) / 100,
                               std::sqrt(200 * fa * zx / W) / 100};
      for (int s = 0; s < 5; ++s) {
        EXPECT_NEAR(row.spans[s] / exact[s], 1.0, 1e-6)
            << "Ix " << ix << " load " << row.load << " span " << s + 1;
      }
    }
  }
}

TEST(RunLoadRows, MathErrorsEndTheProgramAtTheFirstRowWithTheirOwnReports) {
  struct Case {
    const char* name;
    float ix, zx;
    std::string report;
  } cases[] = {
      {"Ix 0", 0.0f, 20.0f, report("run-time error M6202: MATH", "- log: SING error")},
      {"Ix -0", -0.0f, 20.0f, report("run-time error M6202: MATH", "- log: SING error")},
      {"Ix 0, Zx below 0", 0.0f, -1.0f, report("run-time error M6202: MATH", "- log: SING error")},
      {"Ix below 0", -100.0f, 20.0f, report("run-time error M6201: MATH", "- log: DOMAIN error")},
      {"Ix and Zx below 0", -1e-30f, -5.0f,
       report("run-time error M6201: MATH", "- log: DOMAIN error")},
      {"Zx below 0", 100.0f, -20.0f, report("run-time error M6201: MATH", "- sqrt: DOMAIN error")},
      {"Zx just below 0", 100.0f, -std::numeric_limits<float>::denorm_min(),
       report("run-time error M6201: MATH", "- sqrt: DOMAIN error")},
  };
  for (const Case& c : cases) {
    FakeHost fake;
    fake.start();
    RecordedRows recorded;
    int status = fake.run([&] { runLoadRows(c.ix, c.zx, recorded); });
    // Not the floating-point fault report (M61xx, status 129 to 132).
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(fake.errorOutput.bytes, c.report) << c.name;
    EXPECT_TRUE(recorded.rows.empty()) << c.name;
  }
}

}  // namespace
}  // namespace roofspan
