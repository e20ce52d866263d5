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

// The row for a load W in kg/m2 and the section's Ix (cm4/m) and Zx (cm3/m).
LoadRow computeLoadRow(float load, float ix, float zx);

// The row computed with every value in extended precision between its stores, which
// raises the math errors and floating-point faults; computeLoadRow's result is always
// this one's.
LoadRow loadRowInExtended(float load, float ix, float zx);

// The row computed in double precision, where that is proven to store the same spans
// as loadRowInExtended and to raise nothing; false, with row unchanged, where it is not.
bool loadRowInDouble(float load, float ix, float zx, LoadRow& row);

// Runs the table for the loads 50 to 800 kg/m2 in steps of 10 (every table from 50).
void runLoadRows(float ix, float zx, LoadRowWriter& writer);

}  // namespace roofspan
