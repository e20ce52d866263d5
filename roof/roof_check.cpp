/*
 * Checks a roof plate, taken as a beam strip 1 m wide, for bending stress, deflection and pull on
 * its fasteners under a fixed table of load combinations. checkRoof has setUp turn the case into a
 * beam, section values and limits, then goes through the table; a combination that lacks its snow
 * or wind load stays in the result with the reason it was skipped. For the others, envelope moves
 * the variable load over the beam's parts and keeps the worst of what respond returns, and
 * checkCombination turns that into criteria, each a value over a limit. Options that are missing
 * or contradict each other throw RoofRefusal, so the caller then gets no result at all.
 */
#include "roof/roof_check.h"

#include <algorithm>
#include <cmath>

namespace roofspan {
namespace {

// The units' own system of lengths and forces: kg and cm for kgf, N and mm for SI. A
// strip 1 m wide under W per m2 carries the line load W per m of its length.
struct UnitSystem {
  // The defaults are the kgf system, and unitSystem returns them untouched for it. The factors
  // depend on one another: a load in kg/cm over a span in cm gives kg cm, which over cm3 gives
  // kg/cm2. Changing one of them alone breaks every stress or deflection built on it.
  double perMetre = 100;        // cm in a metre
  double lineLoad = 0.01;       // kg/cm of 1 kg/m2 on a strip 1 m wide
  double secondMoment = 1;      // cm4 in a cm4/m of a strip 1 m wide
  double modulus = 1;           // cm3 in a cm3/m
  double millimetres = 10;      // mm in a length of the system
  double defaultModulus = 2.1e6;  // E, kg/cm2
};

UnitSystem unitSystem(Units units) {
  if (units == Units::Si) {
    // Section values come in cm4 and cm3 in both systems, so here they are scaled to mm: 1 cm4 is
    // 1e4 mm4 and 1 cm3 is 1e3 mm3. A load of 1 N/m2 on the strip is 1 N/m, that is 0.001 N/mm.
    return {.perMetre = 1000,
            .lineLoad = 0.001,
            .secondMoment = 1e4,
            .modulus = 1e3,
            .millimetres = 1,
            .defaultModulus = 205000};
  }
  return {};
}

// Results point into this table through CombinationResult::spec, which holds because it has static
// storage. Its order is the order of the results, and on equal utilisation the earlier entry
// governs. The first entry needs neither snow nor wind and no particular region, so at least one
// combination is always checked.
constexpr CombinationSpec kCombinations[] = {
    {.key = "long", .label = "長期 G+P", .term = LoadTerm::Long},
    {.key = "long-snow",
     .label = "長期(積雪) G+P+0.7S",
     .term = LoadTerm::Long,
     .heavySnowOnly = true,
     .snowFactor = 0.7},
    {.key = "short-snow", .label = "短期(積雪) G+P+S", .term = LoadTerm::Short, .snowFactor = 1},
    {.key = "short-wind", .label = "短期(暴風) G+P+W", .term = LoadTerm::Short, .wind = true},
    {.key = "short-wind-snow",
     .label = "短期(暴風) G+P+0.35S+W",
     .term = LoadTerm::Short,
     .heavySnowOnly = true,
     .snowFactor = 0.35,
     .wind = true},
};

// Which parts carry the variable load, pattern by pattern; the first loads them all.
std::vector<std::vector<bool>> loadPatterns(BeamKind kind) {
  switch (kind) {
    case BeamKind::TwoSpan:  // the second span alone mirrors the first
      // Leaving a span unloaded can be the worse case. With no permanent load, one loaded span
      // sags by 49/512 wL2 = 0.096 wL2, against 9/128 wL2 = 0.070 wL2 with both loaded, and its
      // far end lifts with wL/16. For downward loads that pull therefore shows at C only, A being
      // the mirror image.
      return {{true, true}, {true, false}};
    case BeamKind::Overhang:
      // The order within a pattern is that of respond's loads: back span first, then the overhang.
      // The overhang loaded alone pulls hardest at A under a downward load, as nothing on the back
      // span holds it down; the back span loaded alone sags most, as the overhang relieves it
      // least.
      return {{true, true}, {false, true}, {true, false}};
    case BeamKind::Simple:
    case BeamKind::Cantilever:
      break;
  }
  return {{true}};
}

// What every pattern's response comes to: the worst of each quantity, and whether a
// pattern with parts unloaded gave it.
struct Envelope {
  double sagging = 0, hogging = 0;
  bool saggingPartial = false, hoggingPartial = false;
  std::vector<PartDeflection> deflections;
  std::vector<bool> downPartial, upPartial;
  std::vector<double> pulls;  // the most negative reaction of each support
  std::vector<bool> pullPartial;
};

// Both loads are line loads of the unit system and may be negative for uplift. The permanent load
// stays on every part in every pattern; only the variable one is left off.
Envelope envelope(const Beam& beam, double permanent, double variable) {
  Envelope worst;
  bool first = true;
  for (const std::vector<bool>& pattern : loadPatterns(beam.kind)) {
    std::vector<double> loads;
    loads.reserve(pattern.size());
    for (bool loaded : pattern) loads.push_back(permanent + (loaded ? variable : 0));
    const BeamResponse response = respond(beam, loads);
    const bool partial = !first;
    // The first response gives the number of parts and supports, which is the same for all
    // patterns of a beam. Pulls start at 0, so a support that is only ever pressed keeps 0 and
    // gets no fastener criterion.
    if (first) {
      worst.deflections.assign(response.deflections.size(), {});
      worst.downPartial.assign(response.deflections.size(), false);
      worst.upPartial.assign(response.deflections.size(), false);
      worst.pulls.assign(response.reactions.size(), 0);
      worst.pullPartial.assign(response.reactions.size(), false);
    }
    // Strictly greater, here and below: on a tie the fully loaded pattern keeps the quantity, so
    // without a variable load nothing is marked partial.
    if (response.sagging > worst.sagging) {
      worst.sagging = response.sagging;
      worst.saggingPartial = partial;
    }
    if (response.hogging < worst.hogging) {
      worst.hogging = response.hogging;
      worst.hoggingPartial = partial;
    }
    for (std::size_t p = 0; p < response.deflections.size(); ++p) {
      const PartDeflection& part = response.deflections[p];
      PartDeflection& kept = worst.deflections[p];
      kept.length = part.length;
      kept.tip = part.tip;
      if (part.down > kept.down) {
        kept.down = part.down;
        worst.downPartial[p] = partial;
      }
      if (part.up > kept.up) {
        kept.up = part.up;
        worst.upPartial[p] = partial;
      }
    }
    for (std::size_t s = 0; s < response.reactions.size(); ++s) {
      if (response.reactions[s] < worst.pulls[s]) {
        worst.pulls[s] = response.reactions[s];
        worst.pullPartial[s] = partial;
      }
    }
    first = false;
  }
  return worst;
}

// Empty when the total load cancels out, for example a dead load of 10 with a wind of -10. Parts
// left unloaded may still bend then, so the criterion stands without a coefficient.
std::optional<double> ratio(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  return numerator / denominator;
}

// The moment keeps its sign in the criterion, while the stress is its size. In SI, 2e6 N mm on z =
// 20 cm3 gives 2e6 / (20 x 1e3) = 100 N/mm2, so fb has to be in N/mm2, or kg/cm2 in the other
// system. The coefficient relates to the full load even when a partial pattern gave the moment: a
// fully loaded simple span has 0.125.
RoofCriterion stress(const RoofCheck& check, const UnitSystem& system, double moment, double z,
                     bool partial, double fb, double line) {
  RoofCriterion criterion;
  criterion.kind = RoofCriterionKind::Stress;
  criterion.value = std::abs(moment) / (z * system.modulus);
  criterion.limit = fb;
  criterion.moment = moment;
  criterion.coefficient = ratio(moment, line * check.beam.span * check.beam.span);
  criterion.negative = moment < 0;
  criterion.oneSpan = partial;
  criterion.utilisation = criterion.value / fb;
  criterion.ok = utilisationHolds(criterion.utilisation);
  return criterion;
}

// The deflection of a part, with the second moment of the bending that gives it: in a
// span a downward deflection comes of positive bending, at a tip of negative.
RoofCriterion deflection(const RoofCheck& check, const UnitSystem& system, const Envelope& worst,
                         std::size_t p, LoadTerm term, double line) {
  const PartDeflection& part = worst.deflections[p];
  const double down = part.down / (check.modulus * system.secondMoment *
                                   (part.tip ? check.ixNegative : check.ix));
  const double up = part.up / (check.modulus * system.secondMoment *
                               (part.tip ? check.ix : check.ixNegative));
  RoofCriterion criterion;
  criterion.kind = RoofCriterionKind::Deflection;
  criterion.part = p;
  // The directions are compared after each is divided by its own second moment, so the smaller EI
  // value can win: 10 down over 100 is 0.1, but 8 up over 50 is 0.16.
  criterion.upward = up > down;
  // True for a tip going down or a span going up, the two cases that bend negatively and so use
  // ixNegative.
  criterion.negative = part.tip != criterion.upward;
  criterion.value = std::max(up, down) * system.millimetres;
  const bool longTerm = term == LoadTerm::Long;
  const std::int32_t n = part.tip ? (longTerm ? check.cantileverDeflection
                                              : check.shortCantileverDeflection)
                                  : (longTerm ? check.deflection : check.shortDeflection);
  // A part 3 m long with n = 300 may deflect 10 mm. The absolute limit, if given, can only tighten
  // this, for spans and tips and for both load terms.
  criterion.limit = part.length * system.millimetres / n;
  if (check.deflectionMillimetres) {
    criterion.limit = std::min(criterion.limit, *check.deflectionMillimetres);
  }
  const double signedEi = criterion.upward ? -part.up : part.down;
  criterion.coefficient = ratio(signedEi, line * std::pow(part.length, 4));
  criterion.oneSpan = criterion.upward ? worst.upPartial[p] : worst.downPartial[p];
  criterion.utilisation = criterion.value / criterion.limit;
  criterion.ok = utilisationHolds(criterion.utilisation);
  return criterion;
}

// Must match the number and order of the reactions from respond, because a fastener criterion's
// part is an index into both.
std::vector<std::string> supportNames(BeamKind kind) {
  switch (kind) {
    case BeamKind::TwoSpan:
      return {"A", "B", "C"};
    case BeamKind::Overhang:
    case BeamKind::Simple:
      return {"A", "B"};
    case BeamKind::Cantilever:
      break;
  }
  return {"A"};
}

// The structure, the section, the material and the limits, with what is missing or
// does not go together refused by the option that would mend it.
RoofCheck setUp(const RoofCase& roof, const UnitSystem& system) {
  const RoofQuery& query = roof.query;
  RoofCheck check;
  if (query.backSpan && roof.support != RoofSupport::Cantilever) {
    throw RoofRefusal("--back-span: only --support cantilever has a back span");
  }
  // For a cantilever this is the length of the overhang, with or without a back span, so moment
  // and pull coefficients refer to the overhang and not to the back span.
  const double span = roof.span * system.perMetre;
  switch (roof.support) {
    case RoofSupport::Simple:
      check.beam = {.kind = BeamKind::Simple, .span = span};
      break;
    case RoofSupport::Continuous:
      check.beam = {.kind = BeamKind::TwoSpan, .span = span};
      break;
    case RoofSupport::Cantilever:
      check.beam = query.backSpan ? Beam{.kind = BeamKind::Overhang,
                                         .span = span,
                                         .backSpan = *query.backSpan * system.perMetre}
                                  : Beam{.kind = BeamKind::Cantilever, .span = span};
      break;
  }
  check.supports = supportNames(check.beam.kind);
  check.modulus = roof.basis.modulus ? *roof.basis.modulus : system.defaultModulus;
  check.ix = roof.section.ix;
  check.zx = roof.section.zx;
  // Without values of its own, negative bending uses those of positive bending.
  check.ixNegative = query.ixNegative.value_or(roof.section.ix);
  check.zxNegative = query.zxNegative.value_or(roof.section.zx);
  if (!query.steelF && !query.fbLong) {
    throw RoofRefusal(
        "--steel-f: no value given; the steel's F (or --fb-long and --fb-short) is required");
  }
  // F takes precedence over given allowable stresses: 210 gives 140 long-term and 210 short-term.
  // Without F, a missing short-term value becomes 0 here and is refused in checkCombination, but
  // only once a short-term combination is really checked.
  check.fbLong = query.steelF ? *query.steelF / 1.5 : *query.fbLong;
  check.fbShort = query.steelF ? *query.steelF : query.fbShort.value_or(0);
  check.deflection = roof.basis.deflection;
  check.cantileverDeflection = roof.basis.cantileverDeflection;
  check.shortDeflection = query.shortDeflection != 0 ? query.shortDeflection : check.deflection;
  check.shortCantileverDeflection = query.shortCantileverDeflection != 0
                                        ? query.shortCantileverDeflection
                                        : check.cantileverDeflection;
  if (query.deflectionMillimetres) check.deflectionMillimetres = *query.deflectionMillimetres;
  if (query.fastenerCapacity.has_value() != query.fastenerPitch.has_value()) {
    throw RoofRefusal(query.fastenerCapacity
                          ? "--fastener-pitch: no value given; --fastener-capacity is per "
                            "fastener and needs the fasteners' pitch (mm)"
                          : "--fastener-capacity: no value given; --fastener-pitch needs the "
                            "capacity of one fastener");
  }
  if (query.fastenerCapacity) {
    // The pitch is in mm, so 200 per fastener at 250 mm is 800 per metre. That compares directly
    // with a reaction, which is the force on a strip 1 m wide. This pair wins over a capacity
    // given per metre.
    check.fastenerLineCapacity = *query.fastenerCapacity * 1000.0 / *query.fastenerPitch;
  } else if (query.fastenerLineCapacity) {
    check.fastenerLineCapacity = *query.fastenerLineCapacity;
  }
  return check;
}

// Why the combination cannot be checked with the loads given; empty when it can.
std::string skipReason(const CombinationSpec& spec, const RoofQuery& query) {
  const bool snow = spec.snowFactor > 0 && !query.snow;
  const bool wind = spec.wind && !query.wind;
  if (snow && wind) return "--snow and --wind not given";
  if (snow) return "--snow not given";
  if (wind) return "--wind not given";
  return {};
}

void checkCombination(RoofCheck& check, const UnitSystem& system, const RoofQuery& query,
                      CombinationResult& result) {
  const CombinationSpec& spec = *result.spec;
  // The live load counts as variable along with snow and wind, so it too is left off parts. The
  // wind is dereferenced without a test because skipReason has already turned away combinations
  // that lack it; checkCombination must not run before it.
  const double variable = static_cast<double>(query.live) +
                          spec.snowFactor * query.snow.value_or(0) +
                          (spec.wind ? static_cast<double>(*query.wind) : 0.0);
  result.load = query.dead + variable;
  if (spec.term == LoadTerm::Short && !query.steelF && !query.fbShort) {
    throw RoofRefusal("--fb-short: no value given; " + std::string(spec.label) +
                      " is short-term and needs it (or --steel-f)");
  }
  result.fb = spec.term == LoadTerm::Long ? check.fbLong : check.fbShort;
  const double line = result.load * system.lineLoad;
  const Envelope worst = envelope(check.beam, query.dead * system.lineLoad,
                                  variable * system.lineLoad);
  // A beam without any bending still gets one stress criterion, with the value 0. A simple span
  // under net uplift only hogs and gets just the negative one below.
  if (worst.sagging > 0 || worst.hogging == 0) {
    result.criteria.push_back(
        stress(check, system, worst.sagging, check.zx, worst.saggingPartial, result.fb, line));
  }
  if (worst.hogging < 0) {
    result.criteria.push_back(stress(check, system, worst.hogging, check.zxNegative,
                                     worst.hoggingPartial, result.fb, line));
  }
  for (std::size_t p = 0; p < worst.deflections.size(); ++p) {
    result.criteria.push_back(deflection(check, system, worst, p, spec.term, line));
  }
  for (std::size_t s = 0; s < worst.pulls.size(); ++s) {
    if (!(worst.pulls[s] < 0)) continue;
    // The capacity is asked for only when a support really pulls, so a roof that is pressed down
    // throughout can be checked without it.
    if (!check.fastenerLineCapacity) {
      throw RoofRefusal("--fastener-capacity: no value given; " + std::string(spec.label) +
                        " pulls at support " + check.supports[s] +
                        " and the fasteners' capacity is required (or --fastener-capacity-per-m)");
    }
    RoofCriterion criterion;
    criterion.kind = RoofCriterionKind::Fastener;
    criterion.part = s;
    criterion.value = -worst.pulls[s];
    criterion.limit = *check.fastenerLineCapacity;
    criterion.coefficient = ratio(worst.pulls[s], line * check.beam.span);
    criterion.oneSpan = worst.pullPartial[s];
    criterion.utilisation = criterion.value / criterion.limit;
    criterion.ok = utilisationHolds(criterion.utilisation);
    result.criteria.push_back(criterion);
  }
  for (const RoofCriterion& criterion : result.criteria) result.ok = result.ok && criterion.ok;
}

double worstUtilisation(const CombinationResult& result) {
  double worst = 0;
  for (const RoofCriterion& criterion : result.criteria) {
    worst = std::max(worst, criterion.utilisation);
  }
  return worst;
}

}  // namespace

RoofCheck checkRoof(const RoofCase& roof) {
  const UnitSystem system = unitSystem(roof.basis.units);
  RoofCheck check = setUp(roof, system);
  for (const CombinationSpec& spec : kCombinations) {
    // A combination for another region leaves no entry at all, unlike one skipped for a missing
    // load.
    if (spec.heavySnowOnly && roof.query.region != SnowRegion::HeavySnow) continue;
    CombinationResult& result = check.combinations.emplace_back();
    result.spec = &spec;
    result.skipped = skipReason(spec, roof.query);
    if (!result.skipped.empty()) continue;
    checkCombination(check, system, roof.query, result);
    check.ok = check.ok && result.ok;
    // An index and not a pointer, since the vector may move its elements as it grows. Skipped
    // combinations never get here and so cannot govern.
    if (!check.governing ||
        worstUtilisation(result) > worstUtilisation(check.combinations[*check.governing])) {
      check.governing = check.combinations.size() - 1;
    }
  }
  return check;
}

double governingUtilisation(const CombinationResult& result) { return worstUtilisation(result); }

// Rounds to three decimals before comparing, so 1.0004 still holds and 1.0006 does not.
bool utilisationHolds(double utilisation) { return std::round(utilisation * 1000) <= 1000; }

std::vector<CombinationSpec> combinationSpecs() {
  return {std::begin(kCombinations), std::end(kCombinations)};
}

// Names a larger unit than the one criteria hold their moments in: 1 kN m is 1e6 N mm, and 1 kg m
// is 100 kg cm.
std::string_view momentUnit(Units units) { return units == Units::Si ? "kN・m/m" : "kg・m/m"; }
std::string_view reactionUnit(Units units) { return units == Units::Si ? "N/m" : "kg/m"; }
std::string_view forceUnit(Units units) { return units == Units::Si ? "N" : "kgf"; }

}  // namespace roofspan
