// The roof check's figures against figures worked out by hand from the beam formulas,
// and its agreement with the tables on their own basis.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "roof/roof_check.h"
#include "tables/table_description.h"
#include "tests/random_values.h"

namespace roofspan {
namespace {

// A roof to check, with the values of its case kept alive beside it.
struct Roof {
  PlateSection section;
  DesignBasis basis;
  RoofQuery query;
  RoofSupport support = RoofSupport::Simple;
  float span = 3.0f;

  RoofCheck check() const {
    return checkRoof({.section = section,
                      .support = support,
                      .span = span,
                      .basis = basis,
                      .query = query});
  }
};

Roof roofOf(float ix, float zx, RoofSupport support, float span) {
  Roof roof;
  roof.section.ix = ix;
  roof.section.zx = zx;
  roof.support = support;
  roof.span = span;
  return roof;
}

const CombinationResult& combination(const RoofCheck& check, std::string_view key) {
  for (const CombinationResult& result : check.combinations) {
    if (result.spec->key == key) return result;
  }
  ADD_FAILURE() << "no combination " << key;
  return check.combinations.front();
}

// The criterion of the kind (and, for a stress, of the sign of bending; for a
// deflection or a fastener, of the part or support).
const RoofCriterion* criterionOf(const CombinationResult& result, RoofCriterionKind kind,
                                 std::size_t part = 0, bool negative = false) {
  for (const RoofCriterion& criterion : result.criteria) {
    if (criterion.kind != kind) continue;
    if (kind == RoofCriterionKind::Stress ? criterion.negative == negative
                                          : criterion.part == part) {
      return &criterion;
    }
  }
  return nullptr;
}

// The roof of the worked example (doc/roof-check.md): a simple beam of 3.00 m in a
// heavy-snow region, kgf, Ix 200 and Zx 40 (negative bending 180 and 30), G 20, S 150,
// W -150 kg/m2, F 2100 kg/cm2, fasteners of 120 kgf at 200 mm.
Roof workedExample() {
  Roof roof = roofOf(200, 40, RoofSupport::Simple, 3.0f);
  roof.query.ixNegative = 180;
  roof.query.zxNegative = 30;
  roof.query.dead = 20;
  roof.query.snow = 150;
  roof.query.wind = -150;
  roof.query.region = SnowRegion::HeavySnow;
  roof.query.steelF = 2100;
  roof.query.fastenerCapacity = 120;
  roof.query.fastenerPitch = 200;
  return roof;
}

// By hand, L = 300 cm, w = W / 100 kg/cm: M = wL^2/8 = 112.5 W kg·cm, σ = M / Z,
// δ = 5wL^4/384EI = 5 x 8.1E9 W / (100 x 384 x 2.1E6 x I) = 0.502232 W / I cm against
// L/300 = 10 mm, R = wL/2 = 1.5 W kg/m against 120 x 1000 / 200 = 600 kg/m.
TEST(RoofCheck, TheWorkedExampleFigureByFigure) {
  const RoofCheck check = workedExample().check();
  ASSERT_EQ(check.combinations.size(), 5u);
  EXPECT_DOUBLE_EQ(check.fbLong, 1400);   // 2100 / 1.5
  EXPECT_DOUBLE_EQ(check.fbShort, 2100);  // F
  ASSERT_TRUE(check.fastenerLineCapacity);
  EXPECT_DOUBLE_EQ(*check.fastenerLineCapacity, 600);

  struct Expected {
    std::string_view key;
    double load;      // kg/m2
    double moment;    // kg·cm
    double sigma;     // kg/cm2
    double fb;
    double delta;     // mm
    bool upward;
    double pull;      // kg/m at each support; 0 for none
  };
  const Expected rows[] = {
      // G = 20: M = 2250, σ = 2250/40 = 56.25, δ = 0.502232 x 20 / 200 cm = 0.502 mm.
      {"long", 20, 2250, 56.25, 1400, 0.502232, false, 0},
      // G + 0.7S = 20 + 105 = 125: M = 14062.5, σ = 351.5625, δ = 3.13895 mm.
      {"long-snow", 125, 14062.5, 351.5625, 1400, 3.138950, false, 0},
      // G + S = 170: M = 19125, σ = 478.125, δ = 4.268972 mm.
      {"short-snow", 170, 19125, 478.125, 2100, 4.268972, false, 0},
      // G + W = -130: M = -14625 on Zx 30, σ = 487.5; δ up on Ix 180 = 3.627232 mm;
      // R = 1.5 x 130 = 195 kg/m pulled at each end.
      {"short-wind", -130, -14625, 487.5, 2100, 3.627232, true, 195},
      // G + 0.35S + W = 20 + 52.5 - 150 = -77.5: M = -8718.75, σ = 290.625,
      // δ = 2.162388 mm up, R = 116.25 kg/m.
      {"short-wind-snow", -77.5, -8718.75, 290.625, 2100, 2.162388, true, 116.25},
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE(std::string(row.key));
    const CombinationResult& result = combination(check, row.key);
    ASSERT_TRUE(result.skipped.empty());
    EXPECT_NEAR(result.load, row.load, 1e-9);
    EXPECT_DOUBLE_EQ(result.fb, row.fb);
    const RoofCriterion* stress =
        criterionOf(result, RoofCriterionKind::Stress, 0, row.moment < 0);
    ASSERT_NE(stress, nullptr);
    EXPECT_NEAR(stress->moment, row.moment, 1e-6);
    EXPECT_NEAR(stress->value, row.sigma, 1e-6);
    ASSERT_TRUE(stress->coefficient);
    EXPECT_NEAR(*stress->coefficient, 0.125, 1e-12);
    EXPECT_NEAR(stress->utilisation, row.sigma / row.fb, 1e-9);
    const RoofCriterion* deflection = criterionOf(result, RoofCriterionKind::Deflection);
    ASSERT_NE(deflection, nullptr);
    EXPECT_NEAR(deflection->value, row.delta, 1e-5);
    EXPECT_EQ(deflection->upward, row.upward);
    EXPECT_DOUBLE_EQ(deflection->limit, 10.0);
    ASSERT_TRUE(deflection->coefficient);
    // δ = k wL^4/EI with w and δ of one sign: k is 5/384 up or down.
    EXPECT_NEAR(*deflection->coefficient, 5.0 / 384, 1e-9);
    for (std::size_t support = 0; support < 2; ++support) {
      const RoofCriterion* fastener = criterionOf(result, RoofCriterionKind::Fastener, support);
      if (row.pull == 0) {
        EXPECT_EQ(fastener, nullptr);
        continue;
      }
      ASSERT_NE(fastener, nullptr);
      EXPECT_NEAR(fastener->value, row.pull, 1e-9);
      EXPECT_NEAR(fastener->utilisation, row.pull / 600, 1e-12);
    }
    EXPECT_TRUE(result.ok);
  }
  // The largest utilisation, 4.268972 / 10 = 0.427, is the short-term snow's deflection.
  ASSERT_TRUE(check.governing);
  EXPECT_EQ(check.combinations[*check.governing].spec->key, "short-snow");
  EXPECT_TRUE(check.ok);
}

struct HandCase {
  std::string_view name;
  RoofSupport support;
  float span, backSpan;  // m; no back span when 0
  float ix, zx;
  float dead, live, snow, wind;  // kg/m2; no snow or wind when NaN
  SnowRegion region;
  std::string_view key;  // the combination checked
  RoofCriterionKind kind;
  std::size_t part;  // of the deflection or the fastener; for a stress, 1 is negative bending
  double value;      // σ kg/cm2, δ mm or the pull kg/m, by hand
  double utilisation;
  bool ok;  // the whole roof
};

constexpr float kNone = NAN;

// Each case's figure by hand (kgf, E = 2.1E6, L/300 and L/200, F = 2100, fasteners
// 600 kg/m); I = 2.1E6 x Ix is EI in kg·cm2.
const HandCase kHandCases[] = {
    // Simple, downward, failing: G + S = 230 kg/m2, w = 2.3 kg/cm on 300 cm, Zx 10:
    // σ = 2.3 x 300^2 / 8 / 10 = 2587.5 > 2100.
    {"simple, snow, NG", RoofSupport::Simple, 3, 0, 100, 10, 30, 0, 200, kNone,
     SnowRegion::General, "short-snow", RoofCriterionKind::Stress, 0, 2587.5, 2587.5 / 2100,
     false},
    // The same deflection: 5 x 2.3 x 300^4 / (384 x 2.1E6 x 100) = 1.155134 cm.
    {"simple, snow deflection", RoofSupport::Simple, 3, 0, 100, 10, 30, 0, 200, kNone,
     SnowRegion::General, "short-snow", RoofCriterionKind::Deflection, 0, 11.55134, 1.155134,
     false},
    // Two spans, G alone on both, 1 kg/cm: the middle support's M = wL^2/8 = 11250,
    // σ = 281.25; the span's deflection 0.00541612 wL^4/EI (wL^4/184.63EI, at 0.4215 L) =
// 0.00541612 x 8.1E9 / 4.2E8 cm.
    {"continuous, dead load", RoofSupport::Continuous, 3, 0, 200, 40, 100, 0, kNone, kNone,
     SnowRegion::General, "long", RoofCriterionKind::Stress, 1, 281.25, 281.25 / 1400, true},
    {"continuous, dead load deflection", RoofSupport::Continuous, 3, 0, 200, 40, 100, 0, kNone,
     kNone, SnowRegion::General, "long", RoofCriterionKind::Deflection, 0, 1.044538, 0.1044538,
     true},
    // Two spans, P alone (1 kg/cm) on one span: 0.00915056 wL^4/EI (at 0.4724 L) =
    // 1.764750 mm, and
    // the far end lifts by wL/16 = 18.75 kg/m, pulling at C.
    {"continuous, live load on one span", RoofSupport::Continuous, 3, 0, 200, 40, 0, 100, kNone,
     kNone, SnowRegion::General, "long", RoofCriterionKind::Deflection, 0, 1.764750, 0.1764750,
     true},
    {"continuous, the far end lifts", RoofSupport::Continuous, 3, 0, 200, 40, 0, 100, kNone,
     kNone, SnowRegion::General, "long", RoofCriterionKind::Fastener, 2, 18.75, 18.75 / 600,
     true},
    // ... and the span's largest sagging moment, one span loaded: (7/16)^2 / 2 wL^2 =
    // 0.0957031 x 90000 = 8613.28, σ = 215.33.
    {"continuous, sagging on one span", RoofSupport::Continuous, 3, 0, 200, 40, 0, 100, kNone,
     kNone, SnowRegion::General, "long", RoofCriterionKind::Stress, 0, 215.332, 215.332 / 1400,
     true},
    // Two spans under uplift G + W = 20 - 150: the middle support pulls 1.25 wL =
    // 1.25 x 1.3 x 300 = 487.5 kg/m.
    {"continuous, uplift at the middle", RoofSupport::Continuous, 3, 0, 200, 40, 20, 0, kNone,
     -150, SnowRegion::General, "short-wind", RoofCriterionKind::Fastener, 1, 487.5, 487.5 / 600,
     true},
    // A fixed cantilever of 1 m, G + S = 150: M = 1.5 x 100^2 / 2 = 7500, hogging,
    // σ = 187.5; the tip wL^4/8EI = 1.5E8 / (8 x 4.2E8) = 0.044643 cm against 5 mm.
    {"cantilever, snow", RoofSupport::Cantilever, 1, 0, 200, 40, 50, 0, 100, kNone,
     SnowRegion::General, "short-snow", RoofCriterionKind::Stress, 1, 187.5, 187.5 / 2100, true},
    {"cantilever, snow tip", RoofSupport::Cantilever, 1, 0, 200, 40, 50, 0, 100, kNone,
     SnowRegion::General, "short-snow", RoofCriterionKind::Deflection, 0, 0.446429, 0.0892857,
     true},
    // The cantilever lifted by G + W = 50 - 300: the root pulls 2.5 x 100 = 250 kg/m.
    {"cantilever, uplift", RoofSupport::Cantilever, 1, 0, 200, 40, 50, 0, kNone, -300,
     SnowRegion::General, "short-wind", RoofCriterionKind::Fastener, 0, 250, 250.0 / 600, true},
    // Heavy snow, long term G + 0.7S = 20 + 210 = 230 on a simple beam with Zx 10:
    // σ = 2587.5 > 1400 long-term, while G + S = 320 short-term gives 3600 > 2100.
    {"heavy snow, long term", RoofSupport::Simple, 3, 0, 400, 10, 20, 0, 300, kNone,
     SnowRegion::HeavySnow, "long-snow", RoofCriterionKind::Stress, 0, 2587.5, 2587.5 / 1400,
     false},
    // Heavy snow, G + 0.35S + W = 20 + 105 - 150 = -25: R = 0.25 x 150 = 37.5 kg/m.
    {"heavy snow, wind with snow", RoofSupport::Simple, 3, 0, 400, 40, 20, 0, 300, -150,
     SnowRegion::HeavySnow, "short-wind-snow", RoofCriterionKind::Fastener, 0, 37.5, 37.5 / 600,
     true},
    // A cantilever of 1 m behind a back span of 3 m, G = 20 (w = 0.2): R_A = wb/2 -
    // wa^2/2b = 30 - 3.333 = 26.667 kg/m; the tip rises wa(4a^2b + 3a^3 - b^3)/24EI =
    // 20 x (1.2E7 + 3E6 - 2.7E7) / (24 x 4.2E8) = -0.0238095 cm.
    {"overhang, tip rises", RoofSupport::Cantilever, 1, 3, 200, 40, 20, 0, kNone, kNone,
     SnowRegion::General, "long", RoofCriterionKind::Deflection, 1, 0.238095, 0.238095 / 5, true},
    // Its back span sags most where M = R_A^2 / 2w = 26.667^2 / 0.4 = 1777.78, σ = 44.44.
    {"overhang, back span", RoofSupport::Cantilever, 1, 3, 200, 40, 20, 0, kNone, kNone,
     SnowRegion::General, "long", RoofCriterionKind::Stress, 0, 44.4444, 44.4444 / 1400, true},
};

Roof handRoof(const HandCase& c, Units units) {
  // In SI the same roof: loads x 9.80665 N/m2, stresses x 0.0980665 N/mm2, E given as
  // 2.1E6 kg/cm2 is, and the fasteners' 600 kg/m as 5883.99 N/m.
  const bool si = units == Units::Si;
  const float load = si ? 9.80665f : 1.0f;
  const float stress = si ? 0.0980665f : 1.0f;
  Roof roof = roofOf(c.ix, c.zx, c.support, c.span);
  roof.basis.units = units;
  if (si) roof.basis.modulus = 2.1e6f * stress;
  if (c.backSpan > 0) roof.query.backSpan = c.backSpan;
  roof.query.dead = c.dead * load;
  roof.query.live = c.live * load;
  if (!std::isnan(c.snow)) roof.query.snow = c.snow * load;
  if (!std::isnan(c.wind)) roof.query.wind = c.wind * load;
  roof.query.region = c.region;
  roof.query.steelF = 2100 * stress;
  roof.query.fastenerLineCapacity = 600 * load;
  return roof;
}

TEST(RoofCheck, HandWorkedCasesInBothUnits) {
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(std::string(c.name));
    for (Units units : {Units::Kgf, Units::Si}) {
      SCOPED_TRACE(units == Units::Si ? "si" : "kgf");
      const RoofCheck check = handRoof(c, units).check();
      const CombinationResult& result = combination(check, c.key);
      const RoofCriterion* criterion = criterionOf(result, c.kind, c.part, c.part == 1);
      ASSERT_NE(criterion, nullptr);
      // The SI figure in SI units: a stress x 0.0980665, a pull x 9.80665; mm are mm.
      const double scale = units == Units::Kgf                         ? 1.0
                           : c.kind == RoofCriterionKind::Stress       ? 0.0980665
                           : c.kind == RoofCriterionKind::Fastener     ? 9.80665
                                                                       : 1.0;
      EXPECT_NEAR(criterion->value, c.value * scale, std::abs(c.value * scale) * 2e-5);
      EXPECT_NEAR(criterion->utilisation, c.utilisation, c.utilisation * 2e-5);
      EXPECT_EQ(check.ok, c.ok);
    }
  }
}

// The two-span beam with the variable load on one span deflects more than with it on
// both: 0.0091506 against 0.0054161 wL^4/EI, 17 % above the tables' 3/384 = 0.0078125.
TEST(RoofCheck, AVariableLoadOnOneSpanGovernsTheTwoSpanDeflection) {
  Roof roof = roofOf(200, 40, RoofSupport::Continuous, 3.0f);
  roof.query.dead = 0;
  roof.query.snow = 100;
  roof.query.steelF = 2100;
  roof.query.fastenerLineCapacity = 1000;
  const RoofCheck withSnow = roof.check();
  const RoofCriterion* snow =
      criterionOf(combination(withSnow, "short-snow"), RoofCriterionKind::Deflection);
  ASSERT_NE(snow, nullptr);
  EXPECT_TRUE(snow->oneSpan);
  ASSERT_TRUE(snow->coefficient);
  EXPECT_NEAR(*snow->coefficient, 0.0091506, 1e-7);
  // The same load as dead load is on both spans at once.
  roof.query.dead = 100;
  roof.query.snow.reset();
  const RoofCheck withDead = roof.check();
  const RoofCriterion* dead =
      criterionOf(combination(withDead, "long"), RoofCriterionKind::Deflection);
  ASSERT_NE(dead, nullptr);
  EXPECT_FALSE(dead->oneSpan);
  EXPECT_NEAR(*dead->coefficient, 0.0054161, 1e-7);
}

// What a combination needs and is not given skips it, and says which option.
TEST(RoofCheck, ACombinationWithoutItsLoadIsSkippedAndSaysWhich) {
  Roof roof = roofOf(200, 40, RoofSupport::Simple, 3.0f);
  roof.query.dead = 20;
  roof.query.fbLong = 1400;
  roof.query.region = SnowRegion::HeavySnow;
  const RoofCheck check = roof.check();
  ASSERT_EQ(check.combinations.size(), 5u);
  EXPECT_TRUE(combination(check, "long").skipped.empty());
  EXPECT_EQ(combination(check, "long-snow").skipped, "--snow not given");
  EXPECT_EQ(combination(check, "short-snow").skipped, "--snow not given");
  EXPECT_EQ(combination(check, "short-wind").skipped, "--wind not given");
  EXPECT_EQ(combination(check, "short-wind-snow").skipped, "--snow and --wind not given");
  roof.query.region = SnowRegion::General;
  EXPECT_EQ(combination(roof.check(), "short-wind").skipped, "--wind not given");
  EXPECT_EQ(roof.check().combinations.size(), 3u);
}

// What cannot be checked as given is refused by the option that mends it.
TEST(RoofCheck, WhatIsMissingIsRefusedByItsOption) {
  struct Case {
    void (*change)(Roof&);
    std::string_view starts;
  };
  const Case cases[] = {
      {[](Roof& r) { r.query.steelF.reset(); }, "--steel-f: no value given"},
      {[](Roof& r) {
         r.query.steelF.reset();
         r.query.fbLong = 1400;
       },
       "--fb-short: no value given"},
      {[](Roof& r) { r.query.fastenerLineCapacity.reset(); }, "--fastener-capacity: no value"},
      {[](Roof& r) {
         r.query.fastenerLineCapacity.reset();
         r.query.fastenerCapacity = 100;
       },
       "--fastener-pitch: no value given"},
      {[](Roof& r) { r.query.backSpan = 2; }, "--back-span: only --support cantilever"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.starts));
    Roof roof = roofOf(200, 40, RoofSupport::Simple, 3.0f);
    roof.query.dead = 20;
    roof.query.wind = -150;
    roof.query.steelF = 2100;
    roof.query.fastenerLineCapacity = 600;
    EXPECT_NO_THROW(roof.check());
    c.change(roof);
    try {
      roof.check();
      ADD_FAILURE() << "not refused";
    } catch (const RoofRefusal& refusal) {
      EXPECT_TRUE(std::string_view(refusal.what()).starts_with(c.starts)) << refusal.what();
    }
  }
}

// On the tables' own basis (a load G alone, fb 1400, L/300 and L/200, E 2.1E6, kgf) a
// load at a table row's allowable span, or a span table row's allowable load, uses that
// criterion to between 0.999 and 1.000. The two-span deflection is the true one, not
// the tables' 3/384: with G on both spans 0.0054161/0.0078125 = 0.69326 of it.
TEST(RoofCheck, AgreesWithTheTablesOnAThousandRandomSections) {
  std::mt19937 random(34);
  const TableSpec& loads = tableSpec(TableKind::Load);
  const TableSpec& spans = tableSpec(TableKind::Span);
  const DesignBasis basis;
  struct Criterion {
    std::size_t column;
    RoofSupport support;
    RoofCriterionKind kind;
    bool negative;
    double ratio;  // the roof's utilisation over the table's
  };
  const Criterion criteria[] = {
      {1, RoofSupport::Simple, RoofCriterionKind::Deflection, false, 1.0},
      {2, RoofSupport::Continuous, RoofCriterionKind::Deflection, false, 0.0054161 / 0.0078125},
      {3, RoofSupport::Simple, RoofCriterionKind::Stress, false, 1.0},
      {3, RoofSupport::Continuous, RoofCriterionKind::Stress, true, 1.0},
      {4, RoofSupport::Cantilever, RoofCriterionKind::Deflection, false, 1.0},
      {5, RoofSupport::Cantilever, RoofCriterionKind::Stress, true, 1.0},
  };
  int compared = 0;
  for (int n = 0; n < 1000; ++n) {
    PlateSection section;
    section.ix = testing::typedSectionValue(random) / 10;
    section.zx = testing::typedSectionValue(random) / 100;
    const float load = static_cast<float>(50 + 10 * (random() % 76));
    const TableRow row = loads.rowAt(section, basis, load);
    const float span = static_cast<float>(1 + random() % 60) / 10;  // 0.1 to 6.0 m
    const TableRow spanRow = spans.rowAt(section, basis, span);
    for (const Criterion& c : criteria) {
      SCOPED_TRACE("Ix " + std::to_string(section.ix) + " Zx " + std::to_string(section.zx) +
                   " column " + std::to_string(c.column));
      auto utilisation = [&](float roofSpan, float roofLoad) {
        Roof roof = roofOf(section.ix, section.zx, c.support, roofSpan);
        roof.query.dead = roofLoad;
        roof.query.fbLong = 1400;
        roof.query.fastenerLineCapacity = 1;
        const RoofCheck check = roof.check();
        const RoofCriterion* criterion =
            criterionOf(combination(check, "long"), c.kind, 0, c.negative);
        return criterion == nullptr ? -1.0 : criterion->utilisation;
      };
      const double atSpan = utilisation(row[c.column].real, load);
      EXPECT_GE(std::round(atSpan * 1000) / 1000, std::round(c.ratio * 1000) / 1000 - 0.001);
      EXPECT_LE(std::round(atSpan * 1000) / 1000, std::round(c.ratio * 1000) / 1000);
      // A span table's load is truncated to a whole kg/m2: within a thousandth from 1000.
      const std::int32_t allowable = spanRow[c.column].integer;
      if (allowable >= 1000 && allowable < 1000000) {
        const double atLoad = utilisation(span, static_cast<float>(allowable));
        EXPECT_GE(atLoad / c.ratio, 0.999);
        EXPECT_LE(std::round(atLoad / c.ratio * 1000) / 1000, 1.0);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000);  // the span rows compared, besides the load rows
}

}  // namespace
}  // namespace roofspan
