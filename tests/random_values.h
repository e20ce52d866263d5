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

}  // namespace roofspan::testing
