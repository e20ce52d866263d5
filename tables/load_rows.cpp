#include "tables/load_rows.h"

#include <cmath>
#include <cstdint>

#include "tables/design_constants.h"
#include "tables/single_store.h"
#include "textio/extended_log_exp.h"
#include "textio/extended_real.h"
#include "textio/float_faults.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

using X = ExtendedReal;

constexpr float kStartLoad = 50.0f;  // kg/m2
constexpr float kLoadStep = 10.0f;   // kg/m2
constexpr std::int32_t kLoadLimit = 800;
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

LoadRow loadRowInExtended(float load, float ix, float zx) {
  const X w(load);
  const X hundred(100.0f);
  const X a = X(kElasticModulus) * X(ix);
  const X b = a * X(384.0f);
  LoadRow row;
  row.spans[0] = storeSingle(cubeRoot(quotient(b, w * X(15.0f))) / hundred);
  row.spans[1] = storeSingle(cubeRoot(quotient(b, w * X(9.0f))) / hundred);
  const X f = X(kAllowableStress) * X(zx);
  row.spans[2] = storeSingle(squareRoot(quotient(f * X(800.0f), w)) / hundred);
  row.spans[3] = storeSingle(cubeRoot(quotient(a, w) * X(4.0f)) / hundred);
  row.spans[4] = storeSingle(squareRoot(quotient(f * X(2.0f), w) * hundred) / hundred);
  row.load = truncateToInteger(load);
  return row;
}

namespace {

// The faster way to the same spans, and the argument that it stores the same values.
//
// Every span is the section's factor times the load's power: (b / 15W)^c / 100 is
// b^c times 15^-c / 100 times W^-c, and sqrt(800 f / W) / 100 is sqrt(800 f) / 100
// times W^-1/2. The section's part, b^c and the two square roots, is worked out once
// a table; the rest once a run, for the 77 loads a table computes and the divisors
// 15, 9 and 96 (4a is b / 96); all of it in double precision with the C library's log,
// exp and sqrt. A row is then five products. The spans fall from row to row, so that
// the first row and the last tell, once a table, that every span stores far inside
// the range of floats; a row only asks how near each span is to a rounding point.
//
// Error, with u = 2^-53 and the C library's log and exp each within one unit in the
// last place (2u relative) on every machine the program runs on, whichever way each
// rounds its last bit. The operands are exact in double (a and b have at most 43
// significant bits, f * 800 and f * 200 at most 45). For b from 2^-170 to 2^170,
// |c ln b| is below 40: log b is within 2u |ln b| of ln b, its product with c within
// u |c ln b| more, so the exponent is within 3 * 40 u of c ln b, and exp adds 2u: b^c
// is within 122u. For d and W up to 810, |c ln d| is below 2.3, so d^-c / 100 and the
// load's power are each within (3 * 2.3 + 2) u + u < 10u, and the two products round
// once each: a span is within 144u, less than 2^-45.8, of its exact value; a
// square-root span within 5u. The extended span lies within a few units of 2^-64 of
// that value, so the two differ by less than 2^-45.7 of the span, below 2^7.3 = 158
// of the double span's last-place units. A span more than 1024 of those units from
// any point halfway between two floats therefore stores as the extended span does;
// one nearer is left to the extended computation.

// The loads a table computes: 50, 60, ... 800, and 810, whose row ends it.
constexpr int kTableRows = (kLoadLimit - 50) / 10 + 2;
constexpr std::uint64_t kMargin = 1024;

// The table's loads W = 50 + 10k, and their powers W^-c and W^-1/2; and d^-c / 100
// for the roots' divisors d of b.
struct LoadPowers {
  float load[kTableRows];
  double root[kTableRows];
  double square[kTableRows];
  double rootScale[3];
};

// x^c, for x above zero whose |c ln x| is known to be small enough.
double power(double x, double c) { return std::exp(c * std::log(x)); }

const LoadPowers& loadPowers() {
  static const LoadPowers powers = [] {
    LoadPowers p{};
    for (int k = 0; k < kTableRows; ++k) {
      p.load[k] = kStartLoad + kLoadStep * static_cast<float>(k);
      const double w = p.load[k];
      p.root[k] = power(w, -double{kOneThird});
      p.square[k] = 1.0 / std::sqrt(w);
    }
    const double divisors[3] = {15.0, 9.0, 96.0};
    for (int i = 0; i < 3; ++i) p.rootScale[i] = power(divisors[i], -double{kOneThird}) / 100.0;
    return p;
  }();
  return powers;
}

// The row of the table a load would be, or -1 when it is not among them at all; the
// row's own load tells whether it is that row's.
int tableRowOf(float load) {
  const float position = (load - kStartLoad) / kLoadStep;
  return position >= 0.0f && position < static_cast<float>(kTableRows) ? static_cast<int>(position)
                                                                       : -1;
}

// Whether the factor's spans, from the first row's to the last's, store far inside the
// range of floats; the spans fall from row to row.
bool spansInRange(double factor, const double (&power)[kTableRows]) {
  return farInsideSingleRange(factor * power[kTableRows - 1], factor * power[0]);
}

}  // namespace

LoadSection loadSectionOf(float ix, float zx) {
  LoadSection section;
  section.ix = ix;
  section.zx = zx;
  const double a = double{kElasticModulus} * ix;
  const double b = a * 384.0;
  const double f = double{kAllowableStress} * zx;
  // A root of a value not above zero or not finite is an error or a fault of the
  // extended computation, which reports it; zero under a square root, which it takes
  // as +0, is left to it too.
  constexpr double kLeast = 0x1p-170;
  constexpr double kMost = 0x1p170;
  if (!(b >= kLeast && b <= kMost && f > 0.0 && f <= kMost)) return section;
  const LoadPowers& powers = loadPowers();
  const double root = power(b, double{kOneThird});
  section.factors[0] = root * powers.rootScale[0];
  section.factors[1] = root * powers.rootScale[1];
  section.factors[2] = std::sqrt(f * 800.0) / 100.0;
  section.factors[3] = root * powers.rootScale[2];
  section.factors[4] = std::sqrt(f * 200.0) / 100.0;
  section.inDouble = true;
  for (int i = 0; i < 5; ++i) {
    const bool root = i != 2 && i != 4;
    section.inDouble =
        section.inDouble && spansInRange(section.factors[i], root ? powers.root : powers.square);
  }
  return section;
}

namespace {

// loadRowInDouble for a load that should be row k of the table, with the loads'
// powers at hand.
bool rowInDouble(int k, float load, const LoadSection& section, const LoadPowers& powers,
                 LoadRow& row) {
  if (!section.inDouble || k < 0 || k >= kTableRows || powers.load[k] != load) return false;
  const double root = powers.root[k];
  const double square = powers.square[k];
  const double spans[5] = {section.factors[0] * root, section.factors[1] * root,
                           section.factors[2] * square, section.factors[3] * root,
                           section.factors[4] * square};
  for (double span : spans) {
    if (!clearOfHalfway<kMargin>(span)) return false;
  }
  for (int i = 0; i < 5; ++i) row.spans[i] = static_cast<float>(spans[i]);
  row.load = static_cast<std::int32_t>(load);
  return true;
}

LoadRow computeRow(int k, float load, const LoadSection& section, const LoadPowers& powers) {
  LoadRow row;
  if (rowInDouble(k, load, section, powers, row)) [[likely]]
    return row;
  return loadRowInExtended(load, section.ix, section.zx);
}

}  // namespace

bool loadRowInDouble(float load, const LoadSection& section, LoadRow& row) {
  return rowInDouble(tableRowOf(load), load, section, loadPowers(), row);
}

LoadRow computeLoadRow(float load, const LoadSection& section) {
  return computeRow(tableRowOf(load), load, section, loadPowers());
}

LoadRow computeLoadRow(float load, float ix, float zx) {
  return computeLoadRow(load, loadSectionOf(ix, zx));
}

void runLoadRows(float ix, float zx, LoadRowWriter& writer) {
  const LoadSection section = loadSectionOf(ix, zx);
  const LoadPowers& powers = loadPowers();
  float load = kStartLoad;
  float step = 0.0f;  // added before each row: the first row of every table is load 50
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    load = storeSingle(X(step) + X(load));
    LoadRow row = computeRow(i - 1, load, section, powers);
    if (row.load > kLoadLimit) break;
    writer.writeRow(row);
    step = kLoadStep;
  }
}

}  // namespace roofspan
