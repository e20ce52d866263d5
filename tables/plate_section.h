#pragma once

#include <cstddef>

namespace roofspan {

// Bytes of a plate type name.
inline constexpr std::size_t kPlateNameSize = 20;

// One plate section as the user typed it; only Ix and Zx enter the computations.
struct PlateSection {
  char name[kPlateNameSize] = {};  // Shift-JIS, blank-filled
  float thickness = 0.0f;          // t, mm
  float ix = 0.0f;                 // second moment of area, cm4/m
  float zx = 0.0f;                 // section modulus, cm3/m
};

}  // namespace roofspan
