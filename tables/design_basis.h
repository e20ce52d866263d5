#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/design_constants.h"

namespace roofspan {

// The units a table is written in: the program's own kgf (kg/m2, kg/cm2), or SI
// (N/m2, N/mm2) through standard gravity.
enum class Units { Kgf, Si };

// Standard gravity, 9.80665 m/s2 exactly, as the fraction the conversions use: no
// binary floating-point value holds it.
inline constexpr std::int64_t kGravityNumerator = 980665;
inline constexpr std::int64_t kGravityDenominator = 100000;

// Deflection limits L/N the basis may be given, and today's.
inline constexpr std::int32_t kLeastDeflectionLimit = 50;
inline constexpr std::int32_t kMostDeflectionLimit = 1000;
inline constexpr std::int32_t kDeflectionLimit = 300;            // simple and two-span beams
inline constexpr std::int32_t kCantileverDeflectionLimit = 200;  // the cantilever

// What a table is computed on: the deflection limits, the allowable stress and E as
// the user gave them (in kg/cm2, or N/mm2 in SI; none given is today's value), the
// units of the loads. The default is the basis the dialogue's reports are made on.
struct DesignBasis {
  Units units = Units::Kgf;
  std::int32_t deflection = kDeflectionLimit;
  std::int32_t cantileverDeflection = kCantileverDeflectionLimit;
  std::optional<float> allowableStress;  // as given, in the units' stress unit
  std::optional<float> modulus;
};

// The operands of the row formulas, each a single-precision value as the formulas take
// their constants. For the default basis they are the very constants of the dialogue's
// tables (E 2100000, fa 1400, 15, 9 and 4), so that every stored value stays as it is.
struct RowBasis {
  Units units = Units::Kgf;
  float modulus = kElasticModulus;           // E, kg/cm2
  float allowableStress = kAllowableStress;  // fa, kg/cm2
  float simpleFactor = 15.0f;                // 5 N / 100: 5wL^4/384EI = L/N, w = W/100
  float twoSpanFactor = 9.0f;                // 3 N / 100, the program's two-span factor
  float cantileverFactor = 4.0f;             // 800 / Nc: wL^4/8EI = L/Nc
};

// The row operands of the basis. A stress or modulus given in SI is taken as
// V x 100 / g kg/cm2, rounded once to single precision.
RowBasis rowBasis(const DesignBasis& basis);

// The allowable stress and E in the basis's units, as shown: the value given, or
// today's (1400 kg/cm2 = 137.2931 N/mm2, 2.1E6 kg/cm2 = 205939.65 N/mm2).
double shownStress(const DesignBasis& basis);
double shownModulus(const DesignBasis& basis);

// A basis value to two decimals, without trailing zeros: "1400", "137.29".
std::string basisNumber(double value);

// The units' names and unit texts.
std::string_view unitsName(Units units);   // "kgf", "si"
std::string_view loadUnit(Units units);    // "kg/m2", "N/m2"
std::string_view stressUnit(Units units);  // "kg/cm2", "N/mm2"

// The same units as the outputs beside the report write them, each power a superscript.
std::string_view loadUnitSign(Units units);    // "kg/m²", "N/m²"
std::string_view stressUnitSign(Units units);  // "kg/cm²", "N/mm²"

// A stored single-precision load in kg/m2 as a whole load in the units, truncated
// toward zero: in SI the exact product with 9.80665, never rounded up. A magnitude of
// 2^31 or more saturates, as the kgf truncation does; a load of 2^63 kg/m2 or more, or
// not a number, is the invalid fault.
std::int32_t wholeLoad(float kgfLoad, Units units);

// A load given in the units as the row code's load in kg/m2: in SI the single-precision
// value nearest W / 9.80665.
float kgfLoad(float load, Units units);

// The single-precision value nearest value x multiplier / divisor, for multipliers and
// divisors below 2^24 (exactly, not through a double's rounding first).
float nearestSingle(float value, std::int64_t multiplier, std::int64_t divisor);

// The least simple-beam load of the span table, in the units: 50 kg/m2, or 500 N/m2.
std::int32_t leastLoad(Units units);

}  // namespace roofspan
