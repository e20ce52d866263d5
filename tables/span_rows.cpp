#include "tables/span_rows.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "textio/extended_real.h"
#include "textio/float_faults.h"

namespace roofspan {
namespace {

using X = ExtendedReal;

constexpr float kStartSpan = 100.0f;   // cm
constexpr float kSpanStep = 10.0f;     // cm
constexpr int kTableRows = kSpanRows;  // spans 100, 110, ... 1200 cm

}  // namespace

SpanRow spanRowInExtended(float spanCm, float ix, float zx, const RowBasis& basis) {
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

// What the rows share of each span of the table: the span in cm, 1 over its stored
// cube and square, and the span in metres as a row shows it.
struct TableSpans {
  float centimetres[kTableRows];
  double cubeReciprocal[kTableRows];
  double squareReciprocal[kTableRows];
  float metres[kTableRows];
};

namespace {

// The faster way to the same loads, and the argument that it stores the same values.
//
// Each load is the section's factor on the basis, b / s, b / t, 800 f, ca or 200 f (s
// and t the beams' deflection factors, c the cantilever's), times the reciprocal of the
// span's stored cube or square. The factors are worked out once a table; the
// reciprocals, and the span each row shows, once a run for the table's 111 spans, in
// extended precision as the row in extended precision stores them. A row is then five
// products.
//
// Error, with u = 2^-53. Every operand of the basis is a single-precision value, so a
// and b have at most 50 significant bits and f at most 48, all exact in double, and so
// are 800 f and 200 f; b / s, b / t and ca round once, within u. A reciprocal is within
// u of its value, and the product rounds once more: a load is within 3u of its exact
// value, at most 3 of its last-place units. The extended load lies within two units of
// 2^-64 of that value, a small part of one of those units. A load more than 16 of them
// from every point halfway between two floats therefore stores as the extended load
// does; one nearer is left to the extended computation. The loads fall from row to row,
// so that the first row and the last tell, once a table, that every load stores far
// inside the range of floats and below 2^30, where truncating it to an integer is a
// plain conversion; a table with larger loads, whose truncation saturates or faults, is
// left to the extended computation.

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

using SpanFactors = SpanTableRows::Factors;

// Whether the factor's loads, from the first row's to the last's, store far inside the
// range of floats and below 2^30 in magnitude.
bool loadsInRange(double factor, const double (&reciprocal)[kTableRows]) {
  const double most = std::fabs(factor) * reciprocal[0];
  const double least = std::fabs(factor) * reciprocal[kTableRows - 1];
  return least >= 0x1p-120 && most < 0x1p30;
}

SpanFactors spanFactorsOf(float ix, float zx, const RowBasis& basis) {
  SpanFactors section;
  section.units = basis.units;
  const double a = double{basis.modulus} * ix;
  const double b = a * 384.0;
  const double f = double{basis.allowableStress} * zx;
  section.factors[0] = b / double{basis.simpleFactor};
  section.factors[1] = b / double{basis.twoSpanFactor};
  section.factors[2] = f * 800.0;
  section.factors[3] = a * double{basis.cantileverFactor};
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

// Whether x lies more than 16 of its last-place units from any point halfway between
// two floats, where the 29 bits the store drops are 1 and then zeros.
bool clearOfHalfway(double x) {
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  constexpr std::uint64_t kMargin = 16;
  return (std::bit_cast<std::uint64_t>(x) & 0x1fffffffu) - (kHalfway - kMargin) > 2 * kMargin;
}

// The row of span L in cm, which should be row k of the table.
bool rowInDouble(float spanCm, const SpanFactors& section, const TableSpans& spans, int k,
                 SpanRow& row) {
  if (!section.inDouble || k < 0 || k >= kTableRows || spans.centimetres[k] != spanCm) return false;
  const double cube = spans.cubeReciprocal[k];
  const double square = spans.squareReciprocal[k];
  const double loads[5] = {section.factors[0] * cube, section.factors[1] * cube,
                           section.factors[2] * square, section.factors[3] * cube,
                           section.factors[4] * square};
  for (double load : loads) {
    if (!clearOfHalfway(load)) return false;
  }
  row.span = spans.metres[k];
  if (section.units == Units::Kgf) [[likely]] {
    for (int i = 0; i < 5; ++i) {
      row.loads[i] = static_cast<std::int32_t>(static_cast<float>(loads[i]));
    }
  } else {
    for (int i = 0; i < 5; ++i) {
      row.loads[i] = wholeLoad(static_cast<float>(loads[i]), section.units);
    }
  }
  return true;
}

}  // namespace

bool spanRowInDouble(float spanCm, float ix, float zx, SpanRow& row, const RowBasis& basis) {
  return rowInDouble(spanCm, spanFactorsOf(ix, zx, basis), tableSpans(), tableRowOf(spanCm), row);
}

SpanRow computeSpanRow(float spanCm, float ix, float zx, const RowBasis& basis) {
  SpanRow row;
  if (spanRowInDouble(spanCm, ix, zx, row, basis)) [[likely]]
    return row;
  return spanRowInExtended(spanCm, ix, zx, basis);
}

SpanTableRows::SpanTableRows(float ix, float zx, const RowBasis& basis)
    : ix_(ix),
      zx_(zx),
      basis_(basis),
      spans_(tableSpans()),
      section_(spanFactorsOf(ix, zx, basis)) {}

// The table's spans are whole numbers of centimetres far below 2^24: 100 + 10 i is
// exactly the span that adding 10 cm row after row comes to.
SpanRow SpanTableRows::row(int i) const {
  const float spanCm = spans_.centimetres[i];
  // One row object for both ways, so that the row is built where the caller keeps it.
  SpanRow row;
  if (!rowInDouble(spanCm, section_, spans_, i, row)) [[unlikely]]
    row = spanRowInExtended(spanCm, ix_, zx_, basis_);
  return row;
}

}  // namespace roofspan
