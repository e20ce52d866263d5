/*
 * Fills in the child process options that the command tests share, and splits the text they get
 * back.
 */
#include "tests/command_run.h"

#include "tests/session.h"

namespace roofspan::testing {

ChildResult runCommand(const std::vector<std::string>& arguments, const std::string& locale) {
  ChildOptions options;
  options.argv.push_back(ROOFSPAN_BINARY);
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.inputClosed = true;
  options.printer = false;
  options.unsetEnvironment = {"LANG", "LC_CTYPE"};
  options.environment = {{"LC_ALL", locale}};
  return runProgram(options);
}

ChildResult runShell(const std::string& line) {
  ChildOptions options;
  options.argv = {"/bin/sh", "-c", line};
  options.inputClosed = true;
  options.printer = false;
  return runChild(options);
}

std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  // With a line feed as separator, "a\nb\n" gives "a", "b" and an empty last part, and an empty
  // text gives one empty part. The separator must not be empty, because the position would then
  // never move on.
  for (std::size_t at = 0;;) {
    std::size_t end = text.find(separator, at);
    parts.emplace_back(text.substr(at, end == text.npos ? text.npos : end - at));
    if (end == text.npos) return parts;
    at = end + separator.size();
  }
}

}  // namespace roofspan::testing
