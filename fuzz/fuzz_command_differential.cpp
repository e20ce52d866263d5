// Fuzzes the ways one section's table can be had against each other, in process: the
// table command with -o FILE, the catalogue of that one section --split into a
// directory and to one CSV or JSON file, and the dialogue with the section typed in.
// For the same name, t, Ix and Zx (and the same units and --all-rows):
// - span or load --format csv/json -o FILE writes the very bytes of the catalogue's
//   split file, and the rows and the object of its one CSV and JSON;
// - a table that faults makes the command end with its run-time error report and the
//   catalogue tell that same report on its section's line, with status 1; a value one
//   refuses the other refuses too (status 2 both);
// - on today's basis the dialogue puts on the printer exactly the report bytes the
//   command's table has, and --format text is the pages of those bytes.
//
// Input: byte 0 the table (bit 0: load), SI units (bit 1), --all-rows (bit 2), --bom
// (bit 3); then the name, t, Ix and Zx, each a length byte and its bytes (a length of
// E0 or more: a value of the list below).

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "commands/report_text.h"
#include "engine/command_table.h"
#include "engine/option_table.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "fuzz/rfc4180.h"
#include "platform/message_text.h"
#include "platform/text_codec.h"
#include "tables/table_model.h"
#include "tests/compact_json.h"
#include "tests/fake_host.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("differential", what, input, detail);
}

constexpr const char* kValues[] = {"200",   "40",  "1.2",   "100",      "20",     "0.8",   "1E30",
                                   "1E-30", "365", "V-200", "折板88型", "3.4E38", "0.001", "1E10"};

std::vector<std::string> valuesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> values;
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t length = at < size ? data[at++] : 0;
    std::string value;
    if (length >= 0xE0) {
      value = kValues[(length - 0xE0) % std::size(kValues)];
    } else {
      const std::size_t n = std::min(length, size - std::min(at, size));
      value.assign(reinterpret_cast<const char*>(data + at), n);
      at += n;
    }
    values.push_back(value);
  }
  return values;
}

const fs::path& workDirectory() { return roofspan::fuzz::workDirectory("differential"); }

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string csvField(const std::string& text) {
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

struct Outcome {
  int status = -1;
  std::string errors;
};

Outcome run(const std::function<int()>& command) {
  Outcome outcome;
  outcome.errors = roofspan::fuzz::outputsOf([&] { outcome.status = command(); }).errors;
  return outcome;
}

// The report's words on one line, as the catalogue tells a fault: its lines joined.
std::string reportWords(const std::string& report) {
  std::string words;
  for (std::size_t at = 0; at < report.size();) {
    std::size_t end = report.find("\r\n", at);
    if (end == std::string::npos) end = report.size();
    if (end > at) words += (words.empty() ? "" : " ") + report.substr(at, end - at);
    at = end + 2;
  }
  return words;
}

std::vector<std::vector<std::string>> recordsOf(std::string_view csv, const std::string& input) {
  const roofspan::fuzz::Reading reading = roofspan::fuzz::readRfc4180(csv);
  if (reading.error) fail("a CSV that does not parse", input, reading.error->reason);
  std::vector<std::vector<std::string>> records;
  for (const roofspan::fuzz::Record& record : reading.records) {
    std::vector<std::string> fields;
    fields.reserve(record.fields.size());
    for (const roofspan::fuzz::Field& field : record.fields) fields.push_back(field.text);
    records.push_back(std::move(fields));
  }
  return records;
}

// The dialogue's printer bytes for the section typed in, on today's basis.
std::string printedByDialogue(bool load, const std::vector<std::string>& values) {
  static roofspan::testing::FakeHost host;
  std::string typed = std::string(load ? "2" : "1") + "\n1\n";
  typed += roofspan::cp932FromUtf8(values[0]) + "\n";
  for (std::size_t i = 1; i < 4; ++i) typed += values[i] + "\n";
  typed += "3\n3\n";
  host.start({typed});
  const int status = host.run([&] { roofspan::MainMenu(host.runtime()); });
  return status == 0 ? host.printer.bytes : std::string();
}

}  // namespace

// The command line reads the name in the catalogue's character set.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return ::setenv("LC_ALL", "C.UTF-8", 1); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> values = valuesOf(data + 1, size - 1);
  for (const std::string& value : values) {
    // No argument holds a NUL; a line end, an empty cell or bytes that are not UTF-8
    // the catalogue's file holds otherwise than an argument does.
    if (value.empty() || value.find_first_of(std::string("\0\r\n", 3)) != std::string::npos ||
        value.find_first_not_of(" \t") == std::string::npos) {
      return 0;
    }
    for (std::size_t at = 0; at < value.size();) {
      const std::size_t length = roofspan::fuzz::utf8Length(value, at);
      if (length == 0) return 0;
      at += length;
    }
  }
  const bool load = (data[0] & 1) != 0;
  const bool si = (data[0] & 2) != 0, allRows = (data[0] & 4) != 0 && !load;
  const bool bom = (data[0] & 8) != 0;
  const std::string command = load ? "load" : "span";
  const roofspan::TableSpec& table =
      roofspan::tableSpec(load ? roofspan::TableKind::Load : roofspan::TableKind::Span);
  const fs::path& work = workDirectory();
  fs::remove_all(work);
  fs::create_directories(work / "split");
  std::ofstream(work / "in.csv", std::ios::binary)
      << "name,t,ix,zx,table\n"
      << csvField(values[0]) << "," << csvField(values[1]) << "," << csvField(values[2]) << ","
      << csvField(values[3]) << "," << command << "\n";
  std::vector<std::string> basis;
  if (si) basis.insert(basis.end(), {"--units", "si"});
  if (allRows) basis.emplace_back("--all-rows");
  const auto commandWith = [&](const std::vector<std::string>& more) {
    std::vector<std::string> words = {"--name", values[0], "--t",  values[1],
                                      "--ix",   values[2], "--zx", values[3]};
    words.insert(words.end(), basis.begin(), basis.end());
    words.insert(words.end(), more.begin(), more.end());
    return run([&, words] { return roofspan::fuzz::runCommandLine(command, words); });
  };
  const auto catalogWith = [&](const std::vector<std::string>& more) {
    std::vector<std::string> words = {(work / "in.csv").string()};
    words.insert(words.end(), basis.begin(), basis.end());
    words.insert(words.end(), more.begin(), more.end());
    return run([&, words] { return roofspan::fuzz::runCommandLine("catalog", words); });
  };
  const std::vector<std::string> bomOption =
      bom ? std::vector<std::string>{"--bom"} : std::vector<std::string>{};
  std::vector<std::string> csvOptions = {"--format", "csv", "-o", (work / "t.csv").string()};
  csvOptions.insert(csvOptions.end(), bomOption.begin(), bomOption.end());
  const Outcome csv = commandWith(csvOptions);
  const Outcome json = commandWith({"--format", "json", "-o", (work / "t.json").string()});
  std::vector<std::string> splitCsv = {"--format", "csv", "--split", (work / "split").string()};
  splitCsv.insert(splitCsv.end(), bomOption.begin(), bomOption.end());
  const Outcome catalogCsv = catalogWith(splitCsv);
  if (csv.status != json.status)
    fail("csv and json end otherwise", input, csv.errors + json.errors);
  if (csv.status == 2) {
    if (catalogCsv.status != 2)
      fail("the catalogue takes what the command refuses", input, catalogCsv.errors);
    return 0;
  }
  if (catalogCsv.status == 2)
    fail("the catalogue refuses what the command takes", input, catalogCsv.errors);
  if (csv.status != 0) {
    // The command's report, and the catalogue's line for the section.
    const std::string told = ", line 2 (" + roofspan::escapedText(values[0]) + ", " + command +
                             "): " + reportWords(csv.errors);
    if (catalogCsv.status != 1 || catalogCsv.errors.find(told) == std::string::npos) {
      fail("the catalogue tells another fault than the command", input,
           csv.errors + "\n" + catalogCsv.errors);
    }
    return 0;
  }
  if (catalogCsv.status != 0 || !catalogCsv.errors.empty())
    fail("the catalogue faults", input, catalogCsv.errors);
  // --split: the command's very bytes.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(work / "split"))
    files.push_back(entry.path());
  if (files.size() != 1 || contents(files[0]) != contents(work / "t.csv")) {
    fail("the split CSV is not the command's", input, "");
  }
  fs::remove_all(work / "split");
  fs::create_directories(work / "split");
  const Outcome catalogJson =
      catalogWith({"--format", "json", "--split", (work / "split").string()});
  files.clear();
  for (const fs::directory_entry& entry : fs::directory_iterator(work / "split"))
    files.push_back(entry.path());
  if (catalogJson.status != 0 || files.size() != 1 ||
      contents(files[0]) != contents(work / "t.json")) {
    fail("the split JSON is not the command's", input, catalogJson.errors);
  }
  // One CSV: the section and the table in front of each of the command's rows.
  std::vector<std::string> allCsv = {"--format", "csv", "-o", (work / "all.csv").string()};
  allCsv.insert(allCsv.end(), bomOption.begin(), bomOption.end());
  if (catalogWith(allCsv).status != 0) fail("the catalogue's CSV", input, "");
  const std::size_t skip = bom ? 3 : 0;
  const std::string all = contents(work / "all.csv"), own = contents(work / "t.csv");
  const auto catalogRows =
      recordsOf(std::string_view(all).substr(std::min(skip, all.size())), input);
  const auto commandRows =
      recordsOf(std::string_view(own).substr(std::min(skip, own.size())), input);
  if (catalogRows.size() != commandRows.size()) fail("the catalogue's CSV rows", input, "");
  for (std::size_t r = 1; r < commandRows.size(); ++r) {
    const std::vector<std::string>& row = catalogRows[r];
    if (row.size() != 5 + commandRows[r].size() || row[4] != command ||
        !std::equal(commandRows[r].begin(), commandRows[r].end(), row.begin() + 5) ||
        !std::equal(row.begin(), row.begin() + 5, catalogRows[1].begin())) {
      fail("a row of the catalogue's CSV is not the command's", input, std::to_string(r));
    }
  }
  // One JSON: the command's object, read back from the catalogue's compact one.
  if (catalogWith({"--format", "json", "-o", (work / "all.json").string()}).status != 0) {
    fail("the catalogue's JSON", input, "");
  }
  const nlohmann::json array = roofspan::testing::expandedCatalogTables(
      nlohmann::json::parse(contents(work / "all.json")));
  if (array.size() != 1 || array[0] != nlohmann::json::parse(contents(work / "t.json"))) {
    fail("the catalogue's JSON is not the command's", input, "");
  }
  if (si || allRows) return 0;
  // The dialogue, on today's basis, as the command's report.
  const roofspan::ParsedOptions parsed = roofspan::parseOptions(
      *roofspan::findCommand(command),
      std::vector<const char*>{"--name", values[0].c_str(), "--t", values[1].c_str(), "--ix",
                               values[2].c_str(), "--zx", values[3].c_str()},
      roofspan::Charset::Utf8);
  const std::string report =
      roofspan::reportBytes(roofspan::buildTableModel(table, parsed.options.section));
  if (printedByDialogue(load, values) != report)
    fail("the dialogue prints another report", input, "");
  if (commandWith({"--format", "text", "-o", (work / "t.txt").string()}).status != 0) {
    fail("the text", input, "");
  }
  std::string pages;
  bool first = true;
  for (const std::vector<std::string>& page : roofspan::printedPages(report)) {
    if (!first) pages += "\n";  // the page break
    first = false;
    for (const std::string& line : page) pages += line + "\n";
  }
  if (contents(work / "t.txt") != pages) fail("the text is not the report's pages", input, "");
  return 0;
}
