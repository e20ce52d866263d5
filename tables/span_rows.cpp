#include "tables/span_rows.h"

#include "tables/design_constants.h"
#include "textio/float_faults.h"

namespace roofspan {
namespace {

using Extended = long double;

constexpr float kStartSpan = 100.0f;  // cm
constexpr float kSpanStep = 10.0f;    // cm
constexpr std::int32_t kRowBound = 111;
constexpr std::int32_t kLeastLoad = 50;  // kg/m2

// The step added to the span before each row; it outlives a table, so the first row
// of every table is taken with the step a finished table left behind: zero.
float spanStep = 0.0f;

}  // namespace

SpanRow computeSpanRow(float spanCm, float ix, float zx) {
  const Extended l = spanCm;
  const float l2 = storeSingle(l * l);
  const float l3 = storeSingle((l * l) * l);
  const Extended a = Extended{kElasticModulus} * ix;
  const Extended b = a * 384.0f;
  const Extended f = Extended{kAllowableStress} * zx;
  const float loads[5] = {
      storeSingle(quotient(b, Extended{l3} * 15.0f)), storeSingle(quotient(b, Extended{l3} * 9.0f)),
      storeSingle(quotient(f * 800.0f, l2)),          storeSingle(quotient(a, l3) * 4.0f),
      storeSingle(quotient(f * 2.0f, l2) * 100.0f),
  };
  SpanRow row;
  row.span = storeSingle(l / 100.0f);
  for (int i = 0; i < 5; ++i) row.loads[i] = truncateToInteger(loads[i]);
  return row;
}

void runSpanRows(float ix, float zx, SpanRowWriter& writer) {
  float span = kStartSpan;
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    span = storeSingle(Extended{spanStep} + span);
    SpanRow row = computeSpanRow(span, ix, zx);
    if (row.loads[0] < kLeastLoad) break;
    writer.writeRow(row);
    spanStep = kSpanStep;
  }
  spanStep = 0.0f;
}

void resetSpanRows() { spanStep = 0.0f; }

}  // namespace roofspan
