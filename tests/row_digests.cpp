// Prints, for each of N random sections, a digest of every row of both tables, one
// line per section: scripts/cross-check compares these lines between builds for
// different processors. The sections are drawn from the generator's raw bits alone,
// so every build draws the same ones: typed decimal texts read as the fixed field
// reads them, floats of every magnitude a section can have, and negative ones.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tables/load_rows.h"
#include "tables/span_rows.h"
#include "textio/input_conversion.h"

namespace roofspan {
namespace {

// FNV-1a over the rows' bytes, taken in a fixed order.
class Digest {
 public:
  void add(std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      value_ = (value_ ^ ((word >> (8 * i)) & 0xffu)) * 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

class SpanDigest final {
 public:
  void writeRow(const SpanRow& row) {
    digest.add(std::bit_cast<std::uint32_t>(row.span));
    for (std::int32_t load : row.loads) digest.add(static_cast<std::uint32_t>(load));
  }
  Digest digest;
};

class LoadDigest final {
 public:
  void writeRow(const LoadRow& row) {
    digest.add(static_cast<std::uint32_t>(row.load));
    for (float span : row.spans) digest.add(std::bit_cast<std::uint32_t>(span));
  }
  Digest digest;
};

// A section value as typed: up to ten characters of digits, a point and an exponent.
float typedValue(std::mt19937& random) {
  std::string text = std::to_string(random() % 100000);
  const std::uint32_t form = random() % 4;
  if (form >= 1) text.insert(text.size() - random() % text.size(), ".");
  if (form == 3) text += "E" + std::to_string(static_cast<int>(random() % 12) - 6);
  return convertFixed(text, 0).value;
}

// A float from 2^-20 to 2^50 with random significand bits.
float anyMagnitude(std::mt19937& random) {
  const auto exponent = static_cast<std::uint32_t>(127 - 20 + random() % 70);
  return std::bit_cast<float>(exponent << 23 | static_cast<std::uint32_t>(random() & 0x7fffffu));
}

float sectionValue(std::mt19937& random) {
  return random() % 2 == 0 ? typedValue(random) : anyMagnitude(random);
}

}  // namespace
}  // namespace roofspan

int main(int argc, char** argv) {
  using namespace roofspan;
  const long sections = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  std::mt19937 random(14);
  for (long i = 0; i < sections; ++i) {
    const float ix = sectionValue(random);
    const float zx = sectionValue(random);
    const bool negative = random() % 8 == 0;  // the span table takes any sign
    SpanDigest span;
    runSpanRows(negative ? -ix : ix, zx, span);
    LoadDigest load;
    if (ix > 0) runLoadRows(ix, zx, load);  // zero or below is a logarithm's error
    std::printf("%08x %08x %016llx %016llx\n", std::bit_cast<std::uint32_t>(ix),
                std::bit_cast<std::uint32_t>(zx),
                static_cast<unsigned long long>(span.digest.value()),
                static_cast<unsigned long long>(load.digest.value()));
  }
  return 0;
}
