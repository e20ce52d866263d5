#include "tables/load_rows.h"

#include <cmath>

#include "tables/design_constants.h"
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

LoadRow computeLoadRow(float load, float ix, float zx) {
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
