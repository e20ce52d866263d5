// Fuzzes what the program takes from the process it starts in, each against the rule
// as the README gives it, written here on its own:
// - descriptor 4 is the printer when it is open for writing and is not make's
//   jobserver: a pipe or a FIFO that a --jobserver-auth=R,W, --jobserver-fds=R,W or
//   --jobserver-auth=fifo:PATH word of MAKEFLAGS names;
// - the pause's reply: the line as read (a file's line to its LF, its first 128 bytes;
//   a device's one read), without its line end and its trailing blanks and tabs, is run
//   when it is two characters or more, and only then;
// - the command interpreter: COMSPEC's program with /c, else command.com found along
//   PATH (an empty entry the current directory; the first regular file) with /c, else
//   /bin/sh -c; a program that is missing passes on to the next, any other outcome is
//   the last. Programs are "started" by a fake that records them and answers as the
//   input says.
//
// Input: byte 0 chooses the rule (modulo 3), then: for descriptor 4, its kind and the
// MAKEFLAGS words (each a kind byte and a number); for the pause, its host and the
// reply's bytes; for the interpreter, COMSPEC's and PATH's entries (each a byte), what
// each directory holds, the outcomes of the starts, and the line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/findings.h"
#include "fuzz/in_process.h"
#include "platform/command_interpreter.h"
#include "platform/printer_device.h"
#include "tests/fake_host.h"
#include "textio/pause.h"

namespace {

namespace fs = std::filesystem;
using roofspan::StartOutcome;
using roofspan::fuzz::PrinterDescriptor;

[[noreturn]] void fail(const char* what, const std::string& input, const std::string& detail) {
  roofspan::fuzz::finding("host setup", what, input, detail);
}

using roofspan::fuzz::InputReader;

// --- descriptor 4 and MAKEFLAGS ---

void checkPrinter(InputReader& in, const std::string& input) {
  const fs::path& work = roofspan::fuzz::workDirectory("host");
  const auto kind =
      static_cast<PrinterDescriptor>(in.byte() % roofspan::fuzz::kPrinterDescriptorKinds);
  roofspan::fuzz::openPrinterDescriptor(kind, work);
  const bool pipeOrFifo =
      kind == PrinterDescriptor::PipeWritingEnd || kind == PrinterDescriptor::FifoForWriting;
  const bool writing = kind != PrinterDescriptor::Closed &&
                       kind != PrinterDescriptor::FileForReading &&
                       kind != PrinterDescriptor::PipeReadingEnd;
  // Words as make writes them, and others that only look like them. A pair names its
  // two descriptors; fifo:PATH the FIFO at PATH, which is descriptor 4's file only when
  // descriptor 4 is that FIFO.
  std::string makeflags;
  bool named = false;
  for (int words = in.byte() % 6; words > 0 && !in.done(); --words) {
    const std::uint8_t form = in.byte();
    const int a = in.byte() % 8, b = in.byte() % 8;
    const std::string pair = std::to_string(a) + "," + std::to_string(b);
    std::string word;
    switch (form % 8) {
      case 0:
        word = "--jobserver-auth=" + pair, named = named || a == 4 || b == 4;
        break;
      case 1:
        word = "--jobserver-fds=" + pair, named = named || a == 4 || b == 4;
        break;
      case 2:
        word = "--jobserver-auth=fifo:" + (work / "printer").string();
        named = named || kind == PrinterDescriptor::FifoForWriting;
        break;
      case 3:
        word = "--jobserver-auth=fifo:" + (work / "other").string();
        break;
      case 4:
        word = "-j" + std::to_string(a);
        break;
      case 5:
        word = "--jobserver-auth" + pair;  // no '='
        break;
      case 6:
        word = "--jobserver-auth=" + std::to_string(a);  // no second descriptor
        break;
      default:
        word = "ks";
        break;
    }
    makeflags += (makeflags.empty() ? "" : " ") + word;
  }
  if ((in.byte() & 1) != 0 || !makeflags.empty()) {
    (void)::setenv("MAKEFLAGS", makeflags.c_str(), 1);
  } else {
    (void)::unsetenv("MAKEFLAGS");
  }
  const bool expected = writing && !(pipeOrFifo && named);
  if (roofspan::standardPrinterUsable() != expected) {
    fail(expected ? "descriptor 4 not taken for the printer" : "descriptor 4 taken for the printer",
         input, "MAKEFLAGS=" + makeflags);
  }
}

// --- the pause ---

void checkPause(InputReader& in, const std::string& input) {
  static roofspan::testing::FakeHost host;
  const bool device = (in.byte() & 1) != 0;
  // How the console reads a line, NUL and Ctrl-Z bytes and all, is fuzz_field_input's:
  // here they stand for other bytes.
  std::string typed = in.rest();
  std::replace_if(
      typed.begin(), typed.end(), [](char c) { return c == '\0' || c == '\x1a'; }, '@');
  host.inputIsDevice = host.outputIsDevice = device;
  host.inputIsTerminal = false;
  host.inputIsFile = !device;
  host.interpreter.lines.clear();
  host.start(typed.empty() ? std::vector<std::string>{} : std::vector<std::string>{typed});
  host.run([&] { roofspan::pausePrompt(host.runtime()); });
  // The reply as read: a device's one read of at most 128 bytes; a file's line to its LF.
  std::string reply;
  if (device) {
    reply = typed.substr(0, 128);
    if (reply.ends_with('\n')) reply.pop_back();
    if (reply.ends_with('\r')) reply.pop_back();
  } else {
    const std::string line = typed.substr(0, typed.find('\n'));
    reply = line.substr(0, 128);
    if (line.size() <= 128 && reply.ends_with('\r')) reply.pop_back();
  }
  while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\t')) reply.pop_back();
  const std::vector<std::string> expected =
      reply.size() >= 2 ? std::vector<std::string>{reply} : std::vector<std::string>{};
  if (host.interpreter.lines != expected) {
    fail("the pause runs another command line", input,
         host.interpreter.lines.empty() ? "nothing" : host.interpreter.lines[0]);
  }
}

// --- the interpreter's search ---

struct Start {
  std::string program, option, line;
  bool operator==(const Start&) const = default;
};

void checkInterpreter(InputReader& in, const std::string& input) {
  const fs::path& work = roofspan::fuzz::workDirectory("host");
  fs::remove_all(work / "path");
  // Directories d0 to d5 along PATH, each with a command.com of its own kind or none.
  std::vector<fs::path> directories;
  for (int d = 0; d < 6; ++d) {
    const fs::path directory = work / "path" / ("d" + std::to_string(d));
    fs::create_directories(directory);
    const fs::path commandCom = directory / "command.com";
    switch (in.byte() % 5) {
      case 0:
        std::ofstream(commandCom) << "";  // a regular file
        break;
      case 1:
        fs::create_directory(commandCom);
        break;
      case 2:
        std::ofstream(directory / "target") << "";
        fs::create_symlink("target", commandCom);  // to a regular file
        break;
      case 3:
        fs::create_symlink("nowhere", commandCom);
        break;
      default:
        break;  // none
    }
    directories.push_back(directory);
  }
  std::string path;
  std::vector<fs::path> entries;
  for (int e = in.byte() % 5; e > 0; --e) {
    const std::uint8_t which = in.byte() % 8;
    const fs::path entry = which < 6    ? directories[which]
                           : which == 6 ? work / "path" / "missing"
                                        : fs::path();
    path += (path.empty() && entries.empty() ? "" : ":") + entry.string();
    entries.push_back(entry);
  }
  const std::uint8_t comspecChoice = in.byte();
  const std::string comspec =
      (comspecChoice & 1) != 0 ? (work / ("comspec" + std::to_string(comspecChoice))).string() : "";
  StartOutcome outcomes[3];
  for (StartOutcome& outcome : outcomes) outcome = static_cast<StartOutcome>(in.byte() % 4);
  const std::string line = in.rest();
  std::vector<Start> started;
  roofspan::InterpreterSearch search{
      comspec, path,
      [&](const std::string& program, const char* option, const std::string& commandLine) {
        started.push_back({program, option, commandLine});
        return outcomes[std::min<std::size_t>(started.size() - 1, 2)];
      }};
  const bool done = roofspan::searchingInterpreter(search)->run(line);
  // The model: each candidate in turn while the last was missing.
  std::vector<Start> expected;
  StartOutcome outcome = StartOutcome::Missing;
  const auto start = [&](const std::string& program, const char* option) {
    expected.push_back({program, option, line});
    outcome = outcomes[std::min<std::size_t>(expected.size() - 1, 2)];
  };
  if (!comspec.empty()) start(comspec, "/c");
  if (outcome == StartOutcome::Missing && !path.empty()) {
    for (const fs::path& entry : entries) {
      const fs::path candidate = (entry.empty() ? fs::path(".") : entry) / "command.com";
      std::error_code error;
      if (fs::is_regular_file(candidate, error)) {
        start(candidate.string(), "/c");
        break;
      }
    }
  }
  if (outcome == StartOutcome::Missing) start("/bin/sh", "-c");
  if (started != expected) fail("the interpreters started", input, "PATH=" + path);
  if (done != (outcome != StartOutcome::Interrupted)) fail("the interruption", input, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  InputReader in(std::string_view(input).substr(1));
  switch (data[0] % 3) {
    case 0:
      checkPrinter(in, input);
      break;
    case 1:
      checkPause(in, input);
      break;
    default:
      checkInterpreter(in, input);
      break;
  }
  return 0;
}
