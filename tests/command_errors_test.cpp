// The commands' ways out, run as a user runs them: a bad option is one line and a hint
// with status 2, a fault its run-time error report, and either leaves any file as it
// was; a file written is there whole; a write that fails is told with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/command_run.h"
#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The locale stays at runCommand's default, C.UTF-8, for each command run through here.
ChildResult command(const std::vector<std::string>& arguments) { return runCommand(arguments); }

TEST(CommandErrors, BadOptionsAreOneLineAndTheHintWithStatusTwoAndNoFile) {
  struct Case {
    // The first element has to be the subcommand, since the hint is checked as "roofspan <first
    // element> --help".
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // what the first line must name
  } cases[] = {
      {{"span", "--zx", "40"}, {"--ix"}},
      {{"load", "--ix", "100"}, {"--zx"}},
      {{"span", "--ix", "200", "--zx", "40", "--bogus"}, {"--bogus"}},
      {{"span", "--ix", "200", "--zx", "40", "-x"}, {"-x"}},
      {{"span", "--ix", "abc", "--zx", "40"}, {"--ix", "abc"}},
      {{"span", "--ix", "200", "--zx", "1.5E"}, {"--zx", "1.5E"}},
      {{"span", "--ix", "..", "--zx", "40"}, {"--ix", ".."}},
      {{"span", "--ix", "1.2.3", "--zx", "40"}, {"--ix", "1.2.3"}},
      {{"load", "--ix", "1E39", "--zx", "40"}, {"--ix", "1E39"}},
      {{"load", "--ix", "100", "--zx", "20", "--t", "1a"}, {"--t", "1a"}},
      {{"span", "--ix", "1,5", "--zx", "40"}, {"--ix", "1,5"}},
      {{"span", "--ix", "12345678901", "--zx", "40"}, {"--ix", "12345678901"}},
      {{"span", "--ix", "200", "--zx", "40", "--format", "xml"}, {"--format", "xml"}},
      {{"span", "--ix", "200", "--zx"}, {"--zx"}},
      {{"span", "--ix", "200", "--zx", "40", "--name", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNO"},
       {"--name", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNO"}},
      {{"span", "--ix", "200", "--zx", "40", "--bom"}, {"--bom"}},
      // What has no stiffness or strength, or no thickness, before any arithmetic.
      {{"load", "--ix", "0", "--zx", "20"}, {"--ix", "'0'"}},
      {{"load", "--ix", "-1", "--zx", "20"}, {"--ix", "'-1'"}},
      {{"load", "--ix", "100", "--zx", "-20"}, {"--zx", "'-20'"}},
      {{"span", "--ix", "", "--zx", "40"}, {"--ix", "''"}},
      {{"span", "--ix", "200", "--zx", "0"}, {"--zx", "'0'"}},
      {{"span", "--ix", "200", "--zx", "40", "--t", "-1"}, {"--t", "'-1'"}},
      {{"span", "--ix", "1", "--ix", "2", "--zx", "40"}, {"--ix", "more than once"}},
      {{"span", "--ix", "1,5", "--zx", "40"}, {"--ix", "'1,5'", "write 1.5"}},
      {{"span", "--ix", "200", "--zx", "40", "--units", "si"},
       {"--units", "csv, json, pdf, svg and xlsx"}},
      {{"load", "--ix", "200", "--zx", "40", "--modulus", "2E6", "--format", "printout"},
       {"--modulus", "--format printout"}},
      {{"span", "--ix", "200", "--zx", "40", "--project", std::string(41, 'x')}, {"--project"}},
      {{"span", "--ix", "200", "--zx", "40", "--engineer", "\xFF"}, {"--engineer"}},
      {{"span", "--ix", "200", "--zx", "40", "--date", "1\t2"}, {"--date"}},
      {{"span", "--ix", "200", "--zx", "40", "--tables", "span"}, {"--tables"}},
      {{"span", "--ix", "200", "--zx", "40", "--split", "dir"}, {"--split"}},
      {{"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "300", "--tables", "span"},
       {"--tables"}},
      {{"roof", "--ix", "200", "--zx", "40", "--span", "3", "--support", "simple", "--dead", "20",
        "--steel-f", "2100", "--meta"},
       {"--meta"}},
      {{"load", "--ix", "200", "--zx", "40", "--deflection", "40", "--format", "csv"},
       {"--deflection", "'40'"}},
      {{"span", "--ix", "200", "--zx", "40", "--allowable-stress", "0", "--format", "json"},
       {"--allowable-stress", "'0'"}},
      {{"span", "--ix", "200", "--zx", "40", "--modulus", "-1", "--format", "svg"},
       {"--modulus", "'-1'"}},
      {{"check", "--ix", "200", "--zx", "40", "--span", "3"}, {"--load"}},
      {{"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "300", "--format", "svg"},
       {"--format", "svg"}},
  };
  for (const Case& c : cases) {
    // A directory for each case, so that the emptiness check at the end speaks of this run alone.
    TempDir dir;
    std::vector<std::string> arguments = c.arguments;
    // The output option comes last, so in the case that ends in a bare --zx the next argument is
    // this -o: the option meets another option where its value belongs.
    arguments.insert(arguments.end(), {"-o", dir.file("out.csv")});
    ChildResult run = command(arguments);
    SCOPED_TRACE(run.errorOutput);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    // Two lines, each ended by LF, split into three parts, the last one empty. The count is
    // asserted, not just expected, because lines[0] and lines[1] are read below.
    std::vector<std::string> lines = splitOn(run.errorOutput, LF);
    ASSERT_EQ(lines.size(), 3u) << "the error, the hint, and the end of the last line";
    // This is a plain substring search, so a short value such as '0' is listed with its quotes; a
    // bare 0 would also be found inside another number.
    for (const std::string& name : c.named)
      EXPECT_NE(lines[0].find(name), std::string::npos) << name;
    EXPECT_NE(lines[1].find("roofspan " + c.arguments[0] + " --help"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(CommandErrors, FaultsEndWithTheirReportAndLeaveTheFileAsItWas) {
  // Ix and Zx above zero leave the tables no math error; a value of 10^17 and more still
  // ends in a floating-point fault.
  struct Case {
    // Both cases keep the Ix value at index 2 and the Zx value at index 4, which the trace below
    // relies on.
    std::vector<std::string> arguments;
    int status;
    std::string line1, line2;
  } cases[] = {
      {{"span", "--ix", "1E30", "--zx", "40"},
       129,
       "run-time error M6101: MATH",
       "- floating-point error: invalid"},
      {{"span", "--ix", "1E38", "--zx", "40"},
       132,
       "run-time error M6104: MATH",
       "- floating-point error: overflow"},
  };
  for (const Case& c : cases) {
    // Each case runs twice in each format: first to a name that does not exist yet, then over a
    // file that does.
    for (const char* format : {"text", "csv", "json", "svg", "pdf", "printout"}) {
      SCOPED_TRACE(c.arguments[2] + " " + c.arguments[4] + " " + format);
      TempDir dir;
      std::vector<std::string> fresh = c.arguments;
      fresh.insert(fresh.end(), {"--format", format, "-o", dir.file("new.out")});
      ChildResult run = command(fresh);
      EXPECT_EQ(run.status, c.status);
      // The whole error output is compared, so a further line before or after the report fails the
      // test.
      EXPECT_EQ(run.errorOutput, report(c.line1, c.line2));
      // This has to come before old.out is made, as both runs of a round share the directory.
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

      // The stream that writes the old text lives in its own braces, so it is closed and its text
      // is in the file before the command starts.
      std::filesystem::path old = dir.file("old.out");
      { std::ofstream(old) << "old table"; }
      std::vector<std::string> over = c.arguments;
      // The long form --output is used here and -o above, so both spellings meet a fault.
      over.insert(over.end(), {"--format", format, "--output", old.string()});
      EXPECT_EQ(command(over).status, c.status);
      EXPECT_EQ(dir.read("old.out"), "old table");
      // One entry means old.out alone: a partly written file left under another name would make it
      // two.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
  }
}

// The steps build on each other: the file written by the first run is compared, counted, and then
// replaced again through a link.
TEST(CommandErrors, AFileIsReplacedWholeKeepingItsPermissions) {
  TempDir dir;
  std::string target = dir.file("table.csv");
  { std::ofstream(target) << "an older table, longer than the new one would be if appended"; }
  // chmod is not subject to the umask, so the mode is exactly 0640. A file newly created under the
  // common umask of 022 would have 0644, which tells a kept mode from a fresh one.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ChildResult run = command({"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o", target});
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.output, "");
  // The same table sent to standard output is the reference. Equality with it shows both that the
  // file is complete and that nothing of the longer old text remains behind it.
  ChildResult out = command({"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o", "-"});
  EXPECT_EQ(dir.read("table.csv"), out.output);
  // The struct keyword is needed because stat also names the function called next.
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // st_mode holds the file type as well, so the mask keeps the nine permission bits only.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // Counted before the link is made, which would be a second entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file is left";

  // Through a link the file it names is replaced, and the link stays.
  std::filesystem::create_symlink(target, dir.file("link.csv"));
  // A load table this time, where the file holds a span table, so that a run that changed nothing
  // cannot pass for a replacement.
  run =
      command({"load", "--ix", "100", "--zx", "20", "--format", "csv", "-o", dir.file("link.csv")});
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  // is_symlink looks at the link itself and does not follow it, so a regular file put in its place
  // is noticed.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
  // Read under the target's own name, so the new text must have arrived in the file behind the
  // link.
  EXPECT_NE(dir.read("table.csv").find("荷重 (kg/m²)"), std::string::npos);
}

TEST(CommandErrors, AWriteFailureIsReportedWithTheSystemsReason) {
  TempDir dir;
  // One path can be opened but refuses the data, since writes to /dev/full fail for lack of space;
  // the other cannot be created, as its directory does not exist.
  struct Case {
    std::string output;
    std::string reason;
  } cases[] = {
      {"/dev/full", "/dev/full: No space left on device"},
      {dir.file("missing/t.csv"), dir.file("missing/t.csv") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    ChildResult run = command({"span", "--ix", "200", "--zx", "40", "-o", c.output});
    // Status 1 keeps a failed write apart from a bad option, which ends with 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput, "roofspan span: " + c.reason + "\n");
  }
  // The table and the help to a full standard output alike.
  for (const char* help : {"", "--help"}) {
    // runCommand takes only arguments and a locale, so sending standard output elsewhere needs
    // runChild with its options set here.
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "load", "--ix", "100", "--zx", "20"};
    // The empty string means no further argument; passed on, it would reach the command as an
    // empty argument.
    if (*help != '\0') options.argv.emplace_back(help);
    options.inputClosed = true;
    options.printer = false;
    options.outputPath = "/dev/full";
    ChildResult full = runChild(options);
    EXPECT_EQ(full.status, 1) << help;
    // With no -o there is no path to name, so the message says "standard output" in its place.
    EXPECT_EQ(full.errorOutput, "roofspan load: standard output: No space left on device\n")
        << help;
  }
}

}  // namespace
}  // namespace roofspan
