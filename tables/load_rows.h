#pragma once

#include <cstdint>

namespace roofspan {

// One row of the load-based table: the load and its five allowable spans.
struct LoadRow {
  std::int32_t load = 0;  // kg/m2
  float spans[5] = {};    // m: simple beam, two-span, bending, cantilever, cantilever stress
};

// Receives each row of a load-based table right after it is computed.
class LoadRowWriter {
 public:
  // Writes the row, with any blank line or page break that follows it.
  virtual void writeRow(const LoadRow& row) = 0;

 protected:
  ~LoadRowWriter() = default;
};

// What every row of one section's table shares: the section's part of each span,
// worked out once for its table.
struct LoadSection {
  float ix = 0.0f;  // cm4/m
  float zx = 0.0f;  // cm3/m
  // The factors below hold, so that a row may take the double-precision way.
  bool inDouble = false;
  // Each span is its factor times the load's power: W^-c for the three roots (c the
  // float nearest 1/3), W^-1/2 for the two square roots.
  double factors[5] = {};
};

// The part of the section (Ix in cm4/m, Zx in cm3/m) that every row shares.
LoadSection loadSectionOf(float ix, float zx);

// The row for a load W in kg/m2 and the section; computeLoadRow(load, ix, zx) is the
// same row for the section loadSectionOf(ix, zx).
LoadRow computeLoadRow(float load, const LoadSection& section);
LoadRow computeLoadRow(float load, float ix, float zx);

// The row computed with every value in extended precision between its stores, which
// raises the math errors and floating-point faults; computeLoadRow's result is always
// this one's.
LoadRow loadRowInExtended(float load, float ix, float zx);

// The row computed in double precision, where that is proven to store the same spans
// as loadRowInExtended and to raise nothing; false, with row unchanged, where it is not.
// Only the loads of the table (50 to 800 in steps of 10) take it.
bool loadRowInDouble(float load, const LoadSection& section, LoadRow& row);

// Runs the table for the loads 50 to 800 kg/m2 in steps of 10 (every table from 50).
void runLoadRows(float ix, float zx, LoadRowWriter& writer);

}  // namespace roofspan
