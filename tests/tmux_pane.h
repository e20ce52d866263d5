#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan::testing {

// One detached tmux pane of 100 columns and 100 lines on a server of the test's own,
// started with a UTF-8 locale; the screen is read with capture-pane.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& command);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;
  bool started() const { return started_; }
  // Runs one tmux command on this pane's server.
  ChildResult run(std::vector<std::string> args) const;
  // The pane's lines as shown, with the blanks written at their ends.
  std::vector<std::string> screen() const;
  // Types the text and Enter.
  void type(const std::string& text) const;
  // Waits, bounded, until some line of the screen holds the text.
  bool waitForText(const std::string& text) const;
  // Types each answer (a prompt and what is typed to it) once its prompt is on the
  // screen; fails at the first prompt that does not show.
  ::testing::AssertionResult answer(
      const std::vector<std::pair<std::string, std::string>>& answers) const;
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string tmux_;
  bool started_ = false;
};

// Waits, bounded, until the file "status" in dir holds the line "exit N" a pane's shell
// writes when the program ends with status N.
::testing::AssertionResult exitedWith(const TempDir& dir, int status);

// A terminal in one of the user's locales: the locale variables the program starts with
// and, for a terminal that is not UTF-8, the encoding luit gives it. The pane itself
// stays UTF-8, as a person's terminal emulator is, and luit converts between them, so
// that the pane shows what a person at such a terminal sees.
struct TerminalLocale {
  std::string name;         // names the test
  std::string environment;  // env's arguments: "-u LC_ALL LANG=ja_JP.UTF-8"
  std::string luit;         // luit's name of the terminal's encoding; empty for UTF-8
};

// How a failing case names its terminal.
void PrintTo(const TerminalLocale& locale, std::ostream* out);

// The shell command that runs the program (its quoted words) at that terminal.
std::string startedAt(const TerminalLocale& locale, const std::string& program);

// The tool the terminal needs that is not installed ("luit"), or empty.
std::string missingTool(const TerminalLocale& locale);

}  // namespace roofspan::testing
