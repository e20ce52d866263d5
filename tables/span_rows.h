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

// The rows of a table: 1.00 m to 12.00 m by 0.10 m.
inline constexpr int kSpanRows = 111;

struct TableSpans;

// The rows of one section's table on a basis, each computed when it is asked for:
// what every row shares is worked out once, as this is made.
class SpanTableRows {
 public:
  SpanTableRows(float ix, float zx, const RowBasis& basis);
  // Row i, 0 for 1.00 m, up to kSpanRows - 1 for 12.00 m: computeSpanRow of its span.
  SpanRow row(int i) const;

  // The section's part of each load, where every row may take the double-precision way.
  struct Factors {
    bool inDouble = false;
    Units units = Units::Kgf;
    double factors[5] = {};
  };

 private:
  float ix_;
  float zx_;
  RowBasis basis_;
  const TableSpans& spans_;
  Factors section_;
};

// Runs rows 0 to count - 1 of the rows (anything with row(int)) while the simple-beam
// load is the least load (50 kg/m2, 500 N/m2) or more, or, with allRows, to the end.
// Each row goes to writer.writeRow as soon as it is computed, with its paging, before
// the next row is computed: a fault of a row comes after the rows before it have been
// written.
template <typename Rows, typename Writer>
SpanRowsEnd runSpanRowsOf(const Rows& rows, int count, Writer& writer, Units units, bool allRows) {
  const std::int32_t least = leastLoad(units);
  SpanRowsEnd end;
  bool aboveLeast = true;
  for (int i = 0; i < count; ++i) {
    const SpanRow row = rows.row(i);
    aboveLeast = aboveLeast && row.loads[0] >= least;
    if (!aboveLeast && !allRows) {
      end.end = SpanTableEnd::LeastLoad;
      return end;
    }
    if (aboveLeast) ++end.rowsAboveLeast;
    writer.writeRow(row);
  }
  return end;
}

// Runs the table from 1.00 m, 111 rows at most, as runSpanRowsOf runs them. Every table
// starts at 1.00 m, the first of a run as any later one.
template <typename Writer>
SpanRowsEnd runSpanRows(float ix, float zx, Writer& writer, const RowBasis& basis = {},
                        bool allRows = false) {
  return runSpanRowsOf(SpanTableRows(ix, zx, basis), kSpanRows, writer, basis.units, allRows);
}

}  // namespace roofspan
