#pragma once

#include <memory>

namespace roofspan {

// SIGINT and SIGTERM taken by a thread that waits for them, never by a handler, so that
// what a signal sets going (a server's stop, which takes locks and joins threads) runs
// as ordinary code. Made before any other thread is started: it holds the signals back
// in the thread that makes it, and every thread started afterwards inherits that.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Waits for SIGINT or SIGTERM and returns it; 0 when wake() ended the wait.
  int wait();
  // Ends a wait from another thread (the server stopped by itself).
  void wake();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace roofspan
