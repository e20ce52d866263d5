#include "platform/spawn_posix.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string_view>

#include "platform/interruption.h"
#include "platform/own_files_posix.h"

extern char** environ;

namespace roofspan {
namespace {

// How often the end of a child is looked for where the kernel cannot say it.
constexpr int kLookEveryMs = 10;

// Holds the spawn attributes and file actions for the length of one start.
struct SpawnSetup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;

  SpawnSetup(const std::vector<Redirect>& redirects, KeyboardSignals keyboard) {
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignoring these is this program's own choice; a started program gets the default.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    if (keyboard == KeyboardSignals::Default) {
      sigaddset(&defaults, SIGINT);
      sigaddset(&defaults, SIGQUIT);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_init(&actions);
    for (const Redirect& r : redirects) posix_spawn_file_actions_adddup2(&actions, r.from, r.to);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

// The strings as the null-ended array of pointers that exec takes.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with the entries given in place of those of their names.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> variables;
  if (entries.empty()) return variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    std::string_view text(*variable);
    bool replaced = false;
    for (const std::string& entry : entries) {
      std::string_view name(entry.data(), entry.find('=') + 1);
      replaced = replaced || text.starts_with(name);
    }
    if (!replaced) variables.emplace_back(text);
  }
  variables.insert(variables.end(), entries.begin(), entries.end());
  return variables;
}

}  // namespace

int spawnProgram(const std::string& path, const std::vector<std::string>& argv,
                 const std::vector<Redirect>& redirects, pid_t& child, KeyboardSignals keyboard,
                 const std::vector<std::string>& environment) {
  std::vector<std::string> args = argv;  // posix_spawn takes non-const strings
  std::vector<char*> pointers = pointersTo(args);
  std::vector<std::string> variables = environmentWith(environment);
  std::vector<char*> variablePointers = pointersTo(variables);
  SpawnSetup setup(redirects, keyboard);
  // An ignored signal stays ignored across the start: the keyboard's are ignored here
  // for as long as it takes.
  std::optional<KeyboardInterruptsIgnored> ignoring;
  if (keyboard == KeyboardSignals::Ignored) ignoring.emplace();
  return ::posix_spawn(&child, path.c_str(), &setup.actions, &setup.attributes, pointers.data(),
                       environment.empty() ? environ : variablePointers.data());
}

int waitForChild(pid_t child, int limitMilliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMilliseconds);
  // Readable when the child has ended. Without it (a kernel before 5.3, a descriptor too
  // many) the end is looked for every few milliseconds.
  int ended = aboveStandardHandles(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  int outcome = -1;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      outcome = status;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    int wait = -1;
    if (limitMilliseconds >= 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        outcome = kWaitTimedOut;
        break;
      }
      wait = static_cast<int>(left.count());
    }
    pollfd end{ended, POLLIN, 0};
    if (ended < 0) wait = wait < 0 || wait > kLookEveryMs ? kLookEveryMs : wait;
    if (pollUnlessInterrupted(&end, ended < 0 ? 0 : 1, wait) < 0) {
      if (pendingInterruption() != 0) {
        outcome = kWaitInterrupted;
        break;
      }
      if (errno != EINTR) closeOwn(ended);  // the kernel cannot watch it: looked for instead
    }
  }
  closeOwn(ended);
  return outcome;
}

}  // namespace roofspan
