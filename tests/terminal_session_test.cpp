#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/path_search.h"
#include "tests/child_process.h"
#include "tests/expected_bytes.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kReplacement = "\xEF\xBF\xBD";  // what an unreadable byte would show as
const std::string kMenuPrompt = " 番号を選んでください(1 ･･･ 3): ";

// The pane's command: a few lines of earlier output, then, after Enter, the program
// in the given locale; its exit status is written to the file "status".
std::string paneCommand(const TempDir& dir, const std::string& locale) {
  return "printf 'earlier 1\\nearlier 2\\nearlier 3\\nearlier 4\\nready\\n'; read go; LC_ALL=" +
         locale + " '" + ROOFSPAN_BINARY + "'; echo \"exit $?\" > '" + dir.file("status") + "'";
}

// Line n of the screen, counted from 1 as the program's layouts count them.
std::string lineOf(const std::vector<std::string>& screen, std::size_t n) {
  return n <= screen.size() ? screen[n - 1] : "<no line " + std::to_string(n) + ">";
}

bool readable(const std::vector<std::string>& screen) {
  for (const std::string& line : screen) {
    if (line.find(kReplacement) != std::string::npos) return false;
  }
  return true;
}

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    pane = std::make_unique<TmuxPane>(paneCommand(files, locale()));
    if (!pane->started()) GTEST_SKIP() << "tmux is not installed";  // .ci/run installs it
    ASSERT_TRUE(pane->waitForText("ready"));
  }
  // The locale the program runs in.
  virtual std::string locale() const { return "C.UTF-8"; }
  TempDir files;
  std::unique_ptr<TmuxPane> pane;
};

TEST_F(TerminalSession, TheMenuStandsReadableAtTheTopOfTheClearedScreen) {
  pane->type("");
  ASSERT_TRUE(pane->waitForText(kMenuPrompt));
  std::vector<std::string> screen = pane->screen();
  // The clear screen wiped the earlier lines and put the cursor at the top left.
  EXPECT_EQ(lineOf(screen, 1), "");
  EXPECT_EQ(lineOf(screen, 3), "");
  EXPECT_EQ(lineOf(screen, 4), " " + std::string(32, '*'));
  EXPECT_EQ(lineOf(screen, 6), " *  屋根用折板の荷重・スパン表  *");
  EXPECT_EQ(lineOf(screen, 11), " *    1 ･･･ スパン基 準         *");
  EXPECT_EQ(lineOf(screen, 19), kMenuPrompt);
  EXPECT_TRUE(readable(screen));
  pane->type("3");
  EXPECT_TRUE(exitedWith(files, 0));
}

TEST_F(TerminalSession, AReportOnTheScreenThenThePauseAndTheClosingMenu) {
  pane->type("");
  ASSERT_TRUE(pane->answer({{kMenuPrompt, "1"},
                            {" 1･･･印字する  2･･･印字しない：", "2"},
                            {" 折板の種類(半角20字): ", "波形折板"},
                            {" 折板の厚さ t(mm): ", "1.2"},
                            {" 断面２次モメント Ix(cm4/m): ", "200"},
                            {" 断面係数 Zx(cm3/m): ", "40"}}));
  ASSERT_TRUE(pane->waitForText("Pause - Please enter a blank line"));
  std::vector<std::string> screen = pane->screen();
  // Cleared, the new page (its form feed not taken for a line feed), an empty line, then
  // the heading; the name is the four typed characters in Shift-JIS, 8 of its 20 bytes.
  EXPECT_EQ(lineOf(screen, 4), blanks(22) + "***** 折板の荷重・スパン表 *****");
  EXPECT_EQ(lineOf(screen, 5), blanks(22) + "      （スパン基準）V 4.13  ");
  EXPECT_EQ(lineOf(screen, 8), blanks(8) + "折板の種類：波形折板" + blanks(12));
  EXPECT_EQ(lineOf(screen, 9), blanks(8) + "板    厚： 1.20  (mm)");
  EXPECT_EQ(lineOf(screen, 16), blanks(9) + "1.00" + blanks(7) + "10752" + blanks(7) + "17920" +
                                    blanks(8) + "4480" + blanks(8) + "1680" + blanks(8) + "1120");
  EXPECT_EQ(lineOf(screen, 17).substr(0, 13), blanks(9) + "1.10");
  EXPECT_TRUE(readable(screen));
  ASSERT_TRUE(pane->answer({{"Pause - Please enter a blank line", ""}}));
  ASSERT_TRUE(pane->waitForText(" *  1･･再計算( Ix,Zx )をする  *"));
  screen = pane->screen();
  EXPECT_EQ(lineOf(screen, 3), " " + std::string(30, '*'));
  EXPECT_EQ(lineOf(screen, 4), " *  1･･再計算( Ix,Zx )をする  *");
  EXPECT_TRUE(readable(screen));
  ASSERT_TRUE(pane->answer({{" 番号( 1･･･3 )を選んで下さい： ", "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

// Outside a UTF-8 locale the terminal is taken to show Shift-JIS, as under luit.
class ShiftJisTerminalSession : public TerminalSession {
 protected:
  std::string locale() const override { return "C"; }
};

TEST_F(ShiftJisTerminalSession, TheBytesReachTheTerminalUnchanged) {
  // Everything the program writes, as the pane receives it.
  pane->run({"pipe-pane", "-O", "cat > '" + files.file("raw") + "'"});
  pane->type("");
  const std::string prompt = sj(kMenuPrompt);
  ASSERT_TRUE(waitUntil([&] { return files.read("raw").find(prompt) != std::string::npos; }));
  std::string raw = files.read("raw");
  EXPECT_NE(raw.find(ESC + "[2J" + ESC + "[H"), std::string::npos);
  EXPECT_NE(raw.find(sj(" *  屋根用折板の荷重・スパン表  *")), std::string::npos);
  EXPECT_EQ(raw.find("屋根"), std::string::npos) << "no UTF-8";
  pane->type("3");
  EXPECT_TRUE(exitedWith(files, 0));
}

// A PDF's bytes are no text for a terminal: without -o the command refuses to write
// them there.
TEST(TerminalTableCommand, APdfIsRefusedOnTheTerminal) {
  TempDir files;
  TmuxPane pane("LC_ALL=C.UTF-8 '" + std::string(ROOFSPAN_BINARY) +
                "' span --ix 200 --zx 40 --format pdf; echo \"exit $?\" > '" +
                files.file("status") + "'; read done");
  if (!pane.started()) GTEST_SKIP() << "tmux is not installed";  // .ci/run installs it
  ASSERT_TRUE(exitedWith(files, 2));
  std::vector<std::string> screen = pane.screen();
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen[0], "roofspan span: refusing to write a PDF to a terminal; use -o FILE");
  for (const std::string& line : screen) EXPECT_EQ(line.find("PDF-"), std::string::npos) << line;
}

}  // namespace
}  // namespace roofspan
