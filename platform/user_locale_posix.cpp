#include <cstdlib>

#include "platform/fd_device_posix.h"
#include "platform/user_locale.h"

namespace roofspan {
namespace {

// The locale name in force for characters, as the C library picks it; "" when none.
std::string_view userLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

Charset userCharset(bool terminal) {
  std::optional<Charset> named = charsetOfLocaleName(userLocaleName());
  if (named) return *named;
  return terminal ? Charset::Utf8 : Charset::ShiftJis;
}

Charset standardInputCharset() { return userCharset(isTerminal(0)); }

Charset standardOutputCharset() { return userCharset(isTerminal(1)); }

}  // namespace roofspan
