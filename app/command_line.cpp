/*
 * Settles the command lines that main has not handed to the server or to a command. printingChoice
 * looks first, and a choice from it starts the dialogue; when it gives nothing, answerArguments
 * gets the same argc and argv and writes the help, the version, or an error line with a hint.
 * problemOf, which words that error, depends on this order: forms accepted earlier never reach it,
 * so it can read later arguments without testing argc each time.
 */
#include "app/command_line.h"

#include <string>

#include "engine/command_table.h"
#include "platform/host.h"
#include "platform/message_text.h"
#include "platform/output_file.h"

namespace roofspan {
namespace {

// The usage's parts around the lines of each table's command.
constexpr std::string_view kUsageStart = "Usage: roofspan [--print-to FILE | --print-raw]\n";
// main starts serve as a companion program before it looks in the command table, so this usage
// line is typed by hand, after the ones made from commandSpecs().
constexpr std::string_view kUsageEnd =
    "       roofspan serve [--listen ADDR:PORT] [options]\n"
    "       roofspan --help | --version\n\n";

constexpr std::string_view kAbout =
    "Writes load/span tables for corrugated steel roof plates. For one plate\n"
    "section (type name, thickness t in mm, Ix in cm4/m and Zx in cm3/m) it gives\n"
    "the allowable load by span (from 1.00 m by 0.10 m while the simple-beam load\n"
    "is 50 kg/m2 or more, 12.00 m at most) or the allowable span by load (50 to\n"
    "800 kg/m2 by 10) under five criteria. The dialogue is in Japanese; every\n"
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
    "Commands (no dialogue):\n";

// Continues the command list, so the serve row is aligned by hand with the generated ones: two
// spaces, the word filled to seven columns, one space, then the text.
constexpr std::string_view kAfterCommands =
    "  The tables write text, csv, json, pdf (a table sheet), printout (the\n"
    "  report's printed pages) or svg (a chart) to standard output or a file, in\n"
    "  kgf or SI units (--units si) and on a design basis of the user's\n"
    "  (--deflection, --allowable-stress, ...); catalog writes the sheets, csv or\n"
    "  json of many sections. `roofspan span --help`, `roofspan check --help` and\n"
    "  `roofspan catalog --help` list the options. For example:\n"
    "    roofspan span --ix 200 --zx 40 --format csv -o table.csv\n"
    "    roofspan check --ix 200 --zx 40 --span 3.0 --load 300 --support simple\n"
    "    roofspan catalog profiles.csv -o catalogue.pdf\n"
    "  serve   the tables, sheets, charts, checks and catalogues to browsers over\n"
    "          HTTP, loopback only by default (roofspan serve --help)\n"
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
    "  3              roofspan check: a criterion does not hold (NG)\n"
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
  // The length of ten plus one takes in the equals sign, so --print-to=a.pdf gives a.pdf while
  // --print-tofile does not match. A bare --print-to= gives an empty name, not nothing;
  // printingChoice turns that away. The views point into argv and copy nothing.
  if (argc == 2 && option.substr(0, kPrintTo.size() + 1) == "--print-to=") {
    return option.substr(kPrintTo.size() + 1);
  }
  return std::nullopt;
}

// "-" names standard output, which the screen has: the pages would be mixed into it.
constexpr std::string_view kStandardOutput = "-";

constexpr std::string_view kTry = "Try 'roofspan --help' for more information.";

// The usage text of --help, the commands' lines made from the commands.
std::string usage() {
  std::string text(kUsageStart);
  for (const CommandSpec& command : commandSpecs()) {
    text += "       roofspan " + std::string(command.word) + " " + command.synopsis + "\n";
  }
  text += kUsageEnd;
  text += kAbout;
  for (const CommandSpec& command : commandSpecs()) {
    std::string name(command.word);
    // resize pads a short word and would cut a longer one: span gains three spaces, catalog fills
    // the seven exactly, and an eight-letter word would lose its last letter.
    name.resize(7, ' ');
    text += "  " + name + " " + std::string(command.summary) + "\n";
  }
  text += kAfterCommands;
  return text;
}

void errorLine(OutputDevice& errorOutput, const std::string& line) {
  const std::string bytes = messageLine(line);
  errorOutput.write(bytes.data(), bytes.size());
}

// Writes the text to standard output: 0, or 1 after one line that says why it could
// not be written (a full disk, a reader that went away).
int put(std::string_view text, OutputDevice& errorOutput) {
  // Must come before the write: a closed pipe would otherwise raise SIGPIPE, whose default action
  // ends the process before the failure could be told and 1 returned.
  ignoreBrokenPipes();
  const std::string failure = writeWholeOutput("-", text);
  if (failure.empty()) return 0;
  errorLine(errorOutput, "roofspan: standard output: " + failure);
  return 1;
}

// What is wrong with a command line that printingChoice does not take, in one line.
std::string problemOf(int argc, const char* const* argv) {
  // Needs argc of at least 2; a run with no argument is taken by printingChoice and does not come
  // here.
  const std::string first = argv[1];
  // Alone, each of these was answered or accepted earlier, so here argc is at least 3 and argv[2]
  // exists.
  if (first == "--help" || first == "--version" || first == "--print-raw") {
    return first + ": takes no other argument (" + quotedValue(argv[2]) + ")";
  }
  if (first == "--print-to" || first.starts_with("--print-to=")) {
    const bool inlined = first != "--print-to";
    // Has to precede the next line, which reads argv[2]: with argc 2 that is the null pointer
    // ending argv, and no string can be made from it.
    if (argc == 2 && !inlined) return "--print-to: no file given";
    const std::string file = inlined ? first.substr(first.find('=') + 1) : argv[2];
    if (file.empty()) return "--print-to: no file given";
    // The dash gets its own message only when nothing follows it; with --print-to - x the extra x
    // is reported below instead.
    if (file == kStandardOutput && argc == (inlined ? 2 : 3)) {
      return "--print-to -: the PDF cannot share standard output with the screen; name a file";
    }
    // A lone usable file name was accepted by printingChoice, so an extra argument is certain: b
    // in --print-to=a b is argv[2], in --print-to a b it is argv[3].
    return "--print-to: takes one file and no other argument (" +
           quotedValue(argv[inlined ? 2 : 3]) + ")";
  }
  if (first.starts_with("-")) return "unknown option " + quotedValue(first);
  return "unknown command " + quotedValue(first);
}

}  // namespace

std::optional<PrintingChoice> printingChoice(int argc, const char* const* argv) {
  if (argc == 1) return PrintingChoice{};
  if (argc == 2 && std::string_view(argv[1]) == "--print-raw") {
    return PrintingChoice{PrintingChoice::Target::Raw, {}};
  }
  std::optional<std::string_view> file = printToFile(argc, argv);
  // The test for no value comes first, as the other two read through it. An empty name and the
  // dash are refused here without a word; problemOf tells them apart afterwards.
  if (!file || file->empty() || *file == kStandardOutput) return std::nullopt;
  return PrintingChoice{PrintingChoice::Target::File, std::string(*file)};
}

int answerArguments(int argc, const char* const* argv, OutputDevice& errorOutput) {
  // Stays empty unless there is exactly one argument, so --help x is not answered with the help
  // but falls through to problemOf and status 2.
  std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "--help") return put(usage(), errorOutput);
  if (argument == "--version") return put(kVersion, errorOutput);
  errorLine(errorOutput, "roofspan: " + problemOf(argc, argv));
  errorLine(errorOutput, std::string(kTry));
  return 2;
}

}  // namespace roofspan
