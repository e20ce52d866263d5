#include "engine/option_table.h"

#include <algorithm>

#include "commands/option_values.h"

namespace roofspan {
namespace {

// The choices' readers.

std::optional<std::string> readFormat(CommandOptions& options, std::string_view name,
                                      std::string_view value) {
  const CommandSpec& command = commandOf(options.kind);
  std::string known;
  for (const FormatSpec& format : formatSpecs()) {
    if (!writesFor(format, command.kind)) continue;
    if (format.name == value) {
      options.format = &format;
      return std::nullopt;
    }
    if (!known.empty()) known += ", ";
    known += format.name;
  }
  return refusal(name, value, "is not one of " + known);
}

std::optional<std::string> readUnits(CommandOptions& options, std::string_view name,
                                     std::string_view value) {
  for (Units units : {Units::Kgf, Units::Si}) {
    if (value == unitsName(units)) {
      options.run.basis.units = units;
      return std::nullopt;
    }
  }
  return refusal(name, value, "is not one of kgf, si");
}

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

std::optional<std::string> readColumns(CommandOptions& options, std::string_view name,
                                       std::string_view value) {
  if (std::optional<ColumnSet> set = columnSetNamed(value)) {
    options.formatOptions.columns = *set;
    return std::nullopt;
  }
  return refusal(name, value, "is not one of all, criteria, governing");
}

// The supports of the span-based table, whose criteria the check takes, or all.
std::optional<std::string> readSupport(CommandOptions& options, std::string_view name,
                                       std::string_view value) {
  const TableSpec& table = tableSpec(TableKind::Span);
  if (value == "all") return std::nullopt;
  std::string known;
  for (std::size_t s = 0; s < table.supports.size(); ++s) {
    if (table.supports[s].key == value) {
      options.query.support = s;
      return std::nullopt;
    }
    known += std::string(table.supports[s].key) + ", ";
  }
  return refusal(name, value, "is not one of " + known + "all");
}

// The tables of --tables: command words separated by commas, each once.
std::optional<std::string> readTables(CommandOptions& options, std::string_view name,
                                      std::string_view value) {
  std::vector<const TableSpec*>& tables = options.catalog.tables;
  std::string known;
  for (const TableSpec* table : tableSpecs()) {
    if (!known.empty()) known += ", ";
    known += table->command;
  }
  tables.clear();
  for (std::size_t at = 0; at <= value.size();) {
    std::size_t comma = std::min(value.find(',', at), value.size());
    const TableSpec* table = findTable(value.substr(at, comma - at));
    if (table == nullptr || std::find(tables.begin(), tables.end(), table) != tables.end()) {
      return refusal(name, value, "is not a list of " + known + ", each at most once");
    }
    tables.push_back(table);
    at = comma + 1;
  }
  return std::nullopt;
}

constexpr CommandSet kAll = kForTables | kForCheck | kForCatalog;
constexpr CommandSet kForSections = kForTables | kForCheck;  // a section of the options' own

constexpr std::string_view kIxHelp[] = {"second moment of area Ix, cm4/m, above zero (required)"};
constexpr std::string_view kZxHelp[] = {"section modulus Zx, cm3/m, above zero (required)"};
constexpr std::string_view kTHelp[] = {"plate thickness t, mm, zero or more, printed (default 0)"};
constexpr std::string_view kNameHelp[] = {
    "plate type name, at most 40 characters; 20 bytes of Shift-JIS",
    "for check, cut to them in the text and printout reports"};
constexpr std::string_view kOutputHelp[] = {
    "write to FILE, complete or not at all (default: standard", "output; - is standard output)"};
constexpr std::string_view kBomHelp[] = {"with --format csv: begin with the UTF-8 byte-order mark"};
constexpr std::string_view kMetaHelp[] = {
    "with --format csv: begin with the section and the basis as",
    "key,value rows and an empty row"};
constexpr std::string_view kUnitsHelp[] = {
    "kgf (default): loads in kg/m2, stresses in kg/cm2; si: loads",
    "in N/m2, stresses in N/mm2 (g = 9.80665 m/s2)"};
constexpr std::string_view kDeflectionHelp[] = {
    "the simple and two-span beams' deflection limit L/N, a",
    "whole N from 50 to 1000 (default 300)"};
constexpr std::string_view kCantileverHelp[] = {
    "the cantilever's deflection limit L/N (default 200)"};
constexpr std::string_view kStressHelp[] = {
    "allowable bending stress fa, kg/cm2 or with --units si",
    "N/mm2 (default 1400 kg/cm2 = 137.29 N/mm2)"};
constexpr std::string_view kModulusHelp[] = {
    "elastic modulus E, kg/cm2 or N/mm2 (default 2.1E6 kg/cm2", "= 205939.65 N/mm2)"};
constexpr std::string_view kAllRowsHelp[] = {
    "the span tables' every span to 12.00 m, also below the", "least load"};
constexpr std::string_view kSpansHelp[] = {
    "the span-based table's spans, m to the centimetre: from FROM",
    "to TO by STEP (0.5:6:0.25), at most 2000 rows"};
constexpr std::string_view kLoadsHelp[] = {
    "the load-based table's loads, whole kg/m2 or with --units si",
    "N/m2: from FROM to TO by STEP (500:8000:250), at most 2000 rows"};
constexpr std::string_view kColumnsHelp[] = {
    "all (default): the five criteria and each support's governing",
    "value; criteria: the five alone; governing: the governing values",
    "alone, each marked with the criterion that governs"};
constexpr std::string_view kLangHelp[] = {
    "ja (default) or en: the headings and words of csv, json, pdf", "and svg"};
constexpr std::string_view kSpanHelp[] = {"the span, m, above zero (required)"};
constexpr std::string_view kLoadHelp[] = {
    "the uniform load, kg/m2 or with --units si N/m2, above zero",
    "(required); self-weight is not added"};
constexpr std::string_view kSupportHelp[] = {
    "simple, continuous (two-span), cantilever, or all (default)"};
constexpr std::string_view kProjectHelp[] = {
    "with --format pdf: the project named in the title block"};
constexpr std::string_view kEngineerHelp[] = {
    "with --format pdf: the engineer named in the title block"};
constexpr std::string_view kDateHelp[] = {
    "with --format pdf: the title block's date (default: today,",
    "YYYY-MM-DD); each text at most 40 characters"};
constexpr std::string_view kTablesHelp[] = {"the tables of a section whose table cell is empty:",
                                            "span, load or span,load (default span,load)"};
constexpr std::string_view kSplitHelp[] = {"a file per section and table in the directory DIR",
                                           "(<name>-span.pdf, ...), all appearing at the end"};
constexpr std::string_view kHelpHelp[] = {"show this text and exit"};

constexpr std::string_view kOwnBasis = "on its own basis";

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
     .takes = kForSections,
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
     .takes = kAll,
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
     .help = kModulusHelp},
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
     .takes = kForCheck,
     .requiredBy = kForCheck,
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
     .takes = kForCheck,
     .choose = &readSupport,
     .help = kSupportHelp},
    {.option = Option::Project,
     .name = "--project",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForTables | kForCatalog,
     .text = [](CommandOptions& o) -> std::string& { return o.formatOptions.title.project; },
     .help = kProjectHelp},
    {.option = Option::Engineer,
     .name = "--engineer",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForTables | kForCatalog,
     .text = [](CommandOptions& o) -> std::string& { return o.formatOptions.title.engineer; },
     .help = kEngineerHelp},
    {.option = Option::Date,
     .name = "--date",
     .value = "TEXT",
     .kind = ValueKind::TitleText,
     .takes = kForTables | kForCatalog,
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
    {.option = Option::Help,
     .name = "--help",
     .alias = "-h",
     .kind = ValueKind::Flag,
     .takes = kAll,
     .flag = [](CommandOptions& o) -> bool& { return o.help; },
     .help = kHelpHelp},
};

}  // namespace

CommandSet commandSetOf(CommandKind kind) {
  return kind == CommandKind::Table   ? kForTables
         : kind == CommandKind::Check ? kForCheck
                                      : kForCatalog;
}

std::span<const OptionSpec> optionSpecs() { return kOptions; }

const OptionSpec& optionSpec(Option option) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.option == option) return spec;
  }
  return kOptions[0];  // not reached: every option is in the table
}

bool takesOption(const CommandSpec& command, Option option) {
  if ((optionSpec(option).takes & commandSetOf(command.kind)) == 0) return false;
  if (command.table == nullptr) return true;
  // Only a table whose rows can end before the last of its sequence goes on to it, and
  // a table takes the rows of its own range.
  if (option == Option::AllRows) return !command.table->allRowsHelp.empty();
  if (optionSpec(option).kind == ValueKind::Rows) {
    return command.table->range.option == optionSpec(option).name;
  }
  return true;
}

}  // namespace roofspan
