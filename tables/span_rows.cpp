#include "tables/span_rows.h"

#include <cstdint>

#include "tables/design_constants.h"
#include "textio/extended_real.h"
#include "textio/float_faults.h"

namespace roofspan {
namespace {

using X = ExtendedReal;

constexpr float kStartSpan = 100.0f;  // cm
constexpr float kSpanStep = 10.0f;    // cm
constexpr std::int32_t kRowBound = 111;
constexpr std::int32_t kLeastLoad = 50;  // kg/m2

}  // namespace

SpanRow computeSpanRow(float spanCm, float ix, float zx) {
  // Every value stays in the extended format between its stores to single precision.
  const X l(spanCm);
  const float l2 = storeSingle(l * l);
  const float l3 = storeSingle((l * l) * l);
  const X a = X(kElasticModulus) * X(ix);
  const X b = a * X(384.0f);
  const X f = X(kAllowableStress) * X(zx);
  const float loads[5] = {
      storeSingle(quotient(b, X(l3) * X(15.0f))),
      storeSingle(quotient(b, X(l3) * X(9.0f))),
      storeSingle(quotient(f * X(800.0f), X(l2))),
      storeSingle(quotient(a, X(l3)) * X(4.0f)),
      storeSingle(quotient(f * X(2.0f), X(l2)) * X(100.0f)),
  };
  SpanRow row;
  row.span = storeSingle(l / X(100.0f));
  for (int i = 0; i < 5; ++i) row.loads[i] = truncateToInteger(loads[i]);
  return row;
}

void runSpanRows(float ix, float zx, SpanRowWriter& writer) {
  float span = kStartSpan;
  float step = 0.0f;  // added before each row: the first row of every table is 1.00 m
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    span = storeSingle(X(step) + X(span));
    SpanRow row = computeSpanRow(span, ix, zx);
    if (row.loads[0] < kLeastLoad) break;
    writer.writeRow(row);
    step = kSpanStep;
  }
}

}  // namespace roofspan
