// Fuzzes the server's handling of a request, in process on a stream in memory: a GET of
// each API and page route with a query made from the input, and the catalogue's POST
// with a multipart body made from it, each also by the other method, and paths of the
// input's own. The status must be one of the server's (200, 400, 404, 405, 413, 414,
// 422, 500); an error's body JSON whose "error" is one line; the response's head lines
// of no CR or LF but their ends; and a 200 of an API's GET of a valid target the very
// bytes the engine makes of the options the query gives, read as the command line
// reads them.
//
// Input: byte 0 the route (bits 0-2: the commands in their order, then the page, then
// a path of the input's own) and the method (bit 3: the other one); then the query (or
// the path) up to a NUL byte; then, for a POST, the body's parts separated by 01 bytes:
// the first the CSV file's content, each other "name=value" a part of the form.

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine.h"
#include "engine/option_table.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "serve/request_log.h"
#include "serve/table_server.h"
#include "tests/fake_host.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("serve request", what, input, detail);
}

// A connection in memory: the request's bytes to read, the response's written.
class MemoryStream final : public httplib::Stream {
 public:
  explicit MemoryStream(std::string request) : request_(std::move(request)) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - at_);
    std::copy_n(request_.data() + at_, n, ptr);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    response.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  std::string response;

 private:
  std::string request_;
  std::size_t at_ = 0;
};

// The most bytes of a body the server is made to take here: small, that 413 is reached.
constexpr std::size_t kMaxUpload = 2048;

roofspan::TableServer& server() {
  static roofspan::testing::RecordingOutput logged;
  static roofspan::RequestLog log(logged);
  static roofspan::TableServer instance(
      roofspan::ServeOptions{.port = 0, .threads = 1, .maxUpload = kMaxUpload}, log);
  return instance;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A component of a URL's query as a form writes it: %XX a byte, + a space.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '+') {
      out.push_back(' ');
    } else if (text[at] == '%' && at + 2 < text.size() + 0 && hexDigit(text[at + 1]) >= 0 &&
               hexDigit(text[at + 2]) >= 0) {
      out.push_back(static_cast<char>(hexDigit(text[at + 1]) * 16 + hexDigit(text[at + 2])));
      at += 2;
    } else {
      out.push_back(text[at]);
    }
  }
  return out;
}

// The command line the query says, made from the option table: name=value an option's
// --name=value, a flag's on (or 1, true, nothing) --name and its off nothing; none where
// a parameter names no option the command takes from a request.
std::optional<std::vector<std::string>> commandLineOf(const roofspan::CommandSpec& command,
                                                      std::string_view query) {
  std::vector<std::string> words;
  // A "#" begins a fragment, which is no part of what the server is asked.
  query = query.substr(0, std::min(query.find('#'), query.size()));
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (pair.empty()) continue;
    const std::size_t equals = std::min(pair.find('='), pair.size());
    const std::string name = decoded(pair.substr(0, equals));
    const std::string value = decoded(pair.substr(std::min(equals + 1, pair.size())));
    const roofspan::OptionSpec* found = nullptr;
    for (const roofspan::OptionSpec& spec : roofspan::optionSpecs()) {
      if (spec.name == "--" + name && roofspan::takesOption(command, spec.option)) found = &spec;
    }
    if (found == nullptr || found->option == roofspan::Option::Output ||
        found->option == roofspan::Option::Split || found->option == roofspan::Option::Help) {
      return std::nullopt;
    }
    if (found->kind != roofspan::ValueKind::Flag) {
      words.push_back(std::string(found->name) + "=" + value);
    } else if (value.empty() || value == "on" || value == "1" || value == "true") {
      words.emplace_back(found->name);
    } else if (value != "off" && value != "0" && value != "false") {
      return std::nullopt;
    }
  }
  return words;
}

struct Response {
  int status = 0;
  std::vector<std::string> head;  // the lines after the status line
  std::string body;
};

Response responseOf(const std::string& bytes, const std::string& input) {
  Response response;
  const std::size_t end = bytes.find("\r\n\r\n");
  if (!bytes.starts_with("HTTP/1.1 ") || end == std::string::npos || bytes.size() < 12) {
    fail("no response, or not one of HTTP/1.1", input, bytes);
  }
  const std::string code = bytes.substr(9, 3);
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    fail("a status line without its code", input, bytes);
  }
  response.status = std::stoi(code);
  std::string_view head = std::string_view(bytes).substr(0, end + 2);
  head.remove_prefix(head.find("\r\n") + 2);
  while (!head.empty()) {
    const std::size_t line = head.find("\r\n");
    response.head.emplace_back(head.substr(0, line));
    head.remove_prefix(line + 2);
  }
  response.body = bytes.substr(end + 4);
  return response;
}

void checkHead(const Response& response, const std::string& bytes, const std::string& input) {
  for (const std::string& line : response.head) {
    if (line.find_first_of("\r\n") != std::string::npos || line.find(": ") == std::string::npos ||
        line.starts_with(": ")) {
      fail("a header line holds a CR or LF, or is no header", input, bytes);
    }
  }
}

void checkError(const Response& response, const std::string& bytes, const std::string& input) {
  const nlohmann::json error = nlohmann::json::parse(response.body, nullptr, false);
  if (error.is_discarded() || !error.contains("error") || !error["error"].is_string()) {
    fail("an error's body is not JSON with its error", input, bytes);
  }
  const std::string line = error["error"].get<std::string>();
  if (line.empty() || line.find_first_of("\r\n") != std::string::npos) {
    fail("an error is not one line", input, bytes);
  }
}

// A 200 of an API's GET: the engine's bytes for the options, read the command line's way.
void checkOutput(const roofspan::CommandSpec& command, std::string_view query,
                 const Response& response, const std::string& bytes, const std::string& input) {
  const std::optional<std::vector<std::string>> words = commandLineOf(command, query);
  if (!words) fail("a query naming no option is answered", input, bytes);
  const std::vector<const char*> arguments = roofspan::fuzz::argumentPointers(*words);
  roofspan::ParsedOptions parsed =
      roofspan::parseOptions(command, arguments, roofspan::Charset::Utf8);
  if (!parsed.error.empty()) fail("a query the command line refuses is answered", input, bytes);
  parsed.options.formatOptions.textCharset = roofspan::Charset::Utf8;
  const roofspan::Result result = roofspan::makeOutput(parsed.options);
  if (result.fault) fail("a query the engine faults on is answered", input, bytes);
  if (result.output->bytes != response.body) {
    fail("the bytes answered are not the engine's", input, bytes);
  }
}

std::string multipartBody(std::string_view parts, const std::string& boundary) {
  std::string body;
  bool first = true;
  while (true) {
    const std::size_t end = std::min(parts.find('\x01'), parts.size());
    const std::string_view part = parts.substr(0, end);
    body += "--" + boundary + "\r\n";
    if (first) {
      body +=
          "Content-Disposition: form-data; name=\"file\"; filename=\"sections.csv\"\r\n"
          "Content-Type: text/csv\r\n\r\n";
      body += part;
    } else {
      const std::size_t equals = std::min(part.find('='), part.size());
      body += "Content-Disposition: form-data; name=\"" + std::string(part.substr(0, equals)) +
              "\"\r\n\r\n";
      body += part.substr(std::min(equals + 1, part.size()));
    }
    body += "\r\n";
    first = false;
    if (end == parts.size()) break;
    parts.remove_prefix(end + 1);
  }
  return body + "--" + boundary + "--\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto commands = roofspan::commandSpecs();
  const std::size_t route = data[0] & 7;
  const std::string_view rest = std::string_view(input).substr(1);
  const std::size_t nul = std::min(rest.find('\0'), rest.size());
  const std::string query(rest.substr(0, nul));
  const std::string_view parts = rest.substr(std::min(nul + 1, rest.size()));
  const roofspan::CommandSpec* command = route < commands.size() ? &commands[route] : nullptr;
  const bool catalog = command != nullptr && command->kind == roofspan::CommandKind::Catalog;
  const bool other = (data[0] & 8) != 0;
  const bool post = catalog != other;
  std::string target = command != nullptr         ? "/api/" + std::string(command->word)
                       : route == commands.size() ? std::string("/")
                                                  : query;
  if (command != nullptr || route == commands.size()) {
    if (!query.empty()) target += "?" + query;
  }
  std::string request = (post ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: fuzz\r\n";
  if (post) {
    const std::string boundary = "roofspan-fuzz-boundary-7c1f";
    const std::string body = multipartBody(parts, boundary);
    request += "Content-Type: multipart/form-data; boundary=" + boundary +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  } else {
    request += "\r\n";
  }
  MemoryStream stream(request);
  server().answerOne(stream);
  const std::string& bytes = stream.response;
  const Response response = responseOf(bytes, input);
  checkHead(response, bytes, input);
  constexpr int kStatuses[] = {200, 400, 404, 405, 413, 414, 422, 500};
  if (std::find(std::begin(kStatuses), std::end(kStatuses), response.status) ==
      std::end(kStatuses)) {
    fail("a status the server does not give", input, bytes);
  }
  if (response.status != 200) {
    checkError(response, bytes, input);
  } else if (command != nullptr && !post && std::none_of(query.begin(), query.end(), [](char c) {
               return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
             })) {
    // A raw space or control is no part of a request target, which the library reads
    // around; only a query of a valid target is held to the engine's bytes.
    checkOutput(*command, query, response, bytes, input);
  }
  return 0;
}
