// The pause's command at a real terminal, under tmux: the keyboard's Ctrl-C is the
// command's, and a command is run as typed, in the terminal's character set.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kMenuPrompt = " 番号を選んでください(1 ･･･ 3): ";
const std::string kPause = "Pause - Please enter a blank line";
const std::string kClosingPrompt = " 番号( 1･･･3 )を選んで下さい： ";

class PauseAtATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    TerminalLocale terminal = locale();
    const std::string tool = missingTool(terminal);
    REQUIRE_OR_SKIP(tool.empty(), tool + " is not installed");
    // The shell of the pane keeps its own life through a Ctrl-C (a trap, which the
    // program does not inherit) so that it can write the program's status.
    pane = std::make_unique<TmuxPane>(
        "cd '" + files.path() + "'; trap : INT QUIT; printf 'ready\\n'; read go; " +
        startedAt(terminal, std::string("'") + ROOFSPAN_BINARY + "'") +
        "; echo \"exit $?\" > status; stty -a > settings");
    REQUIRE_OR_SKIP(pane->started(), "tmux is not installed");
    ASSERT_TRUE(pane->waitForText("ready"));
    pane->type("");
  }
  // A screen table up to its pause, and the pause answered with the command.
  void pauseWith(const std::string& command) {
    ASSERT_TRUE(pane->answer({{kMenuPrompt, "1"},
                              {" 1･･･印字する  2･･･印字しない：", "2"},
                              {" 折板の種類(半角20字): ", "PLATE"},
                              {" 折板の厚さ t(mm): ", "1.2"},
                              {" 断面２次モメント Ix(cm4/m): ", "200"},
                              {" 断面係数 Zx(cm3/m): ", "40"},
                              {kPause, command}}));
  }
  // The terminal the program runs at.
  virtual TerminalLocale locale() const { return {"", "LC_ALL=C.UTF-8", ""}; }
  TempDir files;
  std::unique_ptr<TmuxPane> pane;
};

TEST_F(PauseAtATerminal, CtrlCStopsTheCommandAndTheDialogueGoesOn) {
  pauseWith("touch sleeping; sleep 100; touch slept");
  ASSERT_TRUE(waitUntil([&] { return files.has("sleeping"); }));
  pane->run({"send-keys", "C-c"});
  // The command ended at once (sh ends by the signal too), and the pause returned.
  ASSERT_TRUE(pane->waitForText(kClosingPrompt));
  EXPECT_FALSE(files.has("slept"));
  EXPECT_EQ(files.read("status"), "") << "the program is still running";
  ASSERT_TRUE(pane->answer({{kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

TEST_F(PauseAtATerminal, AnInterruptionPutsTheTerminalSettingsBackAndEndsByItsSignal) {
  // The command turns echo off and sends SIGTERM to the program, its parent.
  pauseWith("stty -echo; kill -TERM $PPID");
  EXPECT_TRUE(exitedWith(files, 128 + 15));
  ASSERT_TRUE(waitUntil([&] { return files.read("settings").find("echo") != std::string::npos; }));
  const std::string settings = files.read("settings");
  EXPECT_NE(settings.find(" echo "), std::string::npos) << settings;
  EXPECT_EQ(settings.find("-echo "), std::string::npos) << settings;
}

TEST_F(PauseAtATerminal, ACommandTypedInUtf8RunsInUtf8) {
  pauseWith("echo あいう > 日本.txt");
  ASSERT_TRUE(pane->waitForText(kClosingPrompt));
  // The file's name and contents are the typed UTF-8 bytes.
  EXPECT_EQ(files.read("日本.txt"), "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\n");
  ASSERT_TRUE(pane->answer({{kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

TEST_F(PauseAtATerminal, InvalidUtf8TypedAsANameBecomesOneQuestionMarkABadByte) {
  ASSERT_TRUE(pane->answer({{kMenuPrompt, "1"}, {" 1･･･印字する  2･･･印字しない：", "2"}}));
  ASSERT_TRUE(pane->waitForText(" 折板の種類(半角20字): "));
  pane->run({"send-keys", "-H", "41", "e9", "42", "ff", "80", "43", "c3", "28", "44"});
  pane->type("");
  ASSERT_TRUE(pane->answer({{" 折板の厚さ t(mm): ", "1.2"},
                            {" 断面２次モメント Ix(cm4/m): ", "200"},
                            {" 断面係数 Zx(cm3/m): ", "40"}}));
  ASSERT_TRUE(pane->waitForText(kPause));
  EXPECT_TRUE(pane->waitForText("折板の種類：A?B??C?(D" + std::string(11, ' ')));
  ASSERT_TRUE(pane->answer({{kPause, ""}, {kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

// A command line longer than the console's 128 bytes, typed at terminals of locales that
// are not installed here: it is run whole, as typed, in the terminal's character set.
struct LongCommand {
  TerminalLocale terminal;
  std::string written;  // what its echo writes: seventy あ as the terminal types them
};

void PrintTo(const LongCommand& command, std::ostream* out) { PrintTo(command.terminal, out); }

std::string seventy(const std::string& character) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += character;
  return text;
}

class LongCommandAtATerminal : public PauseAtATerminal,
                               public ::testing::WithParamInterface<LongCommand> {
 protected:
  TerminalLocale locale() const override { return GetParam().terminal; }
};

TEST_P(LongCommandAtATerminal, RunsWholeAsTyped) {
  pauseWith("echo " + seventy("あ") + " > long.txt");
  ASSERT_TRUE(pane->waitForText(kClosingPrompt));
  EXPECT_EQ(files.read("long.txt"), GetParam().written + "\n");
  ASSERT_TRUE(pane->answer({{kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

const LongCommand kLongCommands[] = {
    {{"LangNamesUtf8", "-u LC_ALL -u LC_CTYPE LANG=ja_JP.UTF-8", ""}, seventy("あ")},
    {{"LangIsC", "-u LC_ALL -u LC_CTYPE LANG=C", ""}, seventy("あ")},
    {{"EucJp", "LC_ALL=ja_JP.eucJP", "eucJP"}, seventy("\xA4\xA2")},  // あ in EUC-JP
};

INSTANTIATE_TEST_SUITE_P(Locales, LongCommandAtATerminal, ::testing::ValuesIn(kLongCommands),
                         [](const ::testing::TestParamInfo<LongCommand>& info) {
                           return info.param.terminal.name;
                         });

// A terminal that hangs up while SIGHUP is ignored (nohup): reads find the end of the
// input, which the menu takes as one more invalid choice, but the menu it then draws
// cannot be written, and that ends the run instead of redrawing the menu for ever.
TEST(HungUpTerminal, TheFirstWriteThatFailsEndsTheRunWithItsReport) {
  TempDir files;
  TmuxPane pane("cd '" + files.path() + "'; trap '' HUP; printf 'ready\\n'; read go; '" +
                ROOFSPAN_BINARY + "' 2> errors; echo \"exit $?\" > status");
  REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");
  ASSERT_TRUE(pane.waitForText("ready"));
  pane.type("");
  ASSERT_TRUE(pane.waitForText(kMenuPrompt));
  pane.run({"kill-server"});
  EXPECT_TRUE(waitUntil([&] { return files.read("status") == "exit 1\n"; }))
      << files.read("status");
  EXPECT_EQ(files.read("errors"),
            "CON: cannot write standard output: Input/output error\r\n\r\n"
            "run-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n");
}

// A run started in the background of an interactive shell (it stops as soon as it reads
// the terminal) and then sent SIGTERM, which the shell follows with SIGCONT: it ends by
// the signal. Putting back the settings of a terminal another job holds would stop it
// again instead ("Stopped (tty output)"), or, with SIGTTOU held, change that job's
// settings under it. The job in the foreground here is the shell's own command line,
// which turns echo off before the signal and reads the settings once the run has
// ended: canonical input without echo. The run began with the shell's settings either
// way it saw them, echo on at the command or canonical input off at the prompt.
TEST(BackgroundRun, ASignalEndsItAndLeavesTheTerminalToTheForegroundJob) {
  TempDir files;
  TmuxPane pane("cd '" + files.path() + "' && exec bash --norc --noprofile -i");
  REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");
  pane.type(std::string("'") + ROOFSPAN_BINARY +
            "' --print-to report.pdf & run=$!; echo $run > pid");
  ASSERT_TRUE(waitUntil([&] { return !files.read("pid").empty(); }));
  const std::string status =
      "/proc/" + files.read("pid").substr(0, files.read("pid").size() - 1) + "/status";
  auto state = [&] {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("State:")) return line;
    }
    return std::string("gone");
  };
  ASSERT_TRUE(waitUntil([&] { return state().find("stopped") != std::string::npos; }))
      << "it stops at its first read: " << state();
  // One command line, which waits (ten seconds at most) for the file "ended" the test
  // makes once the run has ended: the shell's line editing, which sets the terminal for
  // itself and back, does not come between the signal and the look.
  pane.type(
      "stty -echo; kill -TERM %1; for i in $(seq 1000); do [ -e ended ] && break; "
      "sleep 0.01; done; stty -a > settings; wait $run; echo \"exit $?\" > status");
  EXPECT_TRUE(waitUntil(
      [&] { return state() == "gone" || state().find("zombie") != std::string::npos; }, 5000))
      << state();
  std::ofstream(files.file("ended")).close();
  EXPECT_TRUE(exitedWith(files, 128 + 15));
  EXPECT_FALSE(files.has("report.pdf")) << "nothing was printed";
  ASSERT_TRUE(waitUntil([&] { return files.read("settings").find("echo") != std::string::npos; }));
  const std::string settings = files.read("settings");
  EXPECT_NE(settings.find(" icanon "), std::string::npos) << settings;
  EXPECT_NE(settings.find(" -echo "), std::string::npos) << settings;
}

}  // namespace
}  // namespace roofspan
