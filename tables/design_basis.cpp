#include "tables/design_basis.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "textio/float_faults.h"

namespace roofspan {
namespace {

// kg/cm2 to N/mm2 is x g / 100, N/mm2 to kg/cm2 x 100 / g: with g as its fraction,
// x 980665 / 10^7 and x 10^7 / 980665.
constexpr std::int64_t kStressScale = 100 * kGravityDenominator;

float kgfStress(float value, Units units) {
  return units == Units::Kgf ? value : nearestSingle(value, kStressScale, kGravityNumerator);
}

double shownKgfValue(std::optional<float> given, float kgfDefault, Units units) {
  if (given) return *given;
  if (units == Units::Kgf) return kgfDefault;
  // The numerator is exact, so this is the double nearest the SI value.
  return static_cast<double>(kgfDefault) * kGravityNumerator / kStressScale;
}

}  // namespace

float nearestSingle(float value, std::int64_t multiplier, std::int64_t divisor) {
  // value x multiplier and a float times divisor both take at most 48 bits: exact in a
  // double, and two such products that nearly agree subtract exactly.
  const double numerator = static_cast<double>(value) * static_cast<double>(multiplier);
  const auto denominator = static_cast<double>(divisor);
  const auto candidate = static_cast<float>(numerator / denominator);
  if (!std::isfinite(candidate)) return candidate;
  // The quotient's rounding to a double can carry it across a point halfway between
  // two floats; the neighbour nearer the exact quotient is then the one.
  const auto miss = [&](float f) {
    return std::fabs(static_cast<double>(f) * denominator - numerator);
  };
  float nearest = candidate;
  for (float neighbour : {std::nextafter(candidate, -std::numeric_limits<float>::infinity()),
                          std::nextafter(candidate, std::numeric_limits<float>::infinity())}) {
    if (miss(neighbour) < miss(nearest)) nearest = neighbour;
  }
  return nearest;
}

RowBasis rowBasis(const DesignBasis& basis) {
  RowBasis row;
  row.units = basis.units;
  // 15 = 5 x 300 / 100, 9 = 3 x 300 / 100 and 4 = 800 / 200 exactly for today's limits.
  row.simpleFactor = nearestSingle(static_cast<float>(5 * basis.deflection), 1, 100);
  row.twoSpanFactor = nearestSingle(static_cast<float>(3 * basis.deflection), 1, 100);
  row.cantileverFactor = nearestSingle(800.0f, 1, basis.cantileverDeflection);
  if (basis.allowableStress) row.allowableStress = kgfStress(*basis.allowableStress, basis.units);
  if (basis.modulus) row.modulus = kgfStress(*basis.modulus, basis.units);
  return row;
}

double shownStress(const DesignBasis& basis) {
  return shownKgfValue(basis.allowableStress, kAllowableStress, basis.units);
}

double shownModulus(const DesignBasis& basis) {
  return shownKgfValue(basis.modulus, kElasticModulus, basis.units);
}

std::string basisNumber(double value) {
  char text[64];
  std::to_chars_result end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string number(text, end.ptr);
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  return number == "-0" ? "0" : number;
}

std::string_view unitsName(Units units) { return units == Units::Kgf ? "kgf" : "si"; }
std::string_view loadUnit(Units units) { return units == Units::Kgf ? "kg/m2" : "N/m2"; }
std::string_view stressUnit(Units units) { return units == Units::Kgf ? "kg/cm2" : "N/mm2"; }
std::string_view loadUnitSign(Units units) { return units == Units::Kgf ? "kg/m²" : "N/m²"; }
std::string_view stressUnitSign(Units units) { return units == Units::Kgf ? "kg/cm²" : "N/mm²"; }

std::int32_t wholeLoad(float kgfLoad, Units units) {
  const std::int32_t truncated = truncateToInteger(kgfLoad);  // and its faults
  if (units == Units::Kgf) return truncated;
  // |load| = m 2^e with m a whole number below 2^24; the product with 980665 / 100000
  // is then worked out in whole numbers and truncated: no rounding of g, or of the
  // product, can carry it across a whole number (20000 kg/m2 is 196133 N/m2 exactly).
  int e = 0;
  const float fraction = std::frexp(std::fabs(kgfLoad), &e);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  e -= 24;
  using Wide = unsigned __int128;
  constexpr Wide kLimit = Wide{1} << 31;
  Wide magnitude = kLimit;  // beyond the integer: saturated
  if (e >= 0 && e <= 40) {
    magnitude = ((Wide{m} << e) * kGravityNumerator) / kGravityDenominator;
  } else if (e < 0) {
    magnitude = -e > 60 ? 0 : (Wide{m} * kGravityNumerator) / (Wide{kGravityDenominator} << -e);
  }
  if (magnitude >= kLimit) {
    return kgfLoad > 0 ? std::numeric_limits<std::int32_t>::max()
                       : std::numeric_limits<std::int32_t>::min();
  }
  const auto whole = static_cast<std::int32_t>(magnitude);
  return kgfLoad < 0 ? -whole : whole;
}

float kgfLoad(float load, Units units) {
  return units == Units::Kgf ? load : nearestSingle(load, kGravityDenominator, kGravityNumerator);
}

std::int32_t leastLoad(Units units) { return units == Units::Kgf ? 50 : 500; }

}  // namespace roofspan
