// The tables on a design basis and in SI units, against rows worked out here from the
// formulas, in double precision with the same rounding steps (each quotient rounded,
// each stored value rounded to single precision) and exact whole-number arithmetic for
// the truncations: nothing of the program's row code.
#include "tables/design_basis.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tables/case_check.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_model.h"
#include "tests/random_values.h"
#include "textio/input_conversion.h"

namespace roofspan {
namespace {

using namespace testing;

// A basis as the formulas take it: E and fa in kg/cm2, the limits, the units.
struct Basis {
  const char* name;
  DesignBasis given;
  double modulus;  // kg/cm2, the single-precision operand
  double stress;
};

// The single-precision operand of an SI value: V x 100 / g kg/cm2.
double kgfOf(double newtonsPerSquareMillimetre) {
  return static_cast<float>(newtonsPerSquareMillimetre * 100.0 / 9.80665);
}

DesignBasis basis(Units units, std::int32_t n, std::int32_t nc, std::optional<float> stress,
                  std::optional<float> modulus) {
  DesignBasis b;
  b.units = units;
  b.deflection = n;
  b.cantileverDeflection = nc;
  b.allowableStress = stress;
  b.modulus = modulus;
  return b;
}

const Basis kBases[] = {
    {"today's", {}, 2100000, 1400},
    {"L/250, cantilever L/150", basis(Units::Kgf, 250, 150, {}, {}), 2100000, 1400},
    {"L/200, 1600 kg/cm2, 2.05E6", basis(Units::Kgf, 200, 200, 1600.0f, 2.05e6f), 2050000, 1600},
    {"today's in SI", basis(Units::Si, 300, 200, {}, {}), 2100000, 1400},
    {"SI, L/180, 160 N/mm2, 205000 N/mm2", basis(Units::Si, 180, 250, 160.0f, 205000.0f),
     kgfOf(205000), kgfOf(160)},
};

struct Section {
  float ix, zx;
};

const Section kSections[] = {{200, 40}, {100, 20},   {1608, 300},   {0.931f, 1},
                             {365, 1},  {9461, 150}, {55000, 1000}, {3e7f, 2.1e7f}};

// A load in kg/m2 as a whole load in the units: in SI the exact product with 980665 /
// 100000, truncated toward zero, here by a double quotient put right with exact
// products (every product below 2^53).
std::int64_t expectedWhole(float load, Units units) {
  const double kgf = load;
  if (units == Units::Kgf) return static_cast<std::int64_t>(std::trunc(kgf));
  const double numerator = std::fabs(kgf) * 980665.0;  // exact: 24 + 20 bits
  double q = std::floor(numerator / 100000.0);
  while ((q + 1) * 100000.0 <= numerator) q += 1;
  while (q * 100000.0 > numerator) q -= 1;
  return static_cast<std::int64_t>(kgf < 0 ? -q : q);
}

std::int32_t saturated(std::int64_t whole) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(whole > kMax ? kMax : whole < kMin ? kMin : whole);
}

struct Factors {
  double simple, twoSpan, cantilever;
};

Factors factorsOf(const DesignBasis& b) {
  return {static_cast<float>(5.0 * b.deflection / 100.0),
          static_cast<float>(3.0 * b.deflection / 100.0),
          static_cast<float>(800.0 / b.cantileverDeflection)};
}

// The span row of L cm: P1 = 384 E Ix / (L3 x 5N/100), P2 the same with 3N/100,
// P3 = 800 fa Zx / L2, P4 = (E Ix / L3) x 800/Nc, P5 = ((2 fa Zx) / L2) x 100.
TableRow expectedSpanRow(int l, const Section& s, const Basis& b) {
  const Factors k = factorsOf(b.given);
  const double l2 = static_cast<double>(l) * l;
  const double l3 = static_cast<float>(l2 * l);  // the cube stored in single precision
  const double a = b.modulus * s.ix;
  const double bb = a * 384.0;
  const double f = b.stress * s.zx;
  const float loads[5] = {
      static_cast<float>(bb / (l3 * k.simple)), static_cast<float>(bb / (l3 * k.twoSpan)),
      static_cast<float>(f * 800.0 / l2), static_cast<float>((a / l3) * k.cantilever),
      static_cast<float>(((f * 2.0) / l2) * 100.0)};
  TableRow row(6);
  row[0].real = static_cast<float>(l / 100.0);
  for (int i = 0; i < 5; ++i)
    row[i + 1].integer = saturated(expectedWhole(loads[i], b.given.units));
  return row;
}

// The load row of W kg/m2 (as the row code takes it), the cube roots as exp(c ln x)
// with c the float nearest 1/3.
TableRow expectedLoadRow(float w, std::int32_t shownLoad, const Section& s, const Basis& b) {
  const Factors k = factorsOf(b.given);
  const double c = 1.0f / 3.0f;
  const double a = b.modulus * s.ix;
  const double bb = a * 384.0;
  const double f = b.stress * s.zx;
  auto cube = [&](double x) { return static_cast<float>(std::exp(c * std::log(x)) / 100.0); };
  TableRow row(6);
  row[0].integer = shownLoad;
  row[1].real = cube(bb / (w * k.simple));
  row[2].real = cube(bb / (w * k.twoSpan));
  row[3].real = static_cast<float>(std::sqrt(f * 800.0 / w) / 100.0);
  row[4].real = cube((a / w) * k.cantilever);
  row[5].real = static_cast<float>(std::sqrt(((f * 2.0) / w) * 100.0) / 100.0);
  return row;
}

// The float nearest W x 100000 / 980665, by exact comparison of the neighbours.
float nearestKgf(double newtons) {
  const double numerator = newtons * 100000.0;
  float best = static_cast<float>(newtons / 9.80665);
  for (int step = 0; step < 2; ++step) {
    for (float candidate : {std::nextafter(best, 0.0f), std::nextafter(best, 1e30f)}) {
      if (std::fabs(candidate * 980665.0 - numerator) < std::fabs(best * 980665.0 - numerator))
        best = candidate;
    }
  }
  return best;
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

void expectRowsEqual(RowCells got, const TableRow& expected, bool spanTable,
                     const std::string& where) {
  ASSERT_EQ(got.size(), expected.size()) << where;
  for (std::size_t c = 0; c < expected.size(); ++c) {
    if ((c == 0) == spanTable) {
      EXPECT_EQ(bits(got[c].real), bits(expected[c].real))
          << where << " column " << c << ": " << got[c].real << " against " << expected[c].real;
    } else {
      EXPECT_EQ(got[c].integer, expected[c].integer) << where << " column " << c;
    }
  }
}

PlateSection plate(const Section& s) {
  PlateSection p;
  for (char& c : p.name) c = ' ';
  p.ix = s.ix;
  p.zx = s.zx;
  return p;
}

// The governing column of a pair: the smaller value, the deflection criterion on a tie.
std::size_t expectedGoverning(const TableSpec& table, RowCells row, const SupportSpec& p) {
  EXPECT_EQ(p.criteria.size(), 2u);
  EXPECT_EQ(p.criteria[0].kind, CriterionKind::Deflection);
  const std::size_t deflection = p.criteria[0].column;
  const std::size_t stress = p.criteria[1].column;
  return cellNumber(table.columns[stress], row[stress]) <
                 cellNumber(table.columns[deflection], row[deflection])
             ? stress
             : deflection;
}

void expectGoverning(const TableModel& model, const std::string& where) {
  const TableSpec& table = *model.table;
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    for (std::size_t s = 0; s < table.supports.size(); ++s) {
      const GoverningValue& governing = model.governing[r][s];
      if (!governing.known) continue;  // two saturated loads: none of them is smaller
      EXPECT_EQ(governing.column, expectedGoverning(table, model.rows[r], table.supports[s]))
          << where << " row " << r << " support " << s;
    }
  }
}

TEST(DesignBasis, SpanRowsOfSectionsBasesAndUnits) {
  for (const Basis& b : kBases) {
    for (const Section& s : kSections) {
      for (bool allRows : {false, true}) {
        const std::string where = std::string(b.name) + ", Ix " + std::to_string(s.ix) + ", Zx " +
                                  std::to_string(s.zx) + (allRows ? ", all rows" : "");
        const TableModel model =
            buildTableModel(kSpanTable, plate(s), TableRun{.basis = b.given, .allRows = allRows});
        // The rows from 1.00 m by 0.10 m, while the simple-beam load is the least load
        // (50 kg/m2, 500 N/m2) or more, or to 12.00 m with every row.
        const std::int32_t least = b.given.units == Units::Kgf ? 50 : 500;
        std::size_t expectedRows = 0;
        std::size_t aboveLeast = 0;
        bool passed = false;
        for (int l = 100; l <= 1200; l += 10) {
          const TableRow row = expectedSpanRow(l, s, b);
          passed = passed || row[1].integer < least;
          if (passed && !allRows) break;
          if (!passed) ++aboveLeast;
          ASSERT_LT(expectedRows, model.rows.size()) << where;
          expectRowsEqual(model.rows[expectedRows], row, true, where + " at " + std::to_string(l));
          ++expectedRows;
        }
        EXPECT_EQ(model.rows.size(), expectedRows) << where;
        EXPECT_EQ(model.end.end, passed && !allRows ? TableEnd::LeastLoad : TableEnd::LastSpan)
            << where;
        EXPECT_EQ(model.end.ruleRows, aboveLeast) << where;
        expectGoverning(model, where);
      }
    }
  }
}

TEST(DesignBasis, LoadRowsOfSectionsBasesAndUnits) {
  for (const Basis& b : kBases) {
    for (const Section& s : kSections) {
      const std::string where =
          std::string(b.name) + ", Ix " + std::to_string(s.ix) + ", Zx " + std::to_string(s.zx);
      const TableModel model = buildTableModel(kLoadTable, plate(s), TableRun{.basis = b.given});
      // 50 to 800 kg/m2 by 10; in SI 500 to 8000 N/m2 by 100, each at the kg/m2 nearest.
      const bool si = b.given.units == Units::Si;
      ASSERT_EQ(model.rows.size(), 76u) << where;
      for (std::size_t r = 0; r < 76; ++r) {
        const int shown = si ? 500 + 100 * static_cast<int>(r) : 50 + 10 * static_cast<int>(r);
        const float w = si ? nearestKgf(shown) : static_cast<float>(shown);
        expectRowsEqual(model.rows[r], expectedLoadRow(w, shown, s, b), false,
                        where + " at " + std::to_string(shown));
      }
      EXPECT_EQ(model.end.end, TableEnd::LastLoad);
      expectGoverning(model, where);
    }
  }
}

TEST(DesignBasis, TodaysBasisIsTheDialoguesConstantsInEitherUnits) {
  for (Units units : {Units::Kgf, Units::Si}) {
    DesignBasis today;
    today.units = units;
    const RowBasis row = rowBasis(today);
    EXPECT_EQ(bits(row.modulus), bits(2100000.0f));
    EXPECT_EQ(bits(row.allowableStress), bits(1400.0f));
    EXPECT_EQ(bits(row.simpleFactor), bits(15.0f));
    EXPECT_EQ(bits(row.twoSpanFactor), bits(9.0f));
    EXPECT_EQ(bits(row.cantileverFactor), bits(4.0f));
    EXPECT_EQ(row.units, units);
  }
  // The basis as shown: 1400 kg/cm2 is 137.2931 N/mm2, 2.1E6 kg/cm2 205939.65 N/mm2.
  DesignBasis si;
  si.units = Units::Si;
  EXPECT_EQ(basisNumber(shownStress(si)), "137.29");
  EXPECT_EQ(basisNumber(shownModulus(si)), "205939.65");
  EXPECT_EQ(basisNumber(shownStress(DesignBasis{})), "1400");
  EXPECT_EQ(basisNumber(shownModulus(DesignBasis{})), "2100000");
}

TEST(DesignBasis, SiLoadsAreTheExactProductWithStandardGravityTruncated) {
  // 10752.0 kg/m2 x 9.80665 = 105441.1008; 20000 x 9.80665 = 196133 exactly.
  EXPECT_EQ(wholeLoad(10752.0f, Units::Si), 105441);
  EXPECT_EQ(wholeLoad(20000.0f, Units::Si), 196133);
  EXPECT_EQ(wholeLoad(-10752.0f, Units::Si), -105441);
  EXPECT_EQ(wholeLoad(49.99f, Units::Si), 490);  // 490.2...
  EXPECT_EQ(wholeLoad(0.1f, Units::Si), 0);
  // Within the kgf integer's range but beyond it in N/m2: held at the limit.
  EXPECT_EQ(wholeLoad(3e8f, Units::Si), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(wholeLoad(3e8f, Units::Kgf), 300000000);
  EXPECT_EQ(wholeLoad(-3e8f, Units::Si), std::numeric_limits<std::int32_t>::min());
  std::mt19937 random(23);
  std::uniform_real_distribution<float> loads(-2e8f, 2e8f);
  for (int i = 0; i < 200000; ++i) {
    // Loads of every size that stays in range, whole and with fractions.
    float load = loads(random);
    if (i % 3 == 1) load = std::ldexp(load, -20);
    if (i % 3 == 2) load = std::trunc(load / 1000.0f);
    ASSERT_EQ(wholeLoad(load, Units::Si), saturated(expectedWhole(load, Units::Si)))
        << std::hexfloat << load;
  }
}

TEST(DesignBasis, SiLoadsAndStressesAreReadAsTheNearestKgfValue) {
  for (int newtons = 500; newtons <= 8000; newtons += 100) {
    EXPECT_EQ(bits(kgfLoad(static_cast<float>(newtons), Units::Si)), bits(nearestKgf(newtons)))
        << newtons;
  }
  // nearestSingle against the neighbours of its result, for values of every kind.
  std::mt19937 random(9);
  for (int i = 0; i < 100000; ++i) {
    const float value = std::fabs(anyFiniteFloat(random));
    if (!(value > 1e-30f && value < 1e30f)) continue;
    const float got = nearestSingle(value, 10000000, 980665);
    const long double exact = static_cast<long double>(value) * 10000000 / 980665;
    for (float neighbour : {std::nextafter(got, 0.0f), std::nextafter(got, 1e38f)}) {
      ASSERT_LE(std::fabs(got - exact), std::fabs(neighbour - exact)) << std::hexfloat << value;
    }
  }
}

TEST(CheckCase, AtATableRowItHoldsAndAMillimetrePastItsAllowableSpanDoesNot) {
  for (const Basis& b : kBases) {
    for (const Section& s : {kSections[0], kSections[1], kSections[2], kSections[5]}) {
      const TableModel table = buildTableModel(kSpanTable, plate(s), TableRun{.basis = b.given});
      for (std::size_t r = 0; r < table.rows.size(); r += 7) {
        const RowCells row = table.rows[r];
        for (std::size_t p = 0; p < kSpanTable.supports.size(); ++p) {
          const SupportSpec& support = kSpanTable.supports[p];
          const std::size_t governing = table.governing[r][p].column;
          const auto load = static_cast<float>(row[governing].integer);
          const float span = row[0].real;
          const std::string where = std::string(b.name) + " row " + std::to_string(r) +
                                    " support " + std::string(support.key);
          // The governing load of the row, at its span: it just holds.
          const CaseCheck at = checkCase(plate(s), b.given, {span, load, p});
          ASSERT_EQ(at.supports.size(), 1u);
          const SupportCheck& check = at.supports[0];
          EXPECT_TRUE(at.ok) << where;
          const CriterionCheck& criterion =
              check.criteria[governing == support.criteria[0].column ? 0 : 1];
          EXPECT_EQ(criterion.allowableLoad, row[governing].integer) << where;
          ASSERT_TRUE(criterion.thousandths) << where;
          EXPECT_LE(*criterion.thousandths, 1000u) << where;
          EXPECT_EQ(check.governing.column, governing) << where;
          // A millimetre past the allowable span printed at that load does not hold; nor
          // does the next span, where its governing load is less.
          const float past =
              static_cast<float>(std::round(criterion.allowableSpan * 1000) + 1) / 1000;
          const CaseQuery beyond{.span = past, .load = load, .support = p};
          EXPECT_FALSE(checkCase(plate(s), b.given, beyond).ok) << where;
          if (r + 1 < table.rows.size()) {
            const RowCells next = table.rows[r + 1];
            const std::int32_t nextLoad = next[table.governing[r + 1][p].column].integer;
            EXPECT_EQ(checkCase(plate(s), b.given, {next[0].real, load, p}).ok, nextLoad >= load)
                << where;
          }
        }
      }
    }
  }
}

TEST(CheckCase, TheUtilisationIsRoundedUpInThousandths) {
  const struct {
    float load;
    std::int32_t allowable;
    std::optional<std::uint64_t> thousandths;
  } cases[] = {
      {300, 398, 754},       // 0.75376...
      {300, 300, 1000},      // exactly one
      {10753, 10752, 1001},  // 1.000093...: more than one shows more than one
      {1, 3, 334},           // 0.333...
      {0.5f, 1000, 1},       // 0.0005
      {300, 0, std::nullopt},
      {300, -5, std::nullopt},
      {300, std::numeric_limits<std::int32_t>::max(), std::nullopt},
      {1e20f, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utilisationThousandths(c.load, c.allowable), c.thousandths)
        << c.load << " / " << c.allowable;
  }
}

TEST(CheckCase, TheSpanUtilisationIsRoundedUpInThousandths) {
  const struct {
    double span;
    double allowable;
    int power;
    std::optional<std::uint64_t> thousandths;
  } cases[] = {
      {3.0, 3.0003, 3, 1000},    // (0.99990...)^3 = 0.99970...
      {3.0, 2.9, 2, 1071},       // 1.07015...
      {1.2, 1.2, 3, 1000},       // equal spans: exactly one, not a rounding over it
      {3.0, 0, 3, std::nullopt},
      {3.0, -1, 2, std::nullopt},
      // 2.6e20 thousandths, past any 64-bit count: none, where a cast was undefined.
      {12.0, 12.0 / 6.4e5, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spanUtilisationThousandths(c.span, c.allowable, c.power), c.thousandths)
        << c.span << " / " << c.allowable << " ^ " << c.power;
  }
}

TEST(CheckCase, ATableSpanTypedToTheCentimetreIsThatRowsSpan) {
  // 1.2 is stored as 1.20000005; times 100 that is nearer 120.00000763 than 120: the
  // span must still be the table's row of 120 cm.
  for (int l = 100; l <= 1200; l += 1) {
    // As --span reads it: the dialogue's fixed field.
    const float typed =
        convertFixed(
            std::to_string(l / 100) + "." + (l % 100 < 10 ? "0" : "") + std::to_string(l % 100), 0)
            .value;
    const TableRow row = kSpanTable.rowAt(plate(kSections[0]), {}, typed);
    EXPECT_EQ(row[1].integer, expectedSpanRow(l, kSections[0], kBases[0])[1].integer) << l;
  }
}

}  // namespace
}  // namespace roofspan
