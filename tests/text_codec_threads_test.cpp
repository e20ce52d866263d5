// Character-set conversion from many threads at once, as requests served side by side
// convert their names: each conversion and each decoder has a converter of its own, so
// no thread sees another's half-done state. The ThreadSanitizer build (ROOFSPAN_TSAN)
// runs this too.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_codec.h"

namespace roofspan {
namespace {

// A text in each character set, the bytes worked out from the code tables: 表 is
// Shift-JIS 95 5C (JIS 49 3D), the full-width minus of code page 932 is 81 7C (JIS 21 5D),
// モ メ ン ト are JIS 25 62, 25 61, 25 73, 25 48, and half-width ｱ is B1 (EUC-JP after SS2).
struct Spelling {
  std::string cp932, utf8, eucJp;
};
const std::array<Spelling, 4> kSpellings = {{
    {"BENCH PLATE", "BENCH PLATE", "BENCH PLATE"},
    {"\x95\x5C", "\xE8\xA1\xA8", "\xC9\xBD"},
    {"\x83\x82\x81\x7C\x83\x81\x83\x93\x83\x67",
     "\xE3\x83\xA2\xEF\xBC\x8D\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88",
     "\xA5\xE2\xA1\xDD\xA5\xE1\xA5\xF3\xA5\xC8"},
    {"P-\xB1 0.6", "P-\xEF\xBD\xB1 0.6", "P-\x8E\xB1 0.6"},
}};

// Every way through the converters once, for one spelling: what came out wrong, or "".
std::string convertEveryWay(const Spelling& s) {
  if (cp932From(Charset::Utf8, s.utf8) != s.cp932) return "from UTF-8: " + s.utf8;
  if (cp932From(Charset::EucJp, s.eucJp) != s.cp932) return "from EUC-JP: " + s.utf8;
  if (cp932To(Charset::Utf8, s.cp932) != s.utf8) return "to UTF-8: " + s.utf8;
  if (cp932To(Charset::EucJp, s.cp932) != s.eucJp) return "to EUC-JP: " + s.utf8;
  // A decoder of its own, fed a byte at a time: every double-byte character is cut.
  Cp932Decoder decoder(Charset::Utf8);
  std::string decoded;
  for (char byte : s.cp932) decoder.decode(std::string_view(&byte, 1), decoded);
  decoder.finish(decoded);
  if (decoded != s.utf8) return "decoded piece by piece: " + s.utf8;
  return "";
}

TEST(ConvertersInThreads, EightThreadsConvertingAtOnceEachGetTheirOwnText) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<int> ready{0};
  std::vector<std::string> faults(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // All start together, so that their conversions overlap from the first.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int round = 0; round < kRounds && faults[t].empty(); ++round) {
        faults[t] = convertEveryWay(kSpellings[(round + t) % kSpellings.size()]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
}

}  // namespace
}  // namespace roofspan
