#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace roofspan {

// The threads that serve the connections, a fixed number, taking the accepted
// connections in turn; it tells how many wait for one, so that a connection kept alive
// gives way to them.
class WorkerPool final : public httplib::TaskQueue {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void enqueue(std::function<void()> job) override;
  // Lets the threads finish every job queued, then joins them.
  void shutdown() override;
  // The jobs queued and not yet taken.
  std::size_t waiting() const { return waiting_.load(std::memory_order_relaxed); }

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<std::size_t> waiting_{0};
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace roofspan
