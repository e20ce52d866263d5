// The row computations of both tables and the number fields, one call at a time.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "tables/load_rows.h"
#include "tables/span_rows.h"
#include "textio/field_format.h"

namespace roofspan {
namespace {

constexpr float kIx = 1608.0f;  // cm4/m: a section whose span table has all 111 rows
constexpr float kZx = 300.0f;   // cm3/m

void BM_ComputeSpanRow(benchmark::State& state) {
  float span = 100.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeSpanRow(span, kIx, kZx));
    span = span < 1200.0f ? span + 10.0f : 100.0f;
  }
}
BENCHMARK(BM_ComputeSpanRow);

void BM_ComputeLoadRow(benchmark::State& state) {
  float load = 50.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeLoadRow(load, kIx, kZx));
    load = load < 800.0f ? load + 10.0f : 50.0f;
  }
}
BENCHMARK(BM_ComputeLoadRow);

// The values the reports show: the spans of both tables' rows.
std::vector<float> reportValues() {
  std::vector<float> values;
  for (int load = 50; load <= 800; load += 10) {
    LoadRow row = computeLoadRow(static_cast<float>(load), kIx, kZx);
    values.insert(values.end(), row.spans, row.spans + 5);
  }
  for (int span = 100; span <= 1200; span += 10) {
    values.push_back(computeSpanRow(static_cast<float>(span), kIx, kZx).span);
  }
  return values;
}

// The fixed field on the reports' values; the arguments are its width and decimals.
void BM_FixedField(benchmark::State& state) {
  const std::vector<float> values = reportValues();
  const auto width = static_cast<std::size_t>(state.range(0));
  const auto decimals = static_cast<int>(state.range(1));
  std::size_t i = 0;
  char field[kMaxFieldWidth];
  for (auto _ : state) {
    writeFixedField(values[i], width, decimals, field);
    benchmark::DoNotOptimize(field);
    i = i + 1 < values.size() ? i + 1 : 0;
  }
}
BENCHMARK(BM_FixedField)->Args({7, 2})->Args({8, 3})->Args({5, 2});

void BM_IntegerField(benchmark::State& state) {
  std::int32_t v = 0;
  char field[8];
  for (auto _ : state) {
    writeIntegerField(v, 8, field);
    benchmark::DoNotOptimize(field);
    v = v < 100000 ? v + 37 : 0;
  }
}
BENCHMARK(BM_IntegerField);

}  // namespace
}  // namespace roofspan
