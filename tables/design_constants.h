#pragma once

namespace roofspan {

// Elastic modulus of steel, kg/cm2.
inline constexpr float kElasticModulus = 2100000.0f;

// Allowable bending stress, kg/cm2.
inline constexpr float kAllowableStress = 1400.0f;

}  // namespace roofspan
