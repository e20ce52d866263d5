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
// The loads a table computes: its 76 rows and the one that ends it.
constexpr int kTableRows = 77;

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

// The table's loads W in kg/m2, and their powers W^-c and W^-1/2.
struct LoadPowers {
  float load[kTableRows];
  double root[kTableRows];
  double square[kTableRows];
};

namespace {

// The faster way to the same spans, and the argument that it stores the same values.
//
// Every span is the section's factor times the load's power: (b / (s W))^c / 100 is
// (b / s)^c / 100 times W^-c (s a beam's deflection factor), (k a / W)^c / 100 is
// (k a)^c / 100 times W^-c (k the cantilever's, 4 on today's basis), and
// sqrt(800 f / W) / 100 is sqrt(800 f) / 100 times W^-1/2.
// The section's part is worked out once a table, three logarithms and exponentials;
// the loads' powers once a run, for the 77 loads a table computes (its 76 rows and the
// one that ends it), in kg/m2 as the row takes them in either units. A row is then five
// products, in double precision with the C library's log, exp and sqrt.
//
// Error, with u = 2^-53 and the C library's log and exp each within one unit in the
// last place (2u relative) on every machine the program runs on, whichever way each
// rounds its last bit. a, b and f are exact in double (every operand of the basis is a
// single-precision value: a and b have at most 50 significant bits, f at most 48), and
// f * 800 and f * 200 too; b / s and k a round once, within u. For x from 2^-170 to
// 2^170, |c ln x| is below 40: log x is within 2u |ln x| of ln x, x's own rounding adds
// u, the product with c u |c ln x| more, so the exponent is within 3 * 40 u + u of its
// value, and exp adds 2u: x^c is within 123u, x^c / 100 within 124u. For W up to 830,
// |c ln W| is below 2.3, so W^-c is within (3 * 2.3 + 2) u < 10u, and W^-1/2 within 2u;
// the product rounds once more: a span is within 135u, less than 2^-45.9, of its exact
// value; a square-root span within 5u. The extended span lies within a few units of
// 2^-64 of that value, so the two differ by less than 2^-45.8 of the span, below 2^7.2
// = 147 of the double span's last-place units. A span more than 1024 of those units
// from any point halfway between two floats therefore stores as the extended span
// does; one nearer is left to the extended computation.

// x^c, for x above zero whose |c ln x| is known to be small enough.
double power(double x, double c) { return std::exp(c * std::log(x)); }

LoadPowers powersOf(const LoadSequence& loads, Units units) {
  LoadPowers p{};
  float load = loads.start;  // whole numbers far below 2^24: every sum is exact
  for (int k = 0; k < kTableRows; ++k) {
    p.load[k] = kgfLoad(load, units);
    const double w = p.load[k];
    p.root[k] = power(w, -double{kOneThird});
    p.square[k] = 1.0 / std::sqrt(w);
    load += loads.step;
  }
  return p;
}

const LoadPowers& loadPowers(Units units) {
  static const LoadPowers kgf = powersOf(kKgfLoads, Units::Kgf);
  static const LoadPowers si = powersOf(kSiLoads, Units::Si);
  return units == Units::Si ? si : kgf;
}

// The row of the table's powers that is the load's, or -1 where the load is none of
// them; the loads lie nearly evenly, so the nearest position finds the row.
int rowOf(const LoadPowers& powers, float load) {
  const double first = powers.load[0];
  const double position = (double{load} - first) / (double{powers.load[1]} - first) + 0.5;
  if (!(position >= 0.0 && position < kTableRows)) return -1;
  const int k = static_cast<int>(position);
  return powers.load[k] == load ? k : -1;
}

using LoadFactors = LoadTableRows::Factors;

LoadFactors loadFactorsOf(float ix, float zx, const RowBasis& basis) {
  const double a = double{basis.modulus} * ix;
  const double b = a * 384.0;
  const double f = double{basis.allowableStress} * zx;
  const double roots[3] = {b / double{basis.simpleFactor}, b / double{basis.twoSpanFactor},
                           a * double{basis.cantileverFactor}};
  const double squares[2] = {f * 800.0, f * 200.0};
  // A root of a value not above zero or not finite is an error or a fault of the
  // extended computation, which reports it; zero under a square root, which it takes
  // as +0, is left to it too. Within these bounds the factors lie from 2^-92 to 2^79
  // (from (2^-170)^1/2 / 100 to (2^170)^1/2 / 100) and the powers from 0.03 to 0.3
  // (W^-1/2 and W^-c for W from 50 to 830): every span of a row lies from 2^-97 to 2^76,
  // where storing it can neither overflow nor lose bits to a subnormal.
  constexpr double kLeast = 0x1p-170;
  constexpr double kMost = 0x1p170;
  LoadFactors section;
  for (double x : {roots[0], roots[1], roots[2], squares[0], squares[1]}) {
    if (!(x >= kLeast && x <= kMost)) return section;
  }
  const double c = kOneThird;
  section.factors[0] = power(roots[0], c) / 100.0;
  section.factors[1] = power(roots[1], c) / 100.0;
  section.factors[2] = std::sqrt(squares[0]) / 100.0;
  section.factors[3] = power(roots[2], c) / 100.0;
  section.factors[4] = std::sqrt(squares[1]) / 100.0;
  section.inDouble = true;
  return section;
}

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// Whether x lies more than 1024 of its last-place units from any point halfway between
// two floats, where the 29 bits the store drops are 1 and then zeros.
bool clearOfHalfway(double x) {
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  constexpr std::uint64_t kMargin = 1024;
  return (bitsOf(x) & 0x1fffffffu) - (kHalfway - kMargin) > 2 * kMargin;
}

// The row of load W in kg/m2, which should be row k of the table's powers.
bool rowInDouble(float load, const LoadFactors& section, const LoadPowers& powers, int k,
                 LoadRow& row) {
  if (!section.inDouble || k < 0 || k >= kTableRows || powers.load[k] != load) return false;
  const double root = powers.root[k];
  const double square = powers.square[k];
  const double spans[5] = {section.factors[0] * root, section.factors[1] * root,
                           section.factors[2] * square, section.factors[3] * root,
                           section.factors[4] * square};
  // Every span lies far inside the range of floats (see loadFactorsOf): only the
  // rounding is to be checked.
  for (double span : spans) {
    if (!clearOfHalfway(span)) return false;
  }
  for (int i = 0; i < 5; ++i) row.spans[i] = static_cast<float>(spans[i]);
  row.load = truncateToInteger(load);
  return true;
}

}  // namespace

bool loadRowInDouble(float load, float ix, float zx, LoadRow& row, const RowBasis& basis) {
  const LoadFactors section = loadFactorsOf(ix, zx, basis);
  for (Units units : {Units::Kgf, Units::Si}) {
    const LoadPowers& powers = loadPowers(units);
    const int k = rowOf(powers, load);
    if (k >= 0) return rowInDouble(load, section, powers, k, row);
  }
  return false;
}

LoadRow computeLoadRow(float load, float ix, float zx, const RowBasis& basis) {
  LoadRow row;
  if (loadRowInDouble(load, ix, zx, row, basis)) [[likely]]
    return row;
  return loadRowInExtended(load, ix, zx, basis);
}

const LoadSequence& loadSequence(Units units) { return units == Units::Si ? kSiLoads : kKgfLoads; }

LoadTableRows::LoadTableRows(float ix, float zx, const RowBasis& basis)
    : ix_(ix),
      zx_(zx),
      basis_(basis),
      loads_(loadSequence(basis.units)),
      powers_(loadPowers(basis.units)),
      section_(loadFactorsOf(ix, zx, basis)) {}

// The loads are whole numbers far below 2^24: start + step i is exactly the load that
// adding the step row after row comes to.
LoadRow LoadTableRows::row(int i) const {
  const float load = loads_.start + loads_.step * static_cast<float>(i);
  const bool si = basis_.units == Units::Si;
  const float kgf = si ? kgfLoad(load, basis_.units) : load;
  LoadRow row;
  if (!rowInDouble(kgf, section_, powers_, i, row)) [[unlikely]]
    row = loadRowInExtended(kgf, ix_, zx_, basis_);
  if (si) row.load = truncateToInteger(load);
  return row;
}

}  // namespace roofspan
