// Fuzzes every message the program writes about what it was given: the program's own
// arguments, the table commands' and check's options and their output files, the
// catalogue's file, cells, output file and directory, and the printed pages' file.
// Each is run in process on values made from the input (any bytes, and long values
// of a repeated piece), its standard error read, and every message must be one line:
// no control byte (C0, DEL; in UTF-8 also U+0080 to U+009F) before its line end, which
// is LF or CR LF (CR LF for the printer's), and no more than 60 characters in a row of
// any value given.
//
// Input: byte 0 chooses what runs (modulo 5: the program's arguments, a table command,
// check, the catalogue, the printed pages' file); then values, each a byte (bit 7: a
// long one, its piece repeated as many times as the next byte says, times 8) and a
// length byte and the value's bytes.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "fuzz/rfc4180.h"
#include "platform/pending_file.h"
#include "tests/fake_host.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("messages", what, input, detail);
}

struct Value {
  std::string text;
  std::string piece;  // of a long value: what it repeats
};

std::vector<Value> valuesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<Value> values;
  for (std::size_t at = 0; at + 1 < size && values.size() < 12;) {
    const std::uint8_t kind = data[at++];
    const std::size_t wanted = data[at++] % 80;
    const std::size_t length = std::min(wanted, size - at);
    Value value{std::string(reinterpret_cast<const char*>(data + at), length), {}};
    at += length;
    if (const std::size_t nul = value.text.find('\0'); nul != std::string::npos) {
      value.text.resize(nul);  // no argument holds a NUL
    }
    if ((kind & 0x80) != 0 && !value.text.empty()) {
      value.piece = value.text;
      const std::size_t times = std::size_t{8} * (1 + (at < size ? data[at++] : 0));
      value.text.clear();
      for (std::size_t i = 0; i < times; ++i) value.text += value.piece;
    }
    values.push_back(std::move(value));
  }
  return values;
}

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = roofspan::fuzz::utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void checkMessages(const std::string& errors, std::string_view lineEnd,
                   const std::vector<Value>& values, const std::string& input) {
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = errors.find(lineEnd, at);
    if (end == std::string::npos) fail("a message without its line end", input, errors);
    std::string line = errors.substr(at, end - at);
    at = end + lineEnd.size();
    // A run-time error report's lines end in CR LF, as the printer's messages do.
    if (lineEnd == "\n" && line.ends_with('\r')) line.pop_back();
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) fail("a control byte in a message", input, line);
    }
    if (isUtf8(line)) {
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '\xC2' && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(line[i + 1]) <= 0x9F) {
          fail("a C1 control in a message", input, line);
        }
      }
    }
    // A long value repeats a piece of letters and digits, which a message shows as
    // they are: any 61 of its characters in a row are a window that starts in its first
    // piece.
    for (const Value& value : values) {
      if (value.piece.empty() || value.text.size() < value.piece.size() + 61 ||
          !std::all_of(value.piece.begin(), value.piece.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
        continue;
      }
      for (std::size_t start = 0; start < value.piece.size(); ++start) {
        if (line.find(value.text.substr(start, 61)) != std::string::npos) {
          fail("a message with more than 60 characters of a value", input, line);
        }
      }
    }
  }
}

std::vector<std::string> wordsOf(const std::vector<Value>& values) {
  std::vector<std::string> words;
  words.reserve(values.size());
  for (const Value& value : values) words.push_back(value.text);
  return words;
}

// Options that take the values next, and paths in the work directory for them.
constexpr const char* kOptions[] = {"--ix",      "--zx",    "--t",        "--name",  "--format",
                                    "-o",        "--units", "--span",     "--load",  "--support",
                                    "--project", "--date",  "--tables",   "--split", "--deflection",
                                    "--modulus", "--bogus", "--all-rows", "--help"};

// The options with the values, and an output file unless one is given: a command's
// output is no message.
std::vector<std::string> commandWords(const std::vector<Value>& values, const fs::path& work) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& text = values[i].text;
    const std::string option =
        kOptions[(text.empty() ? i : static_cast<unsigned char>(text[0]) + i) %
                 std::size(kOptions)];
    words.push_back(option);
    // A file's name in the work directory, under a directory that may not be there.
    words.push_back(option == "-o" || option == "--split" ? (work / "no" / text).string() : text);
  }
  if (std::find(words.begin(), words.end(), "-o") == words.end() &&
      std::find(words.begin(), words.end(), "--split") == words.end()) {
    words.insert(words.end(), {"-o", (work / "out").string()});
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<Value> values = valuesOf(data + 1, size - 1);
  const fs::path& work = roofspan::fuzz::workDirectory("messages");
  fs::remove_all(work);
  fs::create_directories(work);
  roofspan::fuzz::Outputs outputs;
  std::string_view lineEnd = "\n";
  switch (data[0] % 5) {
    case 0: {  // the program's own arguments, as main takes them
      std::vector<std::string> words = wordsOf(values);
      words.insert(words.begin(), "roofspan");
      const std::vector<const char*> argv = roofspan::fuzz::argumentPointers(words);
      if (roofspan::printingChoice(static_cast<int>(argv.size()), argv.data())) return 0;
      outputs = roofspan::fuzz::outputsOf([&] {
        roofspan::ProcessHandles process;
        roofspan::answerArguments(static_cast<int>(argv.size()), argv.data(),
                                  process.errorOutput());
      });
      break;
    }
    case 1: {
      const std::vector<std::string> words = commandWords(values, work);
      const std::string_view command = values.size() % 2 == 0 ? "span" : "load";
      outputs = roofspan::fuzz::outputsOf([&] { roofspan::fuzz::runCommandLine(command, words); });
      break;
    }
    case 2: {
      const std::vector<std::string> words = commandWords(values, work);
      outputs = roofspan::fuzz::outputsOf([&] { roofspan::fuzz::runCommandLine("check", words); });
      break;
    }
    case 3: {
      // The catalogue: its file holds the values as cells, and is named by one of them.
      std::string csv = "name,t,ix,zx\n";
      for (std::size_t i = 0; i < values.size(); ++i) {
        std::string field = "\"";
        for (char c : values[i].text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
        csv += field + "\"" + (i % 4 == 3 ? "\n" : ",");
      }
      const fs::path file = work / "in.csv";
      std::ofstream(file, std::ios::binary) << csv;
      std::vector<std::string> words = {values.size() % 3 == 0 && !values.empty()
                                            ? (work / values[0].text).string()
                                            : file.string()};
      const std::vector<std::string> more = commandWords(values, work);
      words.insert(
          words.end(),
          more.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(more.size(), 2)),
          more.end());
      outputs =
          roofspan::fuzz::outputsOf([&] { roofspan::fuzz::runCommandLine("catalog", words); });
      break;
    }
    default: {  // the printed pages' file, as --print-to FILE begins it
      roofspan::testing::RecordingOutput said;
      roofspan::PendingFile file((work / "no" / (values.empty() ? "" : values[0].text)).string(),
                                 said);
      static_cast<void>(file.open());
      outputs.errors = said.bytes;
      lineEnd = "\r\n";
      break;
    }
  }
  checkMessages(outputs.errors, lineEnd, values, input);
  // The commands' output goes to a file: what standard output gets is a help text or the
  // version, lines that end in LF with no other control byte.
  if (!outputs.output.empty() &&
      (!outputs.output.ends_with('\n') ||
       std::any_of(outputs.output.begin(), outputs.output.end(), [](char c) {
         return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
       }))) {
    fail("standard output is no help or version", input, outputs.output);
  }
  return 0;
}
