#pragma once

// What a fuzz target needs to run a command in process: a directory for the files it
// writes, its standard output and error, its arguments as main would have them, and
// descriptor 4 as the process starts with it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_run.h"
#include "engine/command_table.h"
#include "platform/process_handles.h"

namespace roofspan::fuzz {

// A directory of this fuzzing process's own for the files a command writes, made anew at
// the first call (an earlier process of the same id may have left one) and removed when
// the process exits; in memory where the machine has /dev/shm: the program syncs each
// file it puts in place, and a disk's syncs would take most of every run.
const std::filesystem::path& workDirectory(const std::string& name);

// Runs the action with standard output and standard error going to files of their own
// and returns what was written there, for a target that runs a command in process. The
// sanitizers' reports go on to the fuzzer's own standard error all the while.
struct Outputs {
  std::string output;
  std::string errors;
};
Outputs outputsOf(const std::function<void()>& action);

// What descriptor 4, the printer's, is open on as the process starts.
enum class PrinterDescriptor {
  Closed,
  FileForWriting,
  FileForReading,
  PipeWritingEnd,
  PipeReadingEnd,
  FifoForWriting,
  NullDevice,
};
inline constexpr int kPrinterDescriptorKinds = 7;

// Opens descriptor 4 on the kind, in the directory (the file or the FIFO called
// "printer" there), closing what it was open on.
void openPrinterDescriptor(PrinterDescriptor kind, const std::filesystem::path& directory);

// The words as the argument vector of a command: pointers into them.
inline std::vector<const char*> argumentPointers(const std::vector<std::string>& words) {
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.push_back(word.c_str());
  return arguments;
}

// Runs `roofspan <word> <arguments...>` as main does, on this process's handles, and
// returns its status; word names a command.
inline int runCommandLine(std::string_view word, const std::vector<std::string>& arguments) {
  const std::vector<const char*> pointers = argumentPointers(arguments);
  ProcessHandles process;
  return runCommand(*findCommand(word), pointers, process.errorOutput());
}

}  // namespace roofspan::fuzz
