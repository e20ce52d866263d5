#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

#include "platform/interruption.h"

namespace roofspan {
namespace {

// SIGXCPU is the CPU-time limit (ulimit -t) reached: an end like the others, not a
// fault of the program.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

// Read by the signal handler: every member is set before the handler can run, or
// changed only with interruptions held.
struct InterruptionState {
  std::atomic<CancellableJob*> jobs[kMaxCancellableJobs] = {};
  termios terminal{};  // standard input's settings at the start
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

extern "C" void onInterruption(int signal) {
  for (auto& slot : state.jobs) {
    CancellableJob* job = slot.load();
    if (job != nullptr) job->cancel();
  }
  if (state.terminalSaved) ::tcsetattr(0, TCSANOW, &state.terminal);
  // Ends by the same signal: its default action, delivered when it is unblocked.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  static_cast<void>(::raise(signal));  // pending until unblocked below
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);  // a default action that did not end the process
}

}  // namespace

void catchInterruptions() {
  state.terminalSaved = ::isatty(0) == 1 && ::tcgetattr(0, &state.terminal) == 0;
  struct sigaction action {};
  action.sa_handler = onInterruption;
  action.sa_mask = interruptionSet();  // one interruption is handled at a time
  for (int signal : kInterruptions) {
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    // A signal the parent had ignored (nohup, a background job's SIGINT) stays ignored.
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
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
