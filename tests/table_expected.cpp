/*
 * Builds the bytes the tests expect from the table dialogues and reports. DeviceBytes holds back
 * each record's line end until the next record, input or end decides its form. The table functions
 * only issue records in order, so what they send depends on the pending_ and held_ state the
 * preceding call left.
 */
#include "tests/table_expected.h"

#include "tests/expected_bytes.h"

namespace roofspan::testing {

// The text goes out at once, but its own line end stays owed. With a line owed, '0' sends two line
// ends and so leaves a blank line; with none owed it sends one. '1' sends its line end and form
// feed in either case.
void DeviceBytes::record(char control, std::string_view text) {
  if (held_) {
    bytes += control;  // a held line takes the record unchanged
  } else if (control == '0') {
    bytes += pending_ ? CRLF + CRLF : CRLF;
  } else if (control == '1') {
    bytes += CRLF + FF + BS + " " + CR;
  } else if (pending_) {
    bytes += CRLF;
  }
  bytes += text;
  pending_ = true;
  held_ = false;
}

void DeviceBytes::held(std::string_view text) {
  record(' ', text);
  // Set only after record(), which clears held_ and, finding it set, would send the control
  // character as text.
  held_ = true;
}

void DeviceBytes::fieldInput() {
  if (pending_ && !held_) bytes += CRLF;
  pending_ = held_ = false;
}

void DeviceBytes::clearScreen() { record(' ', ESC + "[2J"); }

void DeviceBytes::pause() {
  end();
  bytes += "Pause - Please enter a blank line (to continue) or a DOS command." + CRLF;
}

void DeviceBytes::stop() {
  end();
  bytes += "Stop - Program terminated." + CRLF;
  end();
}

void DeviceBytes::end() {
  // pending_ stays set, so stop() after an unfinished line sends a line end before and after its
  // message; after an answered prompt it sends neither.
  if (pending_) bytes += CRLF;
}

void DeviceBytes::mainMenu() {
  bytes += mainMenuScreen(pending_);
  // Marking the menu's last line as held makes fieldInput() add no line end and clear both flags.
  pending_ = held_ = true;
  fieldInput();
}

namespace {

// The new page and the heading's records.
void newPage(DeviceBytes& channel, const TableTexts& table) {
  channel.record('1', "");
  channel.record('0', blanks(22) + table.title);
  channel.record(' ', blanks(22) + table.kind);
  channel.record(' ', blanks(22) + table.credit);
  channel.record(' ', blanks(65) + table.unit);
}

// The typed name as its field of 20 bytes keeps it: the whole Shift-JIS characters that
// fit, a first byte counted with the byte after it.
std::string storedName(const std::string& typed) {
  std::size_t end = 0;
  while (end < typed.size()) {
    auto c = static_cast<unsigned char>(typed[end]);
    std::size_t length = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
    // With 19 bytes taken, a two-byte character would make 21, so it is dropped whole and 19
    // remain.
    if (end + length > 20) break;
    end += length;
  }
  return typed.substr(0, end);
}

void sectionBlock(DeviceBytes& channel, const TableTexts& table, const SectionTexts& section) {
  std::string name = storedName(section.name);
  // storedName() returns at most 20 bytes, which keeps the unsigned subtraction from wrapping.
  channel.record(
      ' ', blanks(8) + table.labels[0] + blanks(table.nameGap) + name + blanks(20 - name.size()));
  channel.record(' ', blanks(8) + table.labels[1] + section.t + blanks(2) + "(mm)");
  channel.record(' ', blanks(8) + table.labels[2] + blanks(4) + section.ix + blanks(1) + "(cm4/m)");
  channel.record(' ', blanks(8) + table.labels[3] + blanks(4) + section.zx + blanks(1) + "(cm3/m)");
  channel.empty();
}

}  // namespace

void tableColumnHeads(DeviceBytes& channel, const TableTexts& table) {
  channel.record(' ', table.columnHeads[0]);
  channel.record(' ', table.columnHeads[1]);
  channel.empty();
}

void tableReportHead(DeviceBytes& channel, const TableTexts& table, const SectionTexts& section) {
  newPage(channel, table);
  sectionBlock(channel, table, section);
  tableColumnHeads(channel, table);
}

void tableReport(DeviceBytes& channel, const TableTexts& table, const SectionTexts& section,
                 std::span<const std::string> rows) {
  tableReportHead(channel, table, section);
  int block = 0;
  int page = 0;
  for (const std::string& row : rows) {
    channel.record(' ', row);
    if (++block == 5) {
      channel.empty();
      block = 0;
    }
    // Row 40 also completes a block of five, so its empty record precedes the new page. Fifty rows
    // give pages of 40 and 10; exactly 40 would still end with a second page of heads alone.
    if (++page == 40) {
      newPage(channel, table);
      tableColumnHeads(channel, table);
      block = page = 0;
    }
  }
}

void tableClosingFrame(DeviceBytes& console, const TableTexts& table) {
  for (int row = 0; row < 5; ++row) {
    console.record(row == 0 ? '0' : ' ', blanks(1) + table.closingRows[row]);
  }
  console.empty();
  console.held(table.closingPrompt);
}

void tableClosing(DeviceBytes& console, const TableTexts& table, int wrongAnswers) {
  for (int i = 0; i <= wrongAnswers; ++i) {
    tableClosingFrame(console, table);
    console.fieldInput();
  }
}

void tableAsk(DeviceBytes& console, const std::string& prompt) {
  // After an answered prompt this sends nothing itself; the line end it leaves owed goes out ahead
  // of the prompt.
  console.empty();
  console.held(prompt);
  console.fieldInput();
}

void tableBanner(DeviceBytes& console, const TableTexts& table, int wrongChoices) {
  console.clearScreen();
  for (int row = 0; row < 7; ++row) {
    // The clear-screen record still owes its line end, so '0' puts one blank line above the
    // banner.
    console.record(row == 0 ? '0' : ' ', blanks(1) + table.bannerRows[row]);
  }
  console.empty();
  for (int i = 0; i <= wrongChoices; ++i) {
    console.empty();
    console.record(' ', sj(shared_text::kPrintQuestion));
    console.held(sj(shared_text::kPrintPrompt));
    console.fieldInput();
  }
}

void tableStart(DeviceBytes& console, const TableTexts& table, int wrongChoices) {
  tableBanner(console, table, wrongChoices);
  tableAsk(console, table.namePrompt);
  tableSectionValues(console, table);
}

void tableSectionValues(DeviceBytes& console, const TableTexts& table) {
  tableAsk(console, table.thicknessPrompt);
  tableAsk(console, sj(shared_text::kIxPrompt));
  tableAsk(console, sj(shared_text::kZxPrompt));
}

}  // namespace roofspan::testing
