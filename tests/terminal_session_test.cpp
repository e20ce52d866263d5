#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/path_search.h"
#include "tests/child_process.h"
#include "tests/expected_bytes.h"
#include "tests/pdf_check.h"
#include "tests/requirements.h"
#include "tests/temp_dir.h"
#include "tests/tmux_pane.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kReplacement = "\xEF\xBF\xBD";  // what an unreadable byte would show as
const std::string kMenuPrompt = " 番号を選んでください(1 ･･･ 3): ";
const std::string kPrintQuestion = " 1･･･印字する  2･･･印字しない：";
const std::string kNamePrompt = " 折板の種類(半角20字): ";
const std::string kClosingPrompt = " 番号( 1･･･3 )を選んで下さい： ";
const std::string kProgram = std::string("'") + ROOFSPAN_BINARY + "'";

// The pane's command, in the test's directory: a few lines of earlier output, then,
// after Enter, the program started by start; its exit status is written to "status",
// and the pane stays, with what the program left on it, until the test ends.
std::string paneCommand(const TempDir& dir, const std::string& start) {
  return "cd '" + dir.path() +
         "'; printf 'earlier 1\\nearlier 2\\nearlier 3\\nearlier 4\\nready\\n'; read go; " + start +
         "; echo \"exit $?\" > status; read end";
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

std::string joined(const std::vector<std::string>& screen) {
  std::string text;
  for (const std::string& line : screen) text += line + "\n";
  return text;
}

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    TerminalLocale terminal = locale();
    const std::string tool = missingTool(terminal);
    REQUIRE_OR_SKIP(tool.empty(), tool + " is not installed");
    pane = std::make_unique<TmuxPane>(
        paneCommand(files, startedAt(terminal, kProgram + " " + arguments())));
    REQUIRE_OR_SKIP(pane->started(), "tmux is not installed");
    ASSERT_TRUE(pane->waitForText("ready"));
  }
  // The terminal the program runs at.
  virtual TerminalLocale locale() const { return {"", "LC_ALL=C.UTF-8", ""}; }
  // The program's arguments, as shell words.
  virtual std::string arguments() const { return ""; }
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
                            {kPrintQuestion, "2"},
                            {kNamePrompt, "波形折板"},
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
  ASSERT_TRUE(pane->answer({{kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

// A Shift-JIS locale's terminal takes the program's own bytes, installed or not.
class ShiftJisTerminalSession : public TerminalSession {
 protected:
  TerminalLocale locale() const override { return {"", "LC_ALL=ja_JP.SJIS", ""}; }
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

// None of these locales is installed here (locale -a has C, C.utf8 and POSIX): the
// character set comes from the name alone. The first three name no character set, and a
// terminal is taken to be UTF-8.
const TerminalLocale kUtf8Terminals[] = {
    {"LangNamesUtf8", "-u LC_ALL -u LC_CTYPE LANG=ja_JP.UTF-8", ""},
    {"LangIsC", "-u LC_ALL -u LC_CTYPE LANG=C", ""},
    {"NoLocaleAtAll", "-u LC_ALL -u LC_CTYPE -u LANG", ""},
    {"LcAllPosixOverAShiftJisLang", "-u LC_CTYPE LC_ALL=POSIX LANG=ja_JP.SJIS", ""},
    {"LcAllUtf8OverEucJp", "LC_ALL=ja_JP.utf8 LC_CTYPE=ja_JP.eucJP LANG=ja_JP.eucJP", ""},
    {"EmptyLcAllThenLcCtype", "LC_ALL= LC_CTYPE=ja_JP.UTF-8 LANG=ja_JP.SJIS", ""},
};

// Terminals of the other character sets, through luit.
const TerminalLocale kOtherTerminals[] = {
    {"EucJp", "LC_ALL=ja_JP.eucJP", "eucJP"},
    {"JapaneseWithoutCodesetIsEucJp", "-u LC_ALL -u LC_CTYPE LANG=ja_JP", "eucJP"},
    {"LcCtypeEucJpOverAUtf8Lang", "-u LC_ALL LC_CTYPE=ja_JP.EUC-JP LANG=ja_JP.UTF-8", "eucJP"},
    {"ShiftJis", "LC_ALL=ja_JP.SJIS", "SJIS"},
    {"Pck", "-u LC_ALL -u LC_CTYPE LANG=ja_JP.PCK", "SJIS"},
};

std::string nameOf(const ::testing::TestParamInfo<TerminalLocale>& info) { return info.param.name; }

// The program at a terminal of the locale: the menu as a person at it reads it.
class MenuAtTerminal : public TerminalSession,
                       public ::testing::WithParamInterface<TerminalLocale> {
 protected:
  TerminalLocale locale() const override { return GetParam(); }
};

TEST_P(MenuAtTerminal, ReadsAsJapanese) {
  pane->type("");
  ASSERT_TRUE(pane->waitForText(kMenuPrompt)) << joined(pane->screen());
  std::vector<std::string> screen = pane->screen();
  EXPECT_EQ(lineOf(screen, 6), " *  屋根用折板の荷重・スパン表  *");
  EXPECT_EQ(lineOf(screen, 7), " *        （計算メニュー）      *");
  EXPECT_EQ(lineOf(screen, 11), " *    1 ･･･ スパン基 準         *");
  EXPECT_TRUE(readable(screen));
  pane->type("3");
  EXPECT_TRUE(exitedWith(files, 0));
}

INSTANTIATE_TEST_SUITE_P(Utf8, MenuAtTerminal, ::testing::ValuesIn(kUtf8Terminals), nameOf);
INSTANTIATE_TEST_SUITE_P(Other, MenuAtTerminal, ::testing::ValuesIn(kOtherTerminals), nameOf);

// Names typed at a terminal of the locale, printed to a PDF file: the pages show what
// was typed, the second name cut where its 20 bytes end on a whole character.
class NamesTypedAtTerminal : public MenuAtTerminal {
 protected:
  std::string arguments() const override { return "--print-to names.pdf"; }
  void printTable(const std::string& name) const {
    ASSERT_TRUE(pane->answer({{kMenuPrompt, "1"},
                              {kPrintQuestion, "1"},
                              {kNamePrompt, name},
                              {" 折板の厚さ t(mm): ", "1.2"},
                              {" 断面２次モメント Ix(cm4/m): ", "200"},
                              {" 断面係数 Zx(cm3/m): ", "40"},
                              {kClosingPrompt, "3"}}));
  }
};

TEST_P(NamesTypedAtTerminal, ArePrintedAsTyped) {
  pane->type("");
  printTable("試験板");
  // a and ten あ: 21 bytes in Shift-JIS, the last あ on bytes 20 and 21.
  printTable("aあああああああああああ");
  ASSERT_TRUE(pane->answer({{kMenuPrompt, "3"}}));
  ASSERT_TRUE(exitedWith(files, 0));
  std::string text = singleSpaced(pdfText(files.file("names.pdf")));
  EXPECT_NE(text.find("折板の種類：試験板\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("折板の種類：aあああああああああ\n"), std::string::npos)
      << text.substr(0, 400);
  EXPECT_EQ(text.find(kReplacement), std::string::npos) << "no lone byte printed";
}

const TerminalLocale kNameTerminals[] = {kUtf8Terminals[0], kUtf8Terminals[1], kOtherTerminals[0],
                                         kOtherTerminals[3]};
INSTANTIATE_TEST_SUITE_P(Locales, NamesTypedAtTerminal, ::testing::ValuesIn(kNameTerminals),
                         nameOf);

// The table command at a terminal: its report text and the name given to it are in the
// terminal's character set too.
class CommandAtTerminal : public MenuAtTerminal {
 protected:
  // 35 lines: the whole report stays on the screen.
  std::string arguments() const override { return "span --name 試験板 --ix 20 --zx 5"; }
};

TEST_P(CommandAtTerminal, WritesReadableText) {
  pane->type("");
  ASSERT_TRUE(exitedWith(files, 0));
  std::vector<std::string> screen = pane->screen();
  std::string text = joined(screen);
  EXPECT_NE(text.find("折板の種類：試験板\n"), std::string::npos) << text;
  EXPECT_NE(text.find("***** 折板の荷重・スパン表 *****"), std::string::npos) << text;
  EXPECT_TRUE(readable(screen));
}

const TerminalLocale kCommandTerminals[] = {kUtf8Terminals[0], kUtf8Terminals[1],
                                            kUtf8Terminals[2]};
INSTANTIATE_TEST_SUITE_P(Utf8, CommandAtTerminal, ::testing::ValuesIn(kCommandTerminals), nameOf);

// A Shift-JIS locale that is really installed: made with localedef from the C library's
// sources into a directory of the test's own, found through LOCPATH. The program runs in
// it; luit shows its Shift-JIS as a terminal of that locale would.
class GeneratedShiftJisLocale : public TerminalSession {
 protected:
  void SetUp() override {
    std::string localedef = findAlongPath("localedef", searchPath(), PathMatch::Executable);
    ASSERT_FALSE(localedef.empty()) << "localedef comes with the C library";
    ChildOptions make;
    make.argv = {localedef, "--no-warnings=ascii",     "-f", "SHIFT_JIS", "-i",
                 "ja_JP",   locales.file("ja_JP.SJIS")};
    make.printer = false;  // an empty standard input: it reads the sources through gzip
    make.timeoutMilliseconds = 60000;
    ChildResult made = runChild(make);
    ChildOptions charmap;
    charmap.argv = {findAlongPath("locale", searchPath(), PathMatch::Executable), "charmap"};
    charmap.inputClosed = true;
    charmap.printer = false;
    charmap.environment = {{"LOCPATH", locales.path()}, {"LC_ALL", "ja_JP.SJIS"}};
    // The sources come with Debian's locales package, which .ci/run installs.
    REQUIRE_OR_SKIP(runChild(charmap).output == "SHIFT_JIS\n",
                    "localedef made no ja_JP.SJIS: " + made.errorOutput);
    TerminalSession::SetUp();
  }
  TerminalLocale locale() const override {
    return {"", "LOCPATH='" + locales.path() + "' LC_ALL=ja_JP.SJIS", "SJIS"};
  }
  TempDir locales;
};

TEST_F(GeneratedShiftJisLocale, TheMenuAndATypedNameReadAsJapanese) {
  pane->type("");
  ASSERT_TRUE(pane->answer({{kMenuPrompt, "1"}, {kPrintQuestion, "2"}, {kNamePrompt, "試験板"}}));
  ASSERT_TRUE(pane->answer({{" 折板の厚さ t(mm): ", "1.2"},
                            {" 断面２次モメント Ix(cm4/m): ", "200"},
                            {" 断面係数 Zx(cm3/m): ", "40"}}));
  ASSERT_TRUE(pane->waitForText("Pause - Please enter a blank line"));
  std::vector<std::string> screen = pane->screen();
  EXPECT_EQ(lineOf(screen, 8), blanks(8) + "折板の種類：試験板" + blanks(14));
  EXPECT_TRUE(readable(screen));
  ASSERT_TRUE(pane->answer(
      {{"Pause - Please enter a blank line", ""}, {kClosingPrompt, "3"}, {kMenuPrompt, "3"}}));
  EXPECT_TRUE(exitedWith(files, 0));
}

// A PDF's bytes are no text for a terminal: without -o a command refuses to write
// them there, the table sheet, the printout and a catalogue's sheets alike.
TEST(TerminalTableCommand, APdfIsRefusedOnTheTerminal) {
  TempDir files;
  std::ofstream(files.file("one.csv")) << "name,t,ix,zx\nV-200,1.2,200,40\n";
  struct Case {
    std::string arguments;
    std::string refusal;
  } cases[] = {
      {"span --ix 200 --zx 40 --format pdf", "roofspan span"},
      {"load --ix 100 --zx 20 --format printout", "roofspan load"},
      {"catalog '" + files.file("one.csv") + "'", "roofspan catalog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::filesystem::remove(files.file("status"));
    TmuxPane pane("LC_ALL=C.UTF-8 '" + std::string(ROOFSPAN_BINARY) + "' " + c.arguments +
                  "; echo \"exit $?\" > '" + files.file("status") + "'; read done");
    REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");
    ASSERT_TRUE(exitedWith(files, 2));
    std::vector<std::string> screen = pane.screen();
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen[0], c.refusal + ": refusing to write a PDF to a terminal; use -o FILE");
    for (const std::string& line : screen) EXPECT_EQ(line.find("PDF-"), std::string::npos) << line;
  }
}

// `-o FILE` from a terminal: the file is no terminal, so where the locale names no
// character set the report in it is the program's Shift-JIS, not the terminal's UTF-8;
// a name typed there is still read as UTF-8, and a locale that names one is followed.
TEST(TerminalTableCommand, TextToAFileIsInTheCharacterSetOfAFile) {
  TempDir files;
  struct Case {
    TerminalLocale terminal;
    bool shiftJis;  // the file's character set: Shift-JIS, or else UTF-8
  } cases[] = {
      {kUtf8Terminals[1], true},   // LANG=C
      {kUtf8Terminals[2], true},   // no locale at all
      {kUtf8Terminals[0], false},  // LANG=ja_JP.UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal.name);
    std::filesystem::remove(files.file("status"));
    std::filesystem::remove(files.file("report.txt"));
    TmuxPane pane(startedAt(c.terminal, kProgram + " span --name 試験板 --ix 20 --zx 5 -o '" +
                                            files.file("report.txt") + "' --format text") +
                  "; echo \"exit $?\" > '" + files.file("status") + "'; read done");
    REQUIRE_OR_SKIP(pane.started(), "tmux is not installed");
    ASSERT_TRUE(exitedWith(files, 0));
    const std::string report = files.read("report.txt");
    for (const std::string& text :
         {std::string("折板の種類：試験板\n"), std::string("***** 折板の荷重・スパン表 *****")}) {
      EXPECT_NE(report.find(c.shiftJis ? sj(text) : text), std::string::npos) << text;
      EXPECT_EQ(report.find(c.shiftJis ? text : sj(text)), std::string::npos) << text;
    }
    EXPECT_EQ(joined(pane.screen()).find("試験板"), std::string::npos) << "nothing on the screen";
  }
}

}  // namespace
}  // namespace roofspan
