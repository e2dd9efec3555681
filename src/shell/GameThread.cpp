#include "shell/GameThread.hpp"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

namespace {

// Shared with every poster handed out, so a post from another thread never reaches into
// the game context.
struct Queue {
  // Room for a frame's posts (sounds' end reports among them) made with the queue, which keeps it.
  Queue() { waiting.reserve(64); }
  std::mutex mu;
  media::PostFn loop;
  std::vector<std::function<void()>> waiting;

  void post(std::function<void()> fn) {
    std::unique_lock lock(mu);
    if (loop) {
      media::PostFn target = loop;
      lock.unlock();
      target(std::move(fn));
      return;
    }
    waiting.push_back(std::move(fn));
  }
};

struct QueueService {
  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
};

std::shared_ptr<Queue> queue() { return GameContext::current().service<QueueService>().queue; }

}  // namespace

void GameThread::install(media::PostFn loopPost) {
  auto q = queue();
  std::lock_guard lock(q->mu);
  q->loop = std::move(loopPost);
}

media::PostFn GameThread::poster() {
  return [q = queue()](std::function<void()> fn) { q->post(std::move(fn)); };
}

std::size_t GameThread::runPending() {
  auto q = queue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q->mu);
    batch.swap(q->waiting);
  }
  for (auto& fn : batch) fn();
  const std::size_t ran = batch.size();
  // The queue keeps the batch's room when nothing came meanwhile: a warm frame allocates none.
  batch.clear();
  std::lock_guard lock(q->mu);
  if (q->waiting.empty() && q->waiting.capacity() < batch.capacity()) q->waiting.swap(batch);
  return ran;
}

}  // namespace qf
