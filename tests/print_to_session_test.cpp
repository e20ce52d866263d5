/*
 * Runs the built program as a child process with --print-to and judges it from outside: by its
 * exit status, its output streams, the PDF it leaves and the names in the target's directory. The
 * fixture keeps its records and scripts in two directories and the target in a third, so a
 * leftover file shows up in a listing of the third. run() covers an ordinary run; tests that need
 * other arguments, a live conversation or a limit set by a shell build their options themselves.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"
#include "tests/fake_spooler.h"
#include "tests/pdf_check.h"
#include "tests/printed_reports.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// Follows the cause line when no font is found. A write that finds no room ends in F6422 instead,
// so that test spells out its own report.
const std::string kWriteFailure =
    report("run-time error F6421: WRITE(PRN)", "- file read-only or locked against writing");

// The span-based table for Ix 200 / Zx 40 printed, answered up to its closing menu.
const std::string kPrintedSpanReport = "1\n1\nPLATE\n1.2\n200\n40\n";

// A fontconfig configuration of the test's own, with its cache in the test's directory.
std::string fontConfig(const TempDir& dir, const std::string& body) {
  // An empty body names no font directory, so fontconfig finds no font at all. A second call with
  // the same directory replaces the first configuration.
  std::string path = dir.file("fonts.conf");
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // child is given its path.
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      << "<fontconfig>\n<cachedir>" << dir.file("fontcache") << "</cachedir>\n"
                      << body << "</fontconfig>\n";
  return path;
}

class PrintTo : public ::testing::Test {
 protected:
  // The program printing to the file target, with an lp on the path that would tell
  // when it is started.
  ChildResult run(const std::string& input, const std::string& target,
                  std::vector<std::pair<std::string, std::string>> environment = {}) {
    // The record of starts goes to dir rather than out, so files() does not see it.
    fakeSpooler(bin, "echo started >> '" + dir.file("lp-starts") + "'\ncat > /dev/null");
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "--print-to", target};
    options.input = input;
    options.printer = false;
    // bin stands first so that its lp is found before one in /usr/bin; the system directories stay
    // for commands such as cat in the scripts.
    environment.emplace_back("PATH", bin.path() + ":/usr/bin:/bin");
    options.environment = environment;
    return runProgram(options);
  }
  // The names in the directory of the file, apart from the test's own.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    // The iterator skips . and .. but gives other names that begin with a dot, so a hidden
    // temporary file would be listed too. The order is unspecified; the tests expect at most one
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  TempDir dir, bin, out;
  // Initialised from out, so it must stay declared after it.
  std::string pdf = out.file("reports.pdf");
};

TEST_F(PrintTo, BothReportsOfARunAreOnePdfFileAndNoSpoolerIsStarted) {
  ChildResult result = run(kTwoReports, pdf);
  EXPECT_EQ(result.status, 0) << result.errorOutput;
  EXPECT_EQ(result.errorOutput, "");
  EXPECT_TRUE(holdsTheTwoReports(pdf));
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << "no temporary file is left";
  EXPECT_FALSE(dir.has("lp-starts"));
}

TEST_F(PrintTo, ALinkedPathReplacesTheFileItNamesAndADeviceIsWrittenDirectly) {
  std::ofstream(dir.file("real.pdf")) << "old";
  std::filesystem::create_symlink(dir.file("real.pdf"), pdf);
  ChildResult linked = run(kTwoReports, pdf);
  EXPECT_EQ(linked.status, 0) << linked.errorOutput;
  // is_symlink looks at the link itself: renaming the finished file over pdf instead of over
  // real.pdf would leave a regular file here.
  EXPECT_TRUE(std::filesystem::is_symlink(pdf)) << "the link stays a link";
  EXPECT_TRUE(holdsTheTwoReports(dir.file("real.pdf")));
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << "no temporary file is left";

  ChildResult discarded = run(kTwoReports, "/dev/null");
  EXPECT_EQ(discarded.status, 0) << discarded.errorOutput;
  EXPECT_EQ(discarded.errorOutput, "");
  // Moving a finished file into place, with the rights to do so, would have turned the device into
  // a regular file.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(PrintTo, StandardOutputIsRefusedAsThePagesFile) {
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"--print-to", "-"}, std::vector<std::string>{"--print-to=-"}}) {
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.input = kTwoReports;
    options.printer = false;
    ChildResult result = runProgram(options);
    EXPECT_EQ(result.status, 2) << arguments[0];
    EXPECT_EQ(result.output, "") << "not even the menu";
    EXPECT_EQ(result.errorOutput,
              "roofspan: --print-to -: the PDF cannot share standard output with the screen; "
              "name a file\nTry 'roofspan --help' for more information.\n");
  }
}

TEST_F(PrintTo, TheFileAppearsOnlyAtTheEndAndReplacesTheOldOneThen) {
  std::ofstream(pdf) << "old";
  // After the printed report a screen table pauses; its command line looks at the
  // directory while the program runs.
  std::string look = bin.script("look", "cat " + pdf + " > " + dir.file("seen") + "\nls -a " +
                                            out.path() + " > " + dir.file("listing"));
  ASSERT_LT(look.size(), 128u) << "the pause reads at most 128 characters";
  // The first 2 answers the printed report's closing menu and the second picks the screen; the
  // table's name and values follow. The script's path is then read by the pause as its command
  // line, and the last two 3s leave the closing menu and stop the program.
  std::string input = kPrintedSpanReport + "2\n2\nPLATE\n1.2\n200\n40\n" + look + "\n3\n3\n";
  // With a COMSPEC that names nothing and no command.com on the path, the command goes to the
  // host's shell, whatever COMSPEC the test itself was started with.
  ChildResult result = run(input, pdf, {{"COMSPEC", "/nonexistent"}});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  EXPECT_EQ(dir.read("seen"), "old");
  EXPECT_EQ(dir.read("listing"), ".\n..\nreports.pdf\n") << "the new file has no name yet";
  // Both pages belong to the printed report; the table on the screen adds none.
  EXPECT_EQ(pdfPageCount(pdf), 2);
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"});
}

TEST_F(PrintTo, EveryEndOfTheProgramLeavesAValidFileWithThePagesPrintedSoFar) {
  struct Case {
    const char* name;
    std::string input;
    int status;  // -1: the status of a floating-point fault
    // The printed span report takes 2 pages. The two faults come after the heads of another table,
    // which make one more: 2 + 1 = 3.
    int pages;
  } cases[] = {
      {"the stop", kPrintedSpanReport + "3\n3\n", 0, 2},
      {"an invalid entry", kPrintedSpanReport + "x\n", 1, 2},
      {"the end of the input", kPrintedSpanReport, 1, 2},
      // The load-based table with Ix 0: a math error after its heads, which make a page.
      {"a math error", kPrintedSpanReport + "3\n2\n1\nPLATE\n1.2\n0\n20\n", 1, 3},
      // Ix of 10^30: a floating-point fault after the heads.
      {"a floating-point fault", kPrintedSpanReport + "1\n1.2\n1e30\n40\n", -1, 3},
  };
  for (const Case& c : cases) {
    // Without this the PDF of the case before could satisfy the checks below even if this run
    // wrote nothing.
    std::filesystem::remove(pdf);
    ChildResult result = run(c.input, pdf);
    if (c.status >= 0) {
      EXPECT_EQ(result.status, c.status) << c.name << ": " << result.errorOutput;
    } else {
      // The -1 is not compared itself; any of these three statuses passes.
      EXPECT_TRUE(result.status == 129 || result.status == 131 || result.status == 132)
          << c.name << ": " << result.status << " " << result.errorOutput;
    }
    EXPECT_EQ(pdfPageCount(pdf), c.pages) << c.name;
    EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << c.name;
  }
}

TEST_F(PrintTo, AnInterruptionPutsTheFileInPlaceWithTheFinishedReports) {
  std::ofstream(pdf) << "old";
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "--print-to", pdf};
  options.printer = false;
  Conversation program(options);
  // Both reports of kTwoReports, up to the second one's closing menu, where it waits.
  ASSERT_TRUE(program.send(kTwoReports.substr(0, kTwoReports.size() - 4)));
  // The four characters cut from the input are its last two answers, each a 3 with its line end.
  // Both waits look for the same prompt, once for each report, and the signal may come only after
  // the second, because the message expected at the end counts 2 finished tables.
  ASSERT_TRUE(program.waitForOutput(sj("番号( 1･･･3 )"), 5000)) << "the first is printed";
  ASSERT_TRUE(program.waitForOutput(sj("番号( 1･･･3 )"), 5000)) << "the second is printed";
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << "the new file has no name";
  EXPECT_EQ(out.read("reports.pdf"), "old");
  program.signal(SIGINT);
  ChildResult end = program.finish(5000);
  // The shell's convention for a program ended by a signal: SIGINT is 2, so 130.
  EXPECT_EQ(end.status, 128 + SIGINT);
  EXPECT_EQ(end.errorOutput, "PRN: 2 finished tables printed" + CRLF);
  EXPECT_TRUE(holdsTheTwoReports(pdf));
  EXPECT_EQ(files(), std::vector<std::string>{"reports.pdf"}) << "no temporary file is left";
}

TEST_F(PrintTo, AFileThatCannotBeCreatedIsToldBeforeAnythingIsAsked) {
  std::ofstream(out.file("plain")) << "a file, not a directory";
  struct Case {
    std::string target;
    std::string cause;
  } cases[] = {
      {out.file("missing/reports.pdf"), "No such file or directory"},
      {out.file("plain/reports.pdf"), "Not a directory"},
  };
  for (const Case& c : cases) {
    ChildResult result = run(kTwoReports, c.target);
    EXPECT_EQ(result.status, 1) << c.target;
    EXPECT_EQ(result.errorOutput,
              "PRN: cannot create the file " + c.target + ": " + c.cause + CRLF);
    EXPECT_EQ(result.output, "") << c.target << ": not even the menu";
  }
  // Neither run may leave anything behind, not even the missing directory of the first target.
  EXPECT_EQ(files(), std::vector<std::string>{"plain"});
}

TEST_F(PrintTo, AFileLeftIncompleteIsRemovedAndToldAndTheStatusIsOne) {
  // Files of this process may not grow beyond 8 KiB: the document's write fails (EFBIG,
  // the signal for it ignored) when it is written out at the end.
  ChildOptions options;
  // The shell counts the limit in blocks of 512 bytes: 16 * 512 = 8192. The limit and the ignored
  // signal both survive exec; without the trap the signal would kill the program before it could
  // report. The words after the script become $0, the program, and $1, the target.
  options.argv = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$0\" --print-to \"$1\"",
                  ROOFSPAN_BINARY, pdf};
  options.input = kTwoReports;
  options.printer = false;
  ChildResult result = runChild(options);
  EXPECT_EQ(result.status, 1);
  // As any printer write that finds no room: the cause, then the report.
  EXPECT_EQ(result.errorOutput,
            "PRN: the file " + pdf + " is not written: File too large" + CRLF +
                report("run-time error F6422: WRITE(PRN)", "- no space left on device"));
  EXPECT_TRUE(files().empty());
}

TEST_F(PrintTo, WithoutAFontForJapaneseThePackageIsNamedAndNothingIsPrinted) {
  const std::string noFont =
      "PRN: no font with Japanese characters for the printed pages; install the Debian package "
      "fonts-ipafont-gothic" +
      CRLF + kWriteFailure;
  std::string empty = fontConfig(dir, "");
  ChildResult toFile = run(kTwoReports, pdf, {{"FONTCONFIG_FILE", empty}});
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.errorOutput, noFont);
  EXPECT_TRUE(files().empty());
  // Through the spooler: lp is not even started.
  fakeSpooler(bin, "echo started >> '" + dir.file("lp-starts") + "'\ncat > /dev/null");
  ChildOptions options;
  options.input = kTwoReports;
  options.printer = false;
  // No --print-to here, so the pages would go to the lp in bin.
  options.environment = {{"FONTCONFIG_FILE", empty}, {"PATH", bin.path() + ":/usr/bin:/bin"}};
  ChildResult spooled = runProgram(options);
  EXPECT_EQ(spooled.status, 1);
  EXPECT_EQ(spooled.errorOutput, noFont);
  EXPECT_FALSE(dir.has("lp-starts"));
}

TEST_F(PrintTo, WithoutIpaGothicFontconfigsJapaneseFontIsUsedOnTheSameGrid) {
  // Only the proportional IPA font: its advances differ from the grid's cells.
  std::string config = fontConfig(
      dir,
      "<dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n"
      "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>IPAGothic</string>"
      "</patelt></pattern></rejectfont></selectfont>\n");
  ChildResult result = run(kTwoReports, pdf, {{"FONTCONFIG_FILE", config}});
  ASSERT_EQ(result.status, 0) << result.errorOutput;
  EXPECT_EQ(pdfPageCount(pdf), 4);
  EXPECT_TRUE(wordsOnTheGrid(pdf));
  std::string fonts = pdfFonts(pdf);
  EXPECT_NE(fonts.find("IPAPGothic"), std::string::npos) << fonts;
  // The two names differ by the P in the middle, so IPAPGothic does not contain IPAGothic and this
  // search cannot match the font expected above.
  EXPECT_EQ(fonts.find("IPAGothic"), std::string::npos) << fonts;
}

}  // namespace
}  // namespace roofspan
