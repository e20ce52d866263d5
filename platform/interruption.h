#pragma once

#include <cstddef>

struct pollfd;

namespace roofspan {

// Work that must be stopped when an interruption ends the program at once, so that
// nothing is handed over in part: a print job whose input has not ended, a printed
// file written under a temporary name.
class CancellableJob {
 public:
  // Stops the job, quietly; called from the signal handler, so it makes only calls that
  // are safe there (kill, waitpid, unlink, close).
  virtual void cancel() noexcept = 0;

 protected:
  ~CancellableJob() = default;
};

// The most jobs registered at once.
inline constexpr std::size_t kMaxCancellableJobs = 4;

// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXCPU (the CPU-time limit), except
// one the parent ignored. Every other signal that would end the program (SIGUSR1,
// SIGALRM, the real-time ones, ..., and its own faults) cancels the registered jobs
// first, then ends it as it would have: nothing of theirs is left but what SIGKILL
// leaves. The first is only recorded: the call that waits returns
// (nothing is restarted), every wait of the platform then says "interrupted", and the
// run ends at its boundary, which keeps what the run finished and ends by the signal
// (endByInterruption). A further one ends the program at once: every registered job
// is cancelled, the terminal put back and the process ended by that signal.
void catchInterruptions();

// The signal of an interruption that the program has not yet taken up; 0 while there is
// none. Every wait of the platform looks at it before it waits, and again when the
// wait is cut short.
int pendingInterruption();

// Waits as poll() does for the descriptors (none: only the time), at most
// timeoutMilliseconds (-1: no limit), unless an interruption is pending or comes
// meanwhile: -1 with errno EINTR then. The look at the interruption and the wait are one
// step, so that a signal in between cannot leave the wait to run its course.
int pollUnlessInterrupted(struct pollfd* descriptors, unsigned long count, int timeoutMilliseconds);

// Takes up the pending interruption and returns its signal, 0 when there is none. From
// then on the waits wait as usual: the next signal ends the program at once.
int takeInterruption();

// Puts back the terminal settings standard input had when catchInterruptions() was
// called, and ends the process by the signal with its default action, so that the
// parent sees the usual status (130 after SIGINT).
[[noreturn]] void endByInterruption(int signal);

// Registers a job to cancel when the program ends at once; false when
// kMaxCancellableJobs are registered already. It stays registered until unregistered.
bool registerCancellable(CancellableJob& job);
void unregisterCancellable(CancellableJob& job);

// Holds interruptions, and the other signals that end the program, back while it lives, for the
// instant in which a job and what cancel() looks at change together (a file given its name, lp
// started with the job); an interruption meanwhile comes after it. Never around a call that can
// wait.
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
