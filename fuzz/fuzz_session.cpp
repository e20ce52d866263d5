// Fuzzes a whole run of the program in process: arbitrary standard input, the console
// and the printer as files or devices, and devices that fill up or refuse writing. The
// program's exit throws back here; the units and the tables' run-long steps are started
// afresh for every input. Checks: the exit status is one the program may end with, the
// standard error output holds exactly one well-formed report (none after status 0) that
// agrees with the status and with the device that failed, and the output stays bounded.
// Where no device fails, the same run with the console and the printer sent in large
// blocks, as off a terminal, rather than a record a write, must write the same bytes.
//
// Input: byte 0 chooses the host (bit 0 devices, bit 1 standard input a regular file
// where it is no device, so that no read sends the output first; bits 2-3 and 6-7 how
// a failing console or printer fails, bits 4 and 5 which of them fails), byte 1 where
// a failing device's room runs out, the rest is standard input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "app/main_menu.h"
#include "tests/fake_host.h"

namespace {

using roofspan::WriteFailure;
using roofspan::testing::FakeHost;

// Bytes of output allowed per byte of input: a recalculation of four short lines writes
// a report of at most 111 rows of 63 bytes, with its heading and page breaks.
constexpr std::size_t kOutputPerInputByte = 4096;

[[noreturn]] void fail(const char* what, const std::string& errorOutput) {
  (void)std::fprintf(stderr, "session check failed: %s\nstandard error: [%s]\n", what,
                     errorOutput.c_str());
  std::abort();
}

// Standard input for the host: one typed line per read on a device, else all at once.
std::vector<std::string> chunksOf(const std::string& input, bool device) {
  if (!device) return input.empty() ? std::vector<std::string>{} : std::vector<std::string>{input};
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    end = end == std::string::npos ? input.size() : end + 1;
    lines.push_back(input.substr(start, end - start));
    start = end;
  }
  return lines;
}

WriteFailure failureOf(unsigned bits) {
  switch (bits & 3) {
    case 1:
      return WriteFailure::NoSpace;
    case 2:
      return WriteFailure::AccessDenied;
    default:
      return WriteFailure::Other;
  }
}

struct Run {
  int status = -1;
  bool consoleFailing = false, printerFailing = false;
};

Run runProgram(FakeHost& host, const std::uint8_t* data, std::size_t size) {
  std::uint8_t mode = data[0];
  bool device = (mode & 1) != 0;
  host.inputIsDevice = host.outputIsDevice = device;
  host.inputIsFile = !device && (mode & 2) != 0;
  // Never an interactive terminal: a terminal's input has no end, and the menu takes
  // an end of input typed there as one more invalid choice.
  host.inputIsTerminal = false;
  std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  host.start(chunksOf(input, device));
  Run run;
  std::size_t room = std::size_t{data[1]} * 64;
  // A device that does not fail still stops keeping bytes past the bound, so that a run
  // that got out of hand shows as such instead of eating memory.
  host.output.room = host.printer.room = kOutputPerInputByte * (size + 1) + 1;
  host.output.failure = host.printer.failure = WriteFailure::Other;
  run.consoleFailing = (mode & 0x10) != 0;
  run.printerFailing = (mode & 0x20) != 0;
  if (run.consoleFailing) host.output.room = room, host.output.failure = failureOf(mode >> 2);
  if (run.printerFailing) host.printer.room = room, host.printer.failure = failureOf(mode >> 6);
  run.status = host.run([&] { roofspan::MainMenu(host.runtime()); });
  return run;
}

// The one report on standard error, checked against the status and the devices.
void checkReport(const FakeHost& host, const Run& run) {
  static const std::regex kReport(
      "\r\nrun-time error (F6[0-9]{3}: (READ\\(CON\\)|WRITE\\((CON|PRN)\\))|M6[12]0[1-4]: "
      "MATH)\r\n- [^\r\n]+\r\n");
  const std::string& report = host.errorOutput.bytes;
  if (run.status == 0) {
    if (!report.empty()) fail("status 0 with a report", report);
    return;
  }
  std::smatch m;
  if (!std::regex_match(report, m, kReport)) fail("not exactly one well-formed report", report);
  std::string code = m[1].str().substr(0, 5);
  int status = code == "M6101" ? 129 : code == "M6103" ? 131 : code == "M6104" ? 132 : 1;
  if (status != run.status) fail("status does not match the report", report);
  bool noSpace = code == "F6422", denied = code == "F6421";
  if (!noSpace && !denied) return;
  const roofspan::testing::RecordingOutput& device = m[3] == "PRN" ? host.printer : host.output;
  // The device stopped taking bytes, by its own failure or at the bound; a full device
  // is F6422, every other failure F6421.
  bool refused = device.room == 0;
  if (!refused || noSpace != (device.failure == WriteFailure::NoSpace))
    fail("a write failure reported that did not happen", report);
}

// The run again with the units sending large blocks: the same status and the same bytes
// everywhere.
void checkBuffered(FakeHost& host, const Run& plain, const std::uint8_t* data, std::size_t size) {
  const std::string console = host.output.bytes, printer = host.printer.bytes;
  const std::string errors = host.errorOutput.bytes;
  host.buffered = true;
  Run run = runProgram(host, data, size);
  host.flush();  // what a run cut short by the bound may have left
  host.buffered = false;
  if (run.status != plain.status) fail("buffered devices change the status", errors);
  if (host.output.bytes != console) fail("buffered devices change the console bytes", errors);
  if (host.printer.bytes != printer) fail("buffered devices change the printer bytes", errors);
  if (host.errorOutput.bytes != errors) fail("buffered devices change the report", errors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static FakeHost host;
  Run run = runProgram(host, data, size);
  if (run.status != 0 && run.status != 1 && run.status != 129 && run.status != 131 &&
      run.status != 132) {
    fail("an exit status the program may not end with", host.errorOutput.bytes);
  }
  checkReport(host, run);
  bool consoleFull = !run.consoleFailing && host.output.room == 0;
  bool printerFull = !run.printerFailing && host.printer.room == 0;
  if (consoleFull || printerFull)
    fail("output out of proportion to the input", host.errorOutput.bytes);
  if (!run.consoleFailing && !run.printerFailing) checkBuffered(host, run, data, size);
  return 0;
}
