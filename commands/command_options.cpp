#include "commands/command_options.h"

#include <optional>

#include "platform/shift_jis_bytes.h"
#include "platform/text_codec.h"
#include "textio/input_conversion.h"
#include "textio/numeric_field.h"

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
    return refusal(option, value, "is more than the field's ten columns read as one number");
  }
  FixedConversion result = convertFixed(field.text(), kRealField.decimals);
  if (result.error != ErrorCode::None) return refusal(option, value, reasonOf(result.error));
  stored = result.value;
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

// Walks the arguments; each option that takes a value takes the next argument, or the
// part after "=" in --option=value.
class OptionReader {
 public:
  OptionReader(const TableSpec& table, std::span<const char* const> arguments, Charset nameCharset)
      : arguments_(arguments), nameCharset_(nameCharset) {
    parsed_.options.table = &table;
    readName("", Charset::ShiftJis, parsed_.options.section.name);
  }

  ParsedOptions read() {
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
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return std::nullopt;
    }
    if (argument == "--bom") {
      options.bom = true;
      return std::nullopt;
    }
    std::string_view option = argument;
    std::optional<std::string_view> inlineValue;
    if (std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      option = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    if (!takesValue(option)) return "unknown option '" + std::string(argument) + "'";
    if (!inlineValue && next_ == arguments_.size()) return std::string(option) + ": no value given";
    std::string_view value = inlineValue ? *inlineValue : std::string_view(arguments_[next_++]);
    return assign(option, value);
  }

  static bool takesValue(std::string_view option) {
    return option == "--ix" || option == "--zx" || option == "--t" || option == "--name" ||
           option == "--format" || option == "-o" || option == "--output";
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
    if (option == "--name") return readName(value, nameCharset_, options.section.name);
    if (option == "--format") {
      std::optional<OutputFormat> format = formatNamed(value);
      if (!format) return refusal(option, value, "is not one of text, csv, json, pdf, svg");
      options.format = *format;
      return std::nullopt;
    }
    if (value.empty()) return refusal(option, value, "is not a file name");
    options.output = value;
    return std::nullopt;
  }

  std::string missing() const {
    if (!haveIx_) return "--ix: no value given; the section's Ix (cm4/m) is required";
    if (!haveZx_) return "--zx: no value given; the section's Zx (cm3/m) is required";
    if (parsed_.options.bom && parsed_.options.format != OutputFormat::Csv) {
      return "--bom: only --format csv takes a byte-order mark";
    }
    return {};
  }

  std::span<const char* const> arguments_;
  Charset nameCharset_;
  std::size_t next_ = 0;
  ParsedOptions parsed_;
  bool haveIx_ = false;
  bool haveZx_ = false;
};

}  // namespace

ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           Charset nameCharset) {
  return OptionReader(table, arguments, nameCharset).read();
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
      "  --name TEXT        plate type name, at most 20 bytes in Shift-JIS, given in\n"
      "                       the locale's character set\n"
      "  --format FORMAT    text (default): the report as printed, in the locale's\n"
      "                       character set, LF line ends\n"
      "                     csv: RFC 4180, UTF-8, one header row\n"
      "                     json: section, columns and rows, printed and stored values\n"
      "                     pdf: the report's pages as printing renders them, never\n"
      "                       to a terminal\n"
      "                     svg: a chart of the five columns\n"
      "  -o, --output FILE  write to FILE, complete or not at all (default: standard\n"
      "                       output; - is standard output)\n"
      "  --bom              with --format csv: begin with the UTF-8 byte-order mark\n"
      "  -h, --help         show this text and exit\n"
      "\n"
      "Exit status: 0 written; 1 a math error of the table or a write failure;\n"
      "2 a bad option or a PDF for a terminal; 129, 131, 132 a floating-point fault.\n"
      "\n"
      "Example:\n"
      "  roofspan " +
      name + " --name 'V-200' --t 1.2 --ix 200 --zx 40 --format csv -o table.csv\n";
  return help;
}

}  // namespace roofspan
