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
// computation. The loads fall from row to row, so that the first row and the last
// tell, once a table, that every load stores far inside the range of floats and below
// 2^30, where truncating it to an integer is a plain conversion; a table with larger
// loads, whose truncation saturates or faults, is left to the extended computation.

constexpr int kTableRows = kRowBound;  // spans 100, 110, ... 1200 cm
constexpr std::uint64_t kMargin = 16;

// What the rows share of each span of the table: the span in cm, 1 over its stored
// cube and square, and the span in metres as a row shows it.
struct TableSpans {
  float centimetres[kTableRows];
  double cubeReciprocal[kTableRows];
  double squareReciprocal[kTableRows];
  float metres[kTableRows];
};

const TableSpans& tableSpans() {
  static const TableSpans spans = [] {
    TableSpans t{};
    for (int k = 0; k < kTableRows; ++k) {
      t.centimetres[k] = kStartSpan + kSpanStep * static_cast<float>(k);
      const X l(t.centimetres[k]);
      t.cubeReciprocal[k] = (X(1.0f) / X(storeSingle((l * l) * l))).toDouble();
      t.squareReciprocal[k] = (X(1.0f) / X(storeSingle(l * l))).toDouble();
      t.metres[k] = storeSingle(l / X(100.0f));
    }
    return t;
  }();
  return spans;
}

// The row of the table a span would be, or -1 when it is not among them at all; the
// row's own span tells whether it is that row's.
int tableRowOf(float spanCm) {
  const float position = (spanCm - kStartSpan) / kSpanStep;
  return position >= 0.0f && position < static_cast<float>(kTableRows) ? static_cast<int>(position)
                                                                       : -1;
}

// Whether the factor's loads, from the first row's to the last's, store far inside the
// range of floats and below 2^30 in magnitude.
bool loadsInRange(double factor, const double (&reciprocal)[kTableRows]) {
  const double most = std::fabs(factor) * reciprocal[0];
  return farInsideSingleRange(std::fabs(factor) * reciprocal[kTableRows - 1], most) &&
         most < 0x1p30;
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

// spanRowInDouble for a span that should be row k of the table, with the table's spans
// at hand.
bool rowInDouble(int k, float spanCm, const SpanSection& section, const TableSpans& spans,
                 SpanRow& row) {
  if (!section.inDouble || k < 0 || k >= kTableRows || spans.centimetres[k] != spanCm) return false;
  const double cube = spans.cubeReciprocal[k];
  const double square = spans.squareReciprocal[k];
  const double loads[5] = {section.factors[0] * cube, section.factors[1] * cube,
                           section.factors[2] * square, section.factors[3] * cube,
                           section.factors[4] * square};
  for (double load : loads) {
    if (!clearOfHalfway<kMargin>(load)) return false;
  }
  row.span = spans.metres[k];
  for (int i = 0; i < 5; ++i) {
    row.loads[i] = static_cast<std::int32_t>(static_cast<float>(loads[i]));
  }
  return true;
}

SpanRow computeRow(int k, float spanCm, const SpanSection& section, const TableSpans& spans) {
  SpanRow row;
  if (rowInDouble(k, spanCm, section, spans, row)) [[likely]]
    return row;
  return spanRowInExtended(spanCm, section.ix, section.zx);
}

}  // namespace

bool spanRowInDouble(float spanCm, const SpanSection& section, SpanRow& row) {
  return rowInDouble(tableRowOf(spanCm), spanCm, section, tableSpans(), row);
}

SpanRow computeSpanRow(float spanCm, const SpanSection& section) {
  return computeRow(tableRowOf(spanCm), spanCm, section, tableSpans());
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
    SpanRow row = computeRow(i - 1, span, section, spans);
    if (row.loads[0] < kLeastLoad) break;
    writer.writeRow(row);
    step = kSpanStep;
  }
}

}  // namespace roofspan
