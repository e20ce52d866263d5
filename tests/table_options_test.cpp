// The table commands' options: values read as the dialogue's fixed field reads them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/option_table.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "textio/field_input.h"

namespace roofspan {
namespace {

using namespace testing;

// Runs the span command's parser over arguments given as strings. Most callers pass a temporary
// list that is gone once the call's statement ends, yet read the result afterwards, so the tests
// count on ParsedOptions keeping texts of its own.
ParsedOptions parse(const std::vector<std::string>& arguments,
                    Charset nameCharset = Charset::Utf8) {
  // The pointers borrow the strings' own storage, so arguments must stay unchanged until
  // parseOptions returns. The list starts at the first option: neither a program name nor the
  // command's name is in it.
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return parseOptions(*findCommand("span"), argv, nameCharset);
}

// What the dialogue's fixed 10.0 field stores for the typed line.
float dialogueReads(const std::string& line) {
  FakeHost fake;
  fake.startAsTerminal({line + CRLF});
  // None of the forms tried stands for -99, so a read that stored nothing would show up as a
  // negative number and not as a plausible zero.
  float value = -99.0f;
  // Ten columns and no implied decimals: a number typed without a point is taken whole, and
  // "1234567890" just fills the field.
  readFixedField(fake.runtime(), value, 10, 0);
  return value;
}

// Comparing bit patterns tells +0 from -0, which == on floats takes as equal, and lets no rounding
// difference pass.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The dialogue's own field is the yardstick: no expected numbers are written down, and each form
// is read once by the field and again through the options. A change to the field's reading
// therefore moves both sides together.
TEST(TableOptions, NumbersAreStoredAsTheDialoguesFieldStoresThem) {
  // Ix and Zx must then be above zero and t zero or more: the others are refused,
  // naming the option and the value.
  const char* forms[] = {"200",        "1.2",    "4E2",     "1.2D0", "1.5e2", "1.5d-1",
                         "1.5+2",      "2-1",    " 1 . 5 ", "\t7",   "0012",  "-0.5",
                         "-",          ".",      "",        "E5",    "1.",    "0.00001",
                         "1234567890", "3.4E38", "1E-45",   "1,",    "-.837", "123456789"};
  for (const char* form : forms) {
    const float typed = dialogueReads(form);
    // The same form goes to both options, so a form that is not above zero is wrong twice. The
    // refusal expected below names --ix, the first given: "-0.5" must yield "--ix: '-0.5' is not
    // above zero" and no word of --zx.
    ParsedOptions section = parse({"--ix", form, "--zx", form});
    if (typed > 0.0f) {
      ASSERT_EQ(section.error, "") << form;
      EXPECT_EQ(bits(section.options.section.ix), bits(typed)) << form;
      EXPECT_EQ(bits(section.options.section.zx), bits(typed)) << form;
    } else {
      EXPECT_EQ(section.error, std::string("--ix: '") + form + "' is not above zero");
    }
    // Ix and Zx are held at 1 so that only the thickness can be refused. The limits differ at zero
    // itself: a form the field reads as 0 is refused for --ix but stored for --t.
    ParsedOptions thickness = parse({"--ix", "1", "--zx", "1", "--t", form});
    if (typed >= 0.0f) {
      ASSERT_EQ(thickness.error, "") << form;
      EXPECT_EQ(bits(thickness.options.section.thickness), bits(typed)) << form;
    } else {
      EXPECT_EQ(thickness.error, std::string("--t: '") + form + "' is below zero");
    }
  }
}

// The comma cases pin down how the suggested number is made. A single comma becomes a point, so
// 1,5 gives 1.5; with two, both are dropped, so 1,000,5 gives 10005. Where what remains is no
// number, as with 1,x, the message ends without a suggestion.
TEST(TableOptions, EachRefusalNamesTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string> arguments;  // after --ix 200 --zx 40
    std::string error;
  } cases[] = {
      // A comma ends the field's number; what the user meant is said.
      {{"--t", "1,5"}, "--t: '1,5': a comma ends the number; write 1.5"},
      {{"--deflection", "2,50"}, "--deflection: '2,50': a comma ends the number; write 2.50"},
      {{"--t", "1,000,5"}, "--t: '1,000,5': a comma ends the number; write 10005"},
      {{"--t", "1,x"}, "--t: '1,x': a comma ends the number"},
      // Each option once; -o and --output are one option.
      {{"--t", "1", "--t", "2"}, "--t: given more than once"},
      {{"-o", "a", "-o", "b"}, "--output: given more than once"},
      {{"-o", "a", "--output", "b"}, "--output: given more than once"},
      {{"--format", "csv", "--bom", "--bom"}, "--bom: given more than once"},
      {{"--units", "kgf", "--units", "si"}, "--units: given more than once"},
      {{"--bom=yes", "--format", "csv"}, "--bom: takes no value"},
      // The basis within sound limits.
      {{"--deflection", "49"}, "--deflection: '49' is not a whole number from 50 to 1000"},
      {{"--deflection", "1001"}, "--deflection: '1001' is not a whole number from 50 to 1000"},
      {{"--deflection", "250.5"}, "--deflection: '250.5' is not a whole number from 50 to 1000"},
      {{"--cantilever-deflection", "0"},
       "--cantilever-deflection: '0' is not a whole number from 50 to 1000"},
      {{"--allowable-stress", "0"}, "--allowable-stress: '0' is not above zero"},
      {{"--allowable-stress", "-1400"}, "--allowable-stress: '-1400' is not above zero"},
      {{"--modulus", "1E39"}, "--modulus: '1E39' is beyond the range of a single-precision real"},
      {{"--modulus", "-2.1E6"}, "--modulus: '-2.1E6' is not above zero"},
      {{"--units", "SI"}, "--units: 'SI' is not one of kgf, si"},
      // What the report as printed cannot show, and what only CSV takes.
      {{"--units", "si"},
       "--units: --format text is the report as printed, on its own basis; "
       "csv, json, pdf, svg and xlsx take it"},
      {{"--deflection", "250", "--format", "printout"},
       "--deflection: --format printout is the report as printed, on its own basis; csv, json, "
       "pdf, svg and xlsx take it"},
      {{"--modulus", "2.1E6"},
       "--modulus: --format text is the report as printed, on its own "
       "basis; csv, json, pdf, svg and xlsx take it"},
      {{"--meta", "--format", "json"}, "--meta: only --format csv takes it"},
      // The case's options are check's.
      {{"--span", "3"}, "unknown option '--span'"},
      {{"--support", "simple"}, "unknown option '--support'"},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, with a valid Ix and Zx first, so that neither a missing section
    // value nor an option left from the case before can cause the refusal.
    std::vector<std::string> arguments = {"--ix", "200", "--zx", "40"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The whole message is compared, so a change to its wording, its quoting or its list of
    // choices has to be made here too.
    EXPECT_EQ(parse(arguments).error, c.error);
  }
  // The load table always runs to its last load: --all-rows is the span table's.
  const char* allRows[] = {"--ix", "100", "--zx", "20", "--all-rows"};
  // The flag is refused as unknown rather than as unsuitable: each command has its own set of
  // options, and the span command accepts this same flag in the basis test below.
  EXPECT_EQ(parseOptions(*findCommand("load"), allRows, Charset::Utf8).error,
            "unknown option '--all-rows'");
}

// The title block's texts hold 40 characters whatever their width or their bytes:
// letters, half-width kana and kanji, given in UTF-8 or in Shift-JIS. A control
// character is refused, DEL as those below the blank.
TEST(TableOptions, TitleTextsHoldFortyCharactersAndNoControlCharacter) {
  // Repeats a text n times. With one character as the text, n counts characters and not bytes: 40
  // times 漢 is 40 x 3 = 120 bytes in UTF-8 and 40 x 2 = 80 in Shift-JIS.
  auto times = [](std::size_t n, const std::string& text) {
    std::string all;
    for (std::size_t i = 0; i < n; ++i) all += text;
    return all;
  };
  const std::string tooLong = "is longer than the title block's 40 characters";
  const std::string control = "holds a control character";
  // Kept as a string of its own because a hex escape takes in every hex digit after it: written
  // inside one literal, "\x7FB" would be a single escape and not DEL followed by B.
  const std::string DEL = "\x7F";
  // An empty reason marks a case as accepted, and then only stored is compared; otherwise only
  // quoted and reason are.
  struct Case {
    const char* name;
    std::string value;  // as given, in charset
    Charset charset;
    std::string stored;  // in UTF-8; empty where it is refused
    std::string quoted;  // the value as the refusal quotes it
    std::string reason;  // why it is refused
  } cases[] = {
      {"40 letters", times(40, "x"), Charset::Utf8, times(40, "x"), "", ""},
      {"41 letters", times(41, "x"), Charset::Utf8, "", times(41, "x"), tooLong},
      {"40 kanji, 120 bytes", times(40, "漢"), Charset::Utf8, times(40, "漢"), "", ""},
      {"41 kanji", times(41, "漢"), Charset::Utf8, "", times(41, "漢"), tooLong},
      {"a letter and 39 kanji", "x" + times(39, "漢"), Charset::Utf8, "x" + times(39, "漢"), "",
       ""},
      {"40 kanji in Shift-JIS, 80 bytes", sj(times(40, "漢")), Charset::ShiftJis, times(40, "漢"),
       "", ""},
      {"40 half-width kana in Shift-JIS, 40 bytes", sj(times(40, "ｱ")), Charset::ShiftJis,
       times(40, "ｱ"), "", ""},
      {"41 half-width kana in Shift-JIS", sj(times(41, "ｱ")), Charset::ShiftJis, "",
       sj(times(41, "ｱ")), tooLong},
      {"39 letters and a tilde, the last before DEL", times(39, "x") + "~", Charset::Utf8,
       times(39, "x") + "~", "", ""},
      // A control character is quoted escaped, as every message quotes one.
      {"DEL", "A" + DEL + "B", Charset::Utf8, "", "A\\x7fB", control},
      {"DEL in Shift-JIS", "A" + DEL, Charset::ShiftJis, "", "A\\x7f", control},
      {"DEL ending 40 characters", times(39, "x") + DEL, Charset::Utf8, "",
       times(39, "x") + "\\x7f", control},
      {"ESC", ESC + "[2J", Charset::Utf8, "", "\\x1b[2J", control},
      {"the unit separator, the last below the blank", "A\x1F", Charset::Utf8, "", "A\\x1f",
       control},
      {"a tab", "A\tB", Charset::Utf8, "", "A\\tB", control},
  };
  for (const char* option : {"--project", "--engineer", "--date"}) {
    for (const Case& c : cases) {
      // The checks sit in a double loop, where a failure's line alone would not tell which option
      // or case it came from; the trace adds both.
      SCOPED_TRACE(std::string(option) + ", " + c.name);
      // The value's pointer goes into the case itself, which lives as long as the table. Its bytes
      // are in the case's charset, so that charset has to be passed to the parser along with it.
      std::vector<const char*> argv = {"--ix", "200", "--zx", "40", option, c.value.c_str()};
      ParsedOptions parsed = parseOptions(*findCommand("span"), argv, c.charset);
      if (c.reason.empty()) {
        EXPECT_EQ(parsed.error, "");
        const SheetTitle& title = parsed.options.formatOptions.title;
        // Anything but the first two options falls through to the date, so an option added to the
        // loop needs a branch of its own here.
        const std::string& stored = std::string(option) == "--project"    ? title.project
                                    : std::string(option) == "--engineer" ? title.engineer
                                                                          : title.date;
        // Stored texts are compared in UTF-8 whatever the charset they came in, so the Shift-JIS
        // cases also prove the conversion.
        EXPECT_EQ(stored, c.stored);
      } else {
        // The quoted value keeps the charset it was given in: 41 half-width kana in Shift-JIS come
        // back as the same 41 bytes. Length and control characters are separate reasons: 39
        // letters and DEL make 40 characters, within the limit, and are refused for the DEL.
        EXPECT_EQ(parsed.error, std::string(option) + ": '" + c.quoted + "' " + c.reason);
      }
    }
  }
}

TEST(TableOptions, TheBasisIsTodaysUnlessGivenAndIsReadInItsUnits) {
  ParsedOptions plain = parse({"--ix", "200", "--zx", "40"});
  ASSERT_EQ(plain.error, "");
  const DesignBasis& today = plain.options.run.basis;
  EXPECT_EQ(today.units, Units::Kgf);
  EXPECT_EQ(today.deflection, 300);
  EXPECT_EQ(today.cantileverDeflection, 200);
  // Stress and modulus hold no value at all unless given, unlike the two deflection limits, which
  // start from numbers. Code that reads them has to test for a value first.
  EXPECT_FALSE(today.allowableStress);
  EXPECT_FALSE(today.modulus);
  EXPECT_FALSE(plain.options.run.allRows);
  // Given in any order; the stress and modulus are in the units given with them.
  ParsedOptions given = parse({"--allowable-stress", "160", "--ix", "200", "--zx", "40",
                               "--deflection=250", "--cantilever-deflection", "150", "--modulus",
                               "2.05E5", "--units", "si", "--all-rows", "--format", "csv"});
  ASSERT_EQ(given.error, "");
  const DesignBasis& basis = given.options.run.basis;
  EXPECT_EQ(basis.units, Units::Si);
  EXPECT_EQ(basis.deflection, 250);
  EXPECT_EQ(basis.cantileverDeflection, 150);
  // The number is stored as typed, with no conversion: 160 stays 160 with the units recorded
  // beside it, although --units comes later in the list than the stress.
  EXPECT_EQ(*basis.allowableStress, 160.0f);
  // 2.05E5 is 2.05 x 100000 = 205000, a whole number a single-precision real holds exactly, so
  // plain equality is enough.
  EXPECT_EQ(*basis.modulus, 205000.0f);
  EXPECT_TRUE(given.options.run.allRows);
  // The report as printed takes --all-rows and the units it is in.
  EXPECT_EQ(parse({"--ix", "1", "--zx", "1", "--all-rows", "--units", "kgf"}).error, "");
}

TEST(TableOptions, WhatTheFieldRefusesOrWouldNotReadWholeIsRefused) {
  // Two of these fail by length alone: "12345678901" is eleven digits, and "1 2 3 4 5 6" is six
  // digits and five blanks, again eleven characters for ten columns. "1E39" is beyond the largest
  // single-precision real, about 3.4E38.
  const char* refused[] = {"abc",   "1a",  "1.5E",        "1.5-",        "1.2.3", "..",   "1E39",
                           "-1E39", "1,5", "12345678901", "1 2 3 4 5 6", "1\n2",  "0x10", "1e"};
  for (const char* value : refused) {
    ParsedOptions parsed = parse({"--ix", "200", "--zx", value});
    // A line end is spelled out: the refusal stays one line.
    std::string shown = value;
    // Replaces the first line end only, which is enough while no value in the list holds more than
    // one.
    if (const std::size_t lf = shown.find('\n'); lf != std::string::npos)
      shown.replace(lf, 1, "\\n");
    // Only the option and the quoted value are looked for, since the reason that follows differs
    // from value to value.
    EXPECT_NE(parsed.error.find("--zx: '" + shown + "'"), std::string::npos)
        << value << ": " << parsed.error;
  }
}

TEST(TableOptions, TheNameIsStoredAsTheTextFieldStoresIt) {
  // Nine two-byte characters leave two of the twenty bytes free. With one letter in front a single
  // byte remains: a half-width kana fits in it, but a further あ does not, and a blank takes its
  // place.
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
      // A longer name is cut where the field ends, as the dialogue's field takes a longer
      // line, and kept whole for the formats beside the report.
      {"ABCDEFGHIJKLMNOPQRSTU", Charset::Utf8, "ABCDEFGHIJKLMNOPQRST"},
      {"aあああああああああああ", Charset::Utf8, "a" + nineA + " "},
      {std::string(40, 'x'), Charset::Utf8, std::string(20, 'x')},
  };
  for (const Case& c : cases) {
    ParsedOptions parsed = parse({"--ix", "1", "--zx", "1", "--name", c.given}, c.charset);
    ASSERT_EQ(parsed.error, "") << c.given;
    // The length is given outright because the name is a blank-filled field: a name of twenty
    // letters fills it to the last byte, with no room for a terminator.
    EXPECT_EQ(std::string(parsed.options.section.name, 20), c.stored) << c.given;
  }
  ParsedOptions unnamed = parse({"--ix", "1", "--zx", "1"});
  EXPECT_EQ(std::string(unnamed.options.section.name, 20), blanks(20));
  const auto times = [](std::size_t n, const std::string& text) {
    std::string all;
    for (std::size_t i = 0; i < n; ++i) all += text;
    return all;
  };
  // The limit counts characters, not bytes, and lies above the field's twenty bytes: 21 to 40
  // letters are accepted and cut for the field, while 41 are refused. The last text is one letter
  // and 40 kana, 41 characters in all.
  for (const std::string& tooLong :
       {std::string(41, 'x'), times(41, "折"), "a" + times(40, "あ")}) {
    EXPECT_EQ(parse({"--ix", "1", "--zx", "1", "--name", tooLong}).error,
              "--name: '" + tooLong + "' is longer than 40 characters");
  }
  // A line end is refused in a name, although a tab is stored as it is in the cases above.
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--name", "a\nb"}).error.find("line end"),
            std::string::npos);
}

TEST(TableOptions, FormatsOutputsAndTheirForms) {
  // Mixes the two ways of giving a value, after an equals sign and as the next argument, and uses
  // the short form of --output.
  ParsedOptions parsed = parse({"--ix=200", "--zx", "40", "--format=json", "-o", "t.json"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.section.ix, 200.0f);
  EXPECT_EQ(parsed.options.format, findFormat("json"));
  EXPECT_EQ(parsed.options.output, "t.json");
  // With neither option given, the output is "-" and the format is text.
  EXPECT_EQ(parse({"--ix", "1", "--zx", "1"}).options.output, "-");
  EXPECT_EQ(parse({"--ix", "1", "--zx", "1"}).options.format, findFormat("text"));
  EXPECT_TRUE(
      parse({"--ix", "1", "--zx", "1", "--format", "csv", "--bom"}).options.formatOptions.bom);
  EXPECT_EQ(parse({"--help"}).error, "") << "help needs no values";
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--output", ""}).error, "");
  // Format names are matched by case: csv is known, CSV is not.
  EXPECT_NE(parse({"--ix", "1", "--zx", "1", "--format", "CSV"}).error, "");
  EXPECT_TRUE(
      parse({"--ix", "1", "--zx", "1", "--format", "csv", "--meta"}).options.formatOptions.meta);
}

// The same as parse but for the check command, with UTF-8 names, and returning only the message;
// an empty one means the arguments were accepted.
std::string checkError(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return parseOptions(*findCommand("check"), argv, Charset::Utf8).error;
}

TEST(CheckOptions, TheCaseIsRequiredAndAboveZero) {
  const std::vector<std::string> section = {"--ix", "200", "--zx", "40"};
  // Copies the section values on each call, so the cases cannot affect one another. It holds
  // section by reference and must not outlive it.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = section;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  EXPECT_EQ(checkError(with({"--load", "300"})),
            "--span: no value given; the case's span (m) is required");
  EXPECT_EQ(checkError(with({"--span", "3"})),
            "--load: no value given; the case's load is required");
  EXPECT_EQ(checkError(with({"--span", "0", "--load", "300"})), "--span: '0' is not above zero");
  EXPECT_EQ(checkError(with({"--span", "3", "--load", "-1"})), "--load: '-1' is not above zero");
  EXPECT_EQ(checkError(with({"--span", "3", "--load", "300", "--support", "fixed"})),
            "--support: 'fixed' is not one of simple, continuous, cantilever, all");
  // The formats differ by command: svg is among those the span command offers, but check refuses
  // it and lists its own four.
  EXPECT_EQ(checkError(with({"--span", "3", "--load", "300", "--format", "svg"})),
            "--format: 'svg' is not one of text, csv, json, pdf");
  EXPECT_EQ(checkError(with({"--span", "3", "--load", "300", "--all-rows"})),
            "unknown option '--all-rows'");
  EXPECT_EQ(checkError(with({"--span", "3", "--load", "300", "--span", "4"})),
            "--span: given more than once");
  // check's text is its own and takes the basis.
  EXPECT_EQ(
      checkError(with({"--span", "3", "--load", "3000", "--units", "si", "--deflection", "200"})),
      "");
  // Kept as a named list, not passed through checkError, because the parsed query is examined and
  // the last argument is exchanged below.
  std::vector<const char*> argv = {"--ix", "1",      "--zx", "1",         "--span",
                                   "3",    "--load", "1",    "--support", "cantilever"};
  ParsedOptions parsed = parseOptions(*findCommand("check"), argv, Charset::Utf8);
  ASSERT_EQ(parsed.error, "");
  // Stops the test here if no support was stored, since the next line dereferences it.
  ASSERT_TRUE(parsed.options.query.support);
  // The support is stored as an index into the span table's supports. Comparing the key found
  // there, not the number, keeps the test valid if their order changes.
  EXPECT_EQ(kSpanTable.supports[*parsed.options.query.support].key, "cantilever");
  // Index 9 is the value after --support: four option and value pairs fill 0 to 7, and --support
  // itself is 8. The choice "all" is then expected to leave the support without a value, not to
  // store an index.
  argv[9] = "all";
  EXPECT_FALSE(parseOptions(*findCommand("check"), argv, Charset::Utf8).options.query.support);
}

}  // namespace
}  // namespace roofspan
