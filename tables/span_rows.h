#pragma once

#include <cstdint>

namespace roofspan {

// One row of the span-based table: the span and its five allowable loads.
struct SpanRow {
  float span = 0.0f;  // m
  std::int32_t loads[5] =
      {};  // kg/m2: simple beam, two-span, bending, cantilever, cantilever stress
};

// Receives each row of a span-based table right after it is computed.
class SpanRowWriter {
 public:
  // Writes the row, with any blank line or page break that follows it.
  virtual void writeRow(const SpanRow& row) = 0;

 protected:
  ~SpanRowWriter() = default;
};

// The row for a span L in cm and the section's Ix (cm4/m) and Zx (cm3/m).
SpanRow computeSpanRow(float spanCm, float ix, float zx);

// The row computed with every value in extended precision between its stores, which
// raises the floating-point faults; computeSpanRow's result is always this one's.
SpanRow spanRowInExtended(float spanCm, float ix, float zx);

// The row computed in double precision, where that is proven to store the same values
// as spanRowInExtended and to raise no fault; false, with row unchanged, where it is not.
bool spanRowInDouble(float spanCm, float ix, float zx, SpanRow& row);

// Runs the table from 1.00 m while the simple-beam load is 50 or more, 111 rows at most.
void runSpanRows(float ix, float zx, SpanRowWriter& writer);

// Puts the table's run-long step back to its value at program start.
void resetSpanRows();

}  // namespace roofspan
