#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/stop_signals.h"

namespace roofspan {

// The wake is SIGUSR2 sent by this process to the waiting thread; one from anywhere
// else is taken and left unanswered.
struct StopSignals::State {
  sigset_t waited{};
  sigset_t before{};
  pthread_t waiter{};
};

StopSignals::StopSignals() : state_(std::make_unique<State>()) {
  sigemptyset(&state_->waited);
  sigaddset(&state_->waited, SIGINT);
  sigaddset(&state_->waited, SIGTERM);
  sigaddset(&state_->waited, SIGUSR2);
  ::pthread_sigmask(SIG_BLOCK, &state_->waited, &state_->before);
  state_->waiter = ::pthread_self();
}

StopSignals::~StopSignals() { ::pthread_sigmask(SIG_SETMASK, &state_->before, nullptr); }

int StopSignals::wait() {
  for (;;) {
    siginfo_t info{};
    const int signal = ::sigwaitinfo(&state_->waited, &info);
    if (signal < 0) continue;  // EINTR: another signal's handler ran
    if (signal != SIGUSR2) return signal;
    if (info.si_code == SI_TKILL && info.si_pid == ::getpid()) return 0;
  }
}

void StopSignals::wake() { ::pthread_kill(state_->waiter, SIGUSR2); }

}  // namespace roofspan
