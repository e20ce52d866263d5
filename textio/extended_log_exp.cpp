#include "textio/extended_log_exp.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace roofspan {
namespace {

// The classic error-free transformations and double-double operations. They rely on
// every double operation being rounded once, as written: the build turns off the
// contraction into fused multiply-adds.
DoubleDouble twoSum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

DoubleDouble quickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

DoubleDouble split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

DoubleDouble twoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = split(a);
  const DoubleDouble y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
  DoubleDouble s = twoSum(a.hi, b.hi);
  const DoubleDouble t = twoSum(a.lo, b.lo);
  s = quickTwoSum(s.hi, s.lo + t.hi);
  return quickTwoSum(s.hi, s.lo + t.lo);
}

DoubleDouble negative(DoubleDouble a) { return {-a.hi, -a.lo}; }

DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = twoProduct(a.hi, b.hi);
  return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble divide(DoubleDouble a, DoubleDouble b) {
  const double q1 = a.hi / b.hi;
  DoubleDouble r = add(a, negative(multiply(b, {q1, 0.0})));
  const double q2 = r.hi / b.hi;
  r = add(r, negative(multiply(b, {q2, 0.0})));
  const double q3 = r.hi / b.hi;
  return add(quickTwoSum(q1, q2), {q3, 0.0});
}

constexpr DoubleDouble kLog2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// 1 / (2n + 1) for the series of atanh, n from 0; 22 terms leave less than 2^-110.
constexpr int kLogTerms = 23;
const std::array<DoubleDouble, kLogTerms>& oddReciprocals() {
  static const auto table = [] {
    std::array<DoubleDouble, kLogTerms> t{};
    for (std::size_t n = 0; n < t.size(); ++n) {
      t[n] = divide({1.0, 0.0}, {2.0 * static_cast<double>(n) + 1.0, 0.0});
    }
    return t;
  }();
  return table;
}

// 1 / n! for the series of e^r - 1, n from 1; r is below 2^-9, so ten terms leave
// less than 2^-108 of it.
constexpr int kExpTerms = 10;
const std::array<DoubleDouble, kExpTerms + 1>& factorialReciprocals() {
  static const auto table = [] {
    std::array<DoubleDouble, kExpTerms + 1> t{};
    DoubleDouble factorial = {1.0, 0.0};
    for (std::size_t n = 1; n < t.size(); ++n) {
      factorial = multiply(factorial, {static_cast<double>(n), 0.0});
      t[n] = divide({1.0, 0.0}, factorial);
    }
    return t;
  }();
  return table;
}

}  // namespace

DoubleDouble logarithmNearOne(DoubleDouble m) {
  // ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1) / (m + 1), |s| < 0.172.
  const DoubleDouble s = divide(add(m, {-1.0, 0.0}), add(m, {1.0, 0.0}));
  const DoubleDouble s2 = multiply(s, s);
  const auto& c = oddReciprocals();
  DoubleDouble sum = c[kLogTerms - 1];
  for (int n = kLogTerms - 2; n >= 0; --n) sum = add(multiply(sum, s2), c[n]);
  return multiply(multiply(sum, s), {2.0, 0.0});
}

DoubleDouble addMultipleOfLog2(int k, DoubleDouble l) {
  return add(multiply(kLog2, {static_cast<double>(k), 0.0}), l);
}

DoubleDouble exponentialReduced(DoubleDouble y, int& k) {
  // y = k ln 2 + r with |r| <= ln 2 / 2; e^r from (e^(r/256))^256, squared as
  // e - 1 -> 2 (e - 1) + (e - 1)^2 so that nothing is lost to the leading 1.
  const double nearest = std::nearbyint(y.hi / kLog2.hi);
  k = static_cast<int>(nearest);
  DoubleDouble r = add(y, negative(multiply(kLog2, {nearest, 0.0})));
  r = {r.hi / 256.0, r.lo / 256.0};
  const auto& c = factorialReciprocals();
  DoubleDouble sum = c[kExpTerms];
  for (int n = kExpTerms - 1; n >= 1; --n) sum = add(multiply(sum, r), c[n]);
  DoubleDouble minusOne = multiply(sum, r);
  for (int i = 0; i < 8; ++i) {
    minusOne = add(multiply(minusOne, {2.0, 0.0}), multiply(minusOne, minusOne));
  }
  return add({1.0, 0.0}, minusOne);
}

}  // namespace roofspan
