#pragma once

#include <string>
#include <string_view>


namespace roofspan::testing {

// Control bytes, named so that an expected stream reads clearly.
inline const std::string CR = "\r";
inline const std::string LF = "\n";
inline const std::string CRLF = "\r\n";
inline const std::string FF = "\f";
inline const std::string BS = "\b";
inline const std::string ESC = "\x1b";
inline const std::string CTRL_Z = "\x1a";

// The credit lines, the one text of each frame whose wording is the program's own
// (UTF-8): the main menu's two rows, each table's banner row and the reports' heading.
inline constexpr const char* kMenuCredits[2] = {"*  roofspan  荷重・スパン計算  *",
                                                "*  for corrugated roof plates  *"};
inline constexpr const char* kSpanBannerCredit = "*  roofspan  折板の荷重・スパン計算   *";
inline constexpr const char* kLoadBannerCredit = "* roofspan  折板の荷重・スパン計算 *";
inline constexpr const char* kHeadingCredit = "roofspan  折板荷重・スパン計算";

// Shift-JIS bytes of a UTF-8 text, converted by the host's codec (not the program's table).
std::string sj(std::string_view utf8);

// n blanks.
std::string blanks(std::size_t n);

// The clear-screen record's bytes, after a pending line or not.
std::string clearScreenBytes(bool linePending);

// The main menu from its clear screen to its held prompt: fourteen framed rows, an
// empty record before and after them, then the prompt.
std::string mainMenuScreen(bool linePending);

// The message of an invalid menu choice, after a pending line or not.
std::string invalidChoiceBytes(bool linePending);

// A run-time error report as it reaches the standard error output.
std::string report(std::string_view line1, std::string_view line2);

// Bytes shown with their control characters spelled out, for failure messages.
std::string visible(std::string_view bytes);

}  // namespace roofspan::testing
