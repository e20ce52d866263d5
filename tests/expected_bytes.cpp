/*
 * Composes the byte streams that tests expect from a run, and starts the runs that produce the
 * real ones. Frame text is held as UTF-8 and turned into CP932 by sj. Menu lines are written as
 * CRLF followed by their text, so the last one stays open; linePending tells a builder that such
 * an open line comes before it and has to be ended first.
 */
#include "tests/expected_bytes.h"

#include <cstdio>

#include "platform/text_codec.h"

namespace roofspan::testing {

std::string sj(std::string_view utf8) { return cp932FromUtf8(utf8); }

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string clearScreenBytes(bool linePending) { return (linePending ? CRLF : "") + ESC + "[2J"; }

std::string mainMenuScreen(bool linePending) {
  const char* rows[] = {
      "********************************", "*                              *",
      "*  屋根用折板の荷重・スパン表  *", "*        （計算メニュー）      *",
      kMenuCredits[0], kMenuCredits[1], "*                              *", "*    1 ･･･ スパン基 準         *",
      "*                              *", "*    2 ･･･ 荷 重 基 準         *",
      "*                              *", "*    3 ･･･ 終    了            *",
      "*                              *", "********************************",
  };
  std::string screen = clearScreenBytes(linePending) + CRLF;  // clear screen, empty record
  screen += CRLF + CRLF + " " + sj(rows[0]);                    // control "0"
  // Row 0 is already out with its extra CRLF, so the loop starts at 1; the bound 14 is the length
  // of rows and must change with it.
  for (int row = 1; row < 14; ++row) {
    screen += CRLF + " " + sj(rows[row]);
  }
  screen += CRLF;  // empty record
  screen += CRLF + sj(" 番号を選んでください(1 ･･･ 3): ");  // control " ", no gap
  return screen;
}

std::string invalidChoiceBytes(bool linePending) {
  return (linePending ? CRLF : "") + sj(" エラーです。もう一度、選んで下さい。");
}

std::string report(std::string_view line1, std::string_view line2) {
  return CRLF + std::string(line1) + CRLF + std::string(line2) + CRLF;
}

std::string visible(std::string_view bytes) {
  std::string out;
  // Unsigned, so that CP932 bytes from 0x80 up do not compare as negative and below 0x20; they
  // pass through unchanged.
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "<CR>";
    } else if (c == '\n') {
      out += "<LF>\n";
    } else if (c < 0x20 || c == 0x7F) {
      char name[8];
      (void)std::snprintf(name, sizeof name, "<%02X>", c);  // always 4 characters
      out += name;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace roofspan::testing

#include "tests/session.h"

namespace roofspan::testing {

ChildResult runProgram(const std::string& input) {
  ChildOptions options;
  options.input = input;
  return runProgram(options);
}

ChildResult runProgram(ChildOptions options) {
  // The binary is filled in only when argv is empty, so a caller who passes arguments must put the
  // program in front of them.
  if (options.argv.empty()) options.argv.push_back(ROOFSPAN_BINARY);
  return runChild(options);
}

}  // namespace roofspan::testing
