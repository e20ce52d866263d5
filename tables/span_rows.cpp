#include "tables/span_rows.h"

#include <cstdint>

#include "textio/extended_real.h"
#include "textio/float_faults.h"

namespace roofspan {
namespace {

using X = ExtendedReal;

constexpr float kStartSpan = 100.0f;  // cm
constexpr float kSpanStep = 10.0f;    // cm
constexpr std::int32_t kRowBound = 111;

}  // namespace

SpanRow computeSpanRow(float spanCm, float ix, float zx, const RowBasis& basis) {
  // Every value stays in the extended format between its stores to single precision.
  // The basis's operands are single-precision values like the constants they stand
  // for, so the products below stay exact as before.
  const X l(spanCm);
  const float l2 = storeSingle(l * l);
  const float l3 = storeSingle((l * l) * l);
  const X a = X(basis.modulus) * X(ix);
  const X b = a * X(384.0f);
  const X f = X(basis.allowableStress) * X(zx);
  const float loads[5] = {
      storeSingle(quotient(b, X(l3) * X(basis.simpleFactor))),
      storeSingle(quotient(b, X(l3) * X(basis.twoSpanFactor))),
      storeSingle(quotient(f * X(800.0f), X(l2))),
      storeSingle(quotient(a, X(l3)) * X(basis.cantileverFactor)),
      storeSingle(quotient(f * X(2.0f), X(l2)) * X(100.0f)),
  };
  SpanRow row;
  row.span = storeSingle(l / X(100.0f));
  if (basis.units == Units::Kgf) [[likely]] {
    for (int i = 0; i < 5; ++i) row.loads[i] = truncateToInteger(loads[i]);
  } else {
    for (int i = 0; i < 5; ++i) row.loads[i] = wholeLoad(loads[i], basis.units);
  }
  return row;
}

SpanRowsEnd runSpanRows(float ix, float zx, SpanRowWriter& writer, const RowBasis& basis,
                        bool allRows) {
  const std::int32_t least = leastLoad(basis.units);
  SpanRowsEnd end;
  bool aboveLeast = true;
  float span = kStartSpan;
  float step = 0.0f;  // added before each row: the first row of every table is 1.00 m
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    span = storeSingle(X(step) + X(span));
    SpanRow row = computeSpanRow(span, ix, zx, basis);
    aboveLeast = aboveLeast && row.loads[0] >= least;
    if (!aboveLeast && !allRows) {
      end.end = SpanTableEnd::LeastLoad;
      return end;
    }
    if (aboveLeast) ++end.rowsAboveLeast;
    writer.writeRow(row);
    step = kSpanStep;
  }
  return end;
}

}  // namespace roofspan
