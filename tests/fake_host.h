#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "textio/output_unit.h"
#include "textio/program_end.h"
#include "textio/runtime.h"

namespace roofspan::testing {

// An output device that keeps every byte and every write call, or, given storage of
// the caller's, keeps the first bytes there and only counts the rest, allocating
// nothing.
class RecordingOutput final : public OutputDevice {
 public:
  WriteResult write(const char* bytes, std::size_t size) override;
  // The bytes kept in storage.
  std::string_view kept() const { return {storage.data(), keptSize}; }
  std::string bytes;                                // everything written, without storage
  std::vector<std::string> writes;                  // each call's bytes, without storage
  std::span<char> storage;                          // the caller's, for the first bytes
  std::size_t keptSize = 0;                         // bytes kept in storage
  std::size_t total = 0;                            // bytes accepted
  std::size_t room = static_cast<std::size_t>(-1);  // bytes accepted before failing
  WriteFailure failure = WriteFailure::NoSpace;     // how writes fail once room is used up
};

// An input device that hands out one scripted chunk per read, or, with no chunks, a
// script of the caller's, as many bytes as each read asks for.
class ScriptedInput final : public InputDevice {
 public:
  ReadResult read(char* buffer, std::size_t size) override;
  std::vector<std::string> chunks;           // what successive reads deliver; then end of input
  std::string_view script;                   // read on when there are no chunks
  bool failAtEnd = false;                    // reads past the chunks fail instead of ending
  std::size_t next = 0;                      // the next chunk, or the next byte of the script
  std::vector<std::size_t> requested;        // the size each read of chunks asked for
  const RecordingOutput* watched = nullptr;  // a device whose bytes each read of chunks
  std::vector<std::string> seen;             // notes here, as they were at that read
};

// Remembers the command lines it was asked to run.
class RecordingInterpreter final : public CommandInterpreter {
 public:
  bool run(std::string_view commandLine) override {
    lines.emplace_back(commandLine);
    return true;
  }
  std::vector<std::string> lines;
};

// A whole fake host with the runtime of a run on it; start() starts the run afresh.
struct FakeHost {
  ScriptedInput input;
  RecordingOutput output, errorOutput, printer;
  RecordingInterpreter interpreter;
  bool inputIsDevice = false, outputIsDevice = false, inputIsTerminal = false;
  bool inputIsFile = false;  // standard input a regular file: nobody waits for a prompt
  // The console and the printer sent in large blocks, as off a terminal, rather than
  // a record a write.
  bool buffered = false;

  // Installs the host with the input scripted as chunks, one per read.
  void start(std::vector<std::string> chunks = {});
  // Installs the host with the caller's script as input, standard input and output
  // redirected to files; the devices keep their storage and allocate nothing.
  void startWithScript(std::string_view script);
  // The console as both devices, as at a terminal.
  void startAsTerminal(std::vector<std::string> lines = {});
  // Sends on what the units collected.
  void flush();
  // The run on this host.
  Runtime& runtime() { return *runtime_; }
  // Runs the action to the end of the run, as the program's entry does: the units are
  // closed when it returns, and a run-time error raised in it becomes its report.
  // Returns the exit status.
  template <typename Action>
  int run(Action action) {
    return runToEnd(*runtime_, action);
  }

 private:
  void install();  // starts the run on this host
  std::unique_ptr<Runtime> runtime_ = std::make_unique<Runtime>();
};

// The run-time error the action raises; ErrorCode::None when it returns.
template <typename Action>
ErrorCode errorRaisedBy(Action action) {
  try {
    action();
  } catch (const RunTimeFault& fault) {
    return fault.code();
  }
  return ErrorCode::None;
}

// Writes one record of the given bytes, its control character first, as the record
// writer ends one: for tests whose records are not a constant layout.
void record(OutputUnit& unit, std::string_view bytes, bool hold = false);

}  // namespace roofspan::testing
