// The built program on a few thousand seeded random inputs: random bytes, and random
// mixtures of answers, junk, huge and tiny numbers, Ctrl-Z, NUL, CR and over-long lines.
// Whatever the input, the program must end in time with a status it may end with, and
// report on the standard error output exactly once exactly when it does not end with 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;

constexpr int kShards = 6;
constexpr int kInputsPerShard = 500;
constexpr std::size_t kOutputPerInputByte = 4096;  // a recalculation of four lines writes a report

// A small generator of our own, so that the inputs are the same on every library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  template <std::size_t N>
  const char* pick(const char* const (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::uint64_t state_;
};

const char* const kAnswers[] = {"1",  "2",   "3",   "",    " 2", "02",  "#2",
                                "1,", "ABC", "1.2", "200", "40", "100", "20"};
const char* const kJunk[] = {"x", "1x", "1#", "##",  "..", "1.5E",   "1.2.3",
                             "-", "+-", "7.", "abc", "\t", "  dir  "};
const char* const kNumbers[] = {"1E38",   "3.4E38",   "3.4028235E38", "1E39",  "-1E38", "1E-38",
                                "1E-45",  "0",        "-0",           "-1",    "6E11",  "5.58E11",
                                "4.46E7", "99999999", "1E10",         "1.5+3", ".001"};
const char* const kLineEnds[] = {"\n", "\r\n", "\r", "\r\r\n", ""};

std::string randomBytes(Random& random) {
  std::string bytes(random.below(600), '\0');
  for (char& c : bytes) c = static_cast<char>(random.below(256));
  return bytes;
}

// One line of a mixture: mostly answers the dialogues take, the rest anything.
std::string randomLine(Random& random) {
  switch (random.below(10)) {
    case 0:
      return random.pick(kJunk);
    case 1:
    case 2:
      return random.pick(kNumbers);
    case 3:
      return std::string(1, random.below(2) == 0 ? '\x1a' : '\0') + random.pick(kAnswers);
    case 4:
      return std::string(100 + random.below(300), static_cast<char>('0' + random.below(10)));
    case 5:
      return randomBytes(random).substr(0, random.below(12));
    default:
      return random.pick(kAnswers);
  }
}

std::string randomMixture(Random& random) {
  std::string input;
  for (std::size_t lines = 1 + random.below(60); lines > 0; --lines) {
    input += randomLine(random);
    input += random.below(8) == 0 ? random.pick(kLineEnds) : "\n";
  }
  if (random.below(4) == 0) input += '\x1a';
  return input;
}

bool isCode(std::string_view code) {
  if (code.size() != 5 || (code[0] != 'F' && code[0] != 'M') || code[1] != '6') return false;
  return code.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// The status a report's code ends the program with, or -1 when it is not one report:
// an empty line, the code with its place, "- " and a message, each line ended by CR LF.
int statusOfReport(std::string_view report) {
  constexpr std::string_view kStart = "\r\nrun-time error ";
  if (report.substr(0, kStart.size()) != kStart) return -1;
  report.remove_prefix(kStart.size());
  std::string_view code = report.substr(0, 5);
  std::size_t placeEnd = report.find("\r\n- ");
  if (!isCode(code) || placeEnd == std::string_view::npos) return -1;
  std::string_view place = report.substr(5, placeEnd - 5);
  bool io = place == ": READ(CON)" || place == ": WRITE(CON)" || place == ": WRITE(PRN)";
  if (code[0] == 'F' ? !io : place != ": MATH") return -1;
  std::string_view message = report.substr(placeEnd + 4);
  if (message.size() < 3 || message.find_first_of("\r\n") != message.size() - 2 ||
      !message.ends_with("\r\n"))
    return -1;
  return code == "M6101" ? 129 : code == "M6103" ? 131 : code == "M6104" ? 132 : 1;
}

class RandomInput : public ::testing::TestWithParam<int> {};

TEST_P(RandomInput, EndsInTimeWithOneReportOrNone) {
  const int shard = GetParam();
  Random random(0x5EED0000u + static_cast<std::uint64_t>(shard));
  for (int i = 0; i < kInputsPerShard; ++i) {
    ChildOptions options;
    options.input = random.below(3) == 0 ? randomBytes(random) : randomMixture(random);
    options.timeoutMilliseconds = 10000;
    // A pause reply is run as a command: it must reach nothing but a program that does nothing.
    options.environment = {{"COMSPEC", "/bin/true"}, {"PATH", "/nonexistent"}};
    ChildResult run = runProgram(options);
    std::string where = "shard " + std::to_string(shard) + " input " + std::to_string(i) + ": " +
                        visible(options.input.substr(0, 200));
    ASSERT_FALSE(run.timedOut) << where;
    ASSERT_TRUE(run.status == 0 || run.status == 1 || run.status == 129 || run.status == 131 ||
                run.status == 132)
        << "status " << run.status << ", " << where;
    if (run.status == 0) {
      ASSERT_EQ(run.errorOutput, "") << where;
    } else {
      ASSERT_EQ(statusOfReport(run.errorOutput), run.status) << visible(run.errorOutput) << where;
    }
    ASSERT_LE(run.output.size() + run.printer.size(),
              kOutputPerInputByte * (options.input.size() + 1))
        << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeded, RandomInput, ::testing::Range(0, kShards));

}  // namespace
}  // namespace roofspan
