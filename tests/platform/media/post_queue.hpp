#pragma once
// Stands in for the main loop's posted-work queue: any thread may post, the test thread runs.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/audio_device.hpp"
#include "support/wait_limit.hpp"

namespace qf::media::test {

class PostQueue {
 public:
  PostFn poster() {
    return [this](std::function<void()> f) {
      std::lock_guard lock(mu_);
      queue_.push_back(std::move(f));
    };
  }
  std::size_t pending() {
    std::lock_guard lock(mu_);
    return queue_.size();
  }
  // Runs what is queued now (work posted while running waits for the next call).
  std::size_t run() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mu_);
      batch.swap(queue_);
    }
    for (auto& f : batch) f();
    return batch.size();
  }
  // Runs posted work until `done` holds or the time is up (for the real mixer's thread).
  bool runUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = qf::test::waitLimit(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (run() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  std::mutex mu_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace qf::media::test
