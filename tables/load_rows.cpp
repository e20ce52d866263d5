#include "tables/load_rows.h"

#include <cmath>

#include "tables/design_constants.h"
#include "tables/single_rounding.h"
#include "textio/float_faults.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

using Extended = long double;

constexpr float kStartLoad = 50.0f;  // kg/m2
constexpr float kLoadStep = 10.0f;   // kg/m2
constexpr std::int32_t kLoadLimit = 800;
constexpr std::int32_t kRowBound = 91;

// The single-precision value nearest 1/3: the cube roots are exp(c * ln x) with it.
constexpr float kOneThird = 1.0f / 3.0f;

// The step added to the load before each row; like the span table's, it outlives a table.
float loadStep = 0.0f;

// The logarithm's argument is classified first, so that its errors are reported as
// such and never reach the floating-point fault check.
Extended logarithm(Extended x) {
  if (x == 0) runTimeError(ErrorCode::LogSingularity);
  if (x < 0) runTimeError(ErrorCode::LogDomain);
  return std::log(x);
}

Extended squareRoot(Extended x) {
  if (x < 0) runTimeError(ErrorCode::SqrtDomain);
  return x == 0 ? Extended{0} : std::sqrt(x);
}

Extended cubeRoot(Extended x) { return std::exp(Extended{kOneThird} * logarithm(x)); }

}  // namespace

LoadRow loadRowInExtended(float load, float ix, float zx) {
  const Extended w = load;
  const Extended a = Extended{kElasticModulus} * ix;
  const Extended b = a * 384.0f;
  LoadRow row;
  row.spans[0] = storeSingle(cubeRoot(quotient(b, w * 15.0f)) / 100.0f);
  row.spans[1] = storeSingle(cubeRoot(quotient(b, w * 9.0f)) / 100.0f);
  const Extended f = Extended{kAllowableStress} * zx;
  row.spans[2] = storeSingle(squareRoot(quotient(f * 800.0f, w)) / 100.0f);
  row.spans[3] = storeSingle(cubeRoot(quotient(a, w) * 4.0f) / 100.0f);
  row.spans[4] = storeSingle(squareRoot(quotient(f * 2.0f, w) * 100.0f) / 100.0f);
  row.load = truncateToInteger(load);
  return row;
}

namespace {

// x^c with c the float nearest 1/3, for x above zero and finite.
double cubeRootInDouble(double x) { return std::exp(double{kOneThird} * std::log(x)); }

// A span to store, when it is normal in single precision and clear of halfway points.
bool storable(double span) { return span != 0 && inSingleRange(span) && clearOfHalfway(span); }

}  // namespace

bool loadRowInDouble(float load, float ix, float zx, LoadRow& row) {
  // The operands of the quotients are exact in double, as in the span table (w * 15
  // and w * 9 have at most 28 significant bits), and each quotient is correctly rounded
  // in both precisions. For x from 2^-170 to 2^170, |c ln x| is below 40, and the cube
  // root then adds at most 1.5 |c ln x| + 1 units of 2^-52 from the logarithm, the
  // product and the exponential; the square root and the hundredth a unit or two. The
  // spans are so within 2^-45 of the exact values, and the extended ones far closer.
  const double w = load;
  const double a = double{kElasticModulus} * ix;
  const double b = a * 384.0;
  const double f = double{kAllowableStress} * zx;
  const double simple = b / (w * 15.0);
  const double twoSpan = b / (w * 9.0);
  const double bending = (f * 800.0) / w;
  const double cantilever = (a / w) * 4.0;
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

LoadRow computeLoadRow(float load, float ix, float zx) {
  LoadRow row;
  if (loadRowInDouble(load, ix, zx, row)) [[likely]]
    return row;
  return loadRowInExtended(load, ix, zx);
}

void runLoadRows(float ix, float zx, LoadRowWriter& writer) {
  float load = kStartLoad;
  for (std::int32_t i = 1; i <= kRowBound; ++i) {
    load = storeSingle(Extended{loadStep} + load);
    LoadRow row = computeLoadRow(load, ix, zx);
    if (row.load > kLoadLimit) break;
    writer.writeRow(row);
    loadStep = kLoadStep;
  }
  loadStep = 0.0f;
}

void resetLoadRows() { loadStep = 0.0f; }

}  // namespace roofspan
