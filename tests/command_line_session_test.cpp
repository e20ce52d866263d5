/*
 * Runs the program with the arguments that belong to no table command and checks its status, its
 * output and its error output. Help and version must succeed, a misuse must give status 2 with one
 * line and a hint, and a lost write must give status 1. Most runs go through runWith, which also
 * supplies an answer for the menu, so a program that wrongly went on to the menu would show it in
 * its output. The last test builds its own options because it has to break standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/session.h"

namespace roofspan {
namespace {

using namespace testing;

ChildResult runWith(std::vector<std::string> arguments) {
  ChildOptions options;
  options.argv.reserve(arguments.size() + 1);
  options.argv.emplace_back(ROOFSPAN_BINARY);
  for (std::string& argument : arguments) options.argv.push_back(std::move(argument));
  options.input = "3\n";  // would end the menu at once, if it were shown
  return runProgram(options);
}

TEST(CommandLine, HelpTellsHowToUseTheProgram) {
  ChildResult run = runWith({"--help"});
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this asks whether the help begins
  // with the usage line without searching the rest.
  EXPECT_EQ(run.output.rfind("Usage: roofspan", 0), 0u) << run.output;
  for (const char* topic :
       {"roofspan < answers.txt", "4> report.prn", "lp", "--print-to FILE", "--print-raw",
        "fonts-ipafont-gothic", "Exit status", "roofspan check", "--units si"}) {
    EXPECT_NE(run.output.find(topic), std::string::npos) << topic;
  }
  // The span table's range as its rule says, not a range it seldom reaches.
  EXPECT_EQ(run.output.find("1.00 to 12.00 m"), std::string::npos);
  // The line break is part of the text looked for, so wrapping this paragraph of the help
  // differently fails the test too.
  EXPECT_NE(run.output.find("while the simple-beam load\nis 50 kg/m2 or more, 12.00 m at most"),
            std::string::npos);
  EXPECT_EQ(run.errorOutput, "");
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
  ChildResult run = runWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("roofspan ") + ROOFSPAN_VERSION + "\n");
  EXPECT_EQ(run.errorOutput, "");
}

// The whole error output is compared. The first argument decides which message appears and the
// second is the one quoted: --print-raw followed by --print-to is reported by --print-raw, and the
// reverse order by --print-to. A missing file name, an empty one and an empty value after the
// equals sign all give the same message.
TEST(CommandLine, AnyOtherArgumentIsOneLineNamingItAndAHintWithStatusTwo) {
  const std::string hint = "Try 'roofspan --help' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } misuses[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"3"}, "unknown command '3'"},
      {{""}, "unknown command ''"},
      {{"--help", "--version"}, "--help: takes no other argument ('--version')"},
      {{"--version", "x"}, "--version: takes no other argument ('x')"},
      {{"--print-to"}, "--print-to: no file given"},
      {{"--print-to", ""}, "--print-to: no file given"},
      {{"--print-to="}, "--print-to: no file given"},
      {{"--print-raw", "--print-to", "x.pdf"},
       "--print-raw: takes no other argument ('--print-to')"},
      {{"--print-to", "x.pdf", "--print-raw"},
       "--print-to: takes one file and no other argument ('--print-raw')"},
      {{"--print-to=x.pdf", "y"}, "--print-to: takes one file and no other argument ('y')"},
      {{"--print-raw", "x"}, "--print-raw: takes no other argument ('x')"},
  };
  for (const auto& misuse : misuses) {
    ChildResult run = runWith(misuse.arguments);
    EXPECT_EQ(run.status, 2) << misuse.problem;
    EXPECT_EQ(run.output, "") << "no menu either: " << misuse.problem;
    EXPECT_EQ(run.errorOutput, "roofspan: " + misuse.problem + "\n" + hint);
    EXPECT_EQ(run.printer, "");
  }
}

TEST(CommandLine, HelpAndVersionTellAWriteTheyLoseInOneLine) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*arrange)(ChildOptions&);
    std::string reason;
  } outputs[] = {
      {"a full disk", [](ChildOptions& o) { o.outputPath = "/dev/full"; },
       "No space left on device"},
      // Started with SIGPIPE at its default, as a shell starts it: the program must not
      // die of the reader that has gone.
      {"a reader that has gone", [](ChildOptions& o) { o.outputPipeClosed = true; }, "Broken pipe"},
  };
  for (const auto& output : outputs) {
    for (const char* argument : {"--help", "--version"}) {
      ChildOptions options;
      options.argv = {ROOFSPAN_BINARY, argument};
      options.inputClosed = true;
      // Each run starts from fresh options, so the change made for one output cannot carry over to
      // the next.
      output.arrange(options);
      ChildResult run = runProgram(options);
      EXPECT_EQ(run.status, 1) << argument << " to " << output.name;
      EXPECT_EQ(run.errorOutput, "roofspan: standard output: " + output.reason + "\n")
          << argument << " to " << output.name;
    }
  }
}

}  // namespace
}  // namespace roofspan
