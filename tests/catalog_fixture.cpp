/*
 * Reads the fixture catalogue and runs the built program, so that tests can compare a catalogue's
 * output with that of the single table commands. The file is split into lines, then fields, then
 * sections, without using the program's own reader, so a fault there cannot hide itself. A section
 * read this way can be handed back as command options to get the expected table.
 */
#include "tests/catalog_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace roofspan::testing {
namespace {

std::vector<std::string> splitRecord(const std::string& line) {
  // Starting with one field means an empty line gives one empty field, and "a," gives two.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The doubled quote has to be tested before the single one, which would otherwise close the
    // field: "a ""b""" gives a "b".
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

std::string fixturePath() { return ROOFSPAN_CATALOG_FIXTURE; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  // A final line end adds no empty line, and an empty text gives no lines.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::vector<FixtureSection> fixtureSections(const std::vector<std::string>& defaultTables) {
  std::ifstream in(fixturePath(), std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // This is an EXPECT because ASSERT cannot be used in a function that returns a value. An
  // unreadable file gives an empty text, which fails here and yields no sections.
  EXPECT_TRUE(
      text.starts_with("\xEF\xBB\xBF"
                       "name,t,Ix,Zx,table\n"));
  std::vector<std::string> lines = linesOf(text);
  std::vector<FixtureSection> sections;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = splitRecord(lines[i]);
    EXPECT_EQ(fields.size(), 5u) << lines[i];
    FixtureSection& section = sections.emplace_back();
    section.line = i + 1;
    section.name = fields[0];
    section.t = fields[1];
    section.ix = fields[2];
    section.zx = fields[3];
    if (fields[4].empty()) {
      section.tables = defaultTables;
    } else {
      // Each test excludes only the other table's name, so "both" passes the two of them.
      if (fields[4] != "load") section.tables.emplace_back("span");
      if (fields[4] != "span") section.tables.emplace_back("load");
    }
    section.faults = section.name == "FAULT";
  }
  return sections;
}

ChildResult roofspan(const std::vector<std::string>& arguments, const std::string& input) {
  ChildOptions options;
  options.argv.push_back(ROOFSPAN_BINARY);
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  // An empty input cannot be told from none: either way the child's standard input is closed.
  if (input.empty()) {
    options.inputClosed = true;
  } else {
    options.input = input;
  }
  options.printer = false;
  options.unsetEnvironment = {"LANG", "LC_CTYPE"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  options.timeoutMilliseconds = 60000;
  return runChild(options);
}

std::string tableCommandOutput(const FixtureSection& section, const std::string& table,
                               const std::string& format) {
  ChildResult run = roofspan({table, "--name", section.name, "--t", section.t, "--ix", section.ix,
                              "--zx", section.zx, "--format", format});
  EXPECT_EQ(run.status, 0) << section.name << " " << table << ": " << run.errorOutput;
  return run.output;
}

}  // namespace roofspan::testing
