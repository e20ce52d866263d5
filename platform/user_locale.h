#pragma once

#include <optional>
#include <string_view>

#include "platform/text_codec.h"

namespace roofspan {

// The character set a locale name (language[_territory][.codeset][@modifier]) names by
// its codeset: UTF-8 (utf8, UTF-8), Shift-JIS (SJIS, Shift_JIS, CP932, PCK) or EUC-JP
// (eucJP, EUC-JP, ujis), in any case and with or without punctuation. Japanese without
// a codeset (ja, ja_JP) is EUC-JP, as the C library reads it. None for any other name:
// C, POSIX, or a character set without Japanese.
std::optional<Charset> charsetOfLocaleName(std::string_view name);

// The character set of the user's text, by the name of the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, whether or not that locale is installed. A name that
// names none (C, POSIX, no locale) means UTF-8 on a terminal, which almost every
// terminal is, and the program's own Shift-JIS elsewhere.
Charset userCharset(bool terminal);

// The same for what is typed on standard input and what is shown on standard output.
Charset standardInputCharset();
Charset standardOutputCharset();

}  // namespace roofspan
