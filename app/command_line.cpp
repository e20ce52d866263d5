#include "app/command_line.h"

#include <cstdio>
#include <string>

#include "tables/table_spec.h"

namespace roofspan {
namespace {

// The usage's parts around the lines of each table's command.
constexpr std::string_view kUsageStart = "Usage: roofspan [--print-to FILE | --print-raw]\n";
constexpr std::string_view kUsageEnd = "       roofspan --help | --version\n\n";

constexpr std::string_view kAbout =
    "Writes load/span tables for corrugated steel roof plates. For one plate\n"
    "section (type name, thickness t in mm, Ix in cm4/m and Zx in cm3/m) it gives\n"
    "the allowable load by span (1.00 to 12.00 m) or the allowable span by load\n"
    "(50 to 800 kg/m2) under five criteria. The dialogue is in Japanese; every\n"
    "answer is one typed line.\n"
    "\n"
    "Scripting:\n"
    "  A file of answers, one per line, runs a whole session:\n"
    "    roofspan < answers.txt > screen.txt\n"
    "  Output that is not a terminal gets the program's own bytes: Shift-JIS text\n"
    "  with CR LF line ends. A terminal is cleared and shown in the character set\n"
    "  the locale's name gives (UTF-8, EUC-JP or Shift-JIS; UTF-8 for C, POSIX or\n"
    "  no locale), whether or not that locale is installed.\n"
    "\n"
    "Commands (one table, no dialogue):\n";

constexpr std::string_view kAfterCommands =
    "  Each writes text, csv, json, pdf or svg (a chart) to standard output or a\n"
    "  file; `roofspan span --help` lists the options. For example:\n"
    "    roofspan span --ix 200 --zx 40 --format csv -o table.csv\n"
    "\n"
    "Printing:\n"
    "  A printed table goes to file descriptor 4 when it is open for writing at\n"
    "  the start (and is not make's jobserver), as the printer's own bytes\n"
    "  (Shift-JIS, CR LF, a form feed at each new page):\n"
    "    roofspan 4> report.prn\n"
    "  Otherwise the tables printed in one run become one PDF document of A4\n"
    "  pages, handed to the print spooler lp (found along PATH) as one job titled\n"
    "  roofspan when the program ends; lp's destination is LPDEST or PRINTER, or\n"
    "  its default, and one that is missing is told at the first choice to print.\n"
    "  What lp says goes to standard error.\n"
    "\n"
    "Options:\n"
    "  --print-to FILE  print to the PDF file FILE instead, no spooler; the file\n"
    "                   is begun before the first prompt and appears when the\n"
    "                   program ends, with every page printed (not -: standard\n"
    "                   output is the screen's)\n"
    "  --print-raw      hand lp the printer's own bytes (lp -o raw), for a\n"
    "                   printer that takes Shift-JIS text\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "  The printed pages need a Japanese font: IPAGothic (Debian package\n"
    "  fonts-ipafont-gothic), else fontconfig's monospace font for Japanese.\n"
    "\n"
    "Exit status:\n"
    "  0              ended from the main menu\n"
    "  1              a run-time error report (an invalid entry, end of input, a\n"
    "                 write failure, a math error, no font for the pages), or\n"
    "                 printing through lp or to the PDF file failed\n"
    "  2              an argument the program does not take (--print-to - too)\n"
    "  129, 131, 132  a floating-point fault\n"
    "  128+n          ended by signal n (INT, TERM, HUP, QUIT or XCPU); every\n"
    "                 table printed whole is printed, one cut by the signal is\n"
    "                 dropped\n"
    "\n"
    "See roofspan(1) for more.\n";

// The version comes from the build.
constexpr std::string_view kVersion = "roofspan " ROOFSPAN_VERSION "\n";

// The file of --print-to FILE or --print-to=FILE, the only option on the line.
std::optional<std::string_view> printToFile(int argc, const char* const* argv) {
  constexpr std::string_view kPrintTo = "--print-to";
  std::string_view option = argc > 1 ? argv[1] : "";
  if (argc == 3 && option == kPrintTo) return argv[2];
  if (argc == 2 && option.substr(0, kPrintTo.size() + 1) == "--print-to=") {
    return option.substr(kPrintTo.size() + 1);
  }
  return std::nullopt;
}

// "-" names standard output, which the screen has: the pages would be mixed into it.
constexpr std::string_view kStandardOutput = "-";
constexpr std::string_view kNoPagesOnTheScreen =
    "roofspan: --print-to -: the PDF cannot share standard output with the screen; name a "
    "file\nTry 'roofspan --help' for more.\n";

// Writes the text; a text that could not be written makes a status of 0 into 1.
int put(std::FILE* stream, std::string_view text, int status) {
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  written = std::fflush(stream) == 0 && written;
  return written || status != 0 ? status : 1;
}

// The usage text of --help, the table commands' lines made from the tables.
std::string usage() {
  std::string text(kUsageStart);
  for (const TableSpec* table : tableSpecs()) {
    text += "       roofspan " + std::string(table->command) + " --ix VALUE --zx VALUE [options]\n";
  }
  text += kUsageEnd;
  text += kAbout;
  for (const TableSpec* table : tableSpecs()) {
    std::string name(table->command);
    name.resize(6, ' ');
    text += "  " + name + " " + std::string(table->summary) + "\n";
  }
  text += kAfterCommands;
  return text;
}

}  // namespace

std::optional<PrintingChoice> printingChoice(int argc, const char* const* argv) {
  if (argc == 1) return PrintingChoice{};
  if (argc == 2 && std::string_view(argv[1]) == "--print-raw") {
    return PrintingChoice{PrintingChoice::Target::Raw, {}};
  }
  std::optional<std::string_view> file = printToFile(argc, argv);
  if (!file || file->empty() || *file == kStandardOutput) return std::nullopt;
  return PrintingChoice{PrintingChoice::Target::File, std::string(*file)};
}

int answerArguments(int argc, const char* const* argv) {
  std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "--help") return put(stdout, usage(), 0);
  if (argument == "--version") return put(stdout, kVersion, 0);
  if (printToFile(argc, argv) == kStandardOutput) return put(stderr, kNoPagesOnTheScreen, 2);
  return put(stderr, usage(), 2);
}

}  // namespace roofspan
