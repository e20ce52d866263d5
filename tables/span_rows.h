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

// What every row of one section's table shares: the section's part of each load,
// worked out once for its table.
struct SpanSection {
  float ix = 0.0f;  // cm4/m
  float zx = 0.0f;  // cm3/m
  // The factors below hold, and every row of the table stores its loads as floats far
  // inside their range and below 2^30: a row may take the double-precision way.
  bool inDouble = false;
  // Each load is its factor over the stored cube of the span (simple beam, two-span,
  // cantilever) or its stored square (bending, cantilever stress).
  double factors[5] = {};
};

// The part of the section (Ix in cm4/m, Zx in cm3/m) that every row shares.
SpanSection spanSectionOf(float ix, float zx);

// The row for a span L in cm and the section; computeSpanRow(spanCm, ix, zx) is the
// same row for the section spanSectionOf(ix, zx).
SpanRow computeSpanRow(float spanCm, const SpanSection& section);
SpanRow computeSpanRow(float spanCm, float ix, float zx);

// The row with every value in the extended format between its stores; a load beyond
// the single-precision range, or of 2^63 or more, is a floating-point fault.
// computeSpanRow's result is always this one's.
SpanRow spanRowInExtended(float spanCm, float ix, float zx);

// The row computed in double precision, where that is proven to store the same values
// as spanRowInExtended; false, with row unchanged, where it is not. Only the spans of
// the table (1.00 m to 12.00 m in steps of 0.10 m) take it.
bool spanRowInDouble(float spanCm, const SpanSection& section, SpanRow& row);

// Runs the table from 1.00 m while the simple-beam load is 50 or more, 111 rows at
// most; every table starts at 1.00 m, the first of a run as any later one.
void runSpanRows(float ix, float zx, SpanRowWriter& writer);

}  // namespace roofspan
