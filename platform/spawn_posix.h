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

// What the started program does with SIGINT and SIGQUIT, the signals of the keyboard.
enum class KeyboardSignals {
  Default,  // end it, as they end a command the user typed
  Ignored,  // do nothing: a job of this program, which cancels it itself
};

// Starts the program at path with the arguments (argv[0] included) and this process's
// environment, without a shell in between. The signals this program ignores or holds
// back for its own reasons (SIGPIPE, SIGXFSZ, the keyboard's while a command runs) are
// at their default there and none is blocked, except the keyboard's when Ignored.
// Returns 0 and the child's id, or the error number of the failed start. The
// environment's entries ("NAME=value") take the place of this process's of the same
// names.
int spawnProgram(const std::string& path, const std::vector<std::string>& argv,
                 const std::vector<Redirect>& redirects, pid_t& child,
                 KeyboardSignals keyboard = KeyboardSignals::Default,
                 const std::vector<std::string>& environment = {});

// What waitForChild returns when an interruption ended the wait, or came before it;
// the child goes on on its own.
inline constexpr int kWaitInterrupted = -2;
// And when the time limit passed first; the child goes on on its own.
inline constexpr int kWaitTimedOut = -3;

// Waits for the child to end, at most limitMilliseconds (-1: for as long as it takes);
// returns its wait status, -1 when it cannot be learnt, kWaitInterrupted or
// kWaitTimedOut.
int waitForChild(pid_t child, int limitMilliseconds = -1);

}  // namespace roofspan
