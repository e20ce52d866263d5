// The engine's requests and results: what it makes, its media types and file names, its
// faults as values, and a catalogue streamed into parts its caller gives.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/csv_reader.h"
#include "engine/catalog_run.h"
#include "engine/option_help.h"
#include "engine/option_table.h"
#include "platform/memory_device.h"

namespace roofspan {
namespace {

Request requestOf(const std::vector<std::string>& words, Charset textCharset = Charset::Utf8) {
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < words.size(); ++i) arguments.push_back(words[i].c_str());
  ParsedOptions parsed = parseOptions(*findCommand(words[0]), arguments, Charset::Utf8);
  EXPECT_EQ(parsed.error, "") << words[0];
  Request request = parsed.options;
  request.formatOptions.textCharset = textCharset;
  return request;
}

TEST(Engine, AnOutputIsItsBytesWithTheMediaTypeAndFileNameOfItsFormat) {
  struct Case {
    std::vector<std::string> words;
    Charset text;
    std::string mediaType;
    std::string fileName;
    int status;
  } cases[] = {
      {{"span", "--ix", "200", "--zx", "40", "--name", "V-200", "--format", "csv"},
       Charset::Utf8,
       "text/csv; charset=utf-8",
       "V-200-span.csv",
       0},
      {{"load", "--ix", "200", "--zx", "40", "--format", "json"},
       Charset::Utf8,
       "application/json",
       "section-load.json",
       0},
      {{"span", "--ix", "200", "--zx", "40", "--name", "a/b"},
       Charset::EucJp,
       "text/plain; charset=EUC-JP",
       "a_b-span.txt",
       0},
      {{"load", "--ix", "200", "--zx", "40"},
       Charset::ShiftJis,
       "text/plain; charset=Shift_JIS",
       "section-load.txt",
       0},
      {{"span", "--ix", "200", "--zx", "40", "--format", "svg"},
       Charset::Utf8,
       "image/svg+xml",
       "section-span.svg",
       0},
      {{"load", "--ix", "200", "--zx", "40", "--format", "printout"},
       Charset::Utf8,
       "application/pdf",
       "section-load.pdf",
       0},
      // 300 kg/m2 at 3.0 m holds on the simple beam (398 allowed), not on the cantilever.
      {{"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--support",
        "simple", "--format", "json"},
       Charset::Utf8,
       "application/json",
       "check.json",
       0},
      {{"check", "--ix", "200", "--zx", "40", "--span", "3.0", "--load", "300", "--support",
        "cantilever", "--format", "csv"},
       Charset::Utf8,
       "text/csv; charset=utf-8",
       "check.csv",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.fileName);
    const Result result = makeOutput(requestOf(c.words, c.text));
    ASSERT_TRUE(result.output) << result.fault->message;
    EXPECT_FALSE(result.fault);
    EXPECT_FALSE(result.output->bytes.empty());
    EXPECT_EQ(result.output->mediaType, c.mediaType);
    EXPECT_EQ(result.output->fileName, c.fileName);
    EXPECT_EQ(result.output->status, c.status);
  }
}

TEST(Engine, ARunTimeErrorOfARowIsTheRequestsFaultWithItsReportAndStatus) {
  // Ix of 10^38 makes the first row's simple-beam load 384 E Ix / (15 L^3), 5.4E39
  // kg/m2 at L = 100 cm: beyond single precision. At 3.0 m it is 2.0E38, a float, but
  // 2^63 or more, which no integer load holds: the invalid fault.
  const Result overflow = makeOutput(requestOf({"span", "--ix", "1E38", "--zx", "40"}));
  ASSERT_TRUE(overflow.fault);
  EXPECT_FALSE(overflow.output);
  EXPECT_EQ(overflow.fault->kind, FaultKind::RunTime);
  EXPECT_EQ(overflow.fault->message, "run-time error M6104: MATH - floating-point error: overflow");
  EXPECT_EQ(overflow.fault->status, 132);
  EXPECT_EQ(overflow.fault->code, ErrorCode::FloatOverflow);
  const Result check = makeOutput(
      requestOf({"check", "--ix", "1E38", "--zx", "40", "--span", "3", "--load", "300"}));
  ASSERT_TRUE(check.fault);
  EXPECT_EQ(check.fault->message, "run-time error M6101: MATH - floating-point error: invalid");
  EXPECT_EQ(check.fault->status, 129);
}

// Every option a command takes is in its help, on a line of its own that starts with
// its names, its description starting in column 21 (on the next line for a long name);
// none it does not take is.
TEST(OptionHelp, ListsEveryOptionTheCommandTakesAndNoOther) {
  for (const CommandSpec& command : commandSpecs()) {
    SCOPED_TRACE(std::string(command.word));
    const std::string help = commandHelp(command);
    for (const OptionSpec& spec : optionSpecs()) {
      std::string names = spec.alias.empty() ? "" : std::string(spec.alias) + ", ";
      names += spec.name;
      if (!spec.value.empty()) names += " " + std::string(spec.value);
      const std::size_t at = help.find("\n  " + names + (names.size() < 18 ? " " : "\n"));
      EXPECT_EQ(at != std::string::npos, takesOption(command, spec.option)) << names;
      if (at == std::string::npos) continue;
      const std::size_t line = at + 1;
      const std::size_t description =
          names.size() < 18 ? line + 21 : help.find('\n', line) + 1 + 21;
      EXPECT_NE(help[description], ' ') << names;
      EXPECT_EQ(help.substr(description - 2, 2), "  ") << names;
    }
  }
}

// Parts kept in storage, each under the name the engine gives it.
class KeptParts final : public CatalogParts {
 public:
  bool open() override {
    opened = true;
    return true;
  }
  OutputDevice* part(std::string_view fileName) override {
    names.emplace_back(fileName);
    return &parts[std::string(fileName)];
  }
  bool good() override { return true; }
  bool finish(bool whole) override {
    finished = whole;
    return true;
  }
  bool opened = false;
  bool finished = false;
  std::vector<std::string> names;
  std::map<std::string, MemoryDevice> parts;
};

class NotedProgress final : public CatalogProgress {
 public:
  bool stopped() override { return tablesBeforeStop-- == 0; }
  void sectionDone(std::size_t done, std::size_t total) override {
    sections.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  void allDone() override { all = true; }
  void note(std::string_view line) override { notes.emplace_back(line); }
  int tablesBeforeStop = -1;  // never
  std::vector<std::string> sections;
  std::vector<std::string> notes;
  bool all = false;
};

Request catalogRequest(const std::string& format, bool split) {
  Request request = requestOf({"catalog", "x.csv", "--format", format, "--date", "2024-05-01"});
  request.catalog.name = "x.csv";
  request.catalog.split = split;
  return request;
}

// The catalogue checked, then run, as the command line runs it.
CatalogEnd checkedRun(const Request& request, const std::string& text, CatalogParts& parts,
                      CatalogProgress& progress) {
  TextInput input(text);
  const CatalogCheck checked = checkCatalog(request, input);
  if (checked.fault) return {checked.fault->status, checked.fault};
  return runCatalog(request, checked.summary, input, parts, progress);
}

constexpr const char* kCatalog =
    "name,t,ix,zx,table\n"
    "V-200,1.2,200,40,span\n"
    "v-200,1.2,200,40,both\n"  // the same name in another case: a file of its own
    "FAULT,1,1E38,40,span\n";

TEST(EngineCatalog, SplitPartsAreNamedBySectionAndTableAndAFaultIsNotedWithItsLine) {
  KeptParts parts;
  NotedProgress progress;
  const CatalogEnd end = checkedRun(catalogRequest("csv", true), kCatalog, parts, progress);
  EXPECT_FALSE(end.fault);
  EXPECT_EQ(end.status, 1) << "a table was not written";
  EXPECT_TRUE(parts.opened);
  EXPECT_TRUE(parts.finished);
  EXPECT_EQ(parts.names,
            (std::vector<std::string>{"V-200-span.csv", "v-200-2-span.csv", "v-200-2-load.csv"}));
  // Each part is the table command's CSV: its header, then the rows.
  EXPECT_TRUE(parts.parts["V-200-span.csv"].bytes.starts_with("スパン (m),単純梁 L/300 (kg/m²),"));
  EXPECT_EQ(progress.sections, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
  EXPECT_TRUE(progress.all);
  EXPECT_EQ(progress.notes,
            (std::vector<std::string>{
                "x.csv, line 4 (FAULT, span): run-time error M6104: MATH - floating-point "
                "error: overflow",
                "3 of 4 tables written; 1 of 3 sections with a table not written"}));
}

TEST(EngineCatalog, OneDocumentIsOnePartAndAStopEndsTheRunBeforeTheNextTable) {
  KeptParts parts;
  NotedProgress progress;
  progress.tablesBeforeStop = 2;
  const CatalogEnd end = checkedRun(catalogRequest("json", false), kCatalog, parts, progress);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(parts.names, std::vector<std::string>{"catalog.json"});
  EXPECT_FALSE(parts.finished) << "a stopped run completes no part";
  EXPECT_FALSE(progress.all);
  // The document's head and the first two tables (the first section's span table and
  // the second's), and no more.
  const std::string& json = parts.parts["catalog.json"].bytes;
  EXPECT_TRUE(json.starts_with("{\n  \"schema\": 1,")) << json.substr(0, 20);
  std::size_t tables = 0;
  for (std::size_t at = json.find("{\"table\":"); at != std::string::npos;
       at = json.find("{\"table\":", at + 1)) {
    ++tables;
  }
  EXPECT_EQ(tables, 2u);
}

TEST(EngineCatalog, ACatalogueThatCannotBeReadIsTheFaultAndNothingIsOpened) {
  KeptParts parts;
  NotedProgress progress;
  const CatalogEnd end =
      checkedRun(catalogRequest("pdf", false), "name,t,ix,zx\nA,1,2O0,40\n", parts, progress);
  ASSERT_TRUE(end.fault);
  EXPECT_EQ(end.fault->kind, FaultKind::Input);
  EXPECT_EQ(end.fault->status, 2);
  EXPECT_EQ(end.fault->message, "x.csv, line 2, column 3 (ix): '2O0' is not a number");
  EXPECT_FALSE(parts.opened);
  EXPECT_TRUE(parts.names.empty());
}

}  // namespace
}  // namespace roofspan
