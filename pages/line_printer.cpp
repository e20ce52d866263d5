#include "pages/line_printer.h"

#include <string>

#include "platform/shift_jis_bytes.h"
#include "platform/text_codec.h"

namespace roofspan {
namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr char32_t kUnknown = 0xFFFD;
constexpr char32_t kIdeographicSpace = 0x3000;

// The first character of a UTF-8 text; the decoder gives well-formed UTF-8.
char32_t firstCharacter(std::string_view utf8) {
  if (utf8.empty()) return kUnknown;
  auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
  };
  char32_t lead = byte(0);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (utf8.size() < length) return kUnknown;
  if (length == 1) return lead;
  char32_t c = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
  return c;
}

}  // namespace

void LinePrinter::feed(std::string_view bytes) {
  for (char c : bytes) take(static_cast<unsigned char>(c));
}

void LinePrinter::finish() {
  if (lead_ >= 0) strike(static_cast<std::uint16_t>(lead_), 1);
  lead_ = -1;
  endPage();
}

void LinePrinter::take(unsigned char byte) {
  if (lead_ >= 0) {
    auto lead = static_cast<std::uint16_t>(lead_);
    lead_ = -1;
    if (isShiftJisSecondByte(byte)) {
      strike(static_cast<std::uint16_t>(lead << 8 | byte), 2);
      return;
    }
    strike(lead, 1);  // a first byte without its second: one unknown character
  }
  switch (byte) {
    case kCarriageReturn:
      column_ = 0;
      return;
    case kLineFeed:
      ++line_;
      return;
    case kFormFeed:
      endPage();
      return;
    case kBackspace:
      if (column_ > 0) --column_;
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) return;  // moves nothing
  if (isShiftJisFirstByte(byte)) {
    lead_ = byte;
    return;
  }
  strike(byte, 1);
}

// Strikes the character of a code at the current place and moves on by its width.
void LinePrinter::strike(std::uint16_t code, int width) {
  char32_t character = code == ' ' ? U' ' : characterOf(code);
  if (character != U' ' && character != kIdeographicSpace) {
    page_.strikes.push_back({line_, column_, width, character});
  }
  column_ += width;
}

void LinePrinter::endPage() {
  if (!page_.strikes.empty()) sink_.printPage(page_);
  page_.strikes.clear();
  line_ = 0;
}

// A code of one byte (below 0x100) or two, decoded the first time it is printed.
char32_t LinePrinter::characterOf(std::uint16_t code) {
  auto found = characters_.find(code);
  if (found != characters_.end()) return found->second;
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  char32_t character = firstCharacter(utf8FromCp932(bytes));
  characters_.emplace(code, character);
  return character;
}

}  // namespace roofspan
