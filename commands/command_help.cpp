/*
 * Builds the help texts of the table commands, the check and the catalogue and returns them as
 * strings. Option blocks that read the same for several commands are constants, and each function
 * joins them with its own usage, headings, format list, exit statuses and example. The defaults
 * and limits are plain text here, so a change to an option has to be carried into these texts by
 * hand. The pieces are appended as they stand, so each must bring its own line ends.
 */
#include "commands/command_help.h"

namespace roofspan {
namespace {

// Stands in all three texts, so it may say nothing that holds for one command alone.
constexpr std::string_view kValues =
    "Values are read as the dialogue reads them (200, 1.2, 4E2, 1.2D0, ...) and\n"
    "stored in single precision, so the rows are the dialogue's, digit for digit.\n"
    "Each option is given at most once.\n";

// Used for the table commands and the check; the catalogue takes these values from the cells of
// its file, so its help does not list them.
constexpr std::string_view kSectionOptions =
    "  --ix VALUE         second moment of area Ix, cm4/m, above zero (required)\n"
    "  --zx VALUE         section modulus Zx, cm3/m, above zero (required)\n"
    "  --t VALUE          plate thickness t, mm, zero or more, printed (default 0)\n"
    "  --name TEXT        plate type name, at most 20 bytes in Shift-JIS\n";

// The defaults are one value in two units, and a change has to be made to both: 1400 kg/cm2 times
// 9.80665 over 100 is 137.29 N/mm2, and 2.1E6 kg/cm2 is likewise 205939.65. Descriptions begin
// after 21 characters; "--cantilever-deflection N" is longer than that, so its description starts
// on the next line.
constexpr std::string_view kBasisOptions =
    "  --units kgf|si     kgf (default): loads in kg/m2, stresses in kg/cm2; si: loads\n"
    "                       in N/m2, stresses in N/mm2 (g = 9.80665 m/s2)\n"
    "  --deflection N     the simple and two-span beams' deflection limit L/N, a\n"
    "                       whole N from 50 to 1000 (default 300)\n"
    "  --cantilever-deflection N\n"
    "                     the cantilever's deflection limit L/N (default 200)\n"
    "  --allowable-stress VALUE\n"
    "                     allowable bending stress fa, kg/cm2 or with --units si\n"
    "                       N/mm2 (default 1400 kg/cm2 = 137.29 N/mm2)\n"
    "  --modulus VALUE    elastic modulus E, kg/cm2 or N/mm2 (default 2.1E6 kg/cm2\n"
    "                       = 205939.65 N/mm2)\n";

// catalogHelp spells out -o, --bom and -h itself, because it offers no --meta; a change to those
// three options belongs in both places.
constexpr std::string_view kOutputOptions =
    "  -o, --output FILE  write to FILE, complete or not at all (default: standard\n"
    "                       output; - is standard output)\n"
    "  --bom              with --format csv: begin with the UTF-8 byte-order mark\n"
    "  --meta             with --format csv: begin with the section and the basis as\n"
    "                       key,value rows and an empty row\n"
    "  -h, --help         show this text and exit\n";

// Left out of checkHelp, as the check offers no pdf format and so has no title block.
constexpr std::string_view kTitleOptions =
    "  --project TEXT     with --format pdf: the project named in the title block\n"
    "  --engineer TEXT    with --format pdf: the engineer named in the title block\n"
    "  --date TEXT        with --format pdf: the title block's date (default: today,\n"
    "                       YYYY-MM-DD); each text at most 40 characters\n";

}  // namespace

std::string optionsHelp(const TableSpec& table) {
  std::string name(table.command);
  std::string help = "Usage: roofspan " + name + " --ix VALUE --zx VALUE [options]\n\n";
  // This text and allRowsHelp come from the table's own entry; apart from them and the command's
  // name, the table commands share every word.
  help += table.description;
  help += kValues;
  help += "\nThe section:\n";
  help += kSectionOptions;
  help +=
      "\n"
      "The basis (with csv, json, pdf and svg; text and printout are the report as\n"
      "printed, on today's basis, and refuse these):\n";
  help += kBasisOptions;
  help +=
      "\n"
      "The output:\n"
      "  --format FORMAT    text (default): the report as printed, in the locale's\n"
      "                       character set, LF line ends\n"
      "                     csv: RFC 4180, UTF-8, one header row; the five criteria\n"
      "                       and each support's governing value and criterion\n"
      "                     json: section, basis, columns and rows, printed and\n"
      "                       stored values, governing values, what ended the rows\n"
      "                     pdf: the table sheet, A4: title block, properties, design\n"
      "                       basis, the table with its heads on every page; never\n"
      "                       to a terminal\n"
      "                     printout: the report's pages as printing renders them,\n"
      "                       never to a terminal\n"
      "                     svg: a chart of the five columns, governing lines bold\n";
  help += table.allRowsHelp;
  help += kOutputOptions;
  help += kTitleOptions;
  help +=
      "\n"
      "Exit status: 0 written; 1 a math error of the table or a write failure;\n"
      "2 a bad option or a PDF for a terminal; 129, 131, 132 a floating-point fault.\n"
      "\n"
      "Example:\n"
      "  roofspan " +
      name + " --name 'V-200' --t 1.2 --ix 200 --zx 40 --format csv -o table.csv\n";
  return help;
}

std::string checkHelp() {
  // Rounding up keeps a load just over the allowable one from reading as 1.000: 3001 over 3000 is
  // 1.00033, which is given as 1.001.
  std::string help =
      "Usage: roofspan check --ix VALUE --zx VALUE --span M --load W [options]\n"
      "\n"
      "Checks one case: for each criterion of the support, the allowable load at the\n"
      "span (the span-based table's row at that span) and the allowable span at the\n"
      "load (the load-based table's row at that load), the utilisation (the load over\n"
      "the allowable load, rounded up to three decimals), OK or NG, and the criterion\n"
      "that governs.\n";
  help += kValues;
  help += "\nThe section and the case:\n";
  help += kSectionOptions;
  // The last line of this piece is the heading for the basis options appended next, so new options
  // of the case go before it.
  help +=
      "  --span M           the span, m, above zero (required)\n"
      "  --load W           the uniform load, kg/m2 or with --units si N/m2, above zero\n"
      "                       (required); self-weight is not added\n"
      "  --support S        simple, continuous (two-span), cantilever, or all (default)\n"
      "\nThe basis:\n";
  help += kBasisOptions;
  // The three formats are the ones checkOutput tells apart; a new one needs a branch there, or it
  // would come out as text.
  help +=
      "\n"
      "The output:\n"
      "  --format FORMAT    text (default), csv or json\n";
  help += kOutputOptions;
  // NG has a status of its own, 3, so that a script can tell a criterion that does not hold from a
  // check that could not be made or written.
  help +=
      "\n"
      "Exit status: 0 every criterion holds (OK); 3 one or more does not (NG);\n"
      "1 a write failure or a math error; 2 a bad option; 129, 131, 132 a\n"
      "floating-point fault.\n"
      "\n"
      "Example:\n"
      "  roofspan check --ix 200 --zx 40 --span 3.0 --load 300 --support simple\n";
  return help;
}

std::string catalogHelp() {
  std::string help =
      "Usage: roofspan catalog FILE [options]\n"
      "\n"
      "Writes the tables of every section of a catalogue in one run. FILE (- for\n"
      "standard input) is CSV (RFC 4180, UTF-8, a byte-order mark allowed) whose\n"
      "header row names its columns: name, t, ix, zx (required) and table (span,\n"
      "load or both; empty for --tables). Each value is read as the table commands\n"
      "read --name, --t, --ix and --zx; a bad cell is refused with its line and\n"
      "column and nothing is written. A section whose table ends in a math error is\n"
      "reported with its line, and the rest are written.\n";
  help += kValues;
  help += "\nThe basis, of every section's tables:\n";
  help += kBasisOptions;
  help +=
      "  --all-rows         the span tables' every span to 12.00 m, also below the\n"
      "                       least load\n"
      "\n"
      "The output:\n"
      "  --format FORMAT    pdf (default): one table sheet per section and table, in\n"
      "                       the file's order, an outline entry per section\n"
      "                     csv: one table, the section's name, t, Ix, Zx and the\n"
      "                       table before every row\n"
      "                     json: an array of the table commands' objects\n"
      "  --tables LIST      the tables of a section whose table cell is empty:\n"
      "                       span, load or span,load (default span,load)\n"
      "  --split DIR        a file per section and table in the directory DIR\n"
      "                       (<name>-span.pdf, ...), all appearing at the end\n"
      "  -o, --output FILE  write to FILE, complete or not at all (default: standard\n"
      "                       output; - is standard output)\n"
      "  --bom              with --format csv: begin with the UTF-8 byte-order mark\n"
      "  -h, --help         show this text and exit\n";
  help += kTitleOptions;
  // 129, 131 and 132 are not listed as they are for the other commands: runCatalogCommand reports
  // a floating-point fault with the section's line, still writes the other tables and returns 1.
  help +=
      "\n"
      "Exit status: 0 written; 1 a section's table ended in a math error (the others\n"
      "written) or a write failure; 2 a bad option, a bad cell of the catalogue,\n"
      "a catalogue that cannot be read, or a PDF for a terminal.\n"
      "\n"
      "Example:\n"
      "  roofspan catalog profiles.csv --project 'Plant 3' -o catalogue.pdf\n";
  return help;
}

}  // namespace roofspan
