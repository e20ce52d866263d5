#include <langinfo.h>

#include <clocale>
#include <string_view>

#include "platform/user_locale.h"

namespace roofspan {

bool userLocaleIsUtf8() {
  bool utf8 = std::setlocale(LC_CTYPE, "") != nullptr &&
              std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
  static_cast<void>(std::setlocale(LC_CTYPE, "C"));  // "C" is always there
  return utf8;
}

}  // namespace roofspan
