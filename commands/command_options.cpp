/*
 * Turns a command's arguments into CommandOptions or a single error line, with one reader serving
 * the table commands, the check and the catalogue. What differs between them is held by two
 * predicates: takes for the options and writes for the formats. The reader goes through the
 * arguments from left to right, marks each option as given and hands it to flag or assign, and
 * stops at the first error. Only when all have been read does it check the options against each
 * other, so their order on the command line does not matter. Inside, an error is an optional
 * string whose absence means success.
 */
#include "commands/command_options.h"

#include <algorithm>
#include <array>
#include <optional>

#include "commands/option_values.h"

namespace roofspan {
namespace {

// Every option of the commands, once; each command takes those it needs.
enum class Option {
  Ix,
  Zx,
  Thickness,
  Name,
  Format,
  Output,
  Bom,
  Meta,
  Units,
  Deflection,
  CantileverDeflection,
  AllowableStress,
  Modulus,
  AllRows,
  Span,
  Load,
  Support,
  Project,
  Engineer,
  Date,
  Tables,
  Split,
  Help,
};
// Help has to stay the last enumerator: its value 22 plus one gives the 23 places of given_, and
// an option added after it would index past the end.
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Help) + 1;

// One spelling of an option. takesValue decides whether the reader consumes a value for it or
// turns down an "=value" part.
struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

// The names an option is given by; -o and --output, -h and --help are one option each.
constexpr OptionName kOptionNames[] = {
    {"--ix", Option::Ix, true},
    {"--zx", Option::Zx, true},
    {"--t", Option::Thickness, true},
    {"--name", Option::Name, true},
    {"--format", Option::Format, true},
    {"-o", Option::Output, true},
    {"--output", Option::Output, true},
    {"--bom", Option::Bom, false},
    {"--meta", Option::Meta, false},
    {"--units", Option::Units, true},
    {"--deflection", Option::Deflection, true},
    {"--cantilever-deflection", Option::CantileverDeflection, true},
    {"--allowable-stress", Option::AllowableStress, true},
    {"--modulus", Option::Modulus, true},
    {"--all-rows", Option::AllRows, false},
    {"--span", Option::Span, true},
    {"--load", Option::Load, true},
    {"--support", Option::Support, true},
    {"--project", Option::Project, true},
    {"--engineer", Option::Engineer, true},
    {"--date", Option::Date, true},
    {"--tables", Option::Tables, true},
    {"--split", Option::Split, true},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
};

// The options that change the basis the rows are computed on; the report as printed
// refuses them.
constexpr Option kBasisOptions[] = {Option::Units, Option::Deflection, Option::CantileverDeflection,
                                    Option::AllowableStress, Option::Modulus};

// The first name of the option, as messages name it.
std::string_view nameOf(Option option) {
  for (const OptionName& name : kOptionNames) {
    if (name.option == option && name.name.starts_with("--")) return name.name;
  }
  return "--help";  // not reached: every option has a long name
}

// Matches the whole name, so an abbreviation such as "--form" is not found. The pointer is into
// the constant table and stays valid.
const OptionName* findOption(std::string_view name) {
  for (const OptionName& option : kOptionNames) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// What a command takes. The catalogue takes every option of the table commands but the
// section's, which its file gives.
enum class Command { Table, Check, Catalog };

// An option turned down here is reported as unknown, just like a misspelt one. The default
// accepts, so a new option without a case of its own is open to all three commands.
bool takes(Command command, const TableSpec& table, Option option) {
  switch (option) {
    case Option::Ix:
    case Option::Zx:
    case Option::Thickness:
    case Option::Name:
      return command != Command::Catalog;
    case Option::AllRows:  // a catalogue's span tables take it
      // The catalogue takes --all-rows whichever table the reader was built with; a table command
      // takes it only where its table has a help text for it.
      return command == Command::Catalog ||
             (command == Command::Table && !table.allRowsHelp.empty());
    case Option::Span:
    case Option::Load:
    case Option::Support:
      return command == Command::Check;
    case Option::Project:
    case Option::Engineer:
    case Option::Date:  // the table sheet's title block
      return command != Command::Check;
    case Option::Meta:  // a catalogue's one long CSV has no one section to begin with
      return command != Command::Catalog;
    case Option::Tables:
    case Option::Split:
      return command == Command::Catalog;
    default:
      return true;
  }
}

struct FormatName {
  std::string_view name;
  OutputFormat format;
};
constexpr FormatName kFormatNames[] = {
    {"text", OutputFormat::Text},         {"csv", OutputFormat::Csv},
    {"json", OutputFormat::Json},         {"pdf", OutputFormat::Pdf},
    {"printout", OutputFormat::Printout}, {"svg", OutputFormat::Svg},
};

// A table command writes all six formats, the check writes text, csv and json, and the catalogue
// csv, json and pdf. The default stands for printout and svg.
bool writes(Command command, OutputFormat format) {
  switch (format) {
    case OutputFormat::Csv:
    case OutputFormat::Json:
      return true;
    case OutputFormat::Text:
      return command != Command::Catalog;
    case OutputFormat::Pdf:
      return command != Command::Check;
    default:
      return command == Command::Table;
  }
}

}  // namespace

std::string_view formatName(OutputFormat format) {
  for (const FormatName& named : kFormatNames) {
    if (named.format == format) return named.name;
  }
  return "text";  // not reached: every format has its name
}

namespace {

// The tables of --tables: command words separated by commas, each once.
std::optional<std::string> readTables(std::string_view value,
                                      std::vector<const TableSpec*>& tables) {
  // The known words are gathered before reading, since any item of the list may need them for its
  // refusal.
  std::string known;
  for (const TableSpec* table : tableSpecs()) {
    if (!known.empty()) known += ", ";
    known += table->command;
  }
  // Drops the full set of tables the constructor put in, so that --tables replaces the default and
  // does not add to it.
  tables.clear();
  // The test is <= so that an empty piece after a trailing comma is looked up too. For "span,load"
  // the pieces start at 0 and 5; the missing last comma counts as position 9, which moves the
  // start to 10 and ends the loop.
  for (std::size_t at = 0; at <= value.size();) {
    std::size_t comma = std::min(value.find(',', at), value.size());
    const TableSpec* table = findTable(value.substr(at, comma - at));
    if (table == nullptr || std::find(tables.begin(), tables.end(), table) != tables.end()) {
      return refusal("--tables", value, "is not a list of " + known + ", each at most once");
    }
    tables.push_back(table);
    at = comma + 1;
  }
  return std::nullopt;
}

// Walks the arguments; each option that takes a value takes the next argument, or the
// part after "=" in --option=value. Every option is taken once.
class OptionReader {
 public:
  OptionReader(Command command, const TableSpec& table, std::span<const char* const> arguments,
               Charset textCharset)
      : command_(command), table_(table), arguments_(arguments), textCharset_(textCharset) {
    CommandOptions& options = parsed_.options;
    options.table = &table;
    // Passes the default name through the reader that --name uses, so the field is in its stored
    // form even when the option is not given.
    static_cast<void>(readSectionName("--name", "", Charset::ShiftJis, options.section.name));
    // The catalogue needs a default format of its own, because writes does not allow it text,
    // which CommandOptions starts with.
    if (command == Command::Catalog) {
      options.format = OutputFormat::Pdf;
      options.tables.assign(tableSpecs().begin(), tableSpecs().end());
    }
  }

  ParsedOptions read() {
    // The loop has no step of its own: take may consume a second argument as a value, so "--span
    // 3.5" moves next_ on by two.
    for (next_ = 0; next_ < arguments_.size() && parsed_.error.empty();) {
      std::string_view argument = arguments_[next_++];
      std::optional<std::string> error = take(argument);
      if (error) parsed_.error = *error;
    }
    // Help skips this check, so --help alone is not refused for a missing --ix. An error found
    // while reading still stands, even when --help came before it.
    if (parsed_.error.empty() && !parsed_.options.help) parsed_.error = inconsistent();
    return parsed_;
  }

 private:
  bool given(Option option) const { return given_[static_cast<std::size_t>(option)]; }

  std::optional<std::string> take(std::string_view argument) {
    // A lone "-" is standard input, not an option, so it is tested by itself. An option's value
    // does not come through here, as it is consumed together with its option.
    if (command_ == Command::Catalog && (argument == "-" || !argument.starts_with('-'))) {
      std::string& file = parsed_.options.catalogFile;
      if (!file.empty()) return quotedValue(argument) + ": only one catalogue file is read";
      file = argument;
      return std::nullopt;
    }
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    // Only long names are split, and at the first "=": "--name=a=b" gives the value "a=b", while
    // "-o=x" is looked up whole and is unknown.
    if (std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionName* option = findOption(name);
    if (option == nullptr || !takes(command_, table_, option->option)) {
      return "unknown option " + quotedValue(argument);
    }
    // The mark belongs to the option and not to its spelling, so "-o a --output b" is refused as
    // --output given more than once.
    if (given(option->option)) {
      return std::string(nameOf(option->option)) + ": given more than once";
    }
    given_[static_cast<std::size_t>(option->option)] = true;
    if (!option->takesValue) {
      // "--bom=" is refused as well: its value is empty but present, which the optional keeps
      // apart from no value.
      if (inlineValue) return std::string(name) + ": takes no value";
      return flag(option->option);
    }
    if (!inlineValue && next_ == arguments_.size()) return std::string(name) + ": no value given";
    // The next argument is the value whatever it looks like, so "--load -5" passes "-5" on to the
    // value's reader, which judges it.
    std::string_view value = inlineValue ? *inlineValue : std::string_view(arguments_[next_++]);
    return assign(option->option, name, value);
  }

  std::optional<std::string> flag(Option option) {
    CommandOptions& options = parsed_.options;
    if (option == Option::Help) options.help = true;
    if (option == Option::Bom) options.bom = true;
    if (option == Option::Meta) options.meta = true;
    if (option == Option::AllRows) options.run.allRows = true;
    return std::nullopt;
  }

  // The name is passed on as it was typed, so a refusal repeats the spelling the user gave.
  std::optional<std::string> assign(Option option, std::string_view name, std::string_view value) {
    CommandOptions& options = parsed_.options;
    DesignBasis& basis = options.run.basis;
    switch (option) {
      case Option::Ix:
        return readSectionValue(name, value, SectionValue::Ix, options.section);
      case Option::Zx:
        return readSectionValue(name, value, SectionValue::Zx, options.section);
      case Option::Thickness:
        return readSectionValue(name, value, SectionValue::Thickness, options.section);
      case Option::Name:
        return readSectionName(name, value, textCharset_, options.section.name);
      case Option::Format:
        return readFormat(name, value);
      case Option::Units:
        return readUnits(name, value);
      case Option::Deflection:
        return readLimit(name, value, basis.deflection);
      case Option::CantileverDeflection:
        return readLimit(name, value, basis.cantileverDeflection);
      case Option::AllowableStress:
        // emplace makes the value present before it is read into, so after a good parse its
        // presence tells that the option was given. The modulus works the same way.
        return readPositive(name, value, basis.allowableStress.emplace());
      case Option::Modulus:
        return readPositive(name, value, basis.modulus.emplace());
      case Option::Span:
        return readPositive(name, value, options.span);
      case Option::Load:
        return readPositive(name, value, options.load);
      case Option::Support:
        return readSupport(name, value);
      case Option::Project:
        return readTitleText(name, value, textCharset_, options.title.project);
      case Option::Engineer:
        return readTitleText(name, value, textCharset_, options.title.engineer);
      case Option::Date:
        return readTitleText(name, value, textCharset_, options.title.date);
      case Option::Tables:
        return readTables(value, options.tables);
      // Output and Split leave the switch here to share the file name handling below; the options
      // without a value go to flag instead.
      default:
        break;
    }
    // An empty name is refused because an empty splitDirectory stands for no --split at all.
    if (value.empty()) return refusal(name, value, "is not a file name");
    (option == Option::Split ? options.splitDirectory : options.output) = value;
    return std::nullopt;
  }

  std::optional<std::string> readFormat(std::string_view name, std::string_view value) {
    std::string known;
    for (const FormatName& named : kFormatNames) {
      // A format the command does not write is neither matched nor listed: the check answers "pdf"
      // with "is not one of text, csv, json".
      if (!writes(command_, named.format)) continue;
      if (named.name == value) {
        parsed_.options.format = named.format;
        return std::nullopt;
      }
      known += (known.empty() ? "" : ", ") + std::string(named.name);
    }
    return refusal(name, value, "is not one of " + known);
  }

  std::optional<std::string> readUnits(std::string_view name, std::string_view value) {
    if (value == "kgf") {
      parsed_.options.run.basis.units = Units::Kgf;
    } else if (value == "si") {
      parsed_.options.run.basis.units = Units::Si;
    } else {
      return refusal(name, value, "is not one of kgf, si");
    }
    return std::nullopt;
  }

  std::optional<std::string> readSupport(std::string_view name, std::string_view value) {
    // Leaves support without a value, the same state as when the option is not given.
    if (value == "all") return std::nullopt;
    for (std::size_t s = 0; s < kSupports; ++s) {
      if (table_.supports[s].key == value) {
        // Stores the support's place in the table, not its key, so the index belongs to the table
        // the reader was built with.
        parsed_.options.support = s;
        return std::nullopt;
      }
    }
    return refusal(name, value, "is not one of simple, continuous, cantilever, all");
  }

  // What the options ask that does not go together, or is missing.
  std::string inconsistent() const {
    const CommandOptions& options = parsed_.options;
    if (command_ == Command::Catalog && options.catalogFile.empty()) {
      return "no catalogue given; FILE (or - for standard input) is required";
    }
    // Asks whether the option was given and not what it holds, since a number's starting value
    // cannot tell a missing option from a given one.
    if (command_ != Command::Catalog && !given(Option::Ix)) {
      return "--ix: no value given; the section's Ix (cm4/m) is required";
    }
    if (command_ != Command::Catalog && !given(Option::Zx)) {
      return "--zx: no value given; the section's Zx (cm3/m) is required";
    }
    if (command_ == Command::Check && !given(Option::Span)) {
      return "--span: no value given; the case's span (m) is required";
    }
    if (command_ == Command::Check && !given(Option::Load)) {
      return "--load: no value given; the case's load is required";
    }
    // Waits until here because --format may follow --bom or --meta. Without --format the default
    // counts, so --bom alone is refused.
    for (Option option : {Option::Bom, Option::Meta}) {
      if (given(option) && options.format != OutputFormat::Csv) {
        return std::string(nameOf(option)) + ": only --format csv takes it";
      }
    }
    const bool printed =
        options.format == OutputFormat::Text || options.format == OutputFormat::Printout;
    if (command_ == Command::Table && printed) {
      for (Option option : kBasisOptions) {
        // "--units kgf" passes with the printed formats, while "--units si" and the other basis
        // options are refused. A table command without --format counts as text and is held to this
        // too.
        if (given(option) && (option != Option::Units || options.run.basis.units != Units::Kgf)) {
          return std::string(nameOf(option)) + ": --format " +
                 std::string(formatName(options.format)) +
                 " is the report as printed, on its own basis; csv, json, pdf and svg take it";
        }
      }
    }
    // Goes by what was given, so "-o -" is refused beside --split although it only repeats the
    // default.
    if (given(Option::Split) && given(Option::Output)) {
      return "--split: the files go to the directory; -o is not taken with it";
    }
    return {};
  }

  Command command_;
  // Held by reference and also pointed to by the parsed options, so the table has to outlive both
  // the reader and a table command's result.
  const TableSpec& table_;
  std::span<const char* const> arguments_;
  Charset textCharset_;
  // The place of the first argument not yet consumed, moved on by read for an option and by take
  // for its separate value.
  std::size_t next_ = 0;
  ParsedOptions parsed_;
  std::array<bool, kOptionCount> given_{};
};

}  // namespace

ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           Charset textCharset) {
  return OptionReader(Command::Table, table, arguments, textCharset).read();
}

ParsedOptions parseCheckOptions(std::span<const char* const> arguments, Charset textCharset) {
  // The span table supplies the keys that --support is matched against. The pointer to it is then
  // cleared, as a check's options name no table.
  ParsedOptions parsed =
      OptionReader(Command::Check, tableSpec(TableKind::Span), arguments, textCharset).read();
  parsed.options.table = nullptr;
  return parsed;
}

ParsedOptions parseCatalogOptions(std::span<const char* const> arguments, Charset textCharset) {
  // The reader has to be built with some table, but nothing the catalogue takes depends on which;
  // the tables to write are in options.tables, so the pointer is cleared.
  ParsedOptions parsed =
      OptionReader(Command::Catalog, tableSpec(TableKind::Span), arguments, textCharset).read();
  parsed.options.table = nullptr;
  return parsed;
}

}  // namespace roofspan
