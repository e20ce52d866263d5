#pragma once

#include "textio/extended_real.h"

namespace roofspan {

// The natural logarithm and the exponential in the extended format. Each is worked
// out in double-double arithmetic (plain double operations, the same on every IEEE
// machine) to about 100 bits, and that result is rounded once to the 64-bit
// significand: so the last bits, which no routine of the format fixes, are the same
// wherever the program runs. Both are templates over the type, so that the tests can
// hold the processor's format and SoftExtended to the same results.

// A double-double value hi + lo, |lo| at most half a unit of hi's last place.
struct DoubleDouble {
  double hi;
  double lo;
};

// ln(m) for m from 1/sqrt(2) to sqrt(2) given as a double-double.
DoubleDouble logarithmNearOne(DoubleDouble m);
// k * ln 2 + l, for the exponent k of the argument and l = ln(m).
DoubleDouble addMultipleOfLog2(int k, DoubleDouble l);
// e^y = 2^k * the result, for |y| below 11400; the result lies within [0.7, 1.42].
DoubleDouble exponentialReduced(DoubleDouble y, int& k);

// ln x for x above zero; the caller classifies zero and negative arguments. An infinity
// or not-a-number is its own logarithm.
template <typename Real>
Real naturalLogarithm(Real x) {
  if (x.isNaN() || x.isInfinite()) return x;
  int k = x.binaryExponent();
  Real m = x.scaled(-k);  // exact: 1 <= m < 2
  double hi = m.toDouble();
  if (hi > 1.4142135623730951) {
    ++k;
    m = x.scaled(-k);
    hi = m.toDouble();
  }
  const double lo = (m - Real(hi)).toDouble();  // exact: 11 bits beyond hi
  const DoubleDouble result = addMultipleOfLog2(k, logarithmNearOne({hi, lo}));
  return Real(result.hi) + Real(result.lo);
}

// e^y for any y that is a number.
template <typename Real>
Real exponential(Real y) {
  const double hi = y.toDouble();
  if (y.isNaN()) return y;
  if (hi > 11400.0) return Real(__builtin_inf());
  if (hi < -11400.0) return Real(0.0);
  const double lo = (y - Real(hi)).toDouble();
  int k = 0;
  const DoubleDouble result = exponentialReduced({hi, lo}, k);
  return (Real(result.hi) + Real(result.lo)).scaled(k);
}

}  // namespace roofspan
