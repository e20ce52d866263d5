// Counts heap allocations while whole reports are written. The global operator new is
// replaced here, so this file is an executable of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "engine/option_table.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_dialogue.h"
#include "tests/fake_host.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  std::size_t align = static_cast<std::size_t>(alignment);
  void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace roofspan {
namespace {

using testing::FakeHost;

// Two reports of one section on the printer (the second a recalculation), then a
// new section whose report goes to the screen and is followed by the pause.
std::string dialogueScript(const char* ix, const char* zx) {
  std::string section = std::string("0.6\r\n") + ix + "\r\n" + zx + "\r\n";
  return "1\r\nALLOC TEST\r\n" + section + "1\r\n" + section + "2\r\n" + "2\r\nALLOC TEST 2\r\n" +
         section + "\r\n" + "3\r\n";
}

// Allocations made while a table dialogue runs from its first prompt to its closing
// answer 3, after the units are started on the host.
long allocationsDuring(const TableSpec& table, FakeHost& host, const std::string& script) {
  host.startWithScript(script);
  allocations = 0;
  counting = true;
  try {
    runTableDialogue(host.runtime(), table);
  } catch (const RunTimeFault&) {
    counting = false;
    ADD_FAILURE() << "the dialogue raised a run-time error";
  }
  counting = false;
  host.flush();
  return allocations;
}

bool isRowByte(char c) { return c == ' ' || c == '.' || c == '-' || (c >= '0' && c <= '9'); }

// Lines of the bytes that look like table rows: 73 columns of digits, points and blanks.
int rowLines(std::string_view bytes) {
  int rows = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    bool row = line.size() == 73 && line.find_first_of("0123456789") != line.npos;
    for (char c : line) row = row && isRowByte(c);
    rows += row;
    start = end + 2;
  }
  return rows;
}

// Storage for the devices, made before anything is counted.
struct Storage {
  std::array<char, 1 << 17> console{}, printer{}, errors{};
};

void attach(FakeHost& host, Storage& storage) {
  host.output.storage = storage.console;
  host.printer.storage = storage.printer;
  host.errorOutput.storage = storage.errors;
}

// Each report is written to devices as they are, and through the buffers a file or a
// pipe gets, where records go straight into the buffer.
class ReportAllocations : public ::testing::TestWithParam<bool> {};

TEST_P(ReportAllocations, AFullSpanReportAllocatesNothing) {
  static Storage storage;
  static FakeHost host;
  host.buffered = GetParam();
  attach(host, storage);
  EXPECT_EQ(allocationsDuring(kSpanTable, host, dialogueScript("1608", "300")), 0);
  // All 111 rows, twice on the printer and once on the screen, ending at 12.00 m with
  // the loads 50, 83, 233, 7 and 58.
  EXPECT_EQ(rowLines(host.printer.kept()), 2 * 111);
  EXPECT_EQ(rowLines(host.output.kept()), 111);
  const std::string lastRow = std::string(6, ' ') + "  12.00" + std::string(4 + 6, ' ') + "50" +
                              std::string(4 + 6, ' ') + "83" + std::string(4 + 5, ' ') + "233" +
                              std::string(4 + 7, ' ') + "7" + std::string(4 + 6, ' ') + "58";
  EXPECT_NE(host.output.kept().find("\r\n" + lastRow + "\r\n"), std::string_view::npos);
  EXPECT_EQ(host.errorOutput.total, 0u);
  EXPECT_LT(host.output.total, storage.console.size()) << "the console's bytes were cut";
}

TEST_P(ReportAllocations, AFullLoadReportAllocatesNothing) {
  static Storage storage;
  static FakeHost host;
  host.buffered = GetParam();
  attach(host, storage);
  EXPECT_EQ(allocationsDuring(kLoadTable, host, dialogueScript("1608", "300")), 0);
  EXPECT_EQ(rowLines(host.printer.kept()), 2 * 76);
  EXPECT_EQ(rowLines(host.output.kept()), 76);
  // The last row is the load of 800 kg/m2.
  EXPECT_NE(host.output.kept().find("\r\n" + std::string(6 + 4, ' ') + "800 "),
            std::string_view::npos);
  EXPECT_EQ(host.errorOutput.total, 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, ReportAllocations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Buffered" : "Unbuffered";
                         });

// The allocations of a table the engine makes as CSV, and its rows.
std::pair<long, std::size_t> csvAllocations(const char* ix, const char* zx) {
  const char* arguments[] = {"--ix", ix, "--zx", zx, "--format", "csv"};
  const ParsedOptions parsed = parseOptions(*findCommand("span"), arguments, Charset::Utf8);
  EXPECT_EQ(parsed.error, "");
  allocations = 0;
  counting = true;
  const Result result = makeOutput(parsed.options);
  counting = false;
  EXPECT_TRUE(result.output);
  const std::string& csv = result.output->bytes;
  const auto lines = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
  return {allocations.load(), lines - 1};
}

// The rows go into storage that grows by doubling: more rows take a few more
// allocations, never one for each row or cell.
TEST(EngineAllocations, ATableMadeAsCsvTakesNoAllocationForEachRow) {
  const auto [fewer, fewerRows] = csvAllocations("200", "40");
  const auto [more, moreRows] = csvAllocations("2000", "300");
  ASSERT_EQ(fewerRows, 50u);  // 1.00 to 5.90 m
  ASSERT_EQ(moreRows, 111u);  // every span to 12.00 m
  EXPECT_LT(more - fewer, static_cast<long>(moreRows - fewerRows) / 4)
      << fewer << " allocations for " << fewerRows << " rows, " << more << " for " << moreRows;
}

// The counter itself must see an allocation made between the markers.
TEST(AllocationCounter, SeesAnAllocation) {
  static void* volatile kept = nullptr;
  allocations = 0;
  counting = true;
  kept = ::operator new(64);
  counting = false;
  ::operator delete(kept);
  EXPECT_EQ(allocations, 1);
}

}  // namespace
}  // namespace roofspan
