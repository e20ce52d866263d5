#include "tables/load_rows.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "textio/extended_log_exp.h"
#include "textio/extended_real.h"
#include "textio/float_faults.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

using X = ExtendedReal;

constexpr LoadSequence kKgfLoads = {50.0f, 10.0f, 800};
constexpr LoadSequence kSiLoads = {500.0f, 100.0f, 8000};
// The table's own bound on its rows, which the loads never reach: 76 rows are written
// (50 to 800) and the 77th, 810, ends the table. It is there so that the loop ends
// whatever the loads do, and it stays 91 because that is the table's bound.
constexpr std::int32_t kRowBound = 91;

// The single-precision value nearest 1/3: the cube roots are exp(c * ln x) with it.
constexpr float kOneThird = 1.0f / 3.0f;

// The logarithm's argument is classified first, so that its errors are reported as
// such and never reach the floating-point fault check.
X logarithm(X x) {
  if (x.isZero()) raiseRunTimeError(ErrorCode::LogSingularity);
  if (x < X(0.0f)) raiseRunTimeError(ErrorCode::LogDomain);
  return naturalLogarithm(x);
}

X squareRoot(X x) {
  if (x < X(0.0f)) raiseRunTimeError(ErrorCode::SqrtDomain);
  return x.isZero() ? X(0.0f) : sqrt(x);
}

X cubeRoot(X x) { return exponential(X(kOneThird) * logarithm(x)); }

}  // namespace

LoadRow loadRowInExtended(float load, float ix, float zx, const RowBasis& basis) {
  const X w(load);
  const X hundred(100.0f);
  const X a = X(basis.modulus) * X(ix);
  const X b = a * X(384.0f);
  LoadRow row;
  row.spans[0] = storeSingle(cubeRoot(quotient(b, w * X(basis.simpleFactor))) / hundred);
  row.spans[1] = storeSingle(cubeRoot(quotient(b, w * X(basis.twoSpanFactor))) / hundred);
  const X f = X(basis.allowableStress) * X(zx);
  row.spans[2] = storeSingle(squareRoot(quotient(f * X(800.0f), w)) / hundred);
  row.spans[3] = storeSingle(cubeRoot(quotient(a, w) * X(basis.cantileverFactor)) / hundred);
  row.spans[4] = storeSingle(squareRoot(quotient(f * X(2.0f), w) * hundred) / hundred);
  row.load = truncateToInteger(load);
  return row;
}

namespace {

// The faster way to the same spans, and the argument that it stores the same values.
//
// The operands of the quotients are exact in double, as in the extended format: every
// operand of the basis is a single-precision value, so a and b have at most 50
// significant bits, f * 800 at most 53 and f * 2 48, w times a deflection factor 48
// (with today's constants 43, 37, 37 and 28). Each quotient is correctly rounded in
// both; the cantilever quotient's product with its factor and the stress quotient's
// with 100 round once more in each, a unit of the last place, which the margin below
// takes. For x from 2^-170 to
// 2^170, |c ln x| is below 40, and the cube root then adds at most 1.5 |c ln x| + 1
// units of 2^-52 from the logarithm, the product and the exponential of the C library
// (each within a unit of its last place); the square root and the hundredth a unit or
// two. The spans are so within 2^-45 of the exact values, and the extended ones within
// a few units of 2^-64. A span more than 1024 of its last-place units (at least
// 2^-43 of it) from any point halfway between two floats therefore stores as the
// extended span does; one nearer is left to the extended computation.

// x^c with c the float nearest 1/3, for x above zero and finite.
double cubeRootInDouble(double x) { return std::exp(double{kOneThird} * std::log(x)); }

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// Whether x is at least 2^-126, the least normal float, and below 2^127: storing it can
// neither overflow nor lose bits to a subnormal.
bool inSingleRange(double x) {
  const std::uint64_t magnitude = bitsOf(x) & 0x7fffffffffffffffu;
  constexpr std::uint64_t kLowest = 1023 - 126;  // biased exponent of 2^-126
  constexpr std::uint64_t kHighest = 1023 + 126;
  return (magnitude >> 52) - kLowest <= kHighest - kLowest;
}

// Whether x lies more than 1024 of its last-place units from any point halfway between
// two floats, where the 29 bits the store drops are 1 and then zeros.
bool clearOfHalfway(double x) {
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  constexpr std::uint64_t kMargin = 1024;
  return (bitsOf(x) & 0x1fffffffu) - (kHalfway - kMargin) > 2 * kMargin;
}

bool storable(double span) { return inSingleRange(span) && clearOfHalfway(span); }

}  // namespace

bool loadRowInDouble(float load, float ix, float zx, LoadRow& row, const RowBasis& basis) {
  const double w = load;
  const double a = double{basis.modulus} * ix;
  const double b = a * 384.0;
  const double f = double{basis.allowableStress} * zx;
  const double simple = b / (w * double{basis.simpleFactor});
  const double twoSpan = b / (w * double{basis.twoSpanFactor});
  const double bending = (f * 800.0) / w;
  const double cantilever = (a / w) * double{basis.cantileverFactor};
  const double stress = ((f * 2.0) / w) * 100.0;
  // A root of a value not above zero or not finite is an error or a fault of the
  // extended computation, which reports it; zero under a square root, which it takes
  // as +0, and a load whose truncation could fault are left to it too.
  constexpr double kLeast = 0x1p-170;
  constexpr double kMost = 0x1p170;
  for (double x : {simple, twoSpan, bending, cantilever, stress}) {
    if (!(x >= kLeast && x <= kMost)) return false;
  }
  if (!(std::fabs(w) < 0x1p31)) return false;
  const double spans[5] = {
      cubeRootInDouble(simple) / 100.0, cubeRootInDouble(twoSpan) / 100.0,
      std::sqrt(bending) / 100.0,       cubeRootInDouble(cantilever) / 100.0,
      std::sqrt(stress) / 100.0,
  };
  for (double span : spans) {
    if (!storable(span)) return false;
  }
  for (int i = 0; i < 5; ++i) row.spans[i] = static_cast<float>(spans[i]);
  row.load = truncateToInteger(load);
  return true;
}

LoadRow computeLoadRow(float load, float ix, float zx, const RowBasis& basis) {
  LoadRow row;
  if (loadRowInDouble(load, ix, zx, row, basis)) [[likely]]
    return row;
  return loadRowInExtended(load, ix, zx, basis);
}

const LoadSequence& loadSequence(Units units) { return units == Units::Si ? kSiLoads : kKgfLoads; }

void runLoadRows(float ix, float zx, LoadRowWriter& writer, const RowBasis& basis) {
  const bool si = basis.units == Units::Si;
  const LoadSequence& loads = loadSequence(basis.units);
  float load = loads.start;
  float step = 0.0f;  // added before each row: the first row of every table is its least load
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    load = storeSingle(X(step) + X(load));
    LoadRow row = computeLoadRow(si ? kgfLoad(load, basis.units) : load, ix, zx, basis);
    if (si) row.load = truncateToInteger(load);
    if (row.load > loads.limit) break;
    writer.writeRow(row);
    step = loads.step;
  }
}

}  // namespace roofspan
