// Fuzzes `roofspan catalog` end to end, in process, on any file: every format, to one
// file or --split into a directory, with the tables, the units and --all-rows of the
// input's choosing. The status must be the one documented for what the file holds: 2,
// with nothing written, for a catalogue that cannot be read or a bad cell; else 1 when
// a table ends in a fault (each told on a line of its own, then a count), 0 otherwise.
// The documents must be whole, holding every table that did not fault: the CSV parsed
// with a header and every row, the JSON every table (read back from its compact form),
// the PDF complete with a page for each; each file of --split is what the table command
// writes for its table. No file is left beside them, temporary or other; every message is one line.
//
// What is already where a file goes (-o's file, or the first file of --split) is
// replaced by the whole new document, or left as it was with the status 1 and a line
// that says why: a file, a read-only file, a directory, a link to a file, a link to
// nothing.
//
// Input: byte 0 the options (bits 0-1 the format, pdf, csv or json; bit 2 --split;
// bits 3-4 --tables span, load or both, or none; bit 5 --all-rows; bit 6 --units si;
// bit 7 --bom); byte 1 what is in the output's place (bits 0-2); the rest is the
// catalogue's file.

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

#include "commands/catalog_file.h"
#include "commands/catalog_writers.h"
#include "commands/table_formats.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "fuzz/rfc4180.h"
#include "tables/table_model.h"
#include "tests/compact_json.h"
#include "textio/run_time_error.h"

namespace {

namespace fs = std::filesystem;
using roofspan::TableSpec;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("catalog run", what, input, detail);
}

const fs::path& workDirectory() { return roofspan::fuzz::workDirectory("catalog"); }

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Run {
  std::string format;  // pdf, csv, json
  bool split = false;
  std::vector<const TableSpec*> tables;  // the tables of a section without its own
  roofspan::TableRun run;
  bool bom = false;
  roofspan::FormatOptions options;  // as the table commands' formats take them
  std::vector<std::string> arguments;
};

Run runOf(std::uint8_t options, const fs::path& file) {
  Run run;
  constexpr const char* kFormats[] = {"pdf", "csv", "json", "csv"};
  run.format = kFormats[options & 3];
  run.split = (options & 4) != 0;
  run.arguments = {file.string(), "--format", run.format};
  const std::vector<const TableSpec*> both(roofspan::tableSpecs().begin(),
                                           roofspan::tableSpecs().end());
  run.tables = both;
  switch ((options >> 3) & 3) {
    case 1:
      run.arguments.insert(run.arguments.end(), {"--tables", "span"});
      run.tables = {&roofspan::tableSpec(roofspan::TableKind::Span)};
      break;
    case 2:
      run.arguments.insert(run.arguments.end(), {"--tables", "load"});
      run.tables = {&roofspan::tableSpec(roofspan::TableKind::Load)};
      break;
    case 3:
      run.arguments.insert(run.arguments.end(), {"--tables", "span,load"});
      break;
    default:
      break;
  }
  run.run.allRows = (options & 32) != 0;
  if (run.run.allRows) run.arguments.emplace_back("--all-rows");
  if ((options & 64) != 0) {
    run.run.basis.units = roofspan::Units::Si;
    run.arguments.insert(run.arguments.end(), {"--units", "si"});
  }
  run.bom = (options & 128) != 0 && run.format == "csv";
  if (run.bom) run.arguments.emplace_back("--bom");
  run.options.bom = run.bom;
  const fs::path out = workDirectory() / (run.split ? "split" : "out");
  if (run.split) {
    run.arguments.insert(run.arguments.end(), {"--split", out.string()});
  } else {
    run.arguments.insert(run.arguments.end(), {"-o", out.string()});
  }
  run.arguments.insert(run.arguments.end(), {"--date", "2024-05-01"});
  return run;
}

// The tables that did not fault, in the file's order.
std::vector<roofspan::TableModel> tablesOf(const roofspan::Catalog& catalog, const Run& run,
                                           std::size_t& faults) {
  std::vector<roofspan::TableModel> models;
  faults = 0;
  for (const roofspan::CatalogSection& entry : catalog.sections) {
    for (const TableSpec* table : entry.tables) {
      roofspan::TableRun tableRun = run.run;
      tableRun.allRows = tableRun.allRows && !table->allRowsHelp.empty();
      try {
        models.push_back(
            roofspan::buildTableModel(*table, entry.section, tableRun, entry.given.utf8));
      } catch (const roofspan::RunTimeFault&) {
        ++faults;
      }
    }
  }
  return models;
}

void checkPdf(const std::string& pdf, std::size_t sheets, const std::string& input) {
  if (!pdf.starts_with("%PDF-1.") || !pdf.ends_with("%%EOF\n")) fail("a PDF not whole", input, "");
  const std::size_t pages = pdf.find("/Type /Pages");
  const std::size_t count = pages == std::string::npos ? pages : pdf.find("/Count ", pages);
  if (count == std::string::npos || std::strtoul(pdf.c_str() + count + 7, nullptr, 10) < sheets) {
    fail("a PDF without a page for each table", input, "");
  }
}

void checkSingle(const std::string& document, const Run& run,
                 const std::vector<roofspan::TableModel>& models, const std::string& input) {
  if (run.format == "json") {
    if (!nlohmann::json::accept(document)) fail("the JSON does not parse", input, document);
    const nlohmann::json array =
        roofspan::testing::expandedCatalogTables(nlohmann::json::parse(document));
    if (!array.is_array() || array.size() != models.size()) fail("a JSON table missing", input, "");
    for (std::size_t i = 0; i < models.size(); ++i) {
      if (array[i] != nlohmann::json::parse(roofspan::tableJson(models[i], run.options))) {
        fail("a JSON table not the table command's", input, std::to_string(i));
      }
    }
  } else if (run.format == "csv") {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (run.bom != document.starts_with(kBom)) fail("the CSV's byte-order mark", input, "");
    const roofspan::fuzz::Reading csv =
        roofspan::fuzz::readRfc4180(std::string_view(document).substr(run.bom ? kBom.size() : 0));
    std::size_t rows = 1;
    for (const roofspan::TableModel& model : models) rows += model.rows.size();
    if (csv.error || csv.records.size() != rows || !document.ends_with("\r\n")) {
      fail("the CSV is not a header and every row", input, csv.error ? csv.error->reason : "");
    }
  } else {
    checkPdf(document, models.size(), input);
  }
}

void checkSplit(const fs::path& directory, const Run& run,
                const std::vector<roofspan::TableModel>& models, const std::string& input) {
  const std::vector<std::string> names = filesIn(directory);
  if (names.size() != models.size()) {
    fail("the split files are not one a table", input, std::to_string(names.size()));
  }
  std::vector<std::string> written;
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    if (name.starts_with(".") || !name.ends_with("." + run.format)) {
      fail("a file of another name among the split files", input, name);
    }
    written.push_back(contents(directory / name));
  }
  for (const roofspan::TableModel& model : models) {
    if (run.format == "csv") expected.push_back(roofspan::tableCsv(model, run.options));
    if (run.format == "json") expected.push_back(roofspan::tableJson(model, run.options));
  }
  if (run.format == "pdf") {
    for (const std::string& pdf : written) checkPdf(pdf, 1, input);
    return;
  }
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  if (written != expected) fail("a split file is not what its table command writes", input, "");
}

void checkMessages(const std::string& errors, int status, std::size_t faults, std::size_t tables,
                   const std::string& input) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = errors.find('\n', at);
    if (end == std::string::npos) fail("a message without its line end", input, errors);
    lines.push_back(errors.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string& line : lines) {
    if (!line.starts_with("roofspan catalog: ") ||
        std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
      fail("a message that is not one line of its own", input, errors);
    }
  }
  if (status == 0 && !lines.empty()) fail("a message after a run that went well", input, errors);
  if (status == 2 && lines.size() != 1) fail("a refused file is not one line", input, errors);
  if (status == 1) {
    const std::string count = "roofspan catalog: " + std::to_string(tables - faults) + " of " +
                              std::to_string(tables) + " tables written; ";
    if (lines.size() != faults + 1 || !lines.back().starts_with(count)) {
      fail("the faults are not told a line each and counted", input, errors);
    }
  }
}

// What is in the output's place before the run, and how it was.
enum class InPlace { Nothing, File, ReadOnlyFile, Directory, LinkToFile, LinkToNothing };

struct Before {
  InPlace kind = InPlace::Nothing;
  fs::path path;
};

constexpr std::string_view kOld = "old contents\n";

Before putInPlace(std::uint8_t choice, const fs::path& path) {
  constexpr InPlace kKinds[] = {InPlace::Nothing,   InPlace::File,       InPlace::ReadOnlyFile,
                                InPlace::Directory, InPlace::LinkToFile, InPlace::LinkToNothing,
                                InPlace::Nothing,   InPlace::File};
  Before before{kKinds[choice & 7], path};
  const fs::path target = workDirectory() / "target";
  switch (before.kind) {
    case InPlace::File:
    case InPlace::ReadOnlyFile:
      std::ofstream(path, std::ios::binary) << kOld;
      if (before.kind == InPlace::ReadOnlyFile) {
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      }
      break;
    case InPlace::Directory:
      fs::create_directory(path);
      break;
    case InPlace::LinkToFile:
      std::ofstream(target, std::ios::binary) << kOld;
      fs::create_symlink(target, path);
      break;
    case InPlace::LinkToNothing:
      fs::create_symlink(path.parent_path() / "nowhere", path);
      break;
    case InPlace::Nothing:
      break;
  }
  return before;
}

// Whether what was in place is as it was.
bool asItWas(const Before& before) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(before.path, error);
  switch (before.kind) {
    case InPlace::Nothing:
      return !fs::exists(status);
    case InPlace::File:
    case InPlace::ReadOnlyFile:
      return fs::is_regular_file(status) && contents(before.path) == kOld;
    case InPlace::Directory:
      return fs::is_directory(status) && fs::is_empty(before.path, error);
    case InPlace::LinkToFile:
      return fs::is_symlink(status) && contents(before.path) == kOld;
    case InPlace::LinkToNothing:
      return fs::is_symlink(status) && !fs::exists(before.path, error);
  }
  return false;
}

// The name --split gives the first table written: that of the first table that did not
// fault, under its section's stem (no section before it has a file).
std::string firstSplitName(const roofspan::TableModel& first, const Run& run) {
  return roofspan::splitFileStem(first.nameUtf8) + "-" + std::string(first.table->command) + "." +
         run.format;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string text = input.substr(2);
  const fs::path& work = workDirectory();
  fs::remove_all(work);
  fs::create_directories(work / "split");
  const fs::path file = work / "in.csv";
  std::ofstream(file, std::ios::binary) << text;
  const Run run = runOf(data[0], file);
  // What the catalogue holds, read as the command reads it.
  const roofspan::Catalog catalog = roofspan::readCatalog(text, run.tables);
  std::size_t faults = 0;
  const std::vector<roofspan::TableModel> models =
      catalog.error.empty() ? tablesOf(catalog, run, faults) : std::vector<roofspan::TableModel>{};
  // Every sheet is drawn: a few of them, so that a run stays short.
  if (run.format == "pdf" && models.size() > 3) return 0;
  const fs::path out = work / (run.split ? "split" : "out");
  Before before;
  if (!run.split) {
    before = putInPlace(data[1], out);
  } else if (!models.empty()) {
    before = putInPlace(data[1], out / firstSplitName(models.front(), run));
  }
  int status = -1;
  const std::string errors = roofspan::fuzz::outputsOf([&] {
                               status = roofspan::fuzz::runCommandLine("catalog", run.arguments);
                             }).errors;
  const int expected = !catalog.error.empty() ? 2 : faults > 0 ? 1 : 0;
  // A place the output cannot take: said, the status 1, and the place left as it was,
  // with nothing else written.
  const bool refused = status == 1 && before.kind != InPlace::Nothing &&
                       before.kind != InPlace::File && asItWas(before);
  if (refused) {
    const std::vector<std::string> names = filesIn(work / "split");
    if ((run.split && names.size() != 1) || errors.empty()) {
      fail("a refused output's place is not as it was", input, errors);
    }
    return 0;
  }
  if (status != expected) {
    fail("the status is not the documented one", input,
         std::to_string(status) + " for " + std::to_string(expected) + "\n" + errors);
  }
  checkMessages(errors, status, faults, models.size() + faults, input);
  const std::vector<std::string> left = filesIn(work);
  const std::vector<std::string> allowed = {"in.csv", "out", "split", "target"};
  for (const std::string& name : left) {
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      fail("a file left beside the output", input, name);
    }
  }
  if (status == 2) {
    if (!asItWas(before) || (!run.split && before.kind == InPlace::Nothing && fs::exists(out)) ||
        (run.split && !fs::is_empty(out))) {
      fail("a refused catalogue wrote something", input, "");
    }
    return 0;
  }
  if (run.split) {
    checkSplit(out, run, models, input);
  } else {
    checkSingle(contents(out), run, models, input);
  }
  return 0;
}
