#include "commands/command_options.h"

#include <algorithm>
#include <optional>

#include "platform/text_codec.h"
#include "textio/input_conversion.h"
#include "textio/numeric_field.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

// Why a value is refused, in the words of the field's error.
std::string_view reasonOf(ErrorCode error) {
  switch (error) {
    case ErrorCode::RealIndefinite:
      return "is not a number (a second decimal point before any digit)";
    case ErrorCode::RealOverflow:
      return "is beyond the range of a single-precision real";
    default:
      return "is not a number";
  }
}

std::string refusal(std::string_view option, std::string_view value, std::string_view reason) {
  std::string line(option);
  line.append(": '").append(value).append("' ").append(reason);
  return line;
}

// The argument read as the dialogue's fixed 10.0 field reads a typed line.
std::optional<std::string> readFixed(std::string_view option, std::string_view value,
                                     float& stored) {
  std::optional<std::string> reason = readSectionReal(value, stored);
  return reason ? std::optional(refusal(option, value, *reason)) : std::nullopt;
}

std::optional<std::string> readName(std::string_view value, bool nameIsUtf8,
                                    char (&name)[kPlateNameSize]) {
  std::optional<std::string> reason = readSectionName(value, nameIsUtf8, name);
  return reason ? std::optional(refusal("--name", value, *reason)) : std::nullopt;
}

// The most characters of a text of the title block: the widest its row holds.
constexpr std::size_t kTitleTextCharacters = 40;

// A text of the title block, one line of UTF-8 (converted from Shift-JIS when the
// locale does not type UTF-8).
std::optional<std::string> readTitleText(std::string_view option, std::string_view value,
                                         bool isUtf8, std::string& stored) {
  std::string text = isUtf8 ? std::string(value) : utf8FromCp932(value);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    Utf8Character c = decodeUtf8(text, at);
    if (c.length == 0) return refusal(option, value, "is not valid UTF-8");
    if (c.code < 0x20 || c.code == 0x7F) return refusal(option, value, "holds a control character");
    at += c.length;
  }
  if (characters > kTitleTextCharacters) {
    return refusal(option, value, "is longer than the title block's 40 characters");
  }
  stored = std::move(text);
  return std::nullopt;
}

// The tables of --tables: command words separated by commas, each once.
std::optional<std::string> readTables(std::string_view value,
                                      std::vector<const TableSpec*>& tables) {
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
      return refusal("--tables", value, "is not a list of " + known + ", each at most once");
    }
    tables.push_back(table);
    at = comma + 1;
  }
  return std::nullopt;
}

// Which commands take an option.
enum Takers : unsigned { kTableCommands = 1, kCatalog = 2, kEveryCommand = 3 };

struct OptionSpec {
  std::string_view name;
  std::string_view shortName;
  bool takesValue = false;
  unsigned takers = kEveryCommand;
};

// Every option of the commands. Those of every command that writes tables come first:
// an option added there is taken by the table commands and the catalogue alike.
constexpr OptionSpec kOptions[] = {
    {"--format", "", true, kEveryCommand},   {"--output", "-o", true, kEveryCommand},
    {"--bom", "", false, kEveryCommand},     {"--project", "", true, kEveryCommand},
    {"--engineer", "", true, kEveryCommand}, {"--date", "", true, kEveryCommand},
    {"--help", "-h", false, kEveryCommand},  {"--ix", "", true, kTableCommands},
    {"--zx", "", true, kTableCommands},      {"--t", "", true, kTableCommands},
    {"--name", "", true, kTableCommands},    {"--tables", "", true, kCatalog},
    {"--split", "", true, kCatalog},
};

const OptionSpec* findOption(std::string_view name, unsigned takers) {
  for (const OptionSpec& spec : kOptions) {
    if ((spec.name == name || spec.shortName == name) && (spec.takers & takers) != 0) return &spec;
  }
  return nullptr;
}

struct FormatName {
  std::string_view name;
  OutputFormat format;
  unsigned takers;
};
constexpr FormatName kFormats[] = {
    {"text", OutputFormat::Text, kTableCommands},
    {"csv", OutputFormat::Csv, kEveryCommand},
    {"json", OutputFormat::Json, kEveryCommand},
    {"pdf", OutputFormat::Pdf, kEveryCommand},
    {"printout", OutputFormat::Printout, kTableCommands},
    {"svg", OutputFormat::Svg, kTableCommands},
};

std::optional<std::string> readFormat(std::string_view value, unsigned takers,
                                      OutputFormat& format) {
  std::string known;
  for (const FormatName& named : kFormats) {
    if ((named.takers & takers) == 0) continue;
    if (named.name == value) {
      format = named.format;
      return std::nullopt;
    }
    if (!known.empty()) known += ", ";
    known += named.name;
  }
  return refusal("--format", value, "is not one of " + known);
}

// Walks the arguments; each option that takes a value takes the next argument, or the
// part after "=" in --option=value.
class OptionReader {
 public:
  OptionReader(unsigned takers, std::span<const char* const> arguments, bool textIsUtf8)
      : takers_(takers), arguments_(arguments), textIsUtf8_(textIsUtf8) {
    readName("", false, parsed_.options.section.name);
    parsed_.options.format = takers == kCatalog ? OutputFormat::Pdf : OutputFormat::Text;
    if (takers == kCatalog) {
      const std::span<const TableSpec* const> all = tableSpecs();
      parsed_.options.tables.assign(all.begin(), all.end());
    }
  }

  ParsedOptions read(const TableSpec* table) {
    parsed_.options.table = table;
    for (next_ = 0; next_ < arguments_.size() && parsed_.error.empty();) {
      std::string_view argument = arguments_[next_++];
      std::optional<std::string> error = take(argument);
      if (error) parsed_.error = *error;
    }
    if (parsed_.error.empty() && !parsed_.options.help) parsed_.error = missing();
    return parsed_;
  }

 private:
  std::optional<std::string> take(std::string_view argument) {
    CommandOptions& options = parsed_.options;
    if (takers_ == kCatalog && (argument == "-" || !argument.starts_with('-'))) {
      if (!options.catalogFile.empty()) {
        return "'" + std::string(argument) + "': only one catalogue file is read";
      }
      options.catalogFile = argument;
      return std::nullopt;
    }
    std::string_view option = argument;
    std::optional<std::string_view> inlineValue;
    if (std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      option = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionSpec* spec = findOption(option, takers_);
    if (spec == nullptr || (!spec->takesValue && inlineValue)) {
      return "unknown option '" + std::string(argument) + "'";
    }
    if (spec->name == "--help") options.help = true;
    if (spec->name == "--bom") options.bom = true;
    if (!spec->takesValue) return std::nullopt;
    if (!inlineValue && next_ == arguments_.size()) return std::string(option) + ": no value given";
    std::string_view value = inlineValue ? *inlineValue : std::string_view(arguments_[next_++]);
    return assign(spec->name, value);
  }

  std::optional<std::string> assign(std::string_view option, std::string_view value) {
    CommandOptions& options = parsed_.options;
    if (option == "--ix") {
      haveIx_ = true;
      return readFixed(option, value, options.section.ix);
    }
    if (option == "--zx") {
      haveZx_ = true;
      return readFixed(option, value, options.section.zx);
    }
    if (option == "--t") return readFixed(option, value, options.section.thickness);
    if (option == "--name") return readName(value, textIsUtf8_, options.section.name);
    if (option == "--format") return readFormat(value, takers_, options.format);
    if (option == "--project")
      return readTitleText(option, value, textIsUtf8_, options.title.project);
    if (option == "--engineer") {
      return readTitleText(option, value, textIsUtf8_, options.title.engineer);
    }
    if (option == "--date") return readTitleText(option, value, textIsUtf8_, options.title.date);
    if (option == "--tables") return readTables(value, options.tables);
    if (value.empty()) return refusal(option, value, "is not a file name");
    (option == "--split" ? options.splitDirectory : options.output) = value;
    return std::nullopt;
  }

  std::string missing() const {
    const CommandOptions& options = parsed_.options;
    if (takers_ == kTableCommands && !haveIx_) {
      return "--ix: no value given; the section's Ix (cm4/m) is required";
    }
    if (takers_ == kTableCommands && !haveZx_) {
      return "--zx: no value given; the section's Zx (cm3/m) is required";
    }
    if (takers_ == kCatalog && options.catalogFile.empty()) {
      return "no catalogue given; FILE (or - for standard input) is required";
    }
    if (options.bom && options.format != OutputFormat::Csv) {
      return "--bom: only --format csv takes a byte-order mark";
    }
    if (!options.splitDirectory.empty() && options.output != "-") {
      return "--split: the files go to the directory; -o is not taken with it";
    }
    return {};
  }

  unsigned takers_;
  std::span<const char* const> arguments_;
  bool textIsUtf8_;
  std::size_t next_ = 0;
  ParsedOptions parsed_;
  bool haveIx_ = false;
  bool haveZx_ = false;
};

// The lines of the help on the options every command that writes tables takes.
constexpr std::string_view kOutputOptionsHelp =
    "  -o, --output FILE  write to FILE, complete or not at all (default: standard\n"
    "                       output; - is standard output)\n"
    "  --bom              with --format csv: begin with the UTF-8 byte-order mark\n"
    "  --project TEXT     the project named in a sheet's title block\n"
    "  --engineer TEXT    the engineer named in a sheet's title block\n"
    "  --date TEXT        the date of a sheet's title block (default: today,\n"
    "                       YYYY-MM-DD); each text at most 40 characters\n"
    "  -h, --help         show this text and exit\n";

}  // namespace

std::optional<std::string> readSectionReal(std::string_view value, float& stored) {
  // Unlike a typed line, a value must be taken whole: what the field would leave unread
  // (past its ten columns, after a comma, after a line end) is refused, not dropped.
  NumericFieldText field(kRealField.width);
  std::size_t taken = 0;
  while (taken < value.size() && field.open() && value[taken] != '\r' && value[taken] != '\n') {
    field.take(value[taken++]);
  }
  if (taken < value.size()) {
    if (value[taken] == '\r' || value[taken] == '\n') return "holds a line end";
    return "is more than the field's ten columns read as one number";
  }
  FixedConversion result = convertFixed(field.text(), kRealField.decimals);
  if (result.error != ErrorCode::None) return std::string(reasonOf(result.error));
  stored = result.value;
  return std::nullopt;
}

std::optional<std::string> readSectionName(std::string_view value, bool isUtf8,
                                           char (&name)[kPlateNameSize]) {
  std::string bytes = isUtf8 ? cp932FromUtf8(value) : std::string(value);
  if (bytes.find_first_of("\r\n") != std::string::npos) return "holds a line end";
  if (bytes.size() > kPlateNameSize) return "is longer than the field's 20 bytes of Shift-JIS";
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) name[i] = bytes[i];
  for (; i < kPlateNameSize; ++i) name[i] = ' ';
  return std::nullopt;
}

ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           bool textIsUtf8) {
  return OptionReader(kTableCommands, arguments, textIsUtf8).read(&table);
}

ParsedOptions parseCatalogOptions(std::span<const char* const> arguments, bool textIsUtf8) {
  return OptionReader(kCatalog, arguments, textIsUtf8).read(nullptr);
}

std::string optionsHelp(const TableSpec& table) {
  std::string name(table.command);
  std::string help = "Usage: roofspan " + name + " --ix VALUE --zx VALUE [options]\n\n";
  help += table.description;
  help +=
      "Values are read as the dialogue reads them (200, 1.2, 4E2, 1.2D0, ...) and\n"
      "stored in single precision, so the rows are the dialogue's, digit for digit.\n"
      "\n"
      "Options:\n"
      "  --ix VALUE         second moment of area Ix, cm4/m (required)\n"
      "  --zx VALUE         section modulus Zx, cm3/m (required)\n"
      "  --t VALUE          plate thickness t, mm, printed in the heading (default 0)\n"
      "  --name TEXT        plate type name, at most 20 bytes in Shift-JIS\n"
      "  --format FORMAT    text (default): the report as printed, in the locale's\n"
      "                       character set, LF line ends\n"
      "                     csv: RFC 4180, UTF-8, one header row\n"
      "                     json: section, columns and rows, printed and stored values\n"
      "                     pdf: the table sheet, A4: title block, properties, design\n"
      "                       basis, the table with its heads on every page\n"
      "                     printout: the report's pages as printing renders them\n"
      "                     svg: a chart of the five columns\n";
  help += kOutputOptionsHelp;
  help +=
      "\n"
      "Exit status: 0 written; 1 a math error of the table or a write failure;\n"
      "2 a bad option; 129, 131, 132 a floating-point fault.\n"
      "\n"
      "Example:\n"
      "  roofspan " +
      name + " --name 'V-200' --t 1.2 --ix 200 --zx 40 --format csv -o table.csv\n";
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
      "reported with its line, and the rest are written.\n"
      "\n"
      "Options:\n"
      "  --format FORMAT    pdf (default): one table sheet per section and table, in\n"
      "                       the file's order, an outline entry per section\n"
      "                     csv: one table, the section's name, t, Ix, Zx and the\n"
      "                       table before every row\n"
      "                     json: an array of the table commands' objects\n"
      "  --tables LIST      the tables of a section whose table cell is empty:\n"
      "                       span, load or span,load (default span,load)\n"
      "  --split DIR        a file per section and table in the directory DIR\n"
      "                       (<name>-span.pdf, ...), all appearing at the end\n";
  help += kOutputOptionsHelp;
  help +=
      "\n"
      "Exit status: 0 written; 1 a section's table ended in a math error (the others\n"
      "written) or a write failure; 2 a bad option or a bad cell of the catalogue,\n"
      "or a catalogue that cannot be read.\n"
      "\n"
      "Example:\n"
      "  roofspan catalog profiles.csv --project 'Plant 3' -o catalogue.pdf\n";
  return help;
}

}  // namespace roofspan
