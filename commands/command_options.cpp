#include "commands/command_options.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/shift_jis_bytes.h"
#include "platform/text_codec.h"
#include "textio/input_conversion.h"
#include "textio/numeric_field.h"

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
  Help,
};
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Help) + 1;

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

const OptionName* findOption(std::string_view name) {
  for (const OptionName& option : kOptionNames) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// What a command takes.
enum class Command { Table, Check };

bool takes(Command command, const TableSpec& table, Option option) {
  switch (option) {
    case Option::AllRows:
      return command == Command::Table && !table.allRowsHelp.empty();
    case Option::Span:
    case Option::Load:
    case Option::Support:
      return command == Command::Check;
    default:
      return true;
  }
}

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

bool readsWhole(std::string_view text) {
  return convertFixed(text, kRealField.decimals).error == ErrorCode::None;
}

// A comma ends the field's number, where a user of a decimal comma means a point: the
// value with a point instead, when that is a number, else with the commas left out.
std::string commaRefusal(std::string_view option, std::string_view value) {
  std::string line =
      std::string(option) + ": '" + std::string(value) + "': a comma ends the number";
  std::string point(value);
  std::string without;
  for (char& c : point) {
    if (c == ',') c = '.';
  }
  for (char c : value) {
    if (c != ',') without.push_back(c);
  }
  if (value.find(',') == value.rfind(',') && readsWhole(point)) return line + "; write " + point;
  if (readsWhole(without)) return line + "; write " + without;
  return line;
}

// The argument read as the dialogue's fixed 10.0 field reads a typed line. Unlike a
// typed line, an argument must be taken whole: what the field would leave unread (past
// its ten columns, after a comma, after a line end) is refused, not dropped.
std::optional<std::string> readFixed(std::string_view option, std::string_view value,
                                     float& stored) {
  NumericFieldText field(kRealField.width);
  std::size_t taken = 0;
  while (taken < value.size() && field.open() && value[taken] != '\r' && value[taken] != '\n') {
    field.take(value[taken++]);
  }
  if (taken < value.size()) {
    if (value.substr(0, taken).find(',') != std::string_view::npos) {
      return commaRefusal(option, value);
    }
    return refusal(option, value, "is more than the field's ten columns read as one number");
  }
  FixedConversion result = convertFixed(field.text(), kRealField.decimals);
  if (result.error != ErrorCode::None) return refusal(option, value, reasonOf(result.error));
  if (!std::isfinite(result.value)) return refusal(option, value, "is not a finite number");
  stored = result.value;
  return std::nullopt;
}

// A value that must be above zero: Ix, Zx, a stress, a modulus, the case's span and load.
std::optional<std::string> readPositive(std::string_view option, std::string_view value,
                                        float& stored) {
  float read = 0.0f;
  if (std::optional<std::string> error = readFixed(option, value, read)) return error;
  if (!(read > 0.0f)) return refusal(option, value, "is not above zero");
  stored = read;
  return std::nullopt;
}

// A deflection limit L/N: a whole N from 50 to 1000.
std::optional<std::string> readLimit(std::string_view option, std::string_view value,
                                     std::int32_t& stored) {
  float read = 0.0f;
  if (std::optional<std::string> error = readFixed(option, value, read)) return error;
  if (!(read >= kLeastDeflectionLimit && read <= kMostDeflectionLimit) ||
      read != std::floor(read)) {
    return refusal(option, value,
                   "is not a whole number from " + std::to_string(kLeastDeflectionLimit) + " to " +
                       std::to_string(kMostDeflectionLimit));
  }
  stored = static_cast<std::int32_t>(read);
  return std::nullopt;
}

// The name as the text field stores it: Shift-JIS, blank-filled to 20 bytes, ending on
// a whole character.
std::optional<std::string> readName(std::string_view value, Charset charset, char* name) {
  std::string bytes = cp932From(charset, value);
  if (bytes.find_first_of("\r\n") != std::string::npos) {
    return refusal("--name", value, "holds a line end");
  }
  if (bytes.size() > kPlateNameSize) {
    return refusal("--name", value, "is longer than the field's 20 bytes of Shift-JIS");
  }
  // A first byte in the last byte of the field would be printed with the byte after it.
  if (bytes.size() == kPlateNameSize && endsInFirstByte(bytes)) bytes.pop_back();
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) name[i] = bytes[i];
  for (; i < kPlateNameSize; ++i) name[i] = ' ';
  return std::nullopt;
}

std::optional<OutputFormat> formatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  if (name == "pdf") return OutputFormat::Pdf;
  if (name == "svg") return OutputFormat::Svg;
  return std::nullopt;
}

std::string_view formatName(OutputFormat format) {
  switch (format) {
    case OutputFormat::Csv:
      return "csv";
    case OutputFormat::Json:
      return "json";
    case OutputFormat::Pdf:
      return "pdf";
    case OutputFormat::Svg:
      return "svg";
    case OutputFormat::Text:
      break;
  }
  return "text";
}

// Walks the arguments; each option that takes a value takes the next argument, or the
// part after "=" in --option=value. Every option is taken once.
class OptionReader {
 public:
  OptionReader(Command command, const TableSpec& table, std::span<const char* const> arguments,
               Charset nameCharset)
      : command_(command), table_(table), arguments_(arguments), nameCharset_(nameCharset) {
    parsed_.options.table = &table;
    readName("", Charset::ShiftJis, parsed_.options.section.name);
  }

  ParsedOptions read() {
    for (next_ = 0; next_ < arguments_.size() && parsed_.error.empty();) {
      std::string_view argument = arguments_[next_++];
      std::optional<std::string> error = take(argument);
      if (error) parsed_.error = *error;
    }
    if (parsed_.error.empty() && !parsed_.options.help) parsed_.error = inconsistent();
    return parsed_;
  }

 private:
  bool given(Option option) const { return given_[static_cast<std::size_t>(option)]; }

  std::optional<std::string> take(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    if (std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionName* option = findOption(name);
    if (option == nullptr || !takes(command_, table_, option->option)) {
      return "unknown option '" + std::string(argument) + "'";
    }
    if (given(option->option)) {
      return std::string(nameOf(option->option)) + ": given more than once";
    }
    given_[static_cast<std::size_t>(option->option)] = true;
    if (!option->takesValue) {
      if (inlineValue) return std::string(name) + ": takes no value";
      return flag(option->option);
    }
    if (!inlineValue && next_ == arguments_.size()) return std::string(name) + ": no value given";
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

  std::optional<std::string> assign(Option option, std::string_view name, std::string_view value) {
    CommandOptions& options = parsed_.options;
    DesignBasis& basis = options.run.basis;
    switch (option) {
      case Option::Ix:
        return readPositive(name, value, options.section.ix);
      case Option::Zx:
        return readPositive(name, value, options.section.zx);
      case Option::Thickness:
        return readThickness(name, value);
      case Option::Name:
        return readName(value, nameCharset_, options.section.name);
      case Option::Format:
        return readFormat(name, value);
      case Option::Units:
        return readUnits(name, value);
      case Option::Deflection:
        return readLimit(name, value, basis.deflection);
      case Option::CantileverDeflection:
        return readLimit(name, value, basis.cantileverDeflection);
      case Option::AllowableStress:
        return readPositive(name, value, basis.allowableStress.emplace());
      case Option::Modulus:
        return readPositive(name, value, basis.modulus.emplace());
      case Option::Span:
        return readPositive(name, value, options.span);
      case Option::Load:
        return readPositive(name, value, options.load);
      case Option::Support:
        return readSupport(name, value);
      default:
        break;
    }
    if (value.empty()) return refusal(name, value, "is not a file name");
    options.output = value;
    return std::nullopt;
  }

  std::optional<std::string> readThickness(std::string_view name, std::string_view value) {
    float read = 0.0f;
    if (std::optional<std::string> error = readFixed(name, value, read)) return error;
    if (read < 0.0f) return refusal(name, value, "is below zero");
    parsed_.options.section.thickness = read;
    return std::nullopt;
  }

  std::optional<std::string> readFormat(std::string_view name, std::string_view value) {
    std::optional<OutputFormat> format = formatNamed(value);
    const bool chart = format == OutputFormat::Pdf || format == OutputFormat::Svg;
    if (command_ == Command::Check && (!format || chart)) {
      return refusal(name, value, "is not one of text, csv, json");
    }
    if (!format) return refusal(name, value, "is not one of text, csv, json, pdf, svg");
    parsed_.options.format = *format;
    return std::nullopt;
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
    if (value == "all") return std::nullopt;
    for (std::size_t s = 0; s < kSupports; ++s) {
      if (table_.supports[s].key == value) {
        parsed_.options.support = s;
        return std::nullopt;
      }
    }
    return refusal(name, value, "is not one of simple, continuous, cantilever, all");
  }

  // What the options ask that does not go together, or is missing.
  std::string inconsistent() const {
    const CommandOptions& options = parsed_.options;
    if (!given(Option::Ix)) return "--ix: no value given; the section's Ix (cm4/m) is required";
    if (!given(Option::Zx)) return "--zx: no value given; the section's Zx (cm3/m) is required";
    if (command_ == Command::Check && !given(Option::Span)) {
      return "--span: no value given; the case's span (m) is required";
    }
    if (command_ == Command::Check && !given(Option::Load)) {
      return "--load: no value given; the case's load is required";
    }
    for (Option option : {Option::Bom, Option::Meta}) {
      if (given(option) && options.format != OutputFormat::Csv) {
        return std::string(nameOf(option)) + ": only --format csv takes it";
      }
    }
    const bool printed =
        options.format == OutputFormat::Text || options.format == OutputFormat::Pdf;
    if (command_ == Command::Table && printed) {
      for (Option option : kBasisOptions) {
        if (given(option) && (option != Option::Units || options.run.basis.units != Units::Kgf)) {
          return std::string(nameOf(option)) + ": --format " +
                 std::string(formatName(options.format)) +
                 " is the report as printed, on its own basis; csv, json and svg take it";
        }
      }
    }
    return {};
  }

  Command command_;
  const TableSpec& table_;
  std::span<const char* const> arguments_;
  Charset nameCharset_;
  std::size_t next_ = 0;
  ParsedOptions parsed_;
  std::array<bool, kOptionCount> given_{};
};

}  // namespace

ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           Charset nameCharset) {
  return OptionReader(Command::Table, table, arguments, nameCharset).read();
}

ParsedOptions parseCheckOptions(std::span<const char* const> arguments, Charset nameCharset) {
  ParsedOptions parsed =
      OptionReader(Command::Check, tableSpec(TableKind::Span), arguments, nameCharset).read();
  parsed.options.table = nullptr;
  return parsed;
}

}  // namespace roofspan
