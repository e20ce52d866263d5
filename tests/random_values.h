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

}  // namespace roofspan::testing
