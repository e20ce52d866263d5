#pragma once

#include <cstdint>

#include "tables/design_basis.h"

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

// The row for a span L in cm and the section's Ix (cm4/m) and Zx (cm3/m) on the basis,
// the loads whole loads in the basis's units.
SpanRow computeSpanRow(float spanCm, float ix, float zx, const RowBasis& basis = {});

// The row with every value in the extended format between its stores; a load beyond
// the single-precision range, or of 2^63 kg/m2 or more, is a floating-point fault.
// computeSpanRow's result is always this one's.
SpanRow spanRowInExtended(float spanCm, float ix, float zx, const RowBasis& basis = {});

// The row computed in double precision, where that is proven to store the same values
// as spanRowInExtended; false, with row unchanged, where it is not. Only the spans of
// the table (1.00 m to 12.00 m in steps of 0.10 m) take it.
bool spanRowInDouble(float spanCm, float ix, float zx, SpanRow& row, const RowBasis& basis = {});

// What ended a span-based table.
enum class SpanTableEnd {
  LeastLoad,  // the simple-beam load of the next span fell below the least load
  LastSpan,   // 12.00 m, the row bound
};

// How a span-based table ended, and the rows before the first whose simple-beam load is
// below the least load: all of them, unless allRows went past it.
struct SpanRowsEnd {
  SpanTableEnd end = SpanTableEnd::LastSpan;
  std::int32_t rowsAboveLeast = 0;
};

// Runs the table from 1.00 m while the simple-beam load is the least load (50 kg/m2,
// 500 N/m2) or more, or, with allRows, to the end; 111 rows at most. Every table starts
// at 1.00 m, the first of a run as any later one.
SpanRowsEnd runSpanRows(float ix, float zx, SpanRowWriter& writer, const RowBasis& basis = {},
                        bool allRows = false);

}  // namespace roofspan
