#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roofspan {

// How a message shows text that it did not write itself (an argument, a cell of a file,
// a file's name, what a library said): a message stays one line, shows little of a long
// value, and holds no byte that would set a terminal going.
//
// A text's characters are those of UTF-8 where the whole text is UTF-8, else those of
// Shift-JIS (a double-byte character is its two bytes, any other byte is one), so that
// no character of either is cut or has a byte of it escaped. A control character is
// written as an escape: \n, \r and \t, else each of its bytes as \xNN. The control
// characters are C0 and DEL, and also U+0080 to U+009F in UTF-8 text or a byte 80 to
// 9F that is no part of a Shift-JIS character: a terminal takes those as C1 controls.

// The most characters of a value that a message quotes.
inline constexpr std::size_t kQuotedCharacters = 60;

// The value as a message quotes it: '<value>', escaped; past 60 characters only those,
// and the size: '123456...' (100000000 bytes).
std::string quotedValue(std::string_view value);

// A file's name as a message names it, unquoted: escaped, and past 60 characters only
// its first 20 and its last 40, the file's own name, around "...".
std::string shownName(std::string_view name);

// The text with each control character written as an escape.
std::string escapedText(std::string_view text);

// The text as one line of a message: escaped, then the line end.
std::string messageLine(std::string_view text, std::string_view lineEnd = "\n");

}  // namespace roofspan
