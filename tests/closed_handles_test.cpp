// Standard handles closed by the parent, alone and together. A file the program opens
// for itself must never take the number of a closed standard handle: a report for the
// error output would be written into it, or the console would read it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "pages/pdf_printer.h"
#include "platform/path_search.h"
#include "platform/pending_file.h"
#include "platform/print_spooler.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/fake_spooler.h"
#include "tests/pdf_check.h"
#include "tests/printed_reports.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

struct ClosedHandles {
  const char* what;
  bool input, output, error;
};
const ClosedHandles kClosed[] = {
    {"standard input closed", true, false, false},
    {"standard output closed", false, true, false},
    {"standard error closed", false, false, true},
    {"all three closed", true, true, true},
};

void closeThem(const ClosedHandles& c) {
  if (c.input) ::close(0);
  if (c.output) ::close(1);
  if (c.error) ::close(2);
}

// Whether the handles that were closed still are.
bool stillClosed(const ClosedHandles& c) {
  auto closed = [](int fd) { return ::fcntl(fd, F_GETFD) == -1; };
  return (!c.input || closed(0)) && (!c.output || closed(1)) && (!c.error || closed(2));
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// In a child with the handles closed: the whole-file writer (its directory and its
// file), the spooler's job file and the drawing module under the PDF printer each leave
// the closed numbers closed.
void writeEachFileWith(const ClosedHandles& c, bool nameless) {
  TempDir bin, dir;
  bin.script("lp", "cat > /dev/null");
  const std::string path = bin.path() + ":" + searchPath();
  EXPECT_EXIT(
      {
        closeThem(c);
        if (!nameless && !refuseNamelessFiles()) std::_Exit(3);
        RecordingOutput errors;
        PendingFile text(dir.file("text.out"), errors);
        bool ok = text.write("whole", 5).written == 5 && stillClosed(c);
        ok = text.finish(0) == 0 && ok;
        PrintSpooler spooler(path, errors);
        ok = spooler.write("job", 3).written == 3 && stillClosed(c) && ok;
        ok = spooler.finish(0) == 0 && ok;
        PendingFile pdf(dir.file("pages.pdf"), errors);
        PdfPrinter printer(pdf, errors);
        const std::string page = CRLF + FF + BS + " " + CR + "PAGE" + CRLF;
        ok = printer.write(page.data(), page.size()).written == page.size() && ok;
        ok = printer.finish() == WriteFailure::None && stillClosed(c) && ok;
        ok = pdf.finish(0) == 0 && stillClosed(c) && ok;
        std::_Exit(ok && errors.bytes.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.read("text.out"), "whole");
  EXPECT_TRUE(dir.read("pages.pdf").starts_with("%PDF-"));
  EXPECT_EQ(pdfPageCount(dir.file("pages.pdf")), 1);
  EXPECT_EQ(namesIn(dir.path()).size(), 2u) << "nothing left beside the two files";
}

TEST(ClosedStandardHandles, NoFileOfTheProgramsOwnTakesTheirNumbers) {
  for (const ClosedHandles& c : kClosed) {
    SCOPED_TRACE(c.what);
    writeEachFileWith(c, true);
  }
}

TEST(ClosedStandardHandles, NoFileOfTheProgramsOwnTakesTheirNumbersWithoutNamelessFiles) {
  for (const ClosedHandles& c : kClosed) {
    SCOPED_TRACE(c.what);
    writeEachFileWith(c, false);
  }
}

ChildOptions withClosed(const ClosedHandles& c, std::vector<std::string> argv) {
  ChildOptions options;
  options.argv = std::move(argv);
  options.inputClosed = c.input;
  options.outputClosed = c.output;
  options.errorClosed = c.error;
  options.printer = false;
  return options;
}

TEST(ClosedStandardHandles, TheTableCommandsWriteTheirFilesWhole) {
  ChildOptions open =
      withClosed({"none", false, false, false},
                 {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "--format", "csv"});
  open.environment = {{"LC_ALL", "C.UTF-8"}};
  const std::string csv = runChild(open).output;
  ASSERT_FALSE(csv.empty());
  for (const ClosedHandles& c : kClosed) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char* format : {"csv", "pdf", "printout"}) {
      std::string file = dir.file(std::string("table.") + format);
      ChildOptions options = withClosed(c, {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40",
                                            "--format", format, "-o", file});
      options.environment = {{"LC_ALL", "C.UTF-8"}};
      ChildResult run = runChild(options);
      EXPECT_EQ(run.status, 0) << format << ": " << run.errorOutput;
      EXPECT_EQ(run.errorOutput, "");
    }
    EXPECT_EQ(dir.read("table.csv"), csv);
    EXPECT_TRUE(dir.read("table.pdf").starts_with("%PDF-"));
    EXPECT_EQ(pdfPageCount(dir.file("table.pdf")), 1);  // the sheet holds the 50 rows
    EXPECT_EQ(pdfPageCount(dir.file("table.printout")), 2);
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
  }
}

// The two reports printed, then the answers end: the run ends with the end-of-input
// report, which must reach the error output or nowhere, never the printed pages.
const std::string kTwoReportsThenTheEnd = kTwoReports.substr(0, kTwoReports.size() - 2);

// What a run with these handles closed tells: without standard input the first answer
// cannot be read, without standard output the menu cannot be shown, and either way
// nothing is printed. Only a run without its error output prints.
bool prints(const ClosedHandles& c) { return !c.input && !c.output; }
std::string toldWith(const ClosedHandles& c) {
  if (c.input) {
    return report("run-time error F6500: READ(CON)", "- file not open for reading or file locked");
  }
  return "CON: cannot write standard output: Bad file descriptor" + CRLF +
         report("run-time error F6421: WRITE(CON)", "- file read-only or locked against writing");
}

TEST(ClosedStandardHandles, TheReportStaysOutOfThePrintedFile) {
  for (const ClosedHandles& c : kClosed) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string pdf = dir.file("reports.pdf");
    ChildOptions options = withClosed(c, {ROOFSPAN_BINARY, "--print-to", pdf});
    options.input = kTwoReportsThenTheEnd;
    ChildResult run = runChild(options);
    EXPECT_EQ(run.status, 1);
    if (!c.error) {
      EXPECT_EQ(run.errorOutput, toldWith(c));
    }
    if (!prints(c)) {
      EXPECT_TRUE(namesIn(dir.path()).empty());
      continue;
    }
    std::string bytes = dir.read("reports.pdf");
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << visible(bytes.substr(0, 60));
    EXPECT_EQ(bytes.find("run-time error"), std::string::npos);
    EXPECT_TRUE(holdsTheTwoReports(pdf));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"reports.pdf"});
  }
}

TEST(ClosedStandardHandles, TheSpoolersJobIsThePrintersBytesAlone) {
  ChildOptions direct = withClosed({"none", false, false, false}, {ROOFSPAN_BINARY});
  direct.input = kTwoReportsThenTheEnd;
  direct.printer = true;
  const std::string printed = runChild(direct).printer;
  ASSERT_FALSE(printed.empty());
  for (const ClosedHandles& c : kClosed) {
    SCOPED_TRACE(c.what);
    TempDir bin, jobs;
    fakeSpooler(bin, "cat > '" + jobs.file("job") + "'");
    ChildOptions options = withClosed(c, {ROOFSPAN_BINARY, "--print-raw"});
    options.input = kTwoReportsThenTheEnd;
    options.environment = {{"PATH", bin.path() + ":" + searchPath()}};
    ChildResult run = runChild(options);
    EXPECT_EQ(run.status, 1);
    if (!c.error) {
      EXPECT_EQ(run.errorOutput, toldWith(c));
    }
    if (prints(c)) {
      EXPECT_EQ(visible(jobs.read("job")), visible(printed));
    } else {
      EXPECT_FALSE(jobs.has("job")) << "nothing printed, no job";
    }
  }
}

}  // namespace
}  // namespace roofspan
