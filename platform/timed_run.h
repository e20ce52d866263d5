#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roofspan {

// Where a timed program's descriptors 0, 1 and 4 go.
struct TimedRunFiles {
  std::string input;    // standard input, read from its start
  std::string output;   // standard output, made anew: the run fails where it exists
  std::string printer;  // descriptor 4, opened for writing (a device such as /dev/null)
};

// What one run cost.
struct RunTimes {
  std::int64_t elapsedNs = 0;  // monotonic clock, from right before the start to the wait
  std::int64_t userNs = 0;     // processor time of the program in user mode
  std::int64_t systemNs = 0;   // and in the kernel
  int status = -1;             // its wait status
};

// Starts argv[0] (a path: nothing is searched, no shell) on the files and waits for
// it. The files are opened before the clock starts and closed after it stops, so
// that the time is the program's own. Returns 0, or the error number of what failed.
int timeProgram(const std::vector<std::string>& argv, const TimedRunFiles& files, RunTimes& times);

}  // namespace roofspan
