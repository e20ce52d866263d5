#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "roof/beam.h"
#include "tables/design_basis.h"
#include "tables/plate_section.h"

namespace roofspan {

// The structure a roof plate spans as.
enum class RoofSupport { Simple, Continuous, Cantilever };

enum class SnowRegion { General, HeavySnow };

// What `roof` is asked to check, as given: values in the units' own (loads per m2 in
// kg/m2 or N/m2, stresses and E in kg/cm2 or N/mm2, a fastener's capacity in kgf or N,
// and per metre of width in kgf/m or N/m); none where not given.
struct RoofQuery {
  std::optional<float> ixNegative;  // cm4/m, for negative (hogging) bending
  std::optional<float> zxNegative;  // cm3/m
  std::optional<float> backSpan;    // m, behind a cantilever
  float dead = 0;                   // G: the plate and its finishes
  float live = 0;                   // P
  std::optional<float> snow;        // S
  std::optional<float> wind;        // W: the design pressure on the roofing, suction negative
  SnowRegion region = SnowRegion::General;
  std::optional<float> steelF;  // F: long-term fb F/1.5, short-term F
  std::optional<float> fbLong;
  std::optional<float> fbShort;
  std::int32_t shortDeflection = 0;            // L/N of the short term; 0: the long term's
  std::int32_t shortCantileverDeflection = 0;  // the same, of a cantilever's tip
  std::optional<float> deflectionMillimetres;  // a limit in mm besides L/N
  std::optional<float> fastenerCapacity;       // per fastener
  std::optional<float> fastenerPitch;          // mm
  std::optional<float> fastenerLineCapacity;   // per metre of width
};

// The case of the query: its section, its span and its structure, on the basis of the
// options shared with the tables (units, E, the long-term deflection limits).
struct RoofCase {
  const PlateSection& section;
  RoofSupport support = RoofSupport::Simple;
  float span = 0;  // m: the span, or the cantilever's overhang
  const DesignBasis& basis;
  const RoofQuery& query;
};

// A query that cannot be checked as given: the one line that names the option.
class RoofRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LoadTerm { Long, Short };

// A load combination: G + P + snowFactor S (+ W), checked against its term's limits.
struct CombinationSpec {
  std::string_view key;    // "short-wind-snow"
  std::string_view label;  // UTF-8, as engineers write it: 短期(暴風) G+P+0.35S+W
  LoadTerm term = LoadTerm::Long;
  bool heavySnowOnly = false;
  double snowFactor = 0;
  bool wind = false;
};

// Every combination, in the order the outputs list them.
std::vector<CombinationSpec> combinationSpecs();

enum class RoofCriterionKind { Stress, Deflection, Fastener };

// One criterion of a combination: what it sets against its limit.
struct RoofCriterion {
  RoofCriterionKind kind = RoofCriterionKind::Stress;
  std::size_t part = 0;  // the deflecting part, or the support of a fastener
  double value = 0;      // σ, δ (mm) or the pull per metre of width
  double limit = 0;      // fb, the allowable deflection (mm) or the fasteners' capacity
  double moment = 0;     // of a stress: M per metre of width, signed, in the units' own
  // M / (w L^2) of a stress, EI δ / (w L^4) of a deflection, R / (w L) of a fastener,
  // w the combination's load; none where w is zero.
  std::optional<double> coefficient;
  bool negative = false;  // of negative (hogging) bending: Zx or Ix for it
  bool upward = false;    // a deflection upward
  bool oneSpan = false;   // the variable part on one span (or part) governs it
  double utilisation = 0;
  bool ok = false;
};

struct CombinationResult {
  const CombinationSpec* spec = nullptr;
  std::string skipped;  // why it is not checked ("--snow not given"); empty when checked
  double load = 0;      // G + P + fS + W per m2, in the units
  double fb = 0;
  std::vector<RoofCriterion> criteria;
  bool ok = true;
};


struct RoofCheck {
  Beam beam;  // in the units' system: cm (kgf) or mm (SI)
  double modulus = 0;
  double ix = 0, ixNegative = 0, zx = 0, zxNegative = 0;  // as given, cm4/m and cm3/m
  double fbLong = 0, fbShort = 0;
  std::int32_t deflection = 0, cantileverDeflection = 0;            // long term
  std::int32_t shortDeflection = 0, shortCantileverDeflection = 0;  // short term
  std::optional<double> deflectionMillimetres;
  std::optional<double> fastenerLineCapacity;  // per metre of width
  std::vector<std::string> supports;           // "A", "B", ...
  std::vector<CombinationResult> combinations;
  // The checked combination of the highest utilisation; none when none was checked.
  std::optional<std::size_t> governing;
  bool ok = true;
};

// Checks the roof under every combination of its region; raises a RoofRefusal for a
// query that leaves out what a combination needs or gives what does not go together.
RoofCheck checkRoof(const RoofCase& roof);

// The highest utilisation of the combination's criteria.
double governingUtilisation(const CombinationResult& result);

// A utilisation holds when it is 1.000 or less as shown, to three decimals.
bool utilisationHolds(double utilisation);

// The units a quantity is shown in.
std::string_view momentUnit(Units units);    // "kg・m/m", "kN・m/m"
std::string_view reactionUnit(Units units);  // "kg/m", "N/m"
std::string_view forceUnit(Units units);     // "kgf", "N"

}  // namespace roofspan
