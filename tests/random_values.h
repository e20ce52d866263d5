#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "tables/design_basis.h"

namespace roofspan::testing {

// A finite float of any sign and magnitude, denormals included: random bits, again
// until they are not an infinity or not-a-number.
inline float anyFiniteFloat(std::mt19937& random) {
  float x;
  do {
    x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
  } while (!std::isfinite(x));
  return x;
}

// A section value as an engineer types it: four significant digits, from 0.1 to 10^5.
inline float typedSectionValue(std::mt19937& random) {
  const float digits = static_cast<float>(1000 + random() % 9000);
  const int point = static_cast<int>(random() % 6) - 4;
  return digits * std::pow(10.0f, static_cast<float>(point));
}

// Ix and Zx of a section of one of three kinds, as the row tests draw them: kind 0 typed
// values, kind 1 values of the magnitude the test draws, kind 2 any finite floats at all.
struct SectionValues {
  float ix = 0.0f;
  float zx = 0.0f;
};
inline SectionValues sectionValues(std::mt19937& random, int kind,
                                   float (*magnitude)(std::mt19937&)) {
  float (*draw)(std::mt19937&) = kind == 0   ? &typedSectionValue
                                 : kind == 1 ? magnitude
                                             : &anyFiniteFloat;
  SectionValues values;
  values.ix = draw(random);  // Ix first, then Zx
  values.zx = draw(random);
  return values;
}

// A design basis of its own for a row test: deflection limits from L/50 to L/1000, an
// allowable stress of 50 to 5000 and a modulus of 1e5 to 5e6 in the units' terms.
inline DesignBasis anyDesignBasis(std::mt19937& random, Units units) {
  std::uniform_int_distribution<std::int32_t> limits(50, 1000);
  std::uniform_real_distribution<float> stresses(50.0f, 5000.0f);
  std::uniform_real_distribution<float> moduli(1e5f, 5e6f);
  DesignBasis basis;
  basis.deflection = limits(random);
  basis.cantileverDeflection = limits(random);
  basis.allowableStress = stresses(random);
  basis.modulus = moduli(random);
  basis.units = units;
  return basis;
}

}  // namespace roofspan::testing
