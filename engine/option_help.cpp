/*
 * Composes a command's help as one string from fixed prose and from the option and format tables.
 * commandHelp picks one of four builders by the command's kind, and each lays its sections out in
 * turn, calling optionLines for a group of options and formatLines for --format. Both pass their
 * lines through entry, which keeps the two columns. The option lists in the builders set grouping
 * and order, while the option table decides whether an option is shown at all. An option the
 * command takes but no list names is therefore absent from its help.
 */
#include "engine/option_help.h"

#include <initializer_list>

#include "engine/option_table.h"

namespace roofspan {
namespace {

// An option's description starts in this column, or on a line of its own when its
// name is too long; the lines after the first are indented two more.
constexpr std::size_t kDescriptionColumn = 21;

// It follows each command's description directly and ends with one line break, so the heading
// after it must begin with a line break of its own to leave a blank line.
constexpr std::string_view kValues =
    "Values are read as the dialogue reads them (200, 1.2, 4E2, 1.2D0, ...) and\n"
    "stored in single precision, so the rows are the dialogue's, digit for digit.\n"
    "Each option is given at most once.\n";

// The help's lines are at most this long.
constexpr std::size_t kLineWidth = 79;

// The text broken into lines at blanks, each as long as it can be, each ended.
std::string wrapped(std::string_view text) {
  std::string lines;
  std::size_t lineStart = 0;
  while (text.size() - lineStart > kLineWidth) {
    // The search may start one past the width because the blank itself is not printed: a blank at
    // lineStart + 79 leaves a line of exactly 79 characters.
    const std::size_t blank = text.rfind(' ', lineStart + kLineWidth);
    // A blank before lineStart has already ended an earlier line. Going on with it would make the
    // length in substr wrap round, as it is unsigned, and would move lineStart backwards.
    if (blank == std::string_view::npos || blank < lineStart) break;  // a word longer than a line
    lines.append(text.substr(lineStart, blank - lineStart)).push_back('\n');
    lineStart = blank + 1;
  }
  lines.append(text.substr(lineStart)).push_back('\n');
  return lines;
}

// "  --ix VALUE", then the description's lines in their column.
std::string entry(std::string_view synopsis, std::span<const std::string_view> lines) {
  std::string text = "  " + std::string(synopsis);
  // At least two blanks must part the name from its description. "  --ix VALUE" has 12 characters
  // and is padded to 21; a synopsis of up to 17 characters, 19 with its indent, still fits, and a
  // longer one sends the description to the next line.
  if (text.size() + 2 <= kDescriptionColumn) {
    text.resize(kDescriptionColumn, ' ');
  } else {
    text += "\n" + std::string(kDescriptionColumn, ' ');
  }
  // The line breaks come from this loop, so an entry needs at least one description line to be
  // ended.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += std::string(kDescriptionColumn + 2, ' ');
    text += std::string(lines[i]) + "\n";
  }
  return text;
}

std::string synopsisOf(const OptionSpec& spec) {
  // An alias comes first, with a comma; an option with no value adds nothing after its name, not
  // even a blank.
  std::string synopsis = spec.alias.empty() ? "" : std::string(spec.alias) + ", ";
  synopsis += spec.name;
  if (!spec.value.empty()) synopsis += " " + std::string(spec.value);
  return synopsis;
}

// The lines of the options the command takes, in the order given.
std::string optionLines(const CommandSpec& command, std::initializer_list<Option> options) {
  std::string text;
  for (Option option : options) {
    // Builders can list an option freely: one the command does not take is dropped here, so
    // commands of one kind can share a list though they take different options.
    if (!takesOption(command, option)) continue;
    const OptionSpec& spec = optionSpec(option);
    // A table's own words for --all-rows, where it takes it.
    const bool ownAllRows = option == Option::AllRows && command.table != nullptr;
    const bool ownRoof = command.kind == CommandKind::Roof && !spec.roofHelp.empty();
    // The most particular words win: the table's own for --all-rows, then the roof's where the
    // option has some, then the general ones. A command without a table falls through to the later
    // two, so command.table is not read when null.
    text += entry(synopsisOf(spec), ownAllRows ? command.table->allRowsHelp
                                    : ownRoof  ? spec.roofHelp
                                               : spec.help);
  }
  return text;
}

// The lines of a format in the command's help; none where the command's help only
// names its formats.
std::span<const std::string_view> formatHelp(const FormatSpec& format, CommandKind kind) {
  switch (kind) {
    case CommandKind::Table:
      return format.tableHelp;
    case CommandKind::Catalog:
      return format.catalogHelp;
    case CommandKind::Check:
    case CommandKind::Roof:
      break;
  }
  // formatLines takes the empty span as its sign to name the formats in one line instead of
  // describing each.
  return {};
}

// --format and each format the command writes, its default first: a description for
// each, or their names in one line.
std::string formatLines(const CommandSpec& command) {
  // The default's name must be that of a row, since its pointer is used below without a test. The
  // others follow in the table's order, and comparing addresses keeps the default from being
  // listed twice.
  std::vector<const FormatSpec*> formats = {findFormat(command.defaultFormat)};
  for (const FormatSpec& format : formatSpecs()) {
    if (writesFor(format, command.kind) && &format != formats.front()) formats.push_back(&format);
  }
  const std::string synopsis = synopsisOf(optionSpec(Option::Format));
  // The default format alone decides between the two layouts. In the longer one, each format the
  // command writes needs at least one help line, because lines.front() has no meaning on an empty
  // vector. A new row with a table or catalogue writer must therefore bring its help lines.
  if (formatHelp(*formats.front(), command.kind).empty()) {
    std::string names;
    for (std::size_t i = 0; i < formats.size(); ++i) {
      // With text as the default, the check's formats come out as "text (default), csv, json or
      // pdf": the first has no separator, the last takes " or ", those between a comma.
      names += (i == 0                    ? ""
                : i + 1 == formats.size() ? " or "
                                          : ", ") +
               std::string(formats[i]->name) + (i == 0 ? " (default)" : "");
    }
    const std::string_view line = names;
    return entry(synopsis, {&line, 1});
  }
  std::string text;
  for (const FormatSpec* format : formats) {
    std::vector<std::string_view> lines(formatHelp(*format, command.kind).begin(),
                                        formatHelp(*format, command.kind).end());
    // The lines are views, so this string has to live until entry has copied it; a temporary
    // assigned to lines.front() would leave a dangling view.
    const std::string first = std::string(format->name) +
                              (format == formats.front() ? " (default)" : "") + ": " +
                              std::string(lines.front());
    lines.front() = first;
    std::string described = entry(synopsis, lines);
    // The option's name is shown once, beside the default. For the others, the indent of two and
    // the synopsis are overwritten by as many blanks, which keeps the descriptions in their
    // column.
    if (format != formats.front())
      described.replace(0, synopsis.size() + 2, synopsis.size() + 2, ' ');
    text += described;
  }
  return text;
}

std::string tableHelp(const CommandSpec& command) {
  const std::string name(command.word);
  std::string help = "Usage: roofspan " + name + " " + command.synopsis + "\n\n";
  help += command.table->description;
  help += kValues;
  help += "\nThe section:\n";
  help += optionLines(command, {Option::Ix, Option::Zx, Option::Thickness, Option::Name});
  // Wrapped here because the format names come from the table and change the length. With the
  // present rows the first line breaks after "are the report", at 78 characters; the next word,
  // "as", would bring it to 81.
  help += "\n" + wrapped("The basis (with " + formatList(command.kind, false) + "; " +
                         formatList(command.kind, true) +
                         " are the report as printed, on today's basis, and refuse these):");
  help += optionLines(command, {Option::Units, Option::Deflection, Option::CantileverDeflection,
                                Option::AllowableStress, Option::Modulus});
  help += "\nThe output:\n";
  help += formatLines(command);
  help += optionLines(command, {Option::AllRows, Option::Spans, Option::Loads, Option::Columns,
                                Option::Lang, Option::Output, Option::Bom, Option::Meta,
                                Option::Help, Option::Project, Option::Engineer, Option::Date});
  // The exit statuses are plain text that nothing here derives, so a change of status has to be
  // made in this text too. The example takes the command's own word, so it is right for each table
  // command.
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

std::string checkHelp(const CommandSpec& command) {
  // The powers follow from a uniform load: deflection relative to the span grows with the cube of
  // the span, bending stress with its square. A span of 3 m against an allowable 4 m has a ratio
  // of 0.75, which gives 0.421875, shown as 0.422, for a deflection, and 0.5625, shown as 0.563,
  // for a stress.
  std::string help =
      "Usage: roofspan check " + command.synopsis +
      "\n"
      "\n"
      "Checks one case: for each criterion of each support, the allowable load at the\n"
      "span (the span-based table's row at that span) and the allowable span at the\n"
      "load (the load-based table's row at that load), the stress or deflection of\n"
      "the case against its limit, the utilisation (the span over the allowable span,\n"
      "cubed for a deflection, squared for a stress, rounded up to three decimals),\n"
      "OK or NG, and the criterion that governs; a verdict for each support.\n";
  help += kValues;
  help += "\nThe section and the case:\n";
  help += optionLines(command, {Option::Ix, Option::Zx, Option::Thickness, Option::Name,
                                Option::Span, Option::Load, Option::Support});
  help += "\nThe basis:\n";
  help += optionLines(command, {Option::Units, Option::Deflection, Option::CantileverDeflection,
                                Option::AllowableStress, Option::Modulus});
  help += "\nThe output:\n";
  help += formatLines(command);
  help += optionLines(command, {Option::Output, Option::Bom, Option::Meta, Option::Help,
                                Option::Project, Option::Engineer, Option::Date});
  help +=
      "\n"
      "Exit status: 0 every criterion of the supports asked for holds (OK), and\n"
      "always without --support; 3 one or more does not (NG); 1 a write failure or\n"
      "a math error; 2 a bad option; 129, 131, 132 a floating-point fault.\n"
      "\n"
      "Example:\n"
      "  roofspan check --ix 200 --zx 40 --span 3.0 --load 300 --support simple\n";
  return help;
}

std::string roofHelp(const CommandSpec& command) {
  // With the loads of the example below, and P left aside, heavy snow gives 20 + 0.7 x 60 = 62 for
  // the long term, against 20 + 60 = 80 for the short term. Wind gives 20 - 150 = -130, a load of
  // the opposite sign.
  std::string help =
      "Usage: roofspan roof " + command.synopsis +
      "\n"
      "\n"
      "Checks a roof plate under the load combinations of its region: long-term\n"
      "G+P (heavy-snow also G+P+0.7S) against the long-term fb and limits, short-term\n"
      "G+P+S and G+P+W (heavy-snow also G+P+0.35S+W) against the short-term ones.\n"
      "For each: the load, the moments and the bending stress against fb, the\n"
      "deflection against its limit (a two-span beam with the variable part on one\n"
      "span and on both, the larger), the pull at each support against the\n"
      "fasteners, each utilisation and OK or NG. Self-weight is the dead load G.\n";
  help += kValues;
  help += "\nThe section and the structure:\n";
  help += optionLines(command, {Option::Ix, Option::Zx, Option::IxNegative, Option::ZxNegative,
                                Option::Thickness, Option::Name, Option::Support, Option::Span,
                                Option::BackSpan});
  help += "\nThe loads, per m2 (kg/m2, or N/m2 with --units si):\n";
  help += optionLines(command, {Option::Dead, Option::Live, Option::Snow, Option::Wind,
                                Option::Region});
  help += "\nThe material and the limits:\n";
  help += optionLines(command,
                      {Option::Units, Option::SteelF, Option::FbLong, Option::FbShort,
                       Option::Modulus, Option::Deflection, Option::CantileverDeflection,
                       Option::ShortDeflection, Option::ShortCantileverDeflection,
                       Option::DeflectionMillimetres, Option::FastenerCapacity,
                       Option::FastenerPitch, Option::FastenerLineCapacity});
  help += "\nThe output:\n";
  help += formatLines(command);
  help += optionLines(command, {Option::Output, Option::Bom, Option::Help, Option::Project,
                                Option::Engineer, Option::Date});
  // The escaped backslash prints one at the end of the example's first line, so a shell reads both
  // lines as a single command when they are pasted.
  help +=
      "\n"
      "Exit status: 0 every combination holds (OK); 3 one or more does not (NG);\n"
      "1 a write failure; 2 a bad option, or a combination lacking what it needs.\n"
      "\n"
      "Example:\n"
      "  roofspan roof --ix 200 --zx 40 --support simple --span 3 --dead 20 --snow 60 \\\n"
      "    --wind -150 --steel-f 2100 --fastener-capacity-per-m 600\n";
  return help;
}

std::string catalogHelp(const CommandSpec& command) {
  std::string help =
      "Usage: roofspan catalog " + command.synopsis +
      "\n"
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
  // Row options stand under the basis here, unlike in a table command's help, because one setting
  // serves the tables of all the sections.
  help += optionLines(command, {Option::Units, Option::Deflection, Option::CantileverDeflection,
                                Option::AllowableStress, Option::Modulus, Option::AllRows,
                                Option::Spans, Option::Loads});
  help += "\nThe output:\n";
  help += formatLines(command);
  help += optionLines(command,
                      {Option::Tables, Option::Split, Option::Columns, Option::Lang, Option::Output,
                       Option::Bom, Option::Help, Option::Project, Option::Engineer, Option::Date});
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

}  // namespace

// A command of kind Table must have its table set, as tableHelp reads the description through it
// without a test.
std::string commandHelp(const CommandSpec& command) {
  switch (command.kind) {
    case CommandKind::Table:
      return tableHelp(command);
    case CommandKind::Check:
      return checkHelp(command);
    case CommandKind::Catalog:
      return catalogHelp(command);
    case CommandKind::Roof:
      return roofHelp(command);
  }
  return {};  // not reached: every kind has its help
}

}  // namespace roofspan
