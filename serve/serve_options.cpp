/*
 * Turns the arguments of the serve command into a ServeOptions and writes the help text, both from
 * one constant table of options. The parser walks the arguments once, looks each name up in the
 * table, takes its value and hands it to a reader chosen by the option's kind, which checks the
 * range before anything is stored. A reader returns nothing on success and a refusal line
 * otherwise, and the first error ends the walk. Options that are not given keep the defaults of
 * ServeOptions.
 */
#include "serve/serve_options.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "commands/option_values.h"

namespace roofspan {
namespace {

// The kind decides how a value is read: a flag takes none, an address is split into host and port,
// the rest are whole numbers. Bytes alone accepts a K or M at the end.
enum class ServeValue { Address, Count, Bytes, Seconds, Flag };

// One option of the server, described once: its reading and its help.
struct ServeOptionSpec {
  std::string_view name;
  std::string_view value;  // the value's name in the help; empty for a flag
  ServeValue kind;
  // Both bounds are inclusive and apply once K or M is multiplied out; an address uses only the
  // upper one, for its port.
  std::size_t least = 0;
  std::size_t most = 0;
  std::string_view help;
  // Null for the address and the flag, so neither may reach the call in assign.
  void (*store)(ServeOptions& options, std::size_t value) = nullptr;  // a number's place
};

constexpr std::size_t kMostBytes = std::size_t{1} << 30;

// The help lists the rows in this order. The defaults in the texts are typed by hand and have to
// follow ServeOptions. The casts to int lose nothing, since a value above 3600 is refused before
// store is called.
constexpr ServeOptionSpec kServeOptions[] = {
    {"--listen", "ADDR:PORT", ServeValue::Address, 0, 65535,
     "the address and port to listen on (default 127.0.0.1:8080, loopback only; "
     "0.0.0.0:8080 for every interface, [::1]:8080 for IPv6; port 0 picks a free one)"},
    {"--threads", "N", ServeValue::Count, 1, 1024,
     "connections served at once (default 32); more wait their turn",
     [](ServeOptions& o, std::size_t v) { o.threads = v; }},
    {"--max-upload", "BYTES", ServeValue::Bytes, 1, kMostBytes,
     "the most bytes of a request's body, a catalogue's upload (default 1M; K and M "
     "are 1024 and 1048576)",
     [](ServeOptions& o, std::size_t v) { o.maxUpload = v; }},
    {"--receive-timeout", "SECONDS", ServeValue::Seconds, 1, 3600,
     "the time to receive a whole request from its first byte (default 10)",
     [](ServeOptions& o, std::size_t v) { o.receiveSeconds = static_cast<int>(v); }},
    {"--response-timeout", "SECONDS", ServeValue::Seconds, 1, 3600,
     "the time to make and send a response (default 30)",
     [](ServeOptions& o, std::size_t v) { o.responseSeconds = static_cast<int>(v); }},
    {"--client-connections", "N", ServeValue::Count, 1, 100000,
     "connections one client address may hold at once (default 16)",
     [](ServeOptions& o, std::size_t v) { o.clientConnections = v; }},
    {"--help", "", ServeValue::Flag, 0, 0, "show this text and exit"},
};
constexpr std::size_t kServeOptionCount = std::size(kServeOptions);

// For an unsigned type from_chars takes no sign and no leading blank, and it reports a number too
// large for the type. Comparing the end refuses trailing characters, so "12x" gives none rather
// than 12.
std::optional<std::size_t> wholeNumber(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string range(const ServeOptionSpec& spec) {
  return "a whole number from " + std::to_string(spec.least) + " to " + std::to_string(spec.most);
}

std::optional<std::string> readAddress(const ServeOptionSpec& spec, std::string_view value,
                                       ServeOptions& options) {
  // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8080"
  // splits into "[::1]" and "8080", and the brackets are then dropped to leave "::1". Without a
  // colon the host stays empty and is refused below.
  const std::size_t colon = value.rfind(':');
  std::string_view host = colon == std::string_view::npos ? "" : value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::optional<std::size_t> port =
      colon == std::string_view::npos ? std::nullopt : wholeNumber(value.substr(colon + 1));
  if (host.empty() || !port || *port > spec.most) {
    return refusal(spec.name, value, "is not ADDRESS:PORT with a port from 0 to 65535");
  }
  options.host = host;
  options.port = static_cast<int>(*port);
  return std::nullopt;
}

std::optional<std::string> readCount(const ServeOptionSpec& spec, std::string_view value,
                                     std::size_t& stored) {
  std::size_t scale = 1;
  if (spec.kind == ServeValue::Bytes && !value.empty() &&
      (value.back() == 'K' || value.back() == 'M')) {
    scale = value.back() == 'K' ? 1024 : 1024 * 1024;
    value.remove_suffix(1);
  }
  const std::optional<std::size_t> number = wholeNumber(value);
  // Dividing the maximum by the scale tests the size before multiplying, so the product cannot
  // overflow. For "2048M" the scale is 1048576 and 2^30 / 1048576 is 1024, so 2048 is refused,
  // while "1024M" is exactly the maximum and passes.
  if (!number || *number > spec.most / scale || *number * scale < spec.least) {
    return refusal(spec.name, value, "is not " + range(spec));
  }
  stored = *number * scale;
  return std::nullopt;
}

std::optional<std::string> assign(const ServeOptionSpec& spec, std::string_view value,
                                  ServeOptions& options) {
  std::size_t number = 0;
  if (spec.kind == ServeValue::Address) return readAddress(spec, value, options);
  if (std::optional<std::string> error = readCount(spec, value, number)) return error;
  spec.store(options, number);
  return std::nullopt;
}

}  // namespace

ParsedServeOptions parseServeOptions(std::span<const char* const> arguments) {
  ParsedServeOptions parsed;
  std::array<bool, kServeOptionCount> given{};
  // The body advances the index itself: once for the option, and once more when its value is a
  // separate argument.
  for (std::size_t next = 0; next < arguments.size() && parsed.error.empty();) {
    const std::string_view argument = arguments[next++];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::size_t index = 0;
    while (index < kServeOptionCount && kServeOptions[index].name != name) ++index;
    // A flag has no value, so "--help=x" is refused as unknown.
    if (index == kServeOptionCount || (name == "--help" && equals != std::string_view::npos)) {
      parsed.error = "unknown option '" + std::string(argument) + "'";
      break;
    }
    const ServeOptionSpec& spec = kServeOptions[index];
    if (given[index]) {
      parsed.error = std::string(spec.name) + ": given more than once";
      break;
    }
    given[index] = true;
    if (spec.kind == ServeValue::Flag) {
      // The walk goes on after the flag, so a later mistake can set the error beside it; the
      // caller decides which counts.
      parsed.options.help = true;
      continue;
    }
    if (equals == std::string_view::npos && next == arguments.size()) {
      parsed.error = std::string(spec.name) + ": no value given";
      break;
    }
    // The next argument is taken as the value even if it starts with dashes; the check above
    // ensures there is one. "--threads=" gives an empty value, which the number reader refuses.
    const std::string_view value =
        equals != std::string_view::npos ? argument.substr(equals + 1) : arguments[next++];
    if (std::optional<std::string> error = assign(spec, value, parsed.options)) {
      parsed.error = *error;
    }
  }
  return parsed;
}

std::string serveHelp() {
  std::string text =
      "Usage: roofspan serve [options]\n"
      "Serves the tables, the sheet, the chart, the check, the roof check and the\n"
      "catalogue to browsers: the page at /, and the API at /api/span, /api/load,\n"
      "/api/check, /api/roof (GET, with the commands' option names as query\n"
      "parameters: ix=200&zx=40&format=csv) and /api/catalog (POST, multipart, the\n"
      "CSV file as its part 'file'). The first line on standard output is the URL;\n"
      "one line per request goes to standard error. SIGTERM or SIGINT ends it once\n"
      "the requests in flight are answered.\n\nOptions:\n";
  for (const ServeOptionSpec& spec : kServeOptions) {
    std::string line = "  " + std::string(spec.name);
    if (!spec.value.empty()) line += " " + std::string(spec.value);
    text += line + "\n";
    // The description, wrapped at blanks into lines of at most 79 columns.
    std::string_view rest = spec.help;
    while (!rest.empty()) {
      constexpr std::size_t kWidth = 79 - 6;
      // A blank may sit at index 73 itself, since it is dropped and the 73 characters before it,
      // with the indent of 6, fill the 79 columns.
      std::size_t cut = rest.size() <= kWidth ? rest.size() : rest.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = std::min(rest.size(), kWidth);
      text += "      " + std::string(rest.substr(0, cut)) + "\n";
      rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
  }
  return text;
}

}  // namespace roofspan
