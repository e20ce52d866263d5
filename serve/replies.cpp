#include "serve/replies.h"

#include <nlohmann/json.hpp>

namespace roofspan {
namespace {

constexpr int kBadRequest = 400;
constexpr int kUnprocessable = 422;
constexpr int kServerError = 500;

// A JSON text of the object, whatever bytes its strings hold (a value quoted in a
// refusal may be no UTF-8).
std::string jsonText(const nlohmann::json& object) {
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The name as a Content-Disposition header gives it: in ASCII for every client, each
// other byte and each quote or backslash as _, and in UTF-8 for those that read it.
std::string dispositionOf(std::string_view fileName) {
  std::string ascii;
  std::string encoded;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : fileName) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain =
        byte > 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != ';' && c != '%' && c != '\'';
    ascii.push_back(plain ? c : '_');
    if (plain) {
      encoded.push_back(c);
    } else {
      encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace

httplib::Headers safetyHeaders() {
  return {{"Content-Security-Policy",
           "default-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"Cross-Origin-Resource-Policy", "same-origin"},
          {"Cross-Origin-Opener-Policy", "same-origin"}};
}

void replyError(httplib::Response& response, int status, std::string_view message) {
  response.status = status;
  response.set_content(jsonText({{"error", message}}), "application/json");
}

void replyFault(httplib::Response& response, const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::Refused:
    case FaultKind::Input:
      replyError(response, kBadRequest, fault.message);
      return;
    case FaultKind::RunTime:
      response.status = kUnprocessable;
      response.set_content(jsonText({{"error", fault.message}, {"status", fault.status}}),
                           "application/json");
      return;
    case FaultKind::Drawing:
      break;
  }
  replyError(response, kServerError, fault.message);
}

void replyOutput(httplib::Response& response, const std::string& bytes,
                 const std::string& mediaType, const std::string& fileName) {
  response.status = 200;
  response.set_header("Content-Disposition", dispositionOf(fileName));
  response.set_content(bytes, mediaType);
}

}  // namespace roofspan
