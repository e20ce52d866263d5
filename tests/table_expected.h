#pragma once

#include <span>
#include <string>
#include <string_view>

namespace roofspan::testing {

// The texts both dialogues and reports share, in UTF-8 as the user reads them; each
// table's own are in span_text and load_text, which take these in too.
namespace shared_text {
inline constexpr const char* kPrintQuestion = " 計算結果は、印字しますか？";
inline constexpr const char* kPrintPrompt = " 1･･･印字する  2･･･印字しない：";
inline constexpr const char* kIxPrompt = " 断面２次モメント Ix(cm4/m): ";
inline constexpr const char* kZxPrompt = " 断面係数 Zx(cm3/m): ";
inline constexpr const char* kHeadingTitle = "***** 折板の荷重・スパン表 *****";
inline constexpr const char* kNameLabel = "折板の種類：";
inline constexpr const char* kThicknessLabel = "板    厚：";
inline constexpr const char* kIxLabel = "断面２次モ－メント：";
inline constexpr const char* kZxLabel = "断面係数：　　　　　";
}  // namespace shared_text

// The bytes a carriage-control device receives, built record by record: each record
// sends the line end the one before it still owes, in the form its control asks for.
class DeviceBytes {
 public:
  // A device that has received nothing, or a line still owing its end.
  explicit DeviceBytes(bool linePending = false) : pending_(linePending) {}

  // One record: control character, then its text.
  void record(char control, std::string_view text);
  // An empty record: control " " and nothing else.
  void empty() { record(' ', ""); }
  // A prompt record with control " ", ended with hold.
  void held(std::string_view text);
  // A field input: the owed line end unless the line was held, then none owed.
  void fieldInput();
  // The clear-screen record.
  void clearScreen();
  // The pause without a text of its own, answered with an empty line.
  void pause();
  // The stop at the main menu, with the end of the program.
  void stop();
  // The end of the program: the line end still owed.
  void end();
  // The main menu from its clear screen, answered.
  void mainMenu();

  std::string bytes;  // everything the device has received

 private:
  bool pending_ = false;
  bool held_ = false;
};

// What one table's dialogue, report and closing frame show of their own, in Shift-JIS;
// the records around them are the same for both tables.
struct TableTexts {
  std::string bannerRows[7];  // each after one blank
  std::string namePrompt;
  std::string thicknessPrompt;
  std::string title;  // the heading's three records, each after 22 blanks
  std::string kind;
  std::string credit;
  std::string unit;            // the heading's last record, after 65 blanks
  std::string columnHeads[2];  // the two column-head records
  std::string labels[4];       // the section block's labels of the name, t, Ix and Zx
  std::size_t nameGap = 0;     // blanks between the name's label and the name
  std::string closingRows[5];  // the closing frame's rows, each after one blank
  std::string closingPrompt;   // the closing frame's held prompt
};

// A section as the section block shows it: the name in its 20 columns, blank-filled,
// and the field texts of t (fixed 5.2), Ix and Zx (fixed 7.2).
struct SectionTexts {
  std::string name;
  std::string t;
  std::string ix;
  std::string zx;
};

// The report up to its first row: new page, heading, section block and column heads.
void tableReportHead(DeviceBytes& channel, const TableTexts& table, const SectionTexts& section);

// A whole report: its head, then the row records (texts after their control
// characters), an empty record after every fifth row of a page and a new page with
// heading and column heads after every fortieth.
void tableReport(DeviceBytes& channel, const TableTexts& table, const SectionTexts& section,
                 std::span<const std::string> rows);

// The column heads and the empty record after them.
void tableColumnHeads(DeviceBytes& channel, const TableTexts& table);

// The closing frame, its empty record and its held prompt, not yet answered.
void tableClosingFrame(DeviceBytes& console, const TableTexts& table);

// The closing frame and prompt, answered once per wrong answer and once more.
void tableClosing(DeviceBytes& console, const TableTexts& table, int wrongAnswers = 0);

// An empty record, a held prompt and its answer.
void tableAsk(DeviceBytes& console, const std::string& prompt);

// The clear screen, banner and print question, answered once per wrong choice and once
// more.
void tableBanner(DeviceBytes& console, const TableTexts& table, int wrongChoices = 0);

// The banner and print question, then the four plate inputs.
void tableStart(DeviceBytes& console, const TableTexts& table, int wrongChoices = 0);

// The three inputs asked again for a recalculation.
void tableSectionValues(DeviceBytes& console, const TableTexts& table);

}  // namespace roofspan::testing
