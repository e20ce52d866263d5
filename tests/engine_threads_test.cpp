// The engine asked by many threads at once: every request's bytes are the ones it makes
// alone. Run under ThreadSanitizer too, where any race it sees fails the test.
#include <gtest/gtest.h>

#include <barrier>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/option_table.h"

namespace roofspan {
namespace {

constexpr std::size_t kThreads = 8;

// The request of a command line, as the command line reads it (names in UTF-8).
Request requestOf(const std::vector<std::string>& words, Charset textCharset = Charset::Utf8) {
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < words.size(); ++i) arguments.push_back(words[i].c_str());
  ParsedOptions parsed = parseOptions(*findCommand(words[0]), arguments, Charset::Utf8);
  EXPECT_EQ(parsed.error, "") << words[0];
  Request request = parsed.options;
  request.formatOptions.textCharset = textCharset;
  return request;
}

// A PDF says when it was made, to the second: the only bytes two makings may differ in.
std::string timeless(const std::string& bytes) {
  static const std::regex kCreated("/CreationDate \\(D:[0-9]{14}Z?\\)");
  return std::regex_replace(bytes, kCreated, "/CreationDate (D:00000000000000Z)");
}

std::string made(const Request& request) {
  const Result result = makeOutput(request);
  if (result.fault) return "fault: " + result.fault->message;
  return timeless(result.output->bytes) + "|" + result.output->mediaType + "|" +
         result.output->fileName + "|" + std::to_string(result.output->status);
}

// Tables of both kinds in every format, with Japanese names to convert and bases of
// both units; checks that hold and that do not; a fault; sheets, charts and printouts
// that the drawing module draws.
std::vector<Request> requests() {
  const std::string date = "2024-05-01";
  return {
      requestOf({"span", "--ix", "200", "--zx", "40", "--name", "折板88型", "--format", "csv"}),
      requestOf({"load", "--ix", "100", "--zx", "20", "--name", "ハゼ式", "--format", "json",
                 "--units", "si"}),
      requestOf({"span", "--ix", "147", "--zx", "16.7", "--name", "角波ｽﾘﾑ"}),
      requestOf({"load", "--ix", "365", "--zx", "52", "--name", "重ね式"}, Charset::EucJp),
      requestOf({"span", "--ix", "1E38", "--zx", "40", "--format", "json"}),
      requestOf({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--name",
                 "山形", "--support", "simple"}),
      requestOf({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--format",
                 "json"}),
      requestOf({"check", "--ix", "80", "--zx", "14.55", "--span", "2.5", "--load", "800",
                 "--format", "csv", "--units", "si", "--deflection", "250", "--support",
                 "cantilever"}),
      requestOf({"span", "--ix", "200", "--zx", "40", "--name", "折板88型", "--format", "pdf",
                 "--project", "第3工場", "--date", date}),
      requestOf({"load", "--ix", "100", "--zx", "20", "--format", "pdf", "--units", "si", "--date",
                 date}),
      requestOf({"span", "--ix", "200", "--zx", "40", "--name", "V-200", "--format", "svg"}),
      requestOf({"load", "--ix", "1607.14", "--zx", "300", "--format", "svg"}),
      requestOf({"span", "--ix", "200", "--zx", "40", "--name", "折板", "--format", "printout"}),
      requestOf({"span", "--ix", "200", "--zx", "40", "--name", "折板88型", "--format", "xlsx",
                 "--project", "第3工場", "--date", date}),
      requestOf({"load", "--ix", "100", "--zx", "20", "--format", "xlsx", "--units", "si", "--date",
                 date}),
      requestOf({"roof",      "--ix",       "200",       "--zx",   "40",
                 "--support", "continuous", "--span",    "3",      "--dead",
                 "20",        "--snow",     "150",       "--wind", "-150",
                 "--region",  "heavy-snow", "--steel-f", "2100",   "--fastener-capacity-per-m",
                 "600",       "--format",   "json"}),
      requestOf({"roof",       "--ix",
                 "200",        "--zx",
                 "40",         "--support",
                 "cantilever", "--span",
                 "1",          "--back-span",
                 "3",          "--dead",
                 "20",         "--snow",
                 "600",        "--steel-f",
                 "2100",       "--fastener-capacity",
                 "100",        "--fastener-pitch",
                 "250",        "--format",
                 "pdf",        "--date",
                 date}),
      requestOf({"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--format",
                 "pdf", "--date", date}),
  };
}

TEST(EngineThreads, EachRequestMadeAtOnceOnEightThreadsIsTheRequestMadeAlone) {
  const std::vector<Request> all = requests();
  std::vector<std::string> alone;
  alone.reserve(all.size());
  for (const Request& request : all) alone.push_back(made(request));
  // The cases are what they say: tables, a fault, checks that hold and that do not,
  // documents drawn.
  EXPECT_NE(alone[0].find("折板88型"), std::string::npos);
  EXPECT_TRUE(alone[4].starts_with("fault: run-time error M6104: MATH")) << alone[4];
  EXPECT_TRUE(alone[5].ends_with("|0")) << alone[5];
  EXPECT_TRUE(alone[7].ends_with("|3")) << alone[7];
  EXPECT_TRUE(alone[8].starts_with("%PDF-")) << alone[8].substr(0, 40);
  EXPECT_TRUE(alone[10].starts_with("<?xml")) << alone[10].substr(0, 40);
  EXPECT_TRUE(alone[12].starts_with("%PDF-")) << alone[12].substr(0, 40);
  EXPECT_TRUE(alone[13].starts_with("PK\x03\x04")) << alone[13].substr(0, 40);  // a zip
  EXPECT_TRUE(alone[15].ends_with("|0")) << alone[15].substr(alone[15].size() - 40);
  EXPECT_TRUE(alone[16].starts_with("%PDF-")) << alone[16].substr(0, 40);
  EXPECT_TRUE(alone[17].starts_with("%PDF-")) << alone[17].substr(0, 40);

  // Every thread makes every request, each starting at another one, all of them
  // released together.
  constexpr int kRounds = 2;
  std::vector<std::vector<std::string>> seen(kThreads);
  std::barrier start(static_cast<std::ptrdiff_t>(kThreads));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
          seen[t].push_back(made(all[(t + i) % all.size()]));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), kRounds * all.size());
    for (std::size_t k = 0; k < seen[t].size(); ++k) {
      const std::size_t i = (t + k) % all.size();
      EXPECT_TRUE(seen[t][k] == alone[i]) << "thread " << t << ", request " << i;
    }
  }
}

}  // namespace
}  // namespace roofspan
