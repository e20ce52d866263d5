#include "commands/report_text.h"

#include <algorithm>
#include <utility>
#include <memory>

#include "pages/line_printer.h"
#include "platform/memory_device.h"
#include "platform/text_codec.h"
#include "tables/table_dialogue.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

// The note that ends a span-based report with --all-rows, after an empty line: the
// dialogue's reports have none, and a report without the option is theirs byte for byte.
constexpr auto kAllRowsText = sjis(u8"注：--all-rows により 12.00 m まで全行を表示");
constexpr auto kLeastLoadText = sjis(u8"単純梁の荷重は");
constexpr auto kLeastLoadTail = sjis(u8" m 以降 50Kg/m2 未満");
constexpr LayoutElement kAllRowsNote[] = {layout::literal("0"), layout::gap(8),
                                          layout::literal(kAllRowsText)};
constexpr LayoutElement kLeastLoadNote[] = {layout::literal(" "), layout::gap(12),
                                            layout::literal(kLeastLoadText), layout::fixed(6, 2),
                                            layout::literal(kLeastLoadTail)};

void writeAllRowsNote(const TableModel& model, OutputUnit& unit) {
  writeLayout<kAllRowsNote>(unit);
  if (model.end.ruleRows < model.rows.size()) {
    writeLayout<kLeastLoadNote>(unit, model.rows[model.end.ruleRows][0].real);
  }
}

// A page's lines: each column holds the character struck there last; a full-width
// character takes its second column too.
class PageLines final : public PageSink {
 public:
  void printPage(const Page& page) override {
    int lines = 0;
    for (const Strike& strike : page.strikes) lines = std::max(lines, strike.line + 1);
    std::vector<std::vector<char32_t>> grid(static_cast<std::size_t>(lines));
    for (const Strike& strike : page.strikes)
      place(grid[static_cast<std::size_t>(strike.line)], strike);
    std::vector<std::string>& text = pages.emplace_back();
    for (const std::vector<char32_t>& line : grid) text.push_back(lineText(line));
  }
  std::vector<std::vector<std::string>> pages;

 private:
  static constexpr char32_t kCovered = 0;  // the second column of a full-width character

  static void place(std::vector<char32_t>& line, const Strike& strike) {
    auto column = static_cast<std::size_t>(strike.column);
    auto width = static_cast<std::size_t>(strike.width);
    if (line.size() < column + width) line.resize(column + width, U' ');
    // A character struck over half of a full-width one leaves a blank in its other half.
    if (line[column] == kCovered && column > 0) line[column - 1] = U' ';
    if (column + width < line.size() && line[column + width] == kCovered)
      line[column + width] = U' ';
    line[column] = strike.character;
    if (width == 2) line[column + 1] = kCovered;
  }

  static std::string lineText(const std::vector<char32_t>& line) {
    std::string text;
    for (char32_t c : line) {
      if (c != kCovered) appendUtf8(text, c);
    }
    while (text.ends_with(' ')) text.pop_back();
    return text;
  }
};

}  // namespace

std::string reportBytes(const TableModel& model) {
  MemoryDevice printer;
  WriteOrder order;
  auto unit = std::make_unique<OutputUnit>();  // its block is large
  startUnit(*unit, order, "PRN", &printer, true);
  writeReportRecords(*model.table, model.section, model.rows, *unit);
  if (model.run.allRows) writeAllRowsNote(model, *unit);
  writePendingLineEnd(*unit);
  flushUnit(*unit, true);
  return std::move(printer.bytes);
}

std::vector<std::vector<std::string>> printedPages(const std::string& bytes) {
  PageLines lines;
  LinePrinter printer(lines);
  printer.feed(bytes);
  printer.finish();
  return std::move(lines.pages);
}

std::string reportText(const TableModel& model, Charset charset) {
  std::string text;
  bool first = true;
  for (const std::vector<std::string>& page : printedPages(reportBytes(model))) {
    if (!first) text.push_back('\n');  // the page break
    first = false;
    for (const std::string& line : page) text.append(line).push_back('\n');
  }
  return utf8TextIn(charset, std::move(text));
}

}  // namespace roofspan
