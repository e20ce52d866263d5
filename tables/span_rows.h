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

// The row for a span L in cm and the section's Ix (cm4/m) and Zx (cm3/m), every value in
// the extended format between its stores; a load beyond the single-precision range, or
// of 2^63 or more, is a floating-point fault.
SpanRow computeSpanRow(float spanCm, float ix, float zx);

// Runs the table from 1.00 m while the simple-beam load is 50 or more, 111 rows at
// most; every table starts at 1.00 m, the first of a run as any later one.
void runSpanRows(float ix, float zx, SpanRowWriter& writer);

}  // namespace roofspan
