#include "app/command_line.h"

#include <cstdio>
#include <string>

#include "commands/command_registry.h"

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
    "  with CR LF line ends. A terminal is cleared and shown in the locale's\n"
    "  character set (Shift-JIS becomes UTF-8 in a UTF-8 locale).\n"
    "\n"
    "Commands (no dialogue):\n";

constexpr std::string_view kAfterCommands =
    "  span and load write text, csv, json, pdf (a table sheet), printout (the\n"
    "  report's printed pages) or svg (a chart) to standard output or a file;\n"
    "  catalog writes the sheets, csv or json of many sections. `roofspan span\n"
    "  --help` and `roofspan catalog --help` list the options. For example:\n"
    "    roofspan span --ix 200 --zx 40 --format csv -o table.csv\n"
    "    roofspan catalog profiles.csv -o catalogue.pdf\n"
    "\n"
    "Printing:\n"
    "  A printed table goes to file descriptor 4 when it is open at the start, as\n"
    "  the printer's own bytes (Shift-JIS, CR LF, a form feed at each new page):\n"
    "    roofspan 4> report.prn\n"
    "  Otherwise the tables printed in one run become one PDF document of A4\n"
    "  pages, handed to the print spooler lp (found along PATH) as one job titled\n"
    "  roofspan when the program ends; lp's destination is LPDEST or PRINTER, or\n"
    "  its default. What lp says goes to standard error.\n"
    "\n"
    "Options:\n"
    "  --print-to FILE  print to the PDF file FILE instead, no spooler; the file\n"
    "                   appears when the program ends, with every page printed\n"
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
    "  2              an argument the program does not take\n"
    "  129, 131, 132  a floating-point fault\n"
    "  128+n          ended by signal n (INT, TERM, HUP or QUIT); a print job\n"
    "                 not yet handed to lp is dropped, a PDF file not yet put\n"
    "                 in place is removed\n"
    "\n"
    "See roofspan(1) for more.\n";

// The version comes from the build.
constexpr std::string_view kVersion = "roofspan " ROOFSPAN_VERSION "\n";

// Writes the text; a text that could not be written makes a status of 0 into 1.
int put(std::FILE* stream, std::string_view text, int status) {
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  written = std::fflush(stream) == 0 && written;
  return written || status != 0 ? status : 1;
}

// The usage text of --help, the table commands' lines made from the tables.
std::string usage() {
  std::string text(kUsageStart);
  for (const CommandSpec& command : commandSpecs()) {
    text +=
        "       roofspan " + std::string(command.word) + " " + std::string(command.synopsis) + "\n";
  }
  text += kUsageEnd;
  text += kAbout;
  for (const CommandSpec& command : commandSpecs()) {
    std::string name(command.word);
    name.resize(7, ' ');
    text += "  " + name + " " + std::string(command.summary) + "\n";
  }
  text += kAfterCommands;
  return text;
}

}  // namespace

std::optional<PrintingChoice> printingChoice(int argc, const char* const* argv) {
  constexpr std::string_view kPrintTo = "--print-to";
  if (argc == 1) return PrintingChoice{};
  std::string_view option = argv[1];
  if (argc == 2 && option == "--print-raw") return PrintingChoice{PrintingChoice::Target::Raw, {}};
  std::string_view file;
  if (argc == 3 && option == kPrintTo) {
    file = argv[2];
  } else if (argc == 2 && option.substr(0, kPrintTo.size() + 1) == "--print-to=") {
    file = option.substr(kPrintTo.size() + 1);
  } else {
    return std::nullopt;
  }
  if (file.empty()) return std::nullopt;
  return PrintingChoice{PrintingChoice::Target::File, std::string(file)};
}

int answerArguments(int argc, const char* const* argv) {
  std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "--help") return put(stdout, usage(), 0);
  if (argument == "--version") return put(stdout, kVersion, 0);
  return put(stderr, usage(), 2);
}

}  // namespace roofspan
