// The CSV reader against RFC 4180's rules, written out field by field in each case.
#include "commands/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roofspan {
namespace {

using Fields = std::vector<std::vector<std::string>>;

// Keeps the texts alone, so that a table compares with nested lists; the line numbers have a test
// of their own.
Fields fieldsOf(const CsvTable& table) {
  Fields fields;
  for (const CsvRecord& record : table.records) {
    std::vector<std::string> texts;
    for (const CsvField& field : record.fields) texts.push_back(field.text);
    fields.push_back(std::move(texts));
  }
  return fields;
}

TEST(CsvReader, ReadsTheFieldsOfRfc4180) {
  struct Case {
    const char* name;
    std::string text;
    Fields fields;
  } cases[] = {
      {"CR LF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"LF line ends", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\nc,d\n",
       {{"a", "b"}, {"c", "d"}}},
      {"a mark only at the start is one", "a,\xEF\xBB\xBF\n", {{"a", "\xEF\xBB\xBF"}}},
      {"empty fields", ",\n,x\n", {{"", ""}, {"", "x"}}},
      {"a comma last", "a,b,\nc,d,\n", {{"a", "b", ""}, {"c", "d", ""}}},
      {"quoted", "\"a\",\"b c\"\n", {{"a", "b c"}}},
      {"an empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"doubled quotes", "\"say \"\"so\"\"\",\"\"\"\"\n", {{"say \"so\"", "\""}}},
      {"embedded commas", "\"1,5\",\",\"\n", {{"1,5", ","}}},
      {"embedded CR LF", "\"two\r\nlines\",x\r\ny,z\r\n", {{"two\r\nlines", "x"}, {"y", "z"}}},
      {"embedded LF", "\"two\nlines\",x\n", {{"two\nlines", "x"}}},
      {"blanks kept", " a , b \n", {{" a ", " b "}}},
      {"empty lines skipped", "\na,b\r\n\r\n\nc,d\n\n", {{"a", "b"}, {"c", "d"}}},
      {"UTF-8", "折板,Ｖ型ｽﾘﾑ\n", {{"折板", "Ｖ型ｽﾘﾑ"}}},
      {"a quoted field last without a line end", "a,\"b\"", {{"a", "b"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    CsvTable table = readCsv(c.text);
    // The streamed message is evaluated only when the check fails, so the reason is read only when
    // there is an error.
    EXPECT_FALSE(table.error) << c.name << ": " << table.error->reason;
    EXPECT_EQ(fieldsOf(table), c.fields) << c.name;
  }
}

TEST(CsvReader, EachFieldKnowsTheLineItStartsOn) {
  CsvTable table = readCsv("h1,h2\r\n\"a\r\nb\r\nc\",d\r\n\r\ne,\"f\ng\"\r\nh,i\n");
  ASSERT_FALSE(table.error);
  ASSERT_EQ(table.records.size(), 4u);
  // A record's line is that of its first field, even when later fields start further down.
  const std::size_t recordLines[] = {1, 2, 6, 8};
  const std::size_t fieldLines[][2] = {{1, 1}, {2, 4}, {6, 6}, {8, 8}};
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(table.records[r].line, recordLines[r]) << r;
    EXPECT_EQ(table.records[r].fields[0].line, fieldLines[r][0]) << r;
    EXPECT_EQ(table.records[r].fields[1].line, fieldLines[r][1]) << r;
  }
}

TEST(CsvReader, RefusesWhatIsNoRfc4180OrNoUtf8AtItsLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    // The column counts fields, not characters. For a record of the wrong length it is the first
    // field missing or in excess: "g,h" under three columns gives 3, and "c,d,e" under two gives 3
    // as well. An unclosed quote is told at the line where its field opens, but a bad byte inside
    // quotes at the line the byte is on.
    std::size_t line, column;
    // Only a part of the message, as it is searched for and not compared whole.
    const char* reason;
  } cases[] = {
      {"a record too short", "a,b,c\nd,e,f\ng,h\n", 3, 3, "2 fields where the first has 3"},
      {"a record too long", "a,b\nc,d,e\n", 2, 3, "3 fields where the first has 2"},
      {"a line that is one field", "a,b\nc\n", 2, 2, "1 field where the first has 2"},
      {"a quote inside a field", "a,b\nc,d\"e\n", 2, 2, "a quote inside a field"},
      {"text after the closing quote", "a,b\n\"c\"x,d\n", 2, 1, "followed by more than"},
      {"a blank after the closing quote", "a,b\nc,\"d\" \n", 2, 2, "followed by more than"},
      {"no closing quote", "a,b\nc,\"d\ne,f\n", 2, 2, "no closing quote"},
      {"a CR alone", "a,b\nc\rd,e\n", 2, 1, "carriage return without its line feed"},
      {"a CR last", "a,b\nc,d\r", 2, 2, "carriage return without its line feed"},
      {"a stray continuation byte", "a,b\nc,\x80\n", 2, 2, "not UTF-8"},
      {"a character cut short", "a,b\nc,\xE6\x8A\n", 2, 2, "not UTF-8"},
      {"a character cut by the end", "a,b\nc,\xE6\x8A", 2, 2, "not UTF-8"},
      {"an overlong form", "a,b\n\xC1\x81,d\n", 2, 1, "not UTF-8"},
      {"a surrogate", "a,b\nc,\xED\xA0\x80\n", 2, 2, "not UTF-8"},
      {"beyond U+10FFFF", "a,b\nc,\xF4\x90\x80\x80\n", 2, 2, "not UTF-8"},
      {"Shift-JIS", "a,b\nc,\x90\xDC\x94\xC2\n", 2, 2, "not UTF-8"},
      {"invalid inside quotes, on its own line", "a,b\nc,\"x\ny\xFF\"\n", 3, 2, "not UTF-8"},
      {"a record over 64 KiB", "a,b\nc," + std::string(65536, 'x') + "\n", 2, 2,
       "the record is longer than 65536 bytes"},
      {"one over 64 KiB of lines inside quotes, at its first line",
       "a,b\nc,\"" + std::string(40000, '\n') + std::string(30000, 'y') + "\"\n", 2, 2,
       "the record is longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    CsvTable table = readCsv(c.text);
    // Asserted, because the lines below read through the error, which must not be empty then.
    ASSERT_TRUE(table.error) << c.name;
    EXPECT_EQ(table.error->line, c.line) << c.name;
    EXPECT_EQ(table.error->column, c.column) << c.name;
    EXPECT_NE(table.error->reason.find(c.reason), std::string::npos)
        << c.name << ": " << table.error->reason;
  }
}

}  // namespace
}  // namespace roofspan
