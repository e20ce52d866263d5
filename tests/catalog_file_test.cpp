// A catalogue's cells read as the table commands read their options, and its faults
// named by line and column.
#include "commands/catalog_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/option_table.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tests/expected_bytes.h"

namespace roofspan {
namespace {

using testing::blanks;
using testing::sj;

// Checks readCatalog, which turns CSV text into sections or an error. The first test reads the
// same texts through the CSV reader and through parseOptions, and expects equal stored bytes or
// the same reason for refusal. The others fix the header rules, the default tables, the line kept
// with a section, and the place and wording of errors. The table lists here are passed as those
// defaults, which apply where a record names no table.
const TableSpec* const kBoth[] = {&kSpanTable, &kLoadTable};
const TableSpec* const kSpanOnly[] = {&kSpanTable};

// The options of `roofspan span` for the same texts.
ParsedOptions spanOptions(const std::string& name, const std::string& t, const std::string& ix,
                          const std::string& zx) {
  // The array starts at the first option: the command is given separately through findCommand, so
  // no program or command name stands before it.
  const char* argv[] = {"--name", name.c_str(), "--t",  t.c_str(),
                        "--ix",   ix.c_str(),   "--zx", zx.c_str()};
  return parseOptions(*findCommand("span"), argv, Charset::Utf8);
}

// Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 differ here although ==
// calls them equal, and a NaN matches itself when its bits agree.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// A CSV field: quoted, with its quotes doubled.
std::string quoted(const std::string& text) {
  std::string field = "\"";
  // A quote inside the text becomes two, so a"b gives "a""b" once the outer quotes are added.
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

TEST(CatalogFile, EveryCellIsStoredAsTheTableCommandsStoreItsOption) {
  // The entry "1," holds a comma, so it stays one cell only because the record below is built with
  // quoted fields.
  const char* numbers[] = {"200",   "1.2",    "4E2",  "1.2D0",      "1.5+2", "2-1",
                           " 1.5 ", "0012",   "-0.5", "1234567890", "1.",    "1,",
                           "1E-45", "3.4E38", "\t7",  "-.837"};
  const std::string names[] = {"V-200", "折板88型", "Ｖ型ｽﾘﾑ", "ABCDEFGHIJKLMNOPQRST", "a b"};
  for (const char* number : numbers) {
    for (const std::string& name : names) {
      // One number fills t, ix and zx alike, so a refusal may come from any of the three; the
      // check on the error therefore stops before the column number.
      const std::string csv = "name,t,ix,zx\n" + quoted(name) + "," + quoted(number) + "," +
                              quoted(number) + "," + quoted(number) + "\n";
      Catalog catalog = readCatalog(csv, kBoth);
      ParsedOptions options = spanOptions(name, number, number, number);
      // The reason is kept from the first ": " onward, dropping the option's own prefix. An error
      // without that separator would make substr throw std::out_of_range.
      if (!options.error.empty()) {
        // Refused alike, for the same reason, and named by its place in the file.
        const std::string reason = options.error.substr(options.error.find(": "));
        EXPECT_TRUE(catalog.error.starts_with("line 2, column ")) << catalog.error;
        EXPECT_TRUE(catalog.error.ends_with(reason)) << catalog.error << " / " << options.error;
        continue;
      }
      ASSERT_EQ(catalog.error, "") << number << " " << name;
      ASSERT_EQ(catalog.sections.size(), 1u);
      const PlateSection& read = catalog.sections[0].section;
      const PlateSection& given = options.options.section;
      // The whole fixed-size field is compared, padding included, without relying on a terminating
      // null.
      EXPECT_EQ(std::string(read.name, kPlateNameSize), std::string(given.name, kPlateNameSize));
      EXPECT_EQ(bits(read.thickness), bits(given.thickness)) << number;
      EXPECT_EQ(bits(read.ix), bits(given.ix)) << number;
      EXPECT_EQ(bits(read.zx), bits(given.zx)) << number;
    }
  }
  // The loop only compares two readers with each other and would miss a mistake they share, so
  // this name is checked against expected bytes. Text and 15 blanks together must fill exactly
  // kPlateNameSize.
  Catalog one = readCatalog("name,t,ix,zx\n折板V,1.2,200,40\n", kBoth);
  EXPECT_EQ(std::string(one.sections[0].section.name, kPlateNameSize), sj("折板V") + blanks(15));
}

TEST(CatalogFile, TheHeaderNamesTheColumnsInAnyOrderAndCase) {
  // The default is span alone, so the empty table cell in the second record gives a different
  // result from "both" in the third.
  Catalog catalog = readCatalog(
      " ZX , Table,IX,t ,Name\n"
      "40,load,200,1.2,first\n"
      "20,,100,0.8,second\n"
      "30,both,150,1.0,third\n"
      "30,span,150,1.0,fourth\n",
      kSpanOnly);
  ASSERT_EQ(catalog.error, "");
  ASSERT_EQ(catalog.sections.size(), 4u);
  EXPECT_EQ(catalog.sections[0].section.ix, 200.0f);
  EXPECT_EQ(catalog.sections[0].section.zx, 40.0f);
  EXPECT_EQ(catalog.sections[0].section.thickness, 1.2f);
  EXPECT_EQ(catalog.sections[0].name, "first");
  using Tables = std::vector<const TableSpec*>;
  // The vectors hold pointers, so this checks which table objects were chosen and their order:
  // span comes before load.
  EXPECT_EQ(catalog.sections[0].tables, Tables({&kLoadTable}));
  EXPECT_EQ(catalog.sections[1].tables, Tables({&kSpanTable})) << "the default tables";
  EXPECT_EQ(catalog.sections[2].tables, Tables({&kSpanTable, &kLoadTable}));
  EXPECT_EQ(catalog.sections[3].tables, Tables({&kSpanTable}));
  const std::size_t lines[] = {2, 3, 4, 5};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(catalog.sections[i].line, lines[i]);
}

TEST(CatalogFile, WithoutATableColumnEverySectionHasTheDefaultTables) {
  Catalog catalog = readCatalog("name,t,ix,zx\r\nA,1,200,40\r\n,,,\r\n\r\nB,1,100,20", kBoth);
  ASSERT_EQ(catalog.error, "");
  ASSERT_EQ(catalog.sections.size(), 2u) << "a record of empty cells is no section";
  for (const CatalogSection& section : catalog.sections) {
    EXPECT_EQ(section.tables, std::vector<const TableSpec*>(std::begin(kBoth), std::end(kBoth)));
  }
  EXPECT_EQ(catalog.sections[1].line, 5u);
}

TEST(CatalogFile, ABadCellIsNamedByItsLineAndColumn) {
  struct Case {
    const char* name;
    std::string csv;
    std::string where;  // the start of the error
    std::string why;    // a part of it
  } cases[] = {
      {"a letter", "name,t,ix,zx\nA,1,200,40\nB,1,2O0,40\n", "line 3, column 3 (ix): '2O0' ",
       "not a number"},
      {"an empty Zx", "name,t,ix,zx\nA,1,200,\n", "line 2, column 4 (zx): ", "empty"},
      {"a blank t", "zx,ix,t,name\n40,200,  ,A\n", "line 2, column 3 (t): ", "empty"},
      {"an empty name", "name,t,ix,zx\n,1,200,40\n", "line 2, column 1 (name): ", "empty"},
      {"a missing column", "name,t,ix\nA,1,200\n", "line 1, column 4: ", "no column zx"},
      {"an unknown column", "name,t,ix,zx,weight\nA,1,200,40,5\n",
       "line 1, column 5 ('weight'): ", "not one of the columns"},
      {"a column twice", "name,t,ix,zx,IX\nA,1,200,40,5\n",
       "line 1, column 5 ('IX'): ", "second time"},
      {"a line end in a number", "name,t,ix,zx\nA,1,\"2\n00\",40\n",
       "line 2, column 3 (ix): ", "line end"},
      {"a line end in a name, on a later line", "name,t,ix,zx\nA,1,1,1\n\"B\r\nC\",1,200,40\n",
       "line 3, column 1 (name): ", "line end"},
      {"invalid UTF-8", "name,t,ix,zx\nA,1,200,40\n\xFF,1,200,40\n",
       "line 3, column 1: ", "not UTF-8"},
      {"a ragged record", "name,t,ix,zx\nA,1,200,40,\n", "line 2, column 5: ", "5 fields"},
      {"a name too long",
       "name,t,ix,"
       "zx\n折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折板折,1,"
       "200,40\n",
       "line 2, column 1 (name): ", "longer than 40 characters"},
      {"eleven columns", "name,t,ix,zx\nA,1,12345678901,40\n",
       "line 2, column 3 (ix): ", "ten columns"},
      {"a value beyond single precision", "name,t,ix,zx\nA,1,200,1E39\n",
       "line 2, column 4 (zx): ", "single-precision"},
      {"a table not known", "name,t,ix,zx,table\nA,1,200,40,spans\n",
       "line 2, column 5 (table): 'spans'", "span, load or both"},
      {"no header", "", "line 1, column 1: ", "no header row"},
      {"no section", "name,t,ix,zx\n,,,\n", "line 3, column 1: ", "no section"},
  };
  for (const Case& c : cases) {
    Catalog catalog = readCatalog(c.csv, kBoth);
    // An accepted catalogue fails here too, since an empty error cannot start with the expected
    // place.
    EXPECT_TRUE(catalog.error.starts_with(c.where)) << c.name << ": " << catalog.error;
    EXPECT_NE(catalog.error.find(c.why), std::string::npos) << c.name << ": " << catalog.error;
  }
}

}  // namespace
}  // namespace roofspan
