#pragma once

#include <cstdint>

#include "tables/design_basis.h"

namespace roofspan {

// One row of the load-based table: the load and its five allowable spans.
struct LoadRow {
  std::int32_t load = 0;  // kg/m2
  float spans[5] = {};    // m: simple beam, two-span, bending, cantilever, cantilever stress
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

// The table's own bound on its rows, which its loads never reach: 76 rows are written
// (50 to 800 kg/m2) and the 77th, 810, ends the table. It is there so that the loop
// ends whatever the loads do, and it stays 91 because that is the table's bound.
inline constexpr int kLoadRowBound = 91;

struct LoadPowers;

// The rows of one section's table on a basis, each computed when it is asked for:
// what every row shares is worked out once, as this is made.
class LoadTableRows {
 public:
  LoadTableRows(float ix, float zx, const RowBasis& basis);
  // Row i, 0 for the least load: computeLoadRow at the load in kg/m2 nearest it, with
  // the load in the basis's units.
  LoadRow row(int i) const;
  // The last load a table writes.
  std::int32_t lastLoad() const { return loads_.limit; }

  // The section's part of each span, where all of it is in the range the error
  // argument covers.
  struct Factors {
    bool inDouble = false;
    double factors[5] = {};
  };

 private:
  float ix_;
  float zx_;
  RowBasis basis_;
  const LoadSequence& loads_;
  const LoadPowers& powers_;
  Factors section_;
};

// Runs the table for the loads 50 to 800 kg/m2 in steps of 10 (every table from 50),
// or in SI 500 to 8000 N/m2 in steps of 100, each computed at the single-precision load
// in kg/m2 nearest it (kgfLoad) and given the load in N/m2. Each row goes to
// writer.writeRow as soon as it is computed, as runSpanRows hands them.
template <typename Writer>
void runLoadRows(float ix, float zx, Writer& writer, const RowBasis& basis = {}) {
  const LoadTableRows table(ix, zx, basis);
  for (int i = 0; i < kLoadRowBound; ++i) {
    const LoadRow row = table.row(i);
    if (row.load > table.lastLoad()) break;
    writer.writeRow(row);
  }
}

}  // namespace roofspan
