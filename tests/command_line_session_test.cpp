#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;

ChildResult runWith(std::vector<std::string> arguments) {
  ChildOptions options;
  options.argv = std::move(arguments);
  options.argv.insert(options.argv.begin(), ROOFSPAN_BINARY);
  options.input = "3\n";  // would end the menu at once, if it were shown
  return runProgram(options);
}

TEST(CommandLine, HelpTellsHowToUseTheProgram) {
  ChildResult run = runWith({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("Usage: roofspan", 0), 0u) << run.output;
  for (const char* topic : {"roofspan < answers.txt", "4> report.prn", "lp", "--print-to FILE",
                            "--print-raw", "fonts-ipafont-gothic", "Exit status"}) {
    EXPECT_NE(run.output.find(topic), std::string::npos) << topic;
  }
  EXPECT_EQ(run.errorOutput, "");
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
  ChildResult run = runWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("roofspan ") + ROOFSPAN_VERSION + "\n");
  EXPECT_EQ(run.errorOutput, "");
}

TEST(CommandLine, AnyOtherArgumentGetsTheUsageOnStandardErrorAndStatusTwo) {
  const std::string usage = runWith({"--help"}).output;
  const std::vector<std::vector<std::string>> misuses = {{"--bogus"},
                                                         {"-h"},
                                                         {"3"},
                                                         {""},
                                                         {"--help", "--version"},
                                                         {"--version", "x"},
                                                         {"--print-to"},
                                                         {"--print-to", ""},
                                                         {"--print-to="},
                                                         {"--print-raw", "--print-to", "x.pdf"},
                                                         {"--print-to", "x.pdf", "--print-raw"},
                                                         {"--print-raw", "x"}};
  for (const auto& arguments : misuses) {
    ChildResult run = runWith(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.output, "") << "no menu either: " << arguments[0];
    EXPECT_EQ(run.errorOutput, usage) << arguments[0];
    EXPECT_EQ(run.printer, "");
  }
}

}  // namespace
}  // namespace roofspan
