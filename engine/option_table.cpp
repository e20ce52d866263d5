/*
 * Describes the command line's options in one constant table and answers which command takes
 * which. An entry pairs an option's spelling, kind and command bits with a small function that
 * hands back the field of CommandOptions its value goes to, so a caller can walk the table and
 * store values without naming single options. Options whose value is a word or a list carry a
 * reader of their own instead, which either writes to the request and returns nothing, or returns
 * the refusal's text. Some readers look at options.kind, so the command's kind has to be in the
 * request before they run.
 */
#include "engine/option_table.h"

#include <algorithm>

#include "commands/option_values.h"

namespace roofspan {
namespace {

// The choices' readers.

std::optional<std::string> readFormat(CommandOptions& options, std::string_view name,
                                      std::string_view value) {
  // The kind picks the command, and the command narrows the formats below. If the kind were not
  // set yet, its default, Table, would decide which words are taken.
  const CommandSpec& command = commandOf(options.kind);
  std::string known;
  // The loop looks for the word and, until it is found, gathers the names a refusal would list.
  // The element is bound by reference because the request keeps its address; the address of a loop
  // copy would dangle as soon as the loop moved on.
  for (const FormatSpec& format : formatSpecs()) {
    // A format that only other commands write is skipped before its name is compared, so it is
    // refused like a misspelt one and is not offered in the list.
    if (!writesFor(format, command.kind)) continue;
    if (format.name == value) {
      options.format = &format;
      return std::nullopt;
    }
    // The separator goes in front of each name but the first. Testing the string, not a position,
    // keeps that right when the leading formats were skipped.
    if (!known.empty()) known += ", ";
    known += format.name;
  }
  return refusal(name, value, "is not one of " + known);
}

// Only records the units: numbers already stored are not converted here, so this step does not
// depend on where --units stands among the arguments.
std::optional<std::string> readUnits(CommandOptions& options, std::string_view name,
                                     std::string_view value) {
  for (Units units : {Units::Kgf, Units::Si}) {
    if (value == unitsName(units)) {
      options.run.basis.units = units;
      return std::nullopt;
    }
  }
  // The words are written out by hand: a unit added to the loop above must be added here too, or
  // the refusal would not offer it.
  return refusal(name, value, "is not one of kgf, si");
}

// Works as readUnits does, but writes to the format's options and not to the run's basis.
std::optional<std::string> readLanguage(CommandOptions& options, std::string_view name,
                                        std::string_view value) {
  for (Language language : {Language::Ja, Language::En}) {
    if (value == languageName(language)) {
      options.formatOptions.language = language;
      return std::nullopt;
    }
  }
  return refusal(name, value, "is not one of ja, en");
}

// Leaves the matching to columnSetNamed, whose empty optional means an unknown word; the set
// already in the request then stays as it was.
std::optional<std::string> readColumns(CommandOptions& options, std::string_view name,
                                       std::string_view value) {
  if (std::optional<ColumnSet> set = columnSetNamed(value)) {
    options.formatOptions.columns = *set;
    return std::nullopt;
  }
  // This list is separate from the lookup and has to keep step with the words columnSetNamed
  // knows.
  return refusal(name, value, "is not one of all, criteria, governing");
}

// The supports of the span-based table, whose criteria the check takes, or all of them;
// a roof is one of them.
std::optional<std::string> readSupport(CommandOptions& options, std::string_view name,
                                       std::string_view value) {
  // The span table serves whichever command is running, because the number stored below is an
  // index into its supports. A lookup in another table could give the same word a different index.
  const TableSpec& table = tableSpec(TableKind::Span);
  const bool roof = options.kind == CommandKind::Roof;
  // Not caught here for a roof, where the word goes on to the lookup like any other. For a check
  // only the flag is set, and query.support keeps the value it had.
  if (value == "all" && !roof) {
    options.query.allSupports = true;
    return std::nullopt;
  }
  std::string known;
  // Counts by index, since the position is itself the result: the third key is stored as 2.
  // Reordering the table's supports therefore changes what a stored number means.
  for (std::size_t s = 0; s < table.supports.size(); ++s) {
    if (table.supports[s].key == value) {
      options.query.support = s;
      return std::nullopt;
    }
    if (s > 0) known += ", ";
    known += table.supports[s].key;
  }
  // The ending follows the test for "all" above, so a roof is not offered a word that test does
  // not accept from it.
  return refusal(name, value, "is not one of " + known + (roof ? "" : ", all"));
}

// Both words write the region, so the result does not lean on the value it started with; a refusal
// leaves that value alone.
std::optional<std::string> readRegion(CommandOptions& options, std::string_view name,
                                      std::string_view value) {
  if (value == "general") {
    options.roof.region = SnowRegion::General;
  } else if (value == "heavy-snow") {
    options.roof.region = SnowRegion::HeavySnow;
  } else {
    return refusal(name, value, "is not one of general, heavy-snow");
  }
  return std::nullopt;
}

// The tables of --tables: command words separated by commas, each once.
std::optional<std::string> readTables(CommandOptions& options, std::string_view name,
                                      std::string_view value) {
  // This is the request's own list, changed while the words are read. A refusal part-way leaves
  // the words before the bad one in it, so the list counts only when nothing is returned.
  std::vector<const TableSpec*>& tables = options.catalog.tables;
  std::string known;
  // Gathered before a word is read, because the refusal names the whole choice whichever word
  // fails, the first included.
  for (const TableSpec* table : tableSpecs()) {
    if (!known.empty()) known += ", ";
    known += table->command;
  }
  // The words given replace what the list held. Without this, a table already in it would count as
  // a repeat and be refused.
  tables.clear();
  // With "span,load", 9 characters, the first pass finds the comma at 4 and takes "span"; the
  // second starts at 5, finds none, takes "load" and sets at to 10, which ends the loop. The test
  // is <= so that an empty word is looked up too: "span," gets a second pass with at equal to its
  // size, 5, and an empty value gets one pass. substr accepts a start equal to the size but throws
  // beyond it.
  for (std::size_t at = 0; at <= value.size();) {
    // find gives npos when no comma is left. Unclamped, comma + 1 would wrap to 0 and the loop
    // would start over at the first word, which would then be refused as a repeat.
    std::size_t comma = std::min(value.find(',', at), value.size());
    const TableSpec* table = findTable(value.substr(at, comma - at));
    // A repeat is found by comparing addresses, so this relies on findTable giving the same
    // pointer each time for the same table.
    if (table == nullptr || std::find(tables.begin(), tables.end(), table) != tables.end()) {
      return refusal(name, value, "is not a list of " + known + ", each at most once");
    }
    // The order given is kept: "load,span" and "span,load" make different lists.
    tables.push_back(table);
    at = comma + 1;
  }
  return std::nullopt;
}

// The four bits 1, 2, 4 and 8, together 15. They are spelled out, so a new command takes none of
// these options until its bit is added. The set after this one is 11: it lacks the catalogue,
// whose sections come from its CSV text and not from options.
constexpr CommandSet kAll = kForTables | kForCheck | kForCatalog | kForRoof;
// A section of the options' own.
constexpr CommandSet kForSections = kForTables | kForCheck | kForRoof;
// Has the same bits as kAll but answers another question, which commands have a title block to
// fill, so the two can change separately.
constexpr CommandSet kForSheets =
    kForTables | kForCatalog | kForCheck | kForRoof;  // a PDF's title block

// In these arrays each string is one line of the help. A comma forgotten between two literals
// would join them into a single line without a compile error. The entries of kOptions hold only
// views of the arrays, which is why they stand at namespace scope and ahead of the table.
constexpr std::string_view kIxHelp[] = {"second moment of area Ix, cm4/m, above zero (required)"};
constexpr std::string_view kZxHelp[] = {"section modulus Zx, cm3/m, above zero (required)"};
constexpr std::string_view kTHelp[] = {"plate thickness t, mm, zero or more, printed (default 0)"};
// The two limits count different things: a kanji takes two bytes in Shift-JIS, so 20 bytes hold
// ten of them, while the 40 are characters.
constexpr std::string_view kNameHelp[] = {
    "plate type name, at most 40 characters; check takes 20",
    "bytes of Shift-JIS, text and printout cut it to them"};
constexpr std::string_view kOutputHelp[] = {
    "write to FILE, complete or not at all (default: standard", "output; - is standard output)"};
constexpr std::string_view kBomHelp[] = {"with --format csv: begin with the UTF-8 byte-order mark"};
constexpr std::string_view kMetaHelp[] = {
    "with --format csv: begin with the section and the basis as",
    "key,value rows and an empty row"};
// From this g, 1 kg/m2 is 9.80665 N/m2 and 1 kg/cm2 is 0.0980665 N/mm2; the converted defaults
// quoted further down follow from the second factor.
constexpr std::string_view kUnitsHelp[] = {
    "kgf (default): loads in kg/m2, stresses in kg/cm2; si: loads",
    "in N/m2, stresses in N/mm2 (g = 9.80665 m/s2)"};
// L/N is the span divided by N, so a larger N is the stricter limit: a 3 m span may deflect 10 mm
// at 300 and 6 mm at 500.
constexpr std::string_view kDeflectionHelp[] = {
    "the simple and two-span beams' deflection limit L/N, a",
    "whole N from 50 to 1000 (default 300)"};
constexpr std::string_view kCantileverHelp[] = {
    "the cantilever's deflection limit L/N (default 200)"};
// 1400 x 0.0980665 = 137.2931, shown to two decimals. The figure is plain text here, so a changed
// default has to be changed in both units.
constexpr std::string_view kStressHelp[] = {
    "allowable bending stress fb, kg/cm2 or with --units si",
    "N/mm2 (default 1400 kg/cm2 = 137.29 N/mm2)"};
// 2.1E6 x 0.0980665 = 205939.65, the same modulus in the other units.
constexpr std::string_view kModulusHelp[] = {
    "elastic modulus E, kg/cm2 or N/mm2 (default 2.1E6 kg/cm2", "= 205939.65 N/mm2)"};
// A roof's SI default is a round 205000 and not the converted 205939.65, so --units si changes its
// stiffness slightly as well as its units. That difference is why the entry for --modulus has a
// roofHelp beside its help.
constexpr std::string_view kRoofModulusHelp[] = {
    "elastic modulus E, kg/cm2 or N/mm2 (default 2.1E6 kg/cm2,",
    "or 205000 N/mm2 with --units si)"};
constexpr std::string_view kAllRowsHelp[] = {
    "the span tables' every span to 12.00 m, also below the", "least load"};
// The example 0.5:6:0.25 makes 23 rows when both ends count: 5.5 / 0.25 = 22 steps and the first
// row.
constexpr std::string_view kSpansHelp[] = {
    "the span-based table's spans in m, to the centimetre,",
    "FROM to TO by STEP (0.5:6:0.25), at most 2000 rows"};
constexpr std::string_view kLoadsHelp[] = {
    "the load-based table's loads, whole kg/m2 (N/m2 with",
    "--units si), FROM to TO by STEP, at most 2000 rows"};
constexpr std::string_view kColumnsHelp[] = {
    "all (default): the five criteria and each support's",
    "governing value; criteria: the five alone; governing:",
    "the governing values alone, marked with what governs"};
constexpr std::string_view kLangHelp[] = {
    "ja (default) or en: the headings and words of csv, json,", "pdf and svg"};
constexpr std::string_view kSpanHelp[] = {"the span, m, above zero (required)"};
constexpr std::string_view kLoadHelp[] = {
    "the uniform load, kg/m2 or with --units si N/m2, above zero",
    "(required); self-weight is not added"};
constexpr std::string_view kSupportHelp[] = {
    "simple, continuous (two-span), cantilever or all, each with",
    "its verdict (default: every support, no verdict of the case)"};
// Has a text of its own because the option differs by command: a check may leave --support out,
// while requiredBy makes a roof name one structure, without "all".
constexpr std::string_view kRoofSupportHelp[] = {
    "simple, continuous (two equal spans) or cantilever", "(required)"};
constexpr std::string_view kProjectHelp[] = {
    "with --format pdf: the project named in the title block"};
constexpr std::string_view kEngineerHelp[] = {
    "with --format pdf: the engineer named in the title block"};
constexpr std::string_view kDateHelp[] = {
    "with --format pdf: the title block's date (default: today,",
    "YYYY-MM-DD); each text at most 40 characters"};
// The words are those readTables looks up and its refusal lists; that refusal is built from the
// tables, but this text has to be kept up by hand.
constexpr std::string_view kTablesHelp[] = {"the tables of a section whose table cell is empty:",
                                            "span, load or span,load (default span,load)"};
// The entry excludes --output. The output field starts as "-", which can also be typed, so its
// value alone does not tell whether -o was given.
constexpr std::string_view kSplitHelp[] = {"a file per section and table in the directory DIR",
                                           "(<name>-span.pdf, ...), all appearing at the end"};
constexpr std::string_view kHelpHelp[] = {"show this text and exit"};
// Left out, the optional in the roof query stays empty, which keeps "use --ix" apart from a value
// that was typed.
constexpr std::string_view kIxNegativeHelp[] = {
    "Ix for negative (hogging) bending, cm4/m (default --ix)"};
constexpr std::string_view kZxNegativeHelp[] = {
    "Zx for negative (hogging) bending, cm3/m (default --zx)"};
constexpr std::string_view kBackSpanHelp[] = {"with --support cantilever: the back span behind the",
                                              "support, m (default: none, fixed)"};
// Zero is accepted but has to be typed: the option is required, so a forgotten dead load is not
// taken for none.
constexpr std::string_view kDeadHelp[] = {
    "G, the plate and its finishes, kg/m2 or N/m2 (required)"};
constexpr std::string_view kLiveHelp[] = {"P, the roof's live load (default 0)"};
// Leaving --snow out and giving 0 are different: 0 fills the optional, and by this text only a
// missing value skips the combinations.
constexpr std::string_view kSnowHelp[] = {"S, the snow load; without it the snow combinations are",
                                          "skipped"};
// The one option of kind Signed, since suction has to be given below zero; the other numeric kinds
// refuse a negative value.
constexpr std::string_view kWindHelp[] = {"W, the wind's design pressure on the roofing, suction",
                                          "negative; without it the wind combinations are skipped"};
// With G = 10, P = 0 and S = 100 the long-term sum is 10 + 70 = 80, and the short-term one is 10 +
// 35 = 45 plus W, which may be negative.
constexpr std::string_view kRegionHelp[] = {
    "general (default) or heavy-snow: also G+P+0.7S long-term", "and G+P+0.35S+W short-term"};
// An F of 2400 kg/cm2 gives fb = 1600 long-term and 2400 short-term.
constexpr std::string_view kSteelFHelp[] = {
    "F of the steel, kg/cm2 or N/mm2: fb F/1.5 long-term, F", "short-term"};
// The conflict with F is declared on the two fb entries, each with its own reason text; the entry
// for --steel-f names no exclusion.
constexpr std::string_view kFbLongHelp[] = {
    "the long-term allowable bending stress fb, instead of F"};
constexpr std::string_view kFbShortHelp[] = {
    "the short-term allowable bending stress fb, instead of F"};
// The fields behind the two short-term limits are plain integers and not optionals, so unlike the
// roof's optional loads their type does not show whether a value was given.
constexpr std::string_view kShortDeflectionHelp[] = {
    "the short-term deflection limit L/N of a span (default", "--deflection)"};
constexpr std::string_view kShortCantileverHelp[] = {
    "the short-term limit L/N of a cantilever's tip (default", "--cantilever-deflection)"};
// Stands beside the ratio and does not replace it: at 6 m, L/300 is 20 mm, so 15 mm here would be
// the tighter of the two.
constexpr std::string_view kDeflectionMmHelp[] = {"a deflection limit in mm, besides L/N"};
constexpr std::string_view kFastenerHelp[] = {"the allowable pull of one fastener, kgf or N, with",
                                              "--fastener-pitch"};
constexpr std::string_view kPitchHelp[] = {"the fasteners' pitch along a support, mm"};
// One fastener of 100 kgf at a pitch of 200 mm makes five to the metre, or 500 kgf/m, which is how
// this single figure can stand for the other two.
constexpr std::string_view kLineCapacityHelp[] = {
    "the fasteners' allowable pull per metre of width, kgf/m", "or N/m, instead of the two above"};

// Shared by the options that change the design basis: the units, both deflection limits, the
// allowable stress and the modulus. Entries about rows, columns or language have phrases of their
// own.
constexpr std::string_view kOwnBasis = "on its own basis";

// The kind decides which accessor an entry needs: number for Positive, NotNegative and Signed,
// whole for Limit, text for TitleText and FileName, flag for Flag, choose for Choice; PlateName
// and Rows have none. An accessor that calls emplace() is for writing only: it resets the optional
// to 0 and marks it as given, so calling it just to look would lose the value. An entry with
// requiredBy also has what, and one with excludes has excludedWhy. Designated initializers must
// keep the order of OptionSpec's fields, and the lambdas capture nothing, so that they convert to
// plain function pointers.
constexpr OptionSpec kOptions[] = {
    {.option = Option::Ix,
     .name = "--ix",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForSections,
     .requiredBy = kForSections,
     .what = "the section's Ix (cm4/m)",
     .number = [](CommandOptions& o) -> float& { return o.section.ix; },
     .help = kIxHelp},
    {.option = Option::Zx,
     .name = "--zx",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForSections,
     .requiredBy = kForSections,
     .what = "the section's Zx (cm3/m)",
     .number = [](CommandOptions& o) -> float& { return o.section.zx; },
     .help = kZxHelp},
    {.option = Option::Thickness,
     .name = "--t",
     .value = "VALUE",
     .kind = ValueKind::NotNegative,
     .takes = kForSections,
     .number = [](CommandOptions& o) -> float& { return o.section.thickness; },
     .help = kTHelp},
    {.option = Option::Name,
     .name = "--name",
     .value = "TEXT",
     .kind = ValueKind::PlateName,
     .takes = kForSections,
     .help = kNameHelp},
    {.option = Option::Format,
     .name = "--format",
     .value = "FORMAT",
     .kind = ValueKind::Choice,
     .takes = kAll,
     .choose = &readFormat},
    {.option = Option::Output,
     .name = "--output",
     .alias = "-o",
     .value = "FILE",
     .kind = ValueKind::FileName,
     .takes = kAll,
     .text = [](CommandOptions& o) -> std::string& { return o.output; },
     .help = kOutputHelp},
    {.option = Option::Bom,
     .name = "--bom",
     .kind = ValueKind::Flag,
     .takes = kAll,
     .flag = [](CommandOptions& o) -> bool& { return o.formatOptions.bom; },
     .onlyFormat = "csv",
     .help = kBomHelp},
    {.option = Option::Meta,
     .name = "--meta",
     .kind = ValueKind::Flag,
     .takes = kForTables | kForCheck,
     .flag = [](CommandOptions& o) -> bool& { return o.formatOptions.meta; },
     .onlyFormat = "csv",
     .help = kMetaHelp},
    {.option = Option::Units,
     .name = "--units",
     .value = "kgf|si",
     .kind = ValueKind::Choice,
     .takes = kAll,
     .choose = &readUnits,
     .reportKeeps = kOwnBasis,
     .changesReport = [](const CommandOptions& o) { return o.run.basis.units != Units::Kgf; },
     .help = kUnitsHelp},
    {.option = Option::Deflection,
     .name = "--deflection",
     .value = "N",
     .kind = ValueKind::Limit,
     .takes = kAll,
     .whole = [](CommandOptions& o) -> std::int32_t& { return o.run.basis.deflection; },
     .reportKeeps = kOwnBasis,
     .help = kDeflectionHelp},
    {.option = Option::CantileverDeflection,
     .name = "--cantilever-deflection",
     .value = "N",
     .kind = ValueKind::Limit,
     .takes = kAll,
     .whole = [](CommandOptions& o) -> std::int32_t& { return o.run.basis.cantileverDeflection; },
     .reportKeeps = kOwnBasis,
     .help = kCantileverHelp},
    {.option = Option::AllowableStress,
     .name = "--allowable-stress",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForTables | kForCheck | kForCatalog,
     .number = [](CommandOptions& o) -> float& { return o.run.basis.allowableStress.emplace(); },
     .reportKeeps = kOwnBasis,
     .help = kStressHelp},
    {.option = Option::Modulus,
     .name = "--modulus",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kAll,
     .number = [](CommandOptions& o) -> float& { return o.run.basis.modulus.emplace(); },
     .reportKeeps = kOwnBasis,
     .help = kModulusHelp,
     .roofHelp = kRoofModulusHelp},
    // A table command takes it when its table can end before its last row.
    {.option = Option::AllRows,
     .name = "--all-rows",
     .kind = ValueKind::Flag,
     .takes = kForTables | kForCatalog,
     .flag = [](CommandOptions& o) -> bool& { return o.run.allRows; },
     .help = kAllRowsHelp},
    // A table command takes the one its table's range is given by.
    {.option = Option::Spans,
     .name = "--spans",
     .value = "FROM:TO:STEP",
     .kind = ValueKind::Rows,
     .takes = kForTables | kForCatalog,
     .reportKeeps = "with its own rows",
     .help = kSpansHelp},
    {.option = Option::Loads,
     .name = "--loads",
     .value = "FROM:TO:STEP",
     .kind = ValueKind::Rows,
     .takes = kForTables | kForCatalog,
     .reportKeeps = "with its own rows",
     .help = kLoadsHelp},
    {.option = Option::Columns,
     .name = "--columns",
     .value = "SET",
     .kind = ValueKind::Choice,
     .takes = kForTables | kForCatalog,
     .choose = &readColumns,
     .reportKeeps = "with its own columns",
     .changesReport =
         [](const CommandOptions& o) { return o.formatOptions.columns != ColumnSet::All; },
     .help = kColumnsHelp},
    {.option = Option::Lang,
     .name = "--lang",
     .value = "ja|en",
     .kind = ValueKind::Choice,
     .takes = kForTables | kForCatalog,
     .choose = &readLanguage,
     .reportKeeps = "in its own words",
     .changesReport =
         [](const CommandOptions& o) { return o.formatOptions.language != Language::Ja; },
     .help = kLangHelp},
    {.option = Option::Span,
     .name = "--span",
     .value = "M",
     .kind = ValueKind::Positive,
     .takes = kForCheck | kForRoof,
     .requiredBy = kForCheck | kForRoof,
     .what = "the case's span (m)",
     .number = [](CommandOptions& o) -> float& { return o.query.span; },
     .help = kSpanHelp},
    {.option = Option::Load,
     .name = "--load",
     .value = "W",
     .kind = ValueKind::Positive,
     .takes = kForCheck,
     .requiredBy = kForCheck,
     .what = "the case's load",
     .number = [](CommandOptions& o) -> float& { return o.query.load; },
     .help = kLoadHelp},
    {.option = Option::Support,
     .name = "--support",
     .value = "S",
     .kind = ValueKind::Choice,
     .takes = kForCheck | kForRoof,
     .requiredBy = kForRoof,
     .what = "the structure (simple, continuous or cantilever)",
     .choose = &readSupport,
     .help = kSupportHelp,
     .roofHelp = kRoofSupportHelp},
    {.option = Option::Project,
     .name = "--project",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForSheets,
     .text = [](CommandOptions& o) -> std::string& { return o.formatOptions.title.project; },
     .help = kProjectHelp},
    {.option = Option::Engineer,
     .name = "--engineer",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForSheets,
     .text = [](CommandOptions& o) -> std::string& { return o.formatOptions.title.engineer; },
     .help = kEngineerHelp},
    {.option = Option::Date,
     .name = "--date",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForSheets,
     .text = [](CommandOptions& o) -> std::string& { return o.formatOptions.title.date; },
     .help = kDateHelp},
    {.option = Option::Tables,
     .name = "--tables",
     .value = "LIST",
     .kind = ValueKind::Choice,
     .takes = kForCatalog,
     .choose = &readTables,
     .help = kTablesHelp},
    {.option = Option::Split,
     .name = "--split",
     .value = "DIR",
     .kind = ValueKind::FileName,
     .takes = kForCatalog,
     .text = [](CommandOptions& o) -> std::string& { return o.splitDirectory; },
     .excludes = Option::Output,
     .excludedWhy = "the files go to the directory; -o is not taken with it",
     .help = kSplitHelp},
    {.option = Option::IxNegative,
     .name = "--ix-negative",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.ixNegative.emplace(); },
     .help = kIxNegativeHelp},
    {.option = Option::ZxNegative,
     .name = "--zx-negative",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.zxNegative.emplace(); },
     .help = kZxNegativeHelp},
    {.option = Option::BackSpan,
     .name = "--back-span",
     .value = "M",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.backSpan.emplace(); },
     .help = kBackSpanHelp},
    {.option = Option::Dead,
     .name = "--dead",
     .value = "G",
     .kind = ValueKind::NotNegative,
     .takes = kForRoof,
     .requiredBy = kForRoof,
     .what = "the dead load G (the plate and its finishes)",
     .number = [](CommandOptions& o) -> float& { return o.roof.dead; },
     .help = kDeadHelp},
    {.option = Option::Live,
     .name = "--live",
     .value = "P",
     .kind = ValueKind::NotNegative,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.live; },
     .help = kLiveHelp},
    {.option = Option::Snow,
     .name = "--snow",
     .value = "S",
     .kind = ValueKind::NotNegative,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.snow.emplace(); },
     .help = kSnowHelp},
    {.option = Option::Wind,
     .name = "--wind",
     .value = "W",
     .kind = ValueKind::Signed,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.wind.emplace(); },
     .help = kWindHelp},
    {.option = Option::Region,
     .name = "--region",
     .value = "R",
     .kind = ValueKind::Choice,
     .takes = kForRoof,
     .choose = &readRegion,
     .help = kRegionHelp},
    {.option = Option::SteelF,
     .name = "--steel-f",
     .value = "F",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.steelF.emplace(); },
     .help = kSteelFHelp},
    {.option = Option::FbLong,
     .name = "--fb-long",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.fbLong.emplace(); },
     .excludes = Option::SteelF,
     .excludedWhy = "fb is F/1.5 with --steel-f; give one or the other",
     .help = kFbLongHelp},
    {.option = Option::FbShort,
     .name = "--fb-short",
     .value = "VALUE",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.fbShort.emplace(); },
     .excludes = Option::SteelF,
     .excludedWhy = "fb is F with --steel-f; give one or the other",
     .help = kFbShortHelp},
    {.option = Option::ShortDeflection,
     .name = "--short-deflection",
     .value = "N",
     .kind = ValueKind::Limit,
     .takes = kForRoof,
     .whole = [](CommandOptions& o) -> std::int32_t& { return o.roof.shortDeflection; },
     .help = kShortDeflectionHelp},
    {.option = Option::ShortCantileverDeflection,
     .name = "--short-cantilever-deflection",
     .value = "N",
     .kind = ValueKind::Limit,
     .takes = kForRoof,
     .whole = [](CommandOptions& o) -> std::int32_t& { return o.roof.shortCantileverDeflection; },
     .help = kShortCantileverHelp},
    {.option = Option::DeflectionMillimetres,
     .name = "--deflection-mm",
     .value = "MM",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.deflectionMillimetres.emplace(); },
     .help = kDeflectionMmHelp},
    {.option = Option::FastenerCapacity,
     .name = "--fastener-capacity",
     .value = "Q",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.fastenerCapacity.emplace(); },
     .help = kFastenerHelp},
    {.option = Option::FastenerPitch,
     .name = "--fastener-pitch",
     .value = "MM",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.fastenerPitch.emplace(); },
     .help = kPitchHelp},
    {.option = Option::FastenerLineCapacity,
     .name = "--fastener-capacity-per-m",
     .value = "Q",
     .kind = ValueKind::Positive,
     .takes = kForRoof,
     .number = [](CommandOptions& o) -> float& { return o.roof.fastenerLineCapacity.emplace(); },
     .excludes = Option::FastenerCapacity,
     .excludedWhy = "the capacity is per metre or per fastener; give one or the other",
     .help = kLineCapacityHelp},
    {.option = Option::Help,
     .name = "--help",
     .alias = "-h",
     .kind = ValueKind::Flag,
     .takes = kAll,
     .flag = [](CommandOptions& o) -> bool& { return o.help; },
     .help = kHelpHelp},
};

}  // namespace

// Turns a kind into its single bit, to be tested against an option's takes. There is no default
// case, so a compiler that warns of unhandled enumerators can point here when a kind is added;
// without a case of its own, such a kind would fall through to the roof's bit.
CommandSet commandSetOf(CommandKind kind) {
  switch (kind) {
    case CommandKind::Table:
      return kForTables;
    case CommandKind::Check:
      return kForCheck;
    case CommandKind::Catalog:
      return kForCatalog;
    case CommandKind::Roof:
      break;
  }
  return kForRoof;
}

// The span views the constant table itself, so it and the entries stay valid for the whole run and
// nothing is copied.
std::span<const OptionSpec> optionSpecs() { return kOptions; }

// Searches from the top and returns the first match, so an option must have one entry only; a
// second would never be found here. The reference is to the constant table and can be kept.
const OptionSpec& optionSpec(Option option) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.option == option) return spec;
  }
  return kOptions[0];  // not reached: every option is in the table
}

// Decides in two steps: first by the command's bit, then, for a command with a table, by what that
// table allows. For example, --spans has the bits 1 and 4, so a check, bit 2, is refused at once,
// while a table command goes on to have its range compared. For --all-rows the table's help text
// doubles as the switch: an empty allRowsHelp means the table does not take the option.
bool takesOption(const CommandSpec& command, Option option) {
  if ((optionSpec(option).takes & commandSetOf(command.kind)) == 0) return false;
  // Without a table there is nothing to narrow, so the bit decides alone. This also has to come
  // before the tests below, which dereference the pointer.
  if (command.table == nullptr) return true;
  // Only a table whose rows can end before the last of its sequence goes on to it, and
  // a table takes the rows of its own range.
  if (option == Option::AllRows) return !command.table->allRowsHelp.empty();
  // Tests the kind and not the two options by name, so another option of kind Rows would be
  // matched the same way. The match is by spelling: the table's range.option must be exactly the
  // entry's name, dashes included, or the table would refuse its own range.
  if (optionSpec(option).kind == ValueKind::Rows) {
    return command.table->range.option == optionSpec(option).name;
  }
  return true;
}

}  // namespace roofspan
