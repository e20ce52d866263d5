// The program and its drawing module laid out as in the build tree and as installed,
// and without the module: the tables never need it, the pages and charts do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr const char* kCR = "\r";
constexpr const char* kLF = "\n";

// The built program copied into dir/bin, and the module at dir/bin/moduleDir when given.
std::string layOut(const TempDir& dir, const char* moduleDir) {
  fs::path bin = fs::path(dir.path()) / "bin";
  fs::create_directories(bin);
  fs::copy_file(ROOFSPAN_PROGRAM_FILE, bin / "roofspan");
  if (moduleDir != nullptr) {
    fs::create_directories(bin / moduleDir);
    fs::copy_file(ROOFSPAN_RENDER_MODULE, bin / moduleDir / "roofspan-render.so");
  }
  return (bin / "roofspan").string();
}

ChildResult run(const std::string& program, const std::string& format) {
  ChildOptions options;
  options.argv = {program, "span", "--ix", "200", "--zx", "40", "--format", format};
  options.inputClosed = true;
  options.printer = false;
  options.unsetEnvironment = {"LANG", "LC_CTYPE"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  return runChild(options);
}

TEST(DrawingModule, IsFoundBesideTheProgramAndWhereItIsInstalled) {
  for (const char* moduleDir : {".", ROOFSPAN_MODULE_DIR_FROM_BIN}) {
    SCOPED_TRACE(moduleDir);
    TempDir dir;
    std::string program = layOut(dir, moduleDir);
    ChildResult svg = run(program, "svg");
    ASSERT_EQ(svg.status, 0) << svg.errorOutput;
    EXPECT_TRUE(svg.output.starts_with("<?xml")) << svg.output.substr(0, 80);
    for (const char* format : {"pdf", "printout"}) {
      ChildResult pdf = run(program, format);
      ASSERT_EQ(pdf.status, 0) << format << ": " << pdf.errorOutput;
      EXPECT_TRUE(pdf.output.starts_with("%PDF-")) << format << ": " << pdf.output.substr(0, 20);
    }
  }
}

TEST(DrawingModule, WithoutItTablesAreWrittenAndDrawingFailsWithTheLoadersReason) {
  TempDir dir;
  std::string program = layOut(dir, nullptr);
  std::string expectedFile = (fs::path(dir.path()) / "bin" / "roofspan-render.so").string();

  ChildResult csv = run(program, "csv");
  EXPECT_EQ(csv.status, 0) << csv.errorOutput;
  EXPECT_TRUE(csv.output.starts_with("スパン")) << csv.output.substr(0, 40);
  EXPECT_EQ(csv.errorOutput, "");

  // One line each, naming the file looked for and the loader's reason for it.
  ChildResult svg = run(program, "svg");
  EXPECT_EQ(svg.status, 1);
  EXPECT_EQ(svg.output, "");
  EXPECT_EQ(svg.errorOutput, "roofspan span: the chart cannot be drawn: " + expectedFile +
                                 ": cannot open shared object file: No such file or directory" +
                                 kLF);
  ChildResult pdf = run(program, "pdf");
  EXPECT_EQ(pdf.status, 1);
  EXPECT_EQ(pdf.output, "");
  EXPECT_EQ(pdf.errorOutput, "roofspan span: the sheet cannot be drawn: " + expectedFile +
                                 ": cannot open shared object file: No such file or directory" +
                                 kLF);
  // The printed pages say it as printing does, as the printer's line.
  ChildResult printout = run(program, "printout");
  EXPECT_EQ(printout.status, 1);
  EXPECT_EQ(printout.output, "");
  EXPECT_EQ(printout.errorOutput,
            "PRN: the printed pages cannot be drawn: " + expectedFile +
                ": cannot open shared object file: No such file or directory" + kCR + kLF);
}

TEST(DrawingModule, AFileThatIsNoModuleIsReportedAndNotPassedOver) {
  TempDir dir;
  std::string program = layOut(dir, ROOFSPAN_MODULE_DIR_FROM_BIN);
  std::string broken = (fs::path(dir.path()) / "bin" / "roofspan-render.so").string();
  std::ofstream(broken) << "not a shared object\n";
  ChildResult svg = run(program, "svg");
  EXPECT_EQ(svg.status, 1);
  const std::string start = "roofspan span: the chart cannot be drawn: " + broken + ": ";
  EXPECT_TRUE(svg.errorOutput.starts_with(start)) << svg.errorOutput;
  EXPECT_GT(svg.errorOutput.size(), start.size() + 1) << "the loader's reason follows the file";
  EXPECT_EQ(svg.errorOutput.find('\n'), svg.errorOutput.size() - 1) << svg.errorOutput;
}

}  // namespace
}  // namespace roofspan
