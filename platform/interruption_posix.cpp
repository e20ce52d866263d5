#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/interruption.h"

namespace roofspan {
namespace {

// SIGXCPU is the CPU-time limit (ulimit -t) reached: an end like the others, not a
// fault of the program.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

// Read by the signal handler: every member is set before the handler can run, changed
// only with interruptions held, or atomic.
struct InterruptionState {
  std::atomic<CancellableJob*> jobs[kMaxCancellableJobs] = {};
  std::atomic<int> recorded{0};    // the signal of the first interruption
  std::atomic<bool> taken{false};  // the program has taken it up
  termios terminal{};              // standard input's settings at the start
  bool terminalSaved = false;
  int heldDepth = 0;                        // nesting of InterruptionsHeld
  sigset_t heldBefore{};                    // the signal mask outside the outermost hold
  int ignoringDepth = 0;                    // nesting of KeyboardInterruptsIgnored
  struct sigaction keyboardBefore[2] = {};  // SIGINT and SIGQUIT outside the outermost
};

InterruptionState state;

sigset_t interruptionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptions) sigaddset(&set, signal);
  return set;
}

// Only while this process group has the terminal: from the background the terminal is
// another job's, and its settings are that job's. SIGTTOU is held all the same, since
// the shell may move the job between the look and the change, and a background process
// that changes a terminal's settings is stopped by it instead.
void putBackTerminal() noexcept {
  if (!state.terminalSaved || ::tcgetpgrp(0) != ::getpgrp()) return;
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &before);
  ::tcsetattr(0, TCSANOW, &state.terminal);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

[[noreturn]] void endBySignal(int signal) noexcept {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  // Delivered at once, or, inside the handler that blocks it, when unblocked below.
  static_cast<void>(::raise(signal));
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);  // a default action that did not end the process
}

extern "C" void onInterruption(int signal) {
  int none = 0;
  if (state.recorded.compare_exchange_strong(none, signal)) return;
  // A second one: the program is slow to end, or stuck in its finishing. It ends now,
  // and what it had not handed over is dropped.
  for (auto& slot : state.jobs) {
    CancellableJob* job = slot.load();
    if (job != nullptr) job->cancel();
  }
  putBackTerminal();
  endBySignal(signal);
}

}  // namespace

void catchInterruptions() {
  state.terminalSaved = ::isatty(0) == 1 && ::tcgetattr(0, &state.terminal) == 0;
  struct sigaction action {};
  action.sa_handler = onInterruption;
  action.sa_mask = interruptionSet();  // one interruption is handled at a time
  // No SA_RESTART: a call that waits returns with EINTR, so that the wait ends.
  action.sa_flags = 0;
  for (int signal : kInterruptions) {
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    // A signal the parent had ignored (nohup, a background job's SIGINT) stays ignored.
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int pendingInterruption() { return state.taken.load() ? 0 : state.recorded.load(); }

int pollUnlessInterrupted(pollfd* descriptors, unsigned long count, int timeoutMilliseconds) {
  // Held back while the interruption is looked at; ppoll lets them in as it waits.
  const sigset_t set = interruptionSet();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &set, &before);
  int ready = -1;
  if (pendingInterruption() != 0) {
    errno = EINTR;
  } else {
    timespec limit{timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000000L};
    ready = ::ppoll(descriptors, count, timeoutMilliseconds < 0 ? nullptr : &limit, &before);
  }
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return ready;
}

int takeInterruption() {
  if (state.taken.load()) return 0;
  const int signal = state.recorded.load();
  if (signal != 0) state.taken.store(true);
  return signal;
}

void endByInterruption(int signal) {
  putBackTerminal();
  endBySignal(signal);
}

bool registerCancellable(CancellableJob& job) {
  for (auto& slot : state.jobs) {
    CancellableJob* empty = nullptr;
    if (slot.compare_exchange_strong(empty, &job)) return true;
  }
  return false;
}

void unregisterCancellable(CancellableJob& job) {
  for (auto& slot : state.jobs) {
    CancellableJob* registered = &job;
    slot.compare_exchange_strong(registered, nullptr);
  }
}

InterruptionsHeld::InterruptionsHeld() {
  sigset_t set = interruptionSet();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &set, &before);
  if (state.heldDepth++ == 0) state.heldBefore = before;
}

InterruptionsHeld::~InterruptionsHeld() {
  if (--state.heldDepth == 0) ::sigprocmask(SIG_SETMASK, &state.heldBefore, nullptr);
}

KeyboardInterruptsIgnored::KeyboardInterruptsIgnored() {
  if (state.ignoringDepth++ > 0) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &state.keyboardBefore[0]);
  ::sigaction(SIGQUIT, &ignore, &state.keyboardBefore[1]);
}

KeyboardInterruptsIgnored::~KeyboardInterruptsIgnored() {
  if (--state.ignoringDepth > 0) return;
  ::sigaction(SIGINT, &state.keyboardBefore[0], nullptr);
  ::sigaction(SIGQUIT, &state.keyboardBefore[1], nullptr);
}

}  // namespace roofspan
