// Fuzzes the options of every command (span, load, check, catalog) on arguments made
// from the input, in each character set the user's text may be in. A refusal must be
// one line with no control byte that names an option or an argument given (or one the
// command requires), and quote no more than 60 characters of any value; the hint after
// it makes two lines. Options taken must lie within their documented limits. A table
// command's CSV, JSON and text outputs, and check's, must be well formed: the CSV read
// by RFC 4180 into rows of one width, the JSON parsed, the text ending in a line end
// and valid in its character set. check's verdict must be what its utilisations say,
// and its rows the tables' own rows where the span or the load is one of theirs.
//
// Input: byte 0 the command (bits 0-1) and the character set (bits 2-3, modulo 3);
// then arguments, each a byte that chooses an option (bits 0-4) and its form (bits
// 5-6: the option and its value, --option=value, the value alone, the option alone),
// a byte of the value's length (E0 and above: a value of the list below), and the
// value's bytes.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine.h"
#include "engine/format_table.h"
#include "engine/option_help.h"
#include "engine/option_table.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "fuzz/rfc4180.h"
#include "platform/message_text.h"
#include "tables/case_check.h"
#include "tables/table_model.h"
#include "textio/run_time_error.h"

namespace {

using roofspan::Charset;
using roofspan::CommandOptions;
using roofspan::CommandSpec;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("command options", what, input, detail);
}

// Every option name a command may be given, and one it is not.
constexpr const char* kOptionNames[] = {
    "--ix",
    "--zx",
    "--t",
    "--name",
    "--format",
    "-o",
    "--output",
    "--bom",
    "--meta",
    "--units",
    "--deflection",
    "--cantilever-deflection",
    "--allowable-stress",
    "--modulus",
    "--all-rows",
    "--span",
    "--load",
    "--support",
    "--project",
    "--engineer",
    "--date",
    "--tables",
    "--split",
    "--help",
    "-h",
    "--bogus",
    "-",
};
constexpr std::size_t kOptionCount = std::size(kOptionNames);

// Values a fuzzer would take long to type.
constexpr const char* kValues[] = {
    "200",   "40",        "1.2",      "0",     "-1",   "csv",    "json",       "text",
    "pdf",   "svg",       "printout", "kgf",   "si",   "simple", "continuous", "cantilever",
    "all",   "span,load", "load",     "3.0",   "300",  "1E38",   "1.5+2",      "1,5",
    "折板V", "50",        "1000",     "2.1E6", "1400", "",
};

struct Arguments {
  std::vector<std::string> words;
  std::vector<std::string> optionsGiven;  // the option names given, as written
};

Arguments argumentsOf(const std::uint8_t* data, std::size_t size) {
  Arguments arguments;
  for (std::size_t at = 0; at + 1 < size;) {
    const std::uint8_t choice = data[at++];
    std::size_t length = data[at++];
    std::string value;
    if (length >= 0xE0) {  // a value of the list
      value = kValues[(length - 0xE0) % std::size(kValues)];
    } else {
      length = std::min(length, size - at);
      value.assign(reinterpret_cast<const char*>(data + at), length);
      at += length;
    }
    if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    const std::string name = kOptionNames[(choice & 31) % kOptionCount];
    switch ((choice >> 5) & 3) {
      case 0:
        arguments.words.push_back(name);
        arguments.words.push_back(value);
        arguments.optionsGiven.push_back(name);
        break;
      case 1:
        arguments.words.push_back(name + "=" + value);
        arguments.optionsGiven.push_back(name);
        break;
      case 2:
        arguments.words.push_back(value);
        break;
      default:  // the option alone, as a flag is given
        arguments.words.push_back(name);
        arguments.optionsGiven.push_back(name);
        break;
    }
  }
  return arguments;
}

bool hasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The options a command requires, which a refusal may name though they were not given.
constexpr const char* kRequired[] = {"--ix", "--zx", "--span", "--load"};

void checkRefusal(const std::string& error, const Arguments& arguments, const std::string& input) {
  if (hasControlByte(error)) fail("a refusal holds a control byte", input, error);
  const std::string line = roofspan::messageLine(error);
  if (line.find('\n') != line.size() - 1 || hasControlByte(line.substr(0, line.size() - 1))) {
    fail("a refusal is not one line", input, error);
  }
  // No more than 60 characters of a value: of a word of letters and digits, which a
  // refusal shows as they are, no 61 in a row.
  for (const std::string& word : arguments.words) {
    if (word.size() <= 60 || !std::all_of(word.begin(), word.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) != 0;
        })) {
      continue;
    }
    for (std::size_t at = 0; at + 61 <= word.size(); ++at) {
      if (error.find(word.substr(at, 61)) != std::string::npos) {
        fail("a refusal quotes more than 60 characters of a value", input, error);
      }
    }
  }
  // It names an option or a word given (an option given as a word too), or one the
  // command requires.
  bool named = error.starts_with("unknown option '") || error.starts_with("no catalogue given") ||
               error.find(": only one catalogue file is read") != std::string::npos;
  std::vector<std::string> names = arguments.optionsGiven;
  for (const std::string& word : arguments.words) {
    if (word.starts_with('-')) names.push_back(word.substr(0, word.find('=')));
  }
  for (const std::string& option : names) {
    const std::string shown = option == "-o" ? "--output" : option == "-h" ? "--help" : option;
    named = named || error.starts_with(option + ":") || error.starts_with(shown + ":");
  }
  for (const char* option : kRequired) {
    named = named || error.starts_with(std::string(option) + ":");
  }
  if (!named) fail("a refusal names no option given", input, error);
  // A refusal quotes the value it refuses, as the value was given or cut.
  if (error.starts_with("unknown option ") &&
      std::none_of(arguments.words.begin(), arguments.words.end(), [&](const std::string& word) {
        return error == "unknown option " + roofspan::quotedValue(word);
      })) {
    fail("an unknown option is not quoted as given", input, error);
  }
}

bool finitePositive(float value) { return std::isfinite(value) && value > 0.0f; }

void checkLimits(const CommandOptions& options, bool catalog, const std::string& input) {
  const roofspan::PlateSection& section = options.section;
  if (!catalog && !(finitePositive(section.ix) && finitePositive(section.zx) &&
                    std::isfinite(section.thickness) && section.thickness >= 0.0f)) {
    fail("a section outside its limits is taken", input, "");
  }
  const roofspan::DesignBasis& basis = options.run.basis;
  for (const std::int32_t limit : {basis.deflection, basis.cantileverDeflection}) {
    if (limit < roofspan::kLeastDeflectionLimit || limit > roofspan::kMostDeflectionLimit) {
      fail("a deflection limit outside 50 to 1000 is taken", input, "");
    }
  }
  if ((basis.allowableStress && !finitePositive(*basis.allowableStress)) ||
      (basis.modulus && !finitePositive(*basis.modulus))) {
    fail("a stress or modulus not above zero is taken", input, "");
  }
  for (const std::string* text :
       {&options.formatOptions.title.project, &options.formatOptions.title.engineer,
        &options.formatOptions.title.date}) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text->size(); ++characters) {
      const std::size_t length = roofspan::fuzz::utf8Length(*text, at);
      if (length == 0) fail("a title text not in UTF-8 is taken", input, *text);
      at += length;
    }
    if (characters > 40 || hasControlByte(*text))
      fail("a title text too long or with a control", input, *text);
  }
  if (options.output.empty() || options.splitDirectory.find('\0') != std::string::npos) {
    fail("no output file is taken", input, "");
  }
}

// --- the outputs ---

// RFC 4180 with CR LF line ends, in rows of one width: the key,value rows of --meta,
// then after an empty row the table's own.
void checkCsv(const std::string& csv, bool bom, bool meta, const std::string& input) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bom != csv.starts_with(kBom)) fail("the CSV's byte-order mark", input, csv);
  if (!csv.ends_with("\r\n")) fail("the CSV does not end its last record", input, csv);
  std::string_view body = std::string_view(csv).substr(bom ? kBom.size() : 0);
  std::vector<std::string_view> parts;
  if (meta) {
    const std::size_t gap = body.find("\r\n\r\n");
    if (gap == std::string_view::npos) fail("the CSV has no empty row after --meta", input, csv);
    parts = {body.substr(0, gap + 2), body.substr(gap + 4)};
  } else {
    parts = {body};
  }
  for (std::string_view part : parts) {
    const roofspan::fuzz::Reading reading = roofspan::fuzz::readRfc4180(part);
    if (reading.error) fail("the CSV does not parse", input, reading.error->reason + "\n" + csv);
    if (reading.records.empty()) fail("the CSV has no rows", input, csv);
  }
}

void checkText(const std::string& text, Charset charset, const std::string& input) {
  if (!text.ends_with("\n")) fail("the text does not end in a line end", input, text);
  if (charset == Charset::Utf8) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = roofspan::fuzz::utf8Length(text, at);
      if (length == 0) fail("the text is not UTF-8", input, text);
      at += length;
    }
  }
}

void checkJson(const std::string& json, const std::string& input) {
  if (!nlohmann::json::accept(json)) fail("the JSON does not parse", input, json);
}

// The request's output in a format of text, made as the command makes it; none when its
// rows end in a run-time error, which the command reports as the dialogue does.
std::optional<std::string> outputIn(roofspan::Request request, std::string_view format,
                                    Charset charset, const std::string& input) {
  request.format = roofspan::findFormat(format);
  request.formatOptions.textCharset = charset;
  const roofspan::Result result = roofspan::makeOutput(request);
  if (!result.fault) return result.output->bytes;
  if (result.fault->kind != roofspan::FaultKind::RunTime) {
    fail("a format of text is not made", input, result.fault->message);
  }
  return std::nullopt;
}

// The CSV, JSON and text of the request, each well formed.
void checkOutputs(const CommandOptions& options, Charset charset, const std::string& input) {
  const roofspan::FormatOptions& format = options.formatOptions;
  const std::optional<std::string> csv = outputIn(options, "csv", charset, input);
  if (!csv) return;
  checkCsv(*csv, format.bom, format.meta, input);
  if (const std::optional<std::string> json = outputIn(options, "json", charset, input)) {
    checkJson(*json, input);
  }
  if (const std::optional<std::string> text = outputIn(options, "text", charset, input)) {
    checkText(*text, charset, input);
  }
}

bool sameCell(const roofspan::ColumnSpec& column, const roofspan::TableCell& a,
              const roofspan::TableCell& b) {
  if (column.kind == roofspan::ElementKind::Integer) return a.integer == b.integer;
  return std::bit_cast<std::uint32_t>(a.real) == std::bit_cast<std::uint32_t>(b.real);
}

// Where the value is one of the table's own spans or loads, the check's row must be
// that row of the table, cell for cell.
void checkRow(roofspan::TableKind kind, const CommandOptions& options,
              const roofspan::TableRow& row, float value, const std::string& input) {
  const roofspan::TableSpec& table = roofspan::tableSpec(kind);
  roofspan::TableRun run = options.run;
  run.allRows = kind == roofspan::TableKind::Span;
  roofspan::TableModel model;
  try {
    model = roofspan::buildTableModel(table, options.section, run);
  } catch (const roofspan::RunTimeFault&) {
    return;
  }
  const bool integer = table.columns[0].kind == roofspan::ElementKind::Integer;
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    const roofspan::RowCells tableRow = model.rows[r];
    const bool its = integer ? static_cast<float>(tableRow[0].integer) == value
                             : std::bit_cast<std::uint32_t>(tableRow[0].real) ==
                                   std::bit_cast<std::uint32_t>(value);
    if (!its) continue;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (!sameCell(table.columns[c], tableRow[c], row[c])) {
        fail("check's row is not the table's row", input, std::string(table.command));
      }
    }
  }
}

void checkCheck(const CommandOptions& options, Charset charset, const std::string& input) {
  roofspan::CaseCheck check;
  try {
    check = roofspan::checkCase(options.section, options.run.basis, options.query);
  } catch (const roofspan::RunTimeFault&) {
    return;
  }
  bool all = true;
  for (const roofspan::SupportCheck& support : check.supports) {
    bool both = true;
    for (const roofspan::CriterionCheck& criterion : support.criteria) {
      if (criterion.thousandths && criterion.ok != (*criterion.thousandths <= 1000)) {
        fail("a verdict its utilisation does not give", input, "");
      }
      both = both && criterion.ok;
    }
    if (support.ok != both) fail("a support's verdict is not its criteria's", input, "");
    all = all && both;
  }
  // Only supports asked for give the case a verdict.
  const bool asked = options.query.support.has_value() || options.query.allSupports;
  if (check.asked != asked || check.ok != (all || !asked) ||
      check.supports.size() !=
          (options.query.support
               ? 1U
               : roofspan::tableSpec(roofspan::TableKind::Span).supports.size())) {
    fail("the case's verdict is not its supports'", input, "");
  }
  checkRow(roofspan::TableKind::Span, options, check.spanRow, options.query.span, input);
  checkRow(roofspan::TableKind::Load, options, check.loadRow, options.query.load, input);
  checkOutputs(options, charset, input);
}

// The options the help lists: the names that begin its lines ("  -o, --output FILE").
std::vector<std::string> listedOptions(const std::string& help) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < help.size();) {
    std::size_t end = help.find('\n', at);
    if (end == std::string::npos) end = help.size();
    std::string_view line(help.data() + at, end - at);
    at = end + 1;
    if (!line.starts_with("  -")) continue;
    line.remove_prefix(2);
    while (line.starts_with('-')) {
      const std::size_t stop = std::min(line.find_first_of(" ,"), line.size());
      names.emplace_back(line.substr(0, stop));
      line.remove_prefix(stop);
      if (!line.starts_with(", ")) break;
      line.remove_prefix(2);
    }
  }
  return names;
}

// The help: lines of UTF-8 ended by LF, that list exactly the options the command takes.
void checkHelp(const std::string& help, const CommandSpec& command, const std::string& input) {
  if (!help.ends_with('\n') || std::any_of(help.begin(), help.end(), [](char c) {
        return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
      })) {
    fail("the help is not lines of text", input, help);
  }
  checkText(help, Charset::Utf8, input);
  const std::vector<std::string> listed = listedOptions(help);
  for (const char* option : kOptionNames) {
    const std::string name = option;
    if (name == "-") continue;
    const std::vector<const char*> given = {option, "1"};
    const bool taken = !roofspan::parseOptions(command, given, Charset::Utf8)
                            .error.starts_with("unknown option " + roofspan::quotedValue(name));
    if (taken != (std::find(listed.begin(), listed.end(), name) != listed.end())) {
      fail(taken ? "the help leaves out an option" : "the help lists an option not taken", input,
           name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  constexpr Charset kCharsets[] = {Charset::ShiftJis, Charset::Utf8, Charset::EucJp};
  const Charset charset = kCharsets[((data[0] >> 2) & 3) % 3];
  const Arguments arguments = argumentsOf(data + 1, size - 1);
  const std::vector<const char*> words = roofspan::fuzz::argumentPointers(arguments.words);
  constexpr std::string_view kCommands[] = {"span", "load", "check", "catalog"};
  const CommandSpec& command = *roofspan::findCommand(kCommands[data[0] & 3]);
  const roofspan::ParsedOptions parsed = roofspan::parseOptions(command, words, charset);
  if (!parsed.error.empty()) {
    checkRefusal(parsed.error, arguments, input);
    return 0;
  }
  if (parsed.options.help) {
    checkHelp(roofspan::commandHelp(command), command, input);
    return 0;
  }
  const bool catalog = command.kind == roofspan::CommandKind::Catalog;
  checkLimits(parsed.options, catalog, input);
  if (command.kind == roofspan::CommandKind::Table) checkOutputs(parsed.options, charset, input);
  if (command.kind == roofspan::CommandKind::Check) checkCheck(parsed.options, charset, input);
  return 0;
}
