/*
 * Draws the framed menu in Shift-JIS, reads a choice and runs the chosen table dialogue, again and
 * again until choice 3. The rows are compile-time constants joined into one block, which showMenu
 * writes to the runtime's console. A table dialogue that returns leads back to a freshly drawn
 * menu.
 */
#include "app/main_menu.h"

#include <cstdint>

#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_dialogue.h"
#include "textio/field_input.h"
#include "textio/layout_writer.h"
#include "textio/program_end.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

// Each row fills 32 columns, a full-width character taking two: the title has 13 of them, four
// spaces and two stars, 26 + 4 + 2 = 32. A changed text must keep this sum, or the right border
// shifts.
constexpr auto kStars = sjis(u8"********************************");
constexpr auto kEmptyRow = sjis(u8"*                              *");
constexpr auto kTitle = sjis(u8"*  屋根用折板の荷重・スパン表  *");
constexpr auto kSubtitle = sjis(u8"*        （計算メニュー）      *");
constexpr auto kCredit1 = sjis(u8"*  roofspan  荷重・スパン計算  *");
constexpr auto kCredit2 = sjis(u8"*  for corrugated roof plates  *");
constexpr auto kChoice1 = sjis(u8"*    1 ･･･ スパン基 準         *");
constexpr auto kChoice2 = sjis(u8"*    2 ･･･ 荷 重 基 準         *");
constexpr auto kChoice3 = sjis(u8"*    3 ･･･ 終    了            *");
constexpr auto kPrompt = sjis(u8" 番号を選んでください(1 ･･･ 3): ");
constexpr auto kInvalidChoice = sjis(u8" エラーです。もう一度、選んで下さい。");

constexpr std::string_view kBlock[] = {
    kStars,   kEmptyRow, kTitle,   kSubtitle, kCredit1, kCredit2,  kEmptyRow,
    kChoice1, kEmptyRow, kChoice2, kEmptyRow, kChoice3, kEmptyRow, kStars,
};

constexpr auto kMenuBlock = framedBlock<ClosingRecord::None>(kBlock);

constexpr LayoutElement kEmptyRecord[] = {layout::literal(" ")};
constexpr auto kPromptRecord = heldPrompt(kPrompt);

void showMenu(Runtime& runtime) {
  OutputUnit& console = runtime.console;
  clearScreen(runtime);
  writeLayout<kEmptyRecord>(console);
  writeLayout<kMenuBlock>(console);
  writeLayout<kEmptyRecord>(console);
  writeLayout<kPromptRecord>(console);
}

}  // namespace

void MainMenu(Runtime& runtime) {
  std::int32_t menuChoice = 0;
  for (;;) {
    showMenu(runtime);
    // The range is tested only after a successful read, so a value left from an earlier round
    // cannot count as a choice.
    bool valid =
        readIntegerField(runtime, menuChoice, 2, true) && menuChoice >= 1 && menuChoice <= 3;
    if (!valid) {
      writeCharItems(runtime.console, {kInvalidChoice});
      continue;
    }
    if (menuChoice == 1) {
      runTableDialogue(runtime, kSpanTable);  // スパン基準
    } else if (menuChoice == 2) {
      runTableDialogue(runtime, kLoadTable);  // 荷重基準
    } else {
      // Only 3 can arrive here, and this return is the loop's one normal way out.
      stopProgram(runtime);
      return;
    }
  }
}

}  // namespace roofspan
