#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

#include "platform/interruption.h"

namespace roofspan {
namespace {

// SIGXCPU is the CPU-time limit (ulimit -t) reached: an end like the others, not a
// fault of the program.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

// The other signals whose default action ends the process, those that a user or a
// program may send to end it at once (kill -USR1, an alarm), the real-time ones beside
// them (endingSignals()). SIGPIPE and SIGXFSZ are ignored; SIGKILL and SIGSTOP cannot be
// caught.
constexpr int kEndings[] = {SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF,
                            SIGIO,   SIGSTKFLT, SIGPWR,  SIGSYS,    SIGTRAP};

// The faults of the program itself: it ends by them as before, through whatever
// handled them (a sanitizer's report, the default's core), after the jobs are cancelled.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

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
  struct sigaction faultBefore[std::size(kFaults)] = {};  // what handled each fault before
};

InterruptionState state;

// Every signal that ends the program and that it catches: held back together, so that
// none comes in the middle of a change that cancel() reads. A fault sent by another
// process waits too; one of the processor's own while they are held ends the program
// at once, as the kernel does not hold it back.
sigset_t interruptionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptions) sigaddset(&set, signal);
  for (int signal : kEndings) sigaddset(&set, signal);
  for (int signal : kFaults) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

void cancelJobs() noexcept {
  for (auto& slot : state.jobs) {
    CancellableJob* job = slot.load();
    if (job != nullptr) job->cancel();
  }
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
  cancelJobs();
  putBackTerminal();
  endBySignal(signal);
}

// A signal that ends the program at once: what it had not handed over is dropped.
extern "C" void onEnding(int signal) {
  cancelJobs();
  putBackTerminal();
  endBySignal(signal);
}

// A fault: the handler from before takes it, once the jobs are cancelled. A fault of
// the processor comes again when the handler returns; one sent by another process
// (kill -SEGV, abort()) is sent again.
extern "C" void onFault(int signal, siginfo_t* info, void*) {
  cancelJobs();
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    if (kFaults[i] == signal) ::sigaction(signal, &state.faultBefore[i], nullptr);
  }
  if (info == nullptr || info->si_code <= 0) static_cast<void>(::raise(signal));
}

// Sets the handler for the signal unless the program already handles or ignores it (a
// signal the parent ignored stays ignored).
void handle(int signal, const struct sigaction& action) {
  struct sigaction before {};
  ::sigaction(signal, nullptr, &before);
  const bool untouched = (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL;
  if (untouched) ::sigaction(signal, &action, nullptr);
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
  struct sigaction ending = action;
  ending.sa_handler = onEnding;
  for (int signal : kEndings) handle(signal, ending);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal, ending);
  struct sigaction fault {};
  fault.sa_sigaction = onFault;
  fault.sa_mask = interruptionSet();
  fault.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    struct sigaction before {};
    ::sigaction(kFaults[i], nullptr, &before);
    // Called again, the handler from before stays the one kept.
    const bool ours = (before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction == onFault;
    if (before.sa_handler == SIG_IGN || ours) continue;
    state.faultBefore[i] = before;
    ::sigaction(kFaults[i], &fault, nullptr);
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
