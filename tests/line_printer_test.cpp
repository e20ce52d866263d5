/*
 * Feeds byte strings to a LinePrinter and compares the strikes it hands over, page by page, with
 * lists written out by hand. The first test sends each string whole through printed(). The second
 * takes that result as its reference and sends the same bytes singly. Lines and columns count from
 * zero, and strikes are compared in the order they were made, so characters printed over each
 * other stay separate entries.
 */
#include "pages/line_printer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/expected_bytes.h"

namespace roofspan {

// Stands outside the unnamed namespace, so that the comparison of vectors inside std and gtest
// finds it by argument-dependent lookup.
bool operator==(const Strike& a, const Strike& b) {
  return a.line == b.line && a.column == b.column && a.width == b.width &&
         a.character == b.character;
}

// The cast prints the character as a number, so 折 shows as U+6298. std::hex stays set on the
// stream, so std::dec must follow or the next strike's line and column would come out in hex.
std::ostream& operator<<(std::ostream& out, const Strike& s) {
  return out << "{line " << s.line << ", column " << s.column << ", width " << s.width << ", U+"
             << std::hex << static_cast<unsigned>(s.character) << std::dec << '}';
}

namespace {

using namespace testing;

// The pages a printer hands over, kept as they were when handed over.
class CollectedPages final : public PageSink {
 public:
  void printPage(const Page& page) override { pages.push_back(page.strikes); }
  std::vector<std::vector<Strike>> pages;
};

// finish() has to come after the bytes: the last page has no FF behind it and goes out only then.
std::vector<std::vector<Strike>> printed(const std::string& bytes) {
  CollectedPages sink;
  LinePrinter printer(sink);
  printer.feed(bytes);
  printer.finish();
  return sink.pages;
}

// What the record writer sends for a new page: the line end still owed, FF, and BS SP CR.
const std::string kNewPage = CRLF + FF + BS + " " + CR;

TEST(LinePrinter, PlacesEachCharacterOnItsLineAndColumn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<Strike>> pages;
  } cases[] = {
      {"CR LF ends a line, blanks strike nothing",
       "A B" + CRLF + "  C",
       {{{0, 0, 1, U'A'}, {0, 2, 1, U'B'}, {1, 2, 1, U'C'}}}},
      {"a lone CR prints over the same line",
       "AB" + CR + "C",
       {{{0, 0, 1, U'A'}, {0, 1, 1, U'B'}, {0, 0, 1, U'C'}}}},
      {"BS moves one column back, never before the first",
       "AB" + BS + "C" + CRLF + BS + "D",
       {{{0, 0, 1, U'A'}, {0, 1, 1, U'B'}, {0, 1, 1, U'C'}, {1, 0, 1, U'D'}}}},
      {"a full-width character takes two columns, a half-width katakana one",
       // 折 (90 DC), 板 (94 C2), the half-width middle dot (A5), then A
       "\x90\xDC\x94\xC2\xA5"
       "A",
       {{{0, 0, 2, U'折'}, {0, 2, 2, U'板'}, {0, 4, 1, U'･'}, {0, 5, 1, U'A'}}}},
      {"0x5C as a second byte is part of its character, not a backslash",
       // 表 (95 5C), ソ (83 5C), then a plain backslash byte 5C
       "\x95\x5C\x83\x5C\x5C",
       {{{0, 0, 2, U'表'}, {0, 2, 2, U'ソ'}, {0, 4, 1, U'\\'}}}},
      {"an ideographic space moves two columns and strikes nothing",
       "\x81\x40"
       "A",
       {{{0, 2, 1, U'A'}}}},
      {"FF starts a page whose first line is the line after it",
       "A" + CRLF + FF + "B" + CRLF + "C",
       {{{0, 0, 1, U'A'}}, {{0, 0, 1, U'B'}, {1, 0, 1, U'C'}}}},
      {"the empty sheet before a report's first new page is left out",
       kNewPage + CRLF + "X",
       {{{1, 0, 1, U'X'}}}},
      {"a report that ends with a page break has no empty last page",
       kNewPage + "X" + kNewPage + CRLF,
       {{{0, 0, 1, U'X'}}}},
      {"a first byte without a second is one unknown character",
       "\x90" + CRLF + "A\x90",
       {{{0, 0, 1, U'\uFFFD'}, {1, 0, 1, U'A'}, {1, 1, 1, U'\uFFFD'}}}},
      {"other control bytes move nothing",
       "A" + ESC + "\t" + "B",
       {{{0, 0, 1, U'A'}, {0, 1, 1, U'B'}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(c.bytes), c.pages) << c.name;
}

TEST(LinePrinter, PagesGoOutAsTheirFormFeedArrivesAndBytesMaySplitAnywhere) {
  // Two pages of text, a double-byte character on each.
  const std::string bytes = kNewPage +
                            "\x95\x5C"
                            "1" +
                            kNewPage + "2\x94\xC2" + CRLF;
  const std::vector<std::vector<Strike>> whole = printed(bytes);
  ASSERT_EQ(whole.size(), 2u);
  CollectedPages sink;
  LinePrinter printer(sink);
  // The last FF belongs to the second kNewPage; the first one finds an empty sheet and hands over
  // nothing.
  std::size_t secondPageStart = bytes.rfind(FF);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Single bytes cut 95 5C and 94 C2 in two, so the printer must keep a first byte from one feed
    // to the next.
    printer.feed(bytes.substr(i, 1));
    // The count turns to 1 at the FF itself, not at the next character.
    EXPECT_EQ(sink.pages.size(), i < secondPageStart ? 0u : 1u) << "after byte " << i;
  }
  printer.finish();
  EXPECT_EQ(sink.pages, whole);
}

}  // namespace
}  // namespace roofspan
