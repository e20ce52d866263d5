// Whole reports, written by the real dialogues to devices that keep them in storage.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_dialogue.h"
#include "tests/fake_host.h"

namespace roofspan {
namespace {

// One section on the screen: its report, the pause answered, then the closing answer 3.
constexpr std::string_view kScreenReport = "2\r\nBENCH\r\n0.6\r\n1608\r\n300\r\n\r\n3\r\n";
// The same section sent to the printer.
constexpr std::string_view kPrintedReport = "1\r\nBENCH\r\n0.6\r\n1608\r\n300\r\n3\r\n";

// Runs the table's dialogue once per iteration, with the units started afresh.
void runReports(benchmark::State& state, const TableSpec& table, std::string_view script) {
  // Storage for the bytes, so that the devices allocate nothing while they are timed.
  static std::array<char, 1 << 17> console, printer, errors;
  static testing::FakeHost host;
  host.output.storage = console;
  host.printer.storage = printer;
  host.errorOutput.storage = errors;
  host.buffered = true;  // as off a terminal: each record goes out in a block
  std::size_t bytes = 0;
  for (auto _ : state) {
    host.startWithScript(script);
    runTableDialogue(host.runtime(), table);
    host.flush();  // the bytes still in the blocks, as the end of a run sends them
    bytes += host.output.total + host.printer.total;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_SpanReportOnScreen(benchmark::State& state) {
  runReports(state, kSpanTable, kScreenReport);
}
BENCHMARK(BM_SpanReportOnScreen);

void BM_LoadReportOnScreen(benchmark::State& state) {
  runReports(state, kLoadTable, kScreenReport);
}
BENCHMARK(BM_LoadReportOnScreen);

void BM_SpanReportPrinted(benchmark::State& state) {
  runReports(state, kSpanTable, kPrintedReport);
}
BENCHMARK(BM_SpanReportPrinted);

void BM_LoadReportPrinted(benchmark::State& state) {
  runReports(state, kLoadTable, kPrintedReport);
}
BENCHMARK(BM_LoadReportPrinted);

}  // namespace
}  // namespace roofspan
