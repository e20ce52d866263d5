#pragma once

#include <cstdint>

#include "tables/design_basis.h"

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

// The row for a load W in kg/m2 and the section's Ix (cm4/m) and Zx (cm3/m) on the
// basis; the row's load is W truncated.
LoadRow computeLoadRow(float load, float ix, float zx, const RowBasis& basis = {});

// The row computed with every value in extended precision between its stores, which
// raises the math errors and floating-point faults; computeLoadRow's result is always
// this one's.
LoadRow loadRowInExtended(float load, float ix, float zx, const RowBasis& basis = {});

// The row computed in double precision, where that is proven to store the same spans
// as loadRowInExtended and to raise nothing; false, with row unchanged, where it is not.
// Only the loads the tables compute take it: 50 to 810 kg/m2 by 10, and the loads in
// kg/m2 nearest 500 to 8100 N/m2 by 100.
bool loadRowInDouble(float load, float ix, float zx, LoadRow& row, const RowBasis& basis = {});

// The loads of a table in the units: 50 to 800 kg/m2 by 10, 500 to 8000 N/m2 by 100.
struct LoadSequence {
  float start;
  float step;
  std::int32_t limit;  // the last load written
};
const LoadSequence& loadSequence(Units units);

// Runs the table for the loads 50 to 800 kg/m2 in steps of 10 (every table from 50),
// or in SI 500 to 8000 N/m2 in steps of 100, each computed at the single-precision load
// in kg/m2 nearest it (kgfLoad) and given the load in N/m2.
void runLoadRows(float ix, float zx, LoadRowWriter& writer, const RowBasis& basis = {});

}  // namespace roofspan
