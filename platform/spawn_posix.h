#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace roofspan {

// A descriptor the started program gets in place of one of its own.
struct Redirect {
  int from;  // descriptor of this process
  int to;    // the program's descriptor it becomes
};

// Starts the program at path with the arguments (argv[0] included) and this process's
// environment, without a shell in between; SIGPIPE, ignored here, is the default there.
// Returns 0 and the child's id, or the error number of the failed start.
int spawnProgram(const std::string& path, const std::vector<std::string>& argv,
                 const std::vector<Redirect>& redirects, pid_t& child);

// Waits for the child to end; returns its wait status.
int waitForChild(pid_t child);

}  // namespace roofspan
