// The table commands' options: values read as the dialogue's fixed field reads them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_options.h"
#include "tables/span_table.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/field_input.h"

namespace roofspan {
namespace {

using namespace testing;

ParsedOptions parse(const std::vector<std::string>& arguments,
                    Charset nameCharset = Charset::Utf8) {
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return parseOptions(kSpanTable, argv, nameCharset);
}

// What the dialogue's fixed 10.0 field stores for the typed line.
float dialogueReads(const std::string& line) {
  FakeHost fake;
  fake.startAsTerminal({line + CRLF});
  float value = -99.0f;
  readFixedField(fake.runtime(), value, 10, 0);
  return value;
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST(TableOptions, NumbersAreStoredAsTheDialoguesFieldStoresThem) {
  const char* forms[] = {"200",        "1.2",    "4E2",     "1.2D0", "1.5e2", "1.5d-1",
                         "1.5+2",      "2-1",    " 1 . 5 ", "\t7",   "0012",  "-0.5",
                         "-",          ".",      "",        "E5",    "1.",    "0.00001",
                         "1234567890", "3.4E38", "1E-45",   "1,",    "-.837", "123456789"};
  for (const char* form : forms) {
    ParsedOptions parsed = parse({"--ix", form, "--zx", form, "--t", form});
    ASSERT_EQ(parsed.error, "") << form;
    float typed = dialogueReads(form);
    EXPECT_EQ(bits(parsed.options.section.ix), bits(typed)) << form;
    EXPECT_EQ(bits(parsed.options.section.zx), bits(typed)) << form;
    EXPECT_EQ(bits(parsed.options.section.thickness), bits(typed)) << form;
  }
}

TEST(TableOptions, WhatTheFieldRefusesOrWouldNotReadWholeIsRefused) {
  const char* refused[] = {"abc",   "1a",  "1.5E",        "1.5-",        "1.2.3", "..",   "1E39",
                           "-1E39", "1,5", "12345678901", "1 2 3 4 5 6", "1\n2",  "0x10", "1e"};
  for (const char* value : refused) {
    ParsedOptions parsed = parse({"--ix", "200", "--zx", value});
    EXPECT_NE(parsed.error.find(std::string("--zx: '") + value + "'"), std::string::npos)
        << value << ": " << parsed.error;
  }
}

TEST(TableOptions, TheNameIsStoredAsTheTextFieldStoresIt) {
  const std::string nineA = sj("あああああああああ");  // 18 bytes
  struct Case {
    std::string given;
    Charset charset;
    std::string stored;  // 20 bytes of Shift-JIS
  } cases[] = {
      {"ABC", Charset::Utf8, "ABC" + blanks(17)},
      {"", Charset::Utf8, blanks(20)},
      {"折板V", Charset::Utf8, sj("折板V") + blanks(15)},
      {sj("折板V"), Charset::ShiftJis, sj("折板V") + blanks(15)},
      {"\xC0\xDE\xC8\xC4V", Charset::EucJp, sj("折板V") + blanks(15)},  // 折板V in EUC-JP
      {"ABCDEFGHIJKLMNOPQRST", Charset::Utf8, "ABCDEFGHIJKLMNOPQRST"},
      {"a\tb", Charset::Utf8, "a\tb" + blanks(17)},
      {"aあああああああああｱ", Charset::Utf8, "a" + nineA + "\xB1"},
      {"あああああああああ次", Charset::Utf8, nineA + "\x8E\x9F"},
      // Shift-JIS bytes whose twentieth is a first byte: it is not stored, but a blank.
      {"a" + nineA + "\x82", Charset::ShiftJis, "a" + nineA + " "},
      {std::string(19, 'x') + "\xE0", Charset::ShiftJis, std::string(19, 'x') + " "},
  };
  for (const Case& c : cases) {
    ParsedOptions parsed = parse({"--ix", "1", "--zx", "1", "--name", c.given}, c.charset);
    ASSERT_EQ(parsed.error, "") << c.given;
    EXPECT_EQ(std::string(parsed.options.section.name, 20), c.stored) << c.given;
  }
  ParsedOptions unnamed = parse({"--ix", "1", "--zx", "1"});
  EXPECT_EQ(std::string(unnamed.options.section.name, 20), blanks(20));
  for (const std::string& tooLong :
       {std::string("ABCDEFGHIJKLMNOPQRSTU"), std::string("折板折板折板折板折板折"),
        std::string("aあああああああああああ")}) {
    EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--name", tooLong}).error.find("--name"),
              std::string::npos);
  }
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--name", "a\nb"}).error.find("line end"),
            std::string::npos);
}

TEST(TableOptions, FormatsOutputsAndTheirForms) {
  ParsedOptions parsed = parse({"--ix=200", "--zx", "40", "--format=json", "-o", "t.json"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.section.ix, 200.0f);
  EXPECT_EQ(parsed.options.format, OutputFormat::Json);
  EXPECT_EQ(parsed.options.output, "t.json");
  EXPECT_EQ(parse({"--ix", "1", "--zx", "1"}).options.output, "-");
  EXPECT_EQ(parse({"--ix", "1", "--zx", "1"}).options.format, OutputFormat::Text);
  EXPECT_TRUE(parse({"--ix", "1", "--zx", "1", "--format", "csv", "--bom"}).options.bom);
  EXPECT_EQ(parse({"--help"}).error, "") << "help needs no values";
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--output", ""}).error, "");
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--format", "CSV"}).error, "");
}

}  // namespace
}  // namespace roofspan
