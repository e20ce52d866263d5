#pragma once

#include <gtest/gtest.h>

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

}  // namespace roofspan::testing
