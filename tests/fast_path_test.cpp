// Fast code against plain references: the word-wise byte runs, the number fields'
// inline branches, and the float checks made on the stored value.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/byte_runs.h"
#include "textio/field_format.h"
#include "textio/float_faults.h"

namespace roofspan {
namespace {

using testing::FakeHost;
using testing::report;

constexpr char kGuard = '#';

// A run of n bytes at offset 3 of a guarded buffer, with the bytes around it checked.
void expectRunOnly(const char (&buffer)[96], std::size_t n, const std::string& run) {
  EXPECT_EQ(std::string(buffer + 3, n), run) << "n " << n;
  for (std::size_t i = 0; i < sizeof buffer; ++i) {
    if (i < 3 || i >= 3 + n) {
      ASSERT_EQ(buffer[i], kGuard) << "byte " << i << " of n " << n;
    }
  }
}

TEST(ByteRuns, FillTouchesExactlyItsRun) {
  for (std::size_t n = 0; n <= 80; ++n) {
    char buffer[96];
    std::memset(buffer, kGuard, sizeof buffer);
    fillRun(buffer + 3, ' ', n);
    expectRunOnly(buffer, n, std::string(n, ' '));
  }
}

TEST(ByteRuns, CopyTouchesExactlyItsRun) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!?";
  for (std::size_t n = 0; n <= source.size(); ++n) {
    char buffer[96];
    std::memset(buffer, kGuard, sizeof buffer);
    copyRun(buffer + 3, source.data(), n);
    expectRunOnly(buffer, n, source.substr(0, n));
  }
}

// Integer w as printf right-justifies it, or w asterisks when it is wider.
std::string integerReference(std::int32_t v, std::size_t width) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", v);
  const auto size = static_cast<std::size_t>(length);
  if (size > width) return std::string(width, '*');
  return std::string(width - size, ' ') + std::string(text, size);
}

// Values at every change of digit count, signs, and the ends of the range.
std::vector<std::int32_t> integerCases() {
  std::vector<std::int32_t> values = {0, 1, -1, 50, 17920, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (std::int64_t p = 10; p <= 1000000000; p *= 10) {
    for (std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(static_cast<std::int32_t>(v));
      values.push_back(static_cast<std::int32_t>(-v));
    }
  }
  return values;
}

TEST(IntegerField, WritesExactlyItsWidth) {
  for (std::int32_t v : integerCases()) {
    for (std::size_t width = 0; width <= kMaxFieldWidth; width += width < 12 ? 1 : 13) {
      char buffer[96];
      std::memset(buffer, kGuard, sizeof buffer);
      writeIntegerField(v, width, buffer + 3);
      expectRunOnly(buffer, width, integerReference(v, width));
      if (::testing::Test::HasFailure()) FAIL() << v << " in " << width;
    }
  }
}

// The fixed field's inline branch against its digit-by-digit branch, which takes
// every value; both write exactly the width.
TEST(FixedField, BothBranchesWriteTheSameBytes) {
  std::mt19937 random(413);
  std::vector<float> values = {0.0f,          -0.0f,    0.005f,     -0.005f,  0.994999f,   1.0f,
                               9.995f,        -99.995f, 9999999.0f, 1e7f,     123456.789f, FLT_MAX,
                               -FLT_TRUE_MIN, NAN,      INFINITY,   -INFINITY};
  for (int i = 0; i < 3000; ++i)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  std::uniform_real_distribution<float> small(-2000.0f, 2000.0f);
  for (int i = 0; i < 3000; ++i) values.push_back(small(random));
  for (float x : values) {
    for (std::size_t width : {0, 1, 2, 5, 7, 8, 9, 12, 40, 64}) {
      for (int decimals : {-1, 0, 1, 2, 3, 7, 8, 12}) {
        char buffer[96];
        std::memset(buffer, kGuard, sizeof buffer);
        writeFixedField(x, width, decimals, buffer + 3);
        std::string byDigits(width, '\0');
        writeFixedFieldByDigits(x, width, decimals, byDigits.data());
        expectRunOnly(buffer, width, byDigits);
        if (::testing::Test::HasFailure()) FAIL() << x << " in " << width << "." << decimals;
      }
    }
  }
}

class StoredValueChecks : public ::testing::Test {
 protected:
  void SetUp() override { fake.start(); }
  // The status a run of the operation ends with: 0 when it raises nothing.
  template <typename Operation>
  int faultStatus(Operation operation) {
    fake.start();
    return fake.run(operation);
  }
  FakeHost fake;
};

// One unit of the extended format below the point halfway between the largest float
// and 2^128.
const ExtendedReal kBelowHalfwayToOverflow =
    ExtendedReal::fromSoft(SoftExtended::fromBits(0x407e, 0xffffff7fffffffffu));

TEST_F(StoredValueChecks, NotANumberAndInfinityFaultAsBeforeTheStore) {
  const ExtendedReal nan(std::numeric_limits<double>::quiet_NaN());
  const ExtendedReal inf(std::numeric_limits<double>::infinity());
  EXPECT_EQ(faultStatus([&] { storeSingle(nan); }), 129);  // invalid
  EXPECT_EQ(fake.errorOutput.bytes,
            report("run-time error M6101: MATH", "- floating-point error: invalid"));
  EXPECT_EQ(faultStatus([&] { storeSingle(inf); }), 132);  // overflow
  EXPECT_EQ(faultStatus([&] { storeSingle(-inf); }), 132);
  EXPECT_EQ(faultStatus([&] { storeSingle(kBelowHalfwayToOverflow); }), 0);  // below halfway
  EXPECT_EQ(faultStatus([] { truncateToInteger(NAN); }), 129);
  EXPECT_EQ(faultStatus([] { truncateToInteger(INFINITY); }), 129);
  EXPECT_EQ(faultStatus([] { truncateToInteger(-INFINITY); }), 129);
}

TEST_F(StoredValueChecks, StoresKeepTheirRoundingAndSign) {
  EXPECT_EQ(storeSingle(kBelowHalfwayToOverflow), FLT_MAX);
  EXPECT_TRUE(std::signbit(storeSingle(ExtendedReal(-0.0))));
  EXPECT_EQ(storeSingle(ExtendedReal(0x1.000001p0)), 1.0f);  // a tie rounds to even
  EXPECT_EQ(storeSingle(ExtendedReal(0x1.000003p0)), 0x1.000004p0f);
  EXPECT_EQ(truncateToInteger(2147483520.0f), 2147483520);
  EXPECT_EQ(truncateToInteger(-2147483648.0f), INT32_MIN);
}

}  // namespace
}  // namespace roofspan
