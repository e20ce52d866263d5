#include "platform/user_locale.h"

#include <string>

namespace roofspan {
namespace {

// The codeset as the C library compares them: lower case, letters and digits only.
std::string normalized(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name.push_back(c);
  }
  return name;
}

std::optional<Charset> charsetOfCodeset(std::string_view codeset) {
  std::string name = normalized(codeset);
  if (name == "utf8") return Charset::Utf8;
  if (name == "sjis" || name == "shiftjis" || name == "cp932" || name == "pck") {
    return Charset::ShiftJis;
  }
  if (name == "eucjp" || name == "ujis") return Charset::EucJp;
  return std::nullopt;
}

}  // namespace

std::optional<Charset> charsetOfLocaleName(std::string_view name) {
  name = name.substr(0, name.find('@'));
  std::size_t dot = name.find('.');
  if (dot != name.npos) return charsetOfCodeset(name.substr(dot + 1));
  // The C library's ja_JP without a codeset is EUC-JP.
  std::string_view language = name.substr(0, name.find('_'));
  if (language == "ja") return Charset::EucJp;
  return std::nullopt;
}

}  // namespace roofspan
