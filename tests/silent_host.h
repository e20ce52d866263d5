#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/buffered_device.h"
#include "platform/host.h"

namespace roofspan::testing {

// What the exit service of a SilentHost throws instead of ending the process.
struct SilentExit {
  int status;
};

// An input device that hands out a script's bytes, as many as each read asks for.
class ScriptInput final : public InputDevice {
 public:
  // Reads the next bytes of the script; at its end, end of input.
  ReadResult read(char* buffer, std::size_t size) override;
  std::string_view script;
  std::size_t position = 0;
};

// An output device that keeps the first bytes in storage it is given and counts all.
class KeptOutput final : public OutputDevice {
 public:
  // Keeps what fits in storage, counts every byte, and reports all of them written.
  WriteResult write(const char* bytes, std::size_t size) override;
  // The bytes kept so far.
  std::string_view kept() const { return {storage.data(), keptSize}; }
  std::span<char> storage;  // empty: every byte is discarded
  std::size_t keptSize = 0;
  std::size_t total = 0;
};

// An interpreter that only counts the command lines it is given.
class CountingInterpreter final : public CommandInterpreter {
 public:
  // Counts the line and runs nothing.
  void run(std::string_view) override { ++runs; }
  std::size_t runs = 0;
};

// An exit service that throws SilentExit.
class SilentExitService final : public ProcessExit {
 public:
  // Throws SilentExit with the status.
  [[noreturn]] void exit(int status) override { throw SilentExit{status}; }
};

// A host whose devices need no memory of their own once made: the script and the
// storage for kept output belong to the caller.
struct SilentHost {
  ScriptInput input;
  KeptOutput output, errorOutput, printer;
  CountingInterpreter interpreter;
  SilentExitService exit;
  // The console and the printer written through buffers in front of the devices, as off
  // a terminal; flush() sends on what they hold.
  bool buffered = false;
  BufferedOutputDevice bufferedOutput{output}, bufferedPrinter{printer};
  void flush();

  // Empties the devices, sets the script, and starts the units on this host with
  // standard input and output redirected to files.
  void start(std::string_view script);
};

}  // namespace roofspan::testing
