#pragma once

#include <cstddef>

namespace roofspan {

// Work that an interruption must stop before the program ends by its signal, so that
// nothing is handed over in part: a print job whose input has not ended, a printed
// file written under a temporary name.
class CancellableJob {
 public:
  // Stops the job; called from the signal handler, so it makes only calls that are
  // safe there (kill, waitpid, unlink, write, close).
  virtual void cancel() noexcept = 0;

 protected:
  ~CancellableJob() = default;
};

// The most jobs registered at once.
inline constexpr std::size_t kMaxCancellableJobs = 4;

// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXCPU (the CPU-time limit). Each
// cancels every registered job, puts back the terminal settings standard input had
// when this was called, and ends the process by the same signal with its default
// action, so the parent sees the usual status.
void catchInterruptions();

// Registers a job to cancel on an interruption; false when kMaxCancellableJobs are
// registered already. The job stays registered until unregistered.
bool registerCancellable(CancellableJob& job);
void unregisterCancellable(CancellableJob& job);

// Holds interruptions back while it lives, so that a job and what cancel() looks at
// are set up or taken down together; an interruption meanwhile comes after it.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};

// While it lives, SIGINT and SIGQUIT are ignored by the program, as while system()
// runs a command: a Ctrl-C typed at the terminal stops the command the user started,
// not the program. Programs started meanwhile get them back at their default.
class KeyboardInterruptsIgnored {
 public:
  KeyboardInterruptsIgnored();
  ~KeyboardInterruptsIgnored();
  KeyboardInterruptsIgnored(const KeyboardInterruptsIgnored&) = delete;
  KeyboardInterruptsIgnored& operator=(const KeyboardInterruptsIgnored&) = delete;
};

}  // namespace roofspan
