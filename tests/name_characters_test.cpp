// A name is stored in the report's Shift-JIS (code page 932): a character that has no
// code there, given on the command line or in a catalogue cell, is refused by its code
// point, and bytes that are no character by their values, as the program is run, in
// a UTF-8 and in an EUC-JP locale; it is never stored as "?" or as another character.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/command_run.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

constexpr char kUtf8Locale[] = "C.UTF-8";
constexpr char kEucJpLocale[] = "ja_JP.eucJP";  // named, whether installed or not
const std::string kNoCode = ", which Shift-JIS (code page 932) has no code for";

// The bytes worked out from the code tables: é is U+00E9, C3 A9 in UTF-8 and JIS X 0212
// 2B 31 (8F AB B1) in EUC-JP; U+1F600 is F0 9F 98 80; ① is U+2460, E2 91 A0, the NEC row
// 13 of code page 932 (87 40) and of EUC-JP (AD A1); JIS X 0208 row 9 (A9 A1 in EUC-JP)
// has no characters.
TEST(NameCharacters, AnOptionsCharacterShiftJisLacksIsRefusedByItsCodePoint) {
  struct Case {
    const char* locale;
    std::vector<std::string> option;  // after span --ix 200 --zx 40
    std::string error;                // the first line, after "roofspan span: "
  } cases[] = {
      {kUtf8Locale, {"--name", "caf\xC3\xA9"}, "--name: 'caf\xC3\xA9' holds U+00E9" + kNoCode},
      {kUtf8Locale,
       {"--name", "P\xF0\x9F\x98\x80"},
       "--name: 'P\xF0\x9F\x98\x80' holds U+1F600" + kNoCode},
      {kUtf8Locale,
       {"--name",
        "A\xFF"
        "B"},
       "--name: 'A\xFF"
       "B' holds the byte FF, which is no UTF-8 character"},
      {kUtf8Locale,
       {"--name", "V\xE3\x83"},
       "--name: 'V\xE3\x83' holds the byte E3, which is no UTF-8 character"},
      {kEucJpLocale,
       {"--name", "caf\x8F\xAB\xB1"},
       "--name: 'caf\x8F\xAB\xB1' holds U+00E9" + kNoCode},
      {kEucJpLocale,
       {"--name", "V\xA9\xA1"},
       "--name: 'V\xA9\xA1' holds the bytes A9 A1, which are no EUC-JP character"},
      // The title block's texts are UTF-8 in the sheet, but EUC-JP reaches them through
      // Shift-JIS: the same character is refused there too, not drawn as "?".
      {kEucJpLocale,
       {"--project", "caf\x8F\xAB\xB1", "--format", "pdf"},
       "--project: 'caf\x8F\xAB\xB1' holds U+00E9" + kNoCode},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> arguments = {"span", "--ix", "200", "--zx", "40"};
    arguments.insert(arguments.end(), c.option.begin(), c.option.end());
    arguments.insert(arguments.end(), {"-o", dir.file("out")});
    ChildResult run = runCommand(arguments, c.locale);
    SCOPED_TRACE(c.locale + (": " + run.errorOutput));
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> lines = splitOn(run.errorOutput, "\n");
    ASSERT_EQ(lines.size(), 3u) << "the refusal, the hint, and the end of the last line";
    EXPECT_EQ(lines[0], "roofspan span: " + c.error);
    EXPECT_FALSE(dir.has("out"));
  }
}

TEST(NameCharacters, ACharacterShiftJisHasIsStoredAndShownAsGiven) {
  struct Case {
    const char* locale;
    std::string name;
  } cases[] = {
      {kUtf8Locale, "\xE2\x91\xA0P"},
      {kEucJpLocale, "\xAD\xA1P"},
  };
  for (const Case& c : cases) {
    ChildResult run = runCommand(
        {"span", "--ix", "200", "--zx", "40", "--name", c.name, "--format", "json"}, c.locale);
    EXPECT_EQ(run.status, 0) << c.locale << ": " << run.errorOutput;
    // JSON is UTF-8 whatever the locale.
    EXPECT_NE(run.output.find("\"name\": \"\xE2\x91\xA0P\""), std::string::npos) << c.locale;
  }
}

// A catalogue is UTF-8 in any locale: its cell is refused with its line and column, and
// nothing is written.
TEST(NameCharacters, ACatalogueCellsCharacterShiftJisLacksIsRefusedWithItsPlace) {
  for (const char* locale : {kUtf8Locale, kEucJpLocale}) {
    TempDir dir;
    const std::string csv = dir.file("sections.csv");
    std::ofstream(csv) << "name,t,ix,zx\nV-200,1.2,200,40\ncaf\xC3\xA9,0.8,147,16.7\n";
    ChildResult run =
        runCommand({"catalog", csv, "--format", "csv", "-o", dir.file("all.csv")}, locale);
    SCOPED_TRACE(locale);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(splitOn(run.errorOutput, "\n")[0],
              "roofspan catalog: " + csv + ", line 3, column 1 (name): 'caf\xC3\xA9' holds U+00E9" +
                  kNoCode);
    EXPECT_FALSE(dir.has("all.csv"));
  }
}

}  // namespace
}  // namespace roofspan
