#include "tables/span_rows.h"

#include <cmath>
#include <cstdint>

#include "tables/design_constants.h"
#include "tables/single_store.h"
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

SpanRow spanRowInExtended(float spanCm, float ix, float zx) {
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

namespace {

// The faster way to the same loads, and the argument that it stores the same values.
//
// Each load is the section's factor, b / 15, b / 9, 800 f, 4a or 200 f, times the
// reciprocal of the span's stored cube or square. The factors are worked out once a
// table; the reciprocals, and the span each row shows, once a run for the table's 111
// spans, in extended precision as the row in extended precision stores them. A row is
// then five products.
//
// Error, with u = 2^-53. The operands are exact in double (a and b have at most 43
// significant bits, f at most 35), so b / 15 and b / 9 are within u of their values,
// the others exact; a reciprocal is within u of its value, and the product rounds once
// more: a load is within 3u of its exact value, at most 3 of its last-place units. The
// extended load lies within two units of 2^-64 of that value, a small part of one of
// those units. A load more than 16 of them from every point halfway between two floats
// therefore stores as the extended load does; one nearer is left to the extended
// computation. The loads are stored first and then truncated, in the same order and by
// the same function as there, so that a load too large for an integer faults alike.

constexpr int kTableRows = kRowBound;  // spans 100, 110, ... 1200 cm
constexpr std::uint64_t kMargin = 16;

// What the rows share of each span of the table: 1 over its stored cube and square,
// and the span in metres as a row shows it.
struct TableSpans {
  double cubeReciprocal[kTableRows];
  double squareReciprocal[kTableRows];
  float metres[kTableRows];
};

const TableSpans& tableSpans() {
  static const TableSpans spans = [] {
    TableSpans t{};
    for (int k = 0; k < kTableRows; ++k) {
      const X l(kStartSpan + kSpanStep * static_cast<float>(k));
      t.cubeReciprocal[k] = (X(1.0f) / X(storeSingle((l * l) * l))).toDouble();
      t.squareReciprocal[k] = (X(1.0f) / X(storeSingle(l * l))).toDouble();
      t.metres[k] = storeSingle(l / X(100.0f));
    }
    return t;
  }();
  return spans;
}

// The row of the table a span is, or -1 for any other span. For the table's spans the
// float arithmetic is exact (the position is k within a few units of 2^-24 of it,
// which rounds to k); any other span differs from the span of the row it finds.
int tableRowOf(float spanCm) {
  const float position = (spanCm - kStartSpan) * (1.0f / kSpanStep);
  if (!(position >= 0.0f && position < static_cast<float>(kTableRows))) return -1;
  const auto k = static_cast<int>(position);
  return kStartSpan + kSpanStep * static_cast<float>(k) == spanCm ? k : -1;
}

// Whether the factor's loads, from the first row's to the last's, store far inside the
// range of floats; the loads fall from row to row.
bool loadsInRange(double factor, const double (&reciprocal)[kTableRows]) {
  return farInsideSingleRange(std::fabs(factor) * reciprocal[kTableRows - 1],
                              std::fabs(factor) * reciprocal[0]);
}

}  // namespace

SpanSection spanSectionOf(float ix, float zx) {
  SpanSection section;
  section.ix = ix;
  section.zx = zx;
  const double a = double{kElasticModulus} * ix;
  const double b = a * 384.0;
  const double f = double{kAllowableStress} * zx;
  section.factors[0] = b / 15.0;
  section.factors[1] = b / 9.0;
  section.factors[2] = f * 800.0;
  section.factors[3] = a * 4.0;
  section.factors[4] = f * 200.0;
  const TableSpans& spans = tableSpans();
  section.inDouble = true;
  for (int i = 0; i < 5; ++i) {
    const bool cube = i == 0 || i == 1 || i == 3;
    section.inDouble =
        section.inDouble &&
        loadsInRange(section.factors[i], cube ? spans.cubeReciprocal : spans.squareReciprocal);
  }
  return section;
}

namespace {

// spanRowInDouble with the table's spans at hand.
bool rowInDouble(float spanCm, const SpanSection& section, const TableSpans& spans, SpanRow& row) {
  const int k = tableRowOf(spanCm);
  if (!section.inDouble || k < 0) return false;
  const double cube = spans.cubeReciprocal[k];
  const double square = spans.squareReciprocal[k];
  const double loads[5] = {section.factors[0] * cube, section.factors[1] * cube,
                           section.factors[2] * square, section.factors[3] * cube,
                           section.factors[4] * square};
  for (double load : loads) {
    if (!clearOfHalfway<kMargin>(load)) return false;
  }
  float stored[5];
  for (int i = 0; i < 5; ++i) stored[i] = static_cast<float>(loads[i]);
  row.span = spans.metres[k];
  for (int i = 0; i < 5; ++i) row.loads[i] = truncateToInteger(stored[i]);
  return true;
}

SpanRow computeRow(float spanCm, const SpanSection& section, const TableSpans& spans) {
  SpanRow row;
  if (rowInDouble(spanCm, section, spans, row)) [[likely]]
    return row;
  return spanRowInExtended(spanCm, section.ix, section.zx);
}

}  // namespace

bool spanRowInDouble(float spanCm, const SpanSection& section, SpanRow& row) {
  return rowInDouble(spanCm, section, tableSpans(), row);
}

SpanRow computeSpanRow(float spanCm, const SpanSection& section) {
  return computeRow(spanCm, section, tableSpans());
}

SpanRow computeSpanRow(float spanCm, float ix, float zx) {
  return computeSpanRow(spanCm, spanSectionOf(ix, zx));
}

void runSpanRows(float ix, float zx, SpanRowWriter& writer) {
  const SpanSection section = spanSectionOf(ix, zx);
  const TableSpans& spans = tableSpans();
  float span = kStartSpan;
  float step = 0.0f;  // added before each row: the first row of every table is 1.00 m
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    span = storeSingle(X(step) + X(span));
    SpanRow row = computeRow(span, section, spans);
    if (row.loads[0] < kLeastLoad) break;
    writer.writeRow(row);
    step = kSpanStep;
  }
}

}  // namespace roofspan
