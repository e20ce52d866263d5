#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/table_expected.h"

namespace roofspan::testing {

// A section as typed and as the section block shows it.
struct SectionView {
  std::string name;  // as typed; shown in 20 columns, blank-filled
  std::string t;     // field texts of t (fixed 5.2), Ix and Zx (fixed 7.2)
  std::string ix;
  std::string zx;
  double ixValue;  // for the rows
  double zxValue;
};

// The five loads of a span, worked out on their own from the table's formulas in
// double precision, with the single-precision stores of the cube and of each load.
std::array<std::int32_t, 5> referenceLoads(int spanCm, double ix, double zx);

// The text of one row record, after its control character.
std::string rowText(int spanCm, const std::array<std::int32_t, 5>& loads);

// The dialogue's texts, in Shift-JIS.
namespace span_text {
std::string bannerRow(int row);  // rows 1 to 7; row 4 is the program's own credit line
std::string printQuestion();
std::string printPrompt();
std::string namePrompt();
std::string thicknessPrompt();
std::string ixPrompt();
std::string zxPrompt();
std::string headingTitle();
std::string headingKind();
std::string headingCredit();  // the program's own credit line
std::string nameLabel();
std::string thicknessLabel();
std::string ixLabel();
std::string zxLabel();
std::string columnHead(int record);  // records 1 and 2
std::string closingRow(int row);     // rows 1 to 5
std::string closingPrompt();
}  // namespace span_text

// The span table's own texts of its report and closing frame.
const TableTexts& spanTableTexts();

// The clear screen, banner and print question, answered once per wrong choice and
// once more.
void spanBanner(DeviceBytes& console, int wrongChoices = 0);

// An empty record, a held prompt and its answer.
void spanAsk(DeviceBytes& console, const std::string& prompt);

// The banner and print question, then the four plate inputs.
void spanStart(DeviceBytes& console, int wrongChoices = 0);

// The three inputs asked again for a recalculation.
void spanSectionValues(DeviceBytes& console);

// The report up to its first row: new page, heading, section block and column heads.
void spanReportHead(DeviceBytes& channel, const SectionView& section);

// The whole report of a section on its channel; returns the number of rows.
int spanReport(DeviceBytes& channel, const SectionView& section);

// The closing frame and its held prompt, not yet answered.
void spanClosingFrame(DeviceBytes& console);

// The closing frame and prompt, answered once per wrong answer and once more.
void spanClosing(DeviceBytes& console, int wrongAnswers = 0);

}  // namespace roofspan::testing
