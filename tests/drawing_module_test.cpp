// The program and its drawing module laid out as in the build tree and as installed,
// and without the module: the tables never need it, the pages and charts do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/renderers.h"
#include "tests/child_process.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

namespace fs = std::filesystem;
using testing::pdfPageCount;
using testing::TempDir;
using testing::waitUntil;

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

// The module file as it is found, changed: never loaded (a file cut short would be
// mapped as it is, and reading its missing pages end the program by SIGBUS), but told
// as what it is by each way of drawing, with the status of its failure.
TEST(DrawingModule, AModuleDamagedOrFromAnotherBuildIsRefusedBeforeItIsLoaded) {
  std::ifstream built(ROOFSPAN_RENDER_MODULE, std::ios::binary);
  const std::string module((std::istreambuf_iterator<char>(built)), {});
  ASSERT_GT(module.size(), 4096u);
  std::string changed = module;
  changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no shared object", "not a shared object\n"},
      {"cut short", module.substr(0, module.size() / 2)},
      {"one bit changed", changed},
      {"a byte more", module + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string program = layOut(dir, ROOFSPAN_MODULE_DIR_FROM_BIN);
    // Beside the program, where it is looked for first.
    std::string damaged = (fs::path(dir.path()) / "bin" / "roofspan-render.so").string();
    std::ofstream(damaged, std::ios::binary) << c.bytes;
    const std::string why = damaged + " is damaged or from another build";
    ChildResult svg = run(program, "svg");
    EXPECT_EQ(svg.status, 1);
    EXPECT_EQ(svg.errorOutput, "roofspan span: the chart cannot be drawn: " + why + kLF);
    ChildResult printout = run(program, "printout");
    EXPECT_EQ(printout.status, 1);
    EXPECT_EQ(printout.errorOutput, "PRN: the printed pages cannot be drawn: " + why + kCR + kLF);
    ChildResult sheet = run(program, "pdf");
    EXPECT_EQ(sheet.status, 1);
    EXPECT_EQ(sheet.errorOutput, "roofspan span: the sheet cannot be drawn: " + why + kLF);
    ChildOptions printing;
    printing.argv = {program, "--print-to", dir.file("pages.pdf")};
    printing.input = "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n";
    printing.printer = false;
    ChildResult printed = runChild(printing);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.errorOutput, "PRN: the printed pages cannot be drawn: " + why + kCR + kLF +
                                       kCR + kLF + "run-time error F6421: WRITE(PRN)" + kCR + kLF +
                                       "- file read-only or locked against writing" + kCR + kLF);
    EXPECT_FALSE(fs::exists(dir.file("pages.pdf")));
  }
}

// What stands in the module's place, or the open of it, is told as what it is: it is
// neither damaged nor from another build. A FIFO is not waited on for a writer.
TEST(DrawingModule, AnOpenThatFailsOrAFileOfAnotherKindIsToldAsWhatItIs) {
  struct Case {
    const char* name;
    const char* why;  // after the module's path
    long openFiles;   // the program's ulimit -n; -1: as the test's
  } cases[] = {
      {"a directory", " is a directory, not a file", -1},
      {"a FIFO", " is a FIFO, not a file", -1},
      // Descriptors 1 and 2 only: the module's open takes the last free one, 0, and
      // moving it above the standard handles needs one more.
      {"too many open files", ": cannot open shared object file: Too many open files", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef ROOFSPAN_SANITIZED
    // The sanitizers' runtime starts by reserving descriptors 0 to 2, and under ulimit -n 3
    // with one of them closed it tries for ever, before the program's first line.
    if (c.openFiles >= 0) continue;
#endif
    TempDir dir;
    std::string program = layOut(dir, nullptr);
    const std::string module = (fs::path(dir.path()) / "bin" / "roofspan-render.so").string();
    if (std::string(c.name) == "a directory") {
      fs::create_directory(module);
    } else if (std::string(c.name) == "a FIFO") {
      ASSERT_EQ(::mkfifo(module.c_str(), 0600), 0);
    } else {
      fs::copy_file(ROOFSPAN_RENDER_MODULE, module);
    }
    ChildOptions options;
    options.argv = {program, "span", "--ix", "200", "--zx", "40", "--format", "svg"};
    options.inputClosed = true;
    options.printer = false;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    options.openFilesLimit = c.openFiles;
    options.timeoutMilliseconds = 5000;
    ChildResult svg = runChild(options);
    EXPECT_FALSE(svg.timedOut);
    EXPECT_EQ(svg.status, 1);
    EXPECT_EQ(svg.output, "");
    EXPECT_EQ(svg.errorOutput, "roofspan span: the chart cannot be drawn: " + module + c.why + kLF);
  }
}

// Whether the process has the library mapped, as the kernel lists its mappings.
bool mapsLibrary(long pid, const std::string& library) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const std::string all((std::istreambuf_iterator<char>(maps)), {});
  return all.find(library) != std::string::npos;
}

// Whether the process has not ended (nor become a zombie waiting to be reaped).
bool stillRunning(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The module file is changed under a catalogue that is drawing its sheets: cut short
// (a package being replaced), or rewritten in place with the very same bytes, as cp
// writes over a file, which empties it first. The run that loaded it goes on to its end
// with every sheet; had it mapped the file, the first page it touched after the cut
// would end it by SIGBUS.
TEST(DrawingModule, AModuleFileChangedWhileACatalogueIsDrawnCannotEndTheRun) {
  std::ifstream built(ROOFSPAN_RENDER_MODULE, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(built)), {});
  ASSERT_GT(bytes.size(), 4096u);
  struct Case {
    const char* name;
    std::uintmax_t cutTo;  // the size it is truncated to
    bool writtenBack;      // then the same bytes written again, as cp does
  } cases[] = {
      {"emptied", 0, false},
      {"cut in half", bytes.size() / 2, false},
      {"rewritten with the same bytes", 0, true},
  };
  TempDir sections;
  const std::string csv = sections.file("sections.csv");
  {
    std::ofstream out(csv);
    out << "name,t,ix,zx,table\n";
    for (int i = 0; i < 3000; ++i) out << "P" << i << ",1.2," << 100 + i % 900 << ",40,both\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string program = layOut(dir, ".");
    const std::string module = (fs::path(dir.path()) / "bin" / "roofspan-render.so").string();
    const std::string pdf = dir.file("catalogue.pdf");
    ChildOptions options;
    // The sheets of the five criteria, as the run was first timed: the governing
    // columns' sheets take some 1.7 times as long to draw, which under ThreadSanitizer
    // on a busy machine comes near the bound of the wait below.
    options.argv = {program, "catalog", csv, "--columns", "criteria", "-o", pdf};
    options.printer = false;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    Conversation run(options);
    ASSERT_TRUE(run.started());
    // The module's own libraries mapped: it has been loaded and the sheets are drawn.
    ASSERT_TRUE(waitUntil([&] { return mapsLibrary(run.pid(), "libcairo"); }, 10000));
    fs::resize_file(module, c.cutTo);
    if (c.writtenBack) {
      ::usleep(100 * 1000);  // a slow disk: the file stays empty a while
      std::ofstream(module, std::ios::binary | std::ios::in | std::ios::out) << bytes;
      ASSERT_EQ(fs::file_size(module), bytes.size());
    }
    ::usleep(100 * 1000);
    // Still drawing, from the module, after the change.
    EXPECT_TRUE(stillRunning(run.pid())) << "the run ended within 0.1 s of the change";
    ChildResult end = run.finish(60000);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.status, 0) << end.errorOutput;
    EXPECT_EQ(end.errorOutput, "");
    // At least a sheet for each section and table.
    EXPECT_GE(pdfPageCount(pdf), 6000);
  }
}

// A drawing command, or the dialogue printing one table to a file, under ulimit -v.
ChildResult underLimit(const std::string& kilobytes, std::vector<std::string> command,
                       const std::string& input = {}) {
  ChildOptions options;
  options.argv = {"/bin/sh", "-c", "ulimit -v " + kilobytes + " && exec \"$@\"", "sh"};
  options.argv.insert(options.argv.end(), command.begin(), command.end());
  options.input = input;
  options.inputClosed = input.empty();
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  return runChild(options);
}

// GLib ends the program when it cannot start a thread, and fontconfig takes a failed
// allocation for a missing font: too little address space is told before the module is
// loaded. The limits that work are those the manual page gives (ulimit -s 8192).
TEST(DrawingModule, TooLittleAddressSpaceIsToldBeforeTheLibrariesStart) {
#ifdef ROOFSPAN_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit";
#endif
  TempDir dir;
  const std::string kPrinted = "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n";
  struct Case {
    const char* name;
    std::vector<std::string> command;
    std::string input;
    std::string works;  // kB
    std::string cause;  // what the line starts with
  } cases[] = {
      {"svg",
       {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "--format", "svg"},
       "",
       "96000",
       "roofspan span: the chart cannot be drawn: "},
      {"printout",
       {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "--format", "printout", "-o",
        dir.file("t.pdf")},
       "",
       "84000",
       "PRN: the printed pages cannot be drawn: "},
      {"pdf",
       {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "--format", "pdf", "-o",
        dir.file("s.pdf")},
       "",
       "84000",
       "roofspan span: the sheet cannot be drawn: "},
      // The dialogue's program maps a little more than the table commands' before it
      // draws: 84,000 kB left it 8 kB short.
      {"--print-to",
       {ROOFSPAN_BINARY, "--print-to", dir.file("p.pdf")},
       kPrinted,
       "84100",
       "PRN: the printed pages cannot be drawn: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult refused = underLimit("40000", c.command, c.input);
    EXPECT_EQ(refused.status, 1) << refused.errorOutput;
    EXPECT_TRUE(
        refused.errorOutput.starts_with(c.cause + "the address space left under ulimit -v, "))
        << refused.errorOutput;
    EXPECT_NE(refused.errorOutput.find(" kB drawing needs"), std::string::npos)
        << refused.errorOutput;
    ChildResult drawn = underLimit(c.works, c.command, c.input);
    EXPECT_EQ(drawn.status, 0) << drawn.errorOutput;
  }
}

// A chart whose every label would be boxes is not drawn, as the pages are not.
TEST(DrawingModule, AChartWithoutAFontForJapaneseIsRefusedAsThePagesAre) {
  TempDir dir;
  std::string config = dir.file("fonts.conf");
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                        << "<fontconfig>\n<cachedir>" << dir.file("cache") << "</cachedir>\n"
                        << "</fontconfig>\n";
  ChildOptions options;
  options.argv = {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "--format", "svg"};
  options.inputClosed = true;
  options.printer = false;
  options.environment = {{"LC_ALL", "C.UTF-8"}, {"FONTCONFIG_FILE", config}};
  ChildResult svg = runChild(options);
  EXPECT_EQ(svg.status, 1);
  EXPECT_EQ(svg.output, "");
  EXPECT_EQ(svg.errorOutput,
            "roofspan span: no font with Japanese characters for the chart; install the Debian "
            "package fonts-ipafont-gothic" +
                std::string(kLF));
}

// The name the loader knows the drawing module by names it for the whole run: a
// symbolizer (the sanitizers', a debugger's) reads the modules by those names, and one
// that named whatever file took its descriptor's number next, a table being written,
// would be read as the module, and past that file's end the program ended by SIGBUS.
TEST(DrawingModule, TheNameItIsLoadedByStaysItsForTheRun) {
  RenderersLoad drawing = loadRenderers(Drawing::Pages);
  ASSERT_NE(drawing.renderers, nullptr) << drawing.error;
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) {
        static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  std::string loadedBy;
  for (const std::string& name : names) {
    if (name.starts_with("/proc/self/fd/")) loadedBy = name;
  }
  ASSERT_NE(loadedBy, "") << "the module is loaded by its descriptor";
  // Descriptors taken after the load, as a catalogue's files are, take no number the
  // module's name holds.
  TempDir dir;
  std::vector<int> taken;
  taken.reserve(8);
  for (int i = 0; i < 8; ++i) {
    taken.push_back(::open(dir.file("f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0600));
  }
  std::ifstream module(loadedBy, std::ios::binary);
  std::string head(4, '\0');
  module.read(head.data(), 4);
  for (int fd : taken) ::close(fd);
  EXPECT_EQ(head,
            "\x7f"
            "ELF")
      << loadedBy << " is no longer the module";
  std::error_code error;
  EXPECT_EQ(fs::file_size(loadedBy, error), kRenderModuleIdentity.size) << loadedBy;
}

}  // namespace
}  // namespace roofspan
