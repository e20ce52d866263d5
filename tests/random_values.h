#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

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

}  // namespace roofspan::testing
