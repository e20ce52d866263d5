#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/child_process.h"

namespace roofspan::testing {

// One section of tests/catalog_sections.csv, as the file gives it, and the tables its
// catalogue writes.
struct FixtureSection {
  std::size_t line = 0;
  std::string name, t, ix, zx;
  std::vector<std::string> tables;  // span, load, in that order
  bool faults = false;              // the one named FAULT: its table is a math error
};

// The sections of the fixture, read by the tests' own splitting of its lines: a
// byte-order mark, then one record a line, quotes doubled inside quoted fields. A
// section whose table cell is empty has the default tables.
std::vector<FixtureSection> fixtureSections(const std::vector<std::string>& defaultTables = {
                                                "span", "load"});

// The fixture file.
std::string fixturePath();

// The built program with the arguments, in a UTF-8 locale, no standard input unless
// given.
ChildResult roofspan(const std::vector<std::string>& arguments, const std::string& input = {});

// What `roofspan <table> --name ... --format <format>` writes for the section.
std::string tableCommandOutput(const FixtureSection& section, const std::string& table,
                               const std::string& format);

// The lines of a text, without their line ends (LF or CR LF).
std::vector<std::string> linesOf(const std::string& text);

}  // namespace roofspan::testing
