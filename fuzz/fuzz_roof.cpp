// Fuzzes `roof` on arguments made from the input, in each character set the user's text
// may be in. A refusal, by the option reader or by the check, must be one line with no
// control byte that names an option, and quote no more than 60 characters of a value.
// A check run must end with status 0 exactly when every utilisation it shows, to three
// decimals, is 1.000 or less (read back from its JSON, with every utilisation a finite
// number not below zero); its CSV must parse by RFC 4180 and its text end in a line end.
//
// Input: byte 0 the character set (modulo 3); then arguments, each a byte of its form
// (bits 0-1: the option and its value, --option=value, the value alone, the option
// alone), a byte that chooses an option of roof's (modulo their number, the last two a
// name it does not take and "-"), a byte of the value's length (E0 and above: a value
// of the list below), and the value's bytes.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine.h"
#include "engine/format_table.h"
#include "engine/option_table.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "fuzz/rfc4180.h"
#include "platform/message_text.h"

namespace {

using roofspan::Charset;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("roof", what, input, detail);
}

// Roof's option names (and aliases) from the option table, then one it does not take.
std::vector<std::string> roofOptionNames() {
  const roofspan::CommandSpec& roof = *roofspan::findCommand("roof");
  std::vector<std::string> names;
  for (const roofspan::OptionSpec& spec : roofspan::optionSpecs()) {
    if (!roofspan::takesOption(roof, spec.option)) continue;
    names.emplace_back(spec.name);
    if (!spec.alias.empty()) names.emplace_back(spec.alias);
  }
  names.emplace_back("--bogus");
  names.emplace_back("-");
  return names;
}

// Values a fuzzer would take long to type: numbers about the limits, the choices.
constexpr const char* kValues[] = {
    "200",   "40",   "1.2", "0",      "-1",         "csv",        "json",  "text",    "pdf",
    "svg",   "kgf",  "si",  "simple", "continuous", "cantilever", "3.0",   "300",     "1E38",
    "1.5+2", "1,5",  "60",  "-150",   "2400",       "1.0",        "heavy", "general", "1000",
    "2.1E6", "1400", "",    "0.6",    "250",        "1E-30",      "nan",   "inf",     "折板V",
};

struct Arguments {
  std::vector<std::string> words;
};

Arguments argumentsOf(const std::vector<std::string>& names, const std::uint8_t* data,
                      std::size_t size) {
  Arguments arguments;
  for (std::size_t at = 0; at + 2 < size;) {
    const std::uint8_t form = data[at++];
    const std::uint8_t choice = data[at++];
    std::size_t length = data[at++];
    std::string value;
    if (length >= 0xE0) {
      value = kValues[(length - 0xE0) % std::size(kValues)];
    } else {
      length = std::min(length, size - at);
      value.assign(reinterpret_cast<const char*>(data + at), length);
      at += length;
    }
    if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    const std::string& name = names[choice % names.size()];
    switch (form & 3) {
      case 0:
        arguments.words.push_back(name);
        arguments.words.push_back(value);
        break;
      case 1:
        arguments.words.push_back(name + "=" + value);
        break;
      case 2:
        arguments.words.push_back(value);
        break;
      default:
        arguments.words.push_back(name);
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

void checkRefusal(const std::string& error, const std::vector<std::string>& names,
                  const Arguments& arguments, const std::string& input) {
  if (error.empty() || hasControlByte(error)) {
    fail("a refusal is empty or holds a control byte", input, error);
  }
  const std::string line = roofspan::messageLine(error);
  if (line.find('\n') != line.size() - 1) fail("a refusal is not one line", input, error);
  // Of a word of letters and digits, which a refusal shows as it is, no 61 in a row.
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
  // It names an option of roof's (given, or one it requires or one a combination needs).
  bool named = error.starts_with("unknown option '");
  for (const std::string& name : names) {
    if (name == "-") continue;
    named = named || error.starts_with(name + ":") ||
            (name.starts_with("--") && error.find(name) != std::string::npos);
  }
  if (!named) fail("a refusal names no option", input, error);
}

// A utilisation as its outputs show it, to three decimals, holds at 1.000 or less; one
// so near the rounding's half-way point that the decimal digits decide is left out.
std::optional<bool> shownHolds(double utilisation) {
  const double thousandths = utilisation * 1000.0;
  if (std::fabs(thousandths - 1000.5) < 1e-6) return std::nullopt;
  return thousandths < 1000.5;
}

void checkJson(const std::string& json, int status, const std::string& input) {
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) fail("the JSON does not parse", input, json);
  if (!document.contains("combinations") || !document["combinations"].is_array()) {
    fail("the JSON has no combinations", input, json);
  }
  bool all = true;
  bool decided = true;
  for (const nlohmann::json& combination : document["combinations"]) {
    if (combination.contains("skipped")) continue;
    for (const nlohmann::json& criterion : combination.at("criteria")) {
      const nlohmann::json& u = criterion.at("utilisation");
      if (!u.is_number() || !std::isfinite(u.get<double>()) || u.get<double>() < 0) {
        fail("a utilisation is not a finite number not below zero", input, json);
      }
      const std::optional<bool> holds = shownHolds(u.get<double>());
      if (!holds) decided = false;
      all = all && holds.value_or(true);
      if (holds && criterion.at("ok").get<bool>() != *holds) {
        fail("a criterion's verdict is not its shown utilisation's", input, json);
      }
    }
  }
  if (decided && (status == 0) != all) {
    fail("the status is not what the shown utilisations give", input,
         "status " + std::to_string(status) + "\n" + json);
  }
  if (document.at("ok").get<bool>() != (status == 0)) {
    fail("the JSON's verdict is not the status", input, json);
  }
}

void checkOutputs(roofspan::Request request, Charset charset, const std::vector<std::string>& names,
                  const Arguments& arguments, const std::string& input) {
  request.formatOptions.textCharset = charset;
  for (const std::string_view format : {"json", "csv", "text"}) {
    request.format = roofspan::findFormat(format);
    const roofspan::Result result = roofspan::makeOutput(request);
    if (result.fault) {
      if (result.fault->kind != roofspan::FaultKind::Refused) {
        if (result.fault->kind == roofspan::FaultKind::RunTime) return;
        fail("a format of text is not made", input, result.fault->message);
      }
      checkRefusal(result.fault->message, names, arguments, input);
      return;
    }
    const std::string& bytes = result.output->bytes;
    if (format == "json") {
      checkJson(bytes, result.output->status, input);
    } else if (format == "csv") {
      std::string_view body = bytes;
      if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
      if (!bytes.ends_with("\r\n")) fail("the CSV does not end its last record", input, bytes);
      const roofspan::fuzz::Reading reading = roofspan::fuzz::readRfc4180(body);
      if (reading.error)
        fail("the CSV does not parse", input, reading.error->reason + "\n" + bytes);
    } else if (!bytes.ends_with('\n')) {
      fail("the text does not end in a line end", input, bytes);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<std::string> names = roofOptionNames();
  const std::string input(reinterpret_cast<const char*>(data), size);
  constexpr Charset kCharsets[] = {Charset::ShiftJis, Charset::Utf8, Charset::EucJp};
  const Charset charset = kCharsets[data[0] % 3];
  const Arguments arguments = argumentsOf(names, data + 1, size - 1);
  const std::vector<const char*> words = roofspan::fuzz::argumentPointers(arguments.words);
  const roofspan::ParsedOptions parsed =
      roofspan::parseOptions(*roofspan::findCommand("roof"), words, charset);
  if (!parsed.error.empty()) {
    checkRefusal(parsed.error, names, arguments, input);
    return 0;
  }
  if (parsed.options.help) return 0;
  checkOutputs(parsed.options, charset, names, arguments, input);
  return 0;
}
