#include "tables/span_rows.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "tables/design_constants.h"
#include "tables/single_rounding.h"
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

SpanRow spanRowInExtended(float spanCm, float ix, float zx) {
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

namespace {

// Loads below 2 to this power truncate to an integer without a fault.
constexpr int kQuietLoad = 62;

// The value to store for the quotient n / d, given q within a few units of its last
// place from it; false where it cannot be had in double precision. Clear of a halfway
// point q stores as the extended quotient does. On one, the exact quotient does, with
// ties to even alike: the quotient rounded once is exact when its product with a
// divisor of at most 28 significant bits, then exact itself, gives n back.
template <int kHigh>
bool storedQuotient(double& q, double n, double d) {
  if (!inSingleRange<kHigh>(q)) return false;
  if (clearOfHalfway(q)) [[likely]]
    return true;
  const double exact = n / d;
  if (!onHalfway(exact) || exact * d != n) return false;
  q = exact;
  return true;
}

// The stress to store, (n / d) * 100, given stress a few units from it: the extended
// value is two roundings away, so on a halfway point it is exact only when the
// quotient is: rounded once, at most 29 significant bits, and giving n back with d.
bool storedStress(double& stress, double n, double d) {
  if (!inSingleRange<kQuietLoad>(stress)) return false;
  if (clearOfHalfway(stress)) [[likely]]
    return true;
  const double quotient = n / d;
  if ((bitsOf(quotient) & 0xffffffu) != 0 || quotient * d != n) return false;
  stress = quotient * 100.0;  // exact: at most 34 significant bits
  return onHalfway(stress);
}

// x rounded to single precision, to nearest with ties to even, kept in a double: for
// x in the normal single-precision range this is exactly x stored as a float and read
// back. It drops the 29 low bits with integer operations because the round trip
// through float can be lost to the optimiser: GCC 12 at -O2 vectorises the divisions
// below in pairs and divides by x itself.
double roundedToSingle(double x) {
  std::uint64_t bits = bitsOf(x);
  bits += 0x0fffffffu + ((bits >> 29) & 1u);
  bits &= ~std::uint64_t{0x1fffffffu};
  return std::bit_cast<double>(bits);
}

// The significant bits of a nonzero double.
int significantBits(double x) {
  const std::uint64_t significand = (bitsOf(x) & 0xfffffffffffffu) | (std::uint64_t{1} << 52);
  return 53 - std::countr_zero(significand);
}

}  // namespace

bool spanRowInDouble(float spanCm, float ix, float zx, SpanRow& row) {
  // Every operand below is exact in double: l * l has at most 48 significant bits, the
  // modulus 17 and the stress 8, so a and b have at most 43, f * 800 and f * 200 at
  // most 37 (800 = 25 * 32), l3 * 15 and l3 * 9 at most 28. The quotients are taken as
  // products with the reciprocals of l2 and l3, a few units of the last place from
  // the exact values, as the extended ones are; so far within 2^-50 of them that away
  // from a halfway point both store the same, and on one an exact value does.
  const double l = spanCm;
  const double square = l * l;  // exact, so stored as in extended precision
  const double cube = square * l;
  if (square == 0 || !inSingleRange(square) || !inSingleRange(cube) ||
      !(clearOfHalfway(cube) || significantBits(l) + significantBits(square) <= 53)) {
    return false;  // a zero divisor, or a store that could fault or round otherwise
  }
  const double l2 = roundedToSingle(square);
  const double l3 = roundedToSingle(cube);
  const double perSquare = 1.0 / l2;
  const double perCube = 1.0 / l3;
  const double a = double{kElasticModulus} * ix;
  const double b = a * 384.0;
  const double f = double{kAllowableStress} * zx;
  double simple = b * perCube * (1.0 / 15.0);
  double twoSpan = b * perCube * (1.0 / 9.0);
  double bending = f * 800.0 * perSquare;
  double cantilever = a * perCube;  // times 4 when stored, exactly
  double stress = f * 200.0 * perSquare;
  const double metres = l * 0.01;
  // A value that could overflow, not be a number or round otherwise takes the
  // computation in extended precision, which also makes its faults; so does a load so
  // large that its truncation could fault. This row never ends the program.
  if (!(storedQuotient<kQuietLoad>(simple, b, l3 * 15.0) &&
        storedQuotient<kQuietLoad>(twoSpan, b, l3 * 9.0) &&
        storedQuotient<kQuietLoad>(bending, f * 800.0, l2) &&
        storedQuotient<kQuietLoad - 2>(cantilever, a, l3) && storedStress(stress, f * 2.0, l2) &&
        inSingleRange(metres) && clearOfHalfway(metres))) {
    return false;
  }
  const double loads[5] = {simple, twoSpan, bending, cantilever * 4.0, stress};
  for (int i = 0; i < 5; ++i) row.loads[i] = truncateToInteger(static_cast<float>(loads[i]));
  row.span = static_cast<float>(metres);
  return true;
}

SpanRow computeSpanRow(float spanCm, float ix, float zx) {
  SpanRow row;
  if (spanRowInDouble(spanCm, ix, zx, row)) [[likely]]
    return row;
  return spanRowInExtended(spanCm, ix, zx);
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
