#include "serve/request_log.h"

#include <string>

#include "platform/local_date.h"

namespace roofspan {
namespace {

// A word of the request line as the log shows it: bytes that are no printable ASCII
// as %XX, as a URL would have them, so that a line holds no control byte of a client's.
std::string loggedWord(std::string_view word) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return text.empty() ? "-" : text;
}

}  // namespace

void RequestLog::write(std::string_view client, const Exchange& exchange) {
  std::string_view line = exchange.requestLine;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const std::size_t methodEnd = std::min(line.find(' '), line.size());
  const std::string_view method = line.substr(0, methodEnd);
  std::string_view target = line.substr(std::min(methodEnd + 1, line.size()));
  target = target.substr(0, target.rfind(' '));
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - exchange.started)
                                .count();
  const std::string text = utcTimeNow() + " " + loggedWord(client) + " " + loggedWord(method) +
                           " " + loggedWord(target) + " " + std::to_string(exchange.status) + " " +
                           std::to_string(exchange.bodyBytes) + " " + std::to_string(milliseconds) +
                           "\n";
  const std::lock_guard<std::mutex> lock(mutex_);
  output_.write(text.data(), text.size());
}

}  // namespace roofspan
