// The reading of a command's arguments by the option table.
#include <array>

#include "commands/option_values.h"
#include "engine/option_table.h"

namespace roofspan {
namespace {

// Help has to stay the last enumerator of Option: the count sizes the array of given options, and
// one declared after it would index past the end.
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Help) + 1;

// The option a name given on the command line names: its long name or its alias.
const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& spec : optionSpecs()) {
    // An option without an alias must not match an empty name, or an empty argument would be taken
    // for the first such option.
    if (spec.name == name || (!spec.alias.empty() && spec.alias == name)) return &spec;
  }
  return nullptr;
}

// Walks the arguments; every option is taken once.
class OptionReader {
 public:
  OptionReader(const CommandSpec& command, std::span<const char* const> arguments,
               Charset textCharset)
      : command_(command), arguments_(arguments), textCharset_(textCharset) {
    CommandOptions& options = parsed_.options;
    options.kind = command.kind;
    options.table = command.table;
    // inconsistent() reads the format through this pointer without a test, so the command's
    // default must name a row of the format table.
    options.format = findFormat(command.defaultFormat);
    // The name field passes through the same reader as a given --name, so it is already filled
    // when that option is left out.
    static_cast<void>(readSectionName("--name", "", Charset::ShiftJis, options.section.name));
    // A catalogue starts out with every table that tableSpecs() lists.
    if (command.kind == CommandKind::Catalog) {
      options.catalog.tables.assign(tableSpecs().begin(), tableSpecs().end());
    }
  }

  ParsedOptions read() {
    // The loop has no step of its own, since take() also moves next_ past an option's value. It
    // stops at the first error, so that is the one reported.
    for (next_ = 0; next_ < arguments_.size() && parsed_.error.empty();) {
      std::string_view argument = arguments_[next_++];
      std::optional<std::string> error = take(argument);
      if (error) parsed_.error = *error;
    }
    // Help skips these checks, so it can be asked for without the options the command requires. An
    // argument that cannot be read is still an error beside it.
    if (parsed_.error.empty() && !parsed_.options.help) parsed_.error = inconsistent();
    parsed_.options.thicknessGiven = given(Option::Thickness);
    return parsed_;
  }

 private:
  bool given(Option option) const { return given_[static_cast<std::size_t>(option)]; }

  std::optional<std::string> take(std::string_view argument) {
    // A lone "-" is standard input, not an option. An empty argument also lands here but leaves
    // the file name empty, so inconsistent() reports that no catalogue was given.
    if (command_.kind == CommandKind::Catalog && (argument == "-" || !argument.starts_with('-'))) {
      std::string& file = parsed_.options.catalogFile;
      if (!file.empty()) return quotedValue(argument) + ": only one catalogue file is read";
      file = argument;
      return std::nullopt;
    }
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    // Long names alone are split, and at the first equals sign: "--name=a=b" has the value "a=b",
    // and "--name=" has an empty value, which is not the same as none.
    if (std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr || !takesOption(command_, spec->option)) {
      return "unknown option " + quotedValue(argument);
    }
    // The mark belongs to the option, not to its spelling, so an alias followed by the long name
    // counts as twice.
    if (given(spec->option)) return std::string(spec->name) + ": given more than once";
    given_[static_cast<std::size_t>(spec->option)] = true;
    if (spec->kind == ValueKind::Flag) {
      if (inlineValue) return std::string(name) + ": takes no value";
      spec->flag(parsed_.options) = true;
      return std::nullopt;
    }
    if (!inlineValue && next_ == arguments_.size()) return std::string(name) + ": no value given";
    // The next argument is the value whatever it begins with, which lets "--wind -150" give a
    // negative number. The test above keeps this from reading past the last argument.
    std::string_view value = inlineValue ? *inlineValue : std::string_view(arguments_[next_++]);
    return assign(*spec, name, value);
  }

  std::optional<std::string> assign(const OptionSpec& spec, std::string_view name,
                                    std::string_view value) {
    CommandOptions& options = parsed_.options;
    // Each reader stores the value through the reference that the option's accessor yields, and
    // returns the words of a refusal, or nothing when the value was taken.
    switch (spec.kind) {
      case ValueKind::Positive:
        return readPositive(name, value, spec.number(options));
      case ValueKind::NotNegative:
        return readNotNegative(name, value, spec.number(options));
      case ValueKind::Signed:
        return readFixed(name, value, spec.number(options));
      case ValueKind::Limit:
        return readLimit(name, value, spec.whole(options));
      case ValueKind::PlateName:
        // A table's formats beside the report show the name whole; the check has the
        // field alone.
        if (command_.kind == CommandKind::Table) {
          return readGivenName(name, value, textCharset_, options.section.name, options.name);
        }
        return readSectionName(name, value, textCharset_, options.section.name);
      case ValueKind::TitleText:
        return readTitleText(name, value, textCharset_, spec.text(options));
      case ValueKind::Choice:
        return spec.choose(options, name, value);
      case ValueKind::Rows:
        return readRows(name, value);
      case ValueKind::FileName:
        if (value.empty()) return refusal(name, value, "is not a file name");
        spec.text(options) = value;
        return std::nullopt;
      case ValueKind::Flag:
        break;
    }
    return std::nullopt;  // not reached: a flag takes no value
  }

  // The rows of the table whose range the option gives (of a catalogue's tables, the
  // one that has it).
  std::optional<std::string> readRows(std::string_view name, std::string_view value) {
    for (const TableSpec* table : tableSpecs()) {
      const RangeSpec& range = table->range;
      // The name is compared as it was typed. An alias would match no range and its value would be
      // passed over without an error, so a range option must be known by this one name.
      if (range.option != name) continue;
      // The pointer to member selects the field of options.run that belongs to this table, so
      // spans and loads share one reader.
      return readRowRange(name, value, range, range.quantity == Quantity::Span ? "m" : "",
                          parsed_.options.run.*range.given);
    }
    return std::nullopt;  // not reached: a range option is a table's
  }

  // What the options ask that does not go together, or is missing: the catalogue's
  // file, then the options each command requires, the options of one format, the basis
  // the report as printed refuses, and the options not taken together.
  std::string inconsistent() const {
    // These checks wait until the arguments have all been read, because --format or a partner
    // option may come after the option it affects. The first conflict found is returned.
    const CommandOptions& options = parsed_.options;
    if (command_.kind == CommandKind::Catalog && options.catalogFile.empty()) {
      return "no catalogue given; FILE (or - for standard input) is required";
    }
    for (const OptionSpec& spec : optionSpecs()) {
      // requiredBy is a set of bits, one for each kind of command, so one option can be required
      // by several.
      if ((spec.requiredBy & commandSetOf(command_.kind)) != 0 && !given(spec.option)) {
        return std::string(spec.name) + ": no value given; " + std::string(spec.what) +
               " is required";
      }
    }
    for (const OptionSpec& spec : optionSpecs()) {
      if (!spec.onlyFormat.empty() && given(spec.option) &&
          options.format->name != spec.onlyFormat) {
        return std::string(spec.name) + ": only --format " + std::string(spec.onlyFormat) +
               " takes it";
      }
    }
    if (command_.kind == CommandKind::Table && options.format->printedReport) {
      for (const OptionSpec& spec : optionSpecs()) {
        // An option without a changesReport test is refused merely for being given. One with a
        // test is refused when the test finds that the report would differ, so a value the report
        // already keeps to passes.
        if (!spec.reportKeeps.empty() && given(spec.option) &&
            (spec.changesReport == nullptr || spec.changesReport(options))) {
          return std::string(spec.name) + ": --format " + std::string(options.format->name) +
                 " is the report as printed, " + std::string(spec.reportKeeps) + "; " +
                 formatList(command_.kind, false) + " take it";
        }
      }
    }
    for (const OptionSpec& spec : optionSpecs()) {
      // Naming the partner in one of the two rows is enough, since both options are tested here
      // whatever their order on the command line.
      if (spec.excludes && given(spec.option) && given(*spec.excludes)) {
        return std::string(spec.name) + ": " + std::string(spec.excludedWhy);
      }
    }
    return {};
  }

  // The command and the arguments are referred to, not copied, so both must outlive the reader.
  const CommandSpec& command_;
  std::span<const char* const> arguments_;
  Charset textCharset_;
  std::size_t next_ = 0;
  ParsedOptions parsed_;
  std::array<bool, kOptionCount> given_{};
};

}  // namespace

ParsedOptions parseOptions(const CommandSpec& command, std::span<const char* const> arguments,
                           Charset textCharset) {
  // given_ and parsed_ are never reset, so each call makes a reader of its own and reads with it
  // once.
  return OptionReader(command, arguments, textCharset).read();
}

}  // namespace roofspan
