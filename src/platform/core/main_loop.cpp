#include "platform/core/main_loop.hpp"

#include <algorithm>

namespace qf {

namespace detail {

struct HookEntry {
  std::uint64_t id;
  MainLoop::Hook fn;
  bool removed = false;
};

struct LoopHooks {
  std::uint64_t nextId = 1;
  std::vector<std::shared_ptr<HookEntry>> poll, frame;

  void remove(std::uint64_t id) {
    for (auto* list : {&poll, &frame}) {
      for (auto& e : *list) {
        if (e->id == id) e->removed = true;
      }
      std::erase_if(*list, [](const auto& e) { return e->removed; });
    }
  }
  bool has(std::uint64_t id) const {
    for (const auto* list : {&poll, &frame}) {
      for (const auto& e : *list) {
        if (e->id == id) return true;
      }
    }
    return false;
  }
};

}  // namespace detail

namespace {

// Runs a snapshot of the list, so hooks may add or remove hooks (their own included);
// a hook removed earlier in the same pass is skipped, one added waits for the next frame.
void runHooks(const std::vector<std::shared_ptr<detail::HookEntry>>& list, Guard& guard) {
  auto snapshot = list;
  for (const auto& e : snapshot) {
    if (!e->removed) guard.run(e->fn);
  }
}

}  // namespace

HookHandle& HookHandle::operator=(HookHandle&& o) noexcept {
  if (this != &o) {
    remove();
    hooks_ = std::move(o.hooks_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void HookHandle::remove() {
  if (id_ == 0) return;
  if (auto h = hooks_.lock()) h->remove(id_);
  id_ = 0;
}

bool HookHandle::active() const {
  auto h = hooks_.lock();
  return id_ != 0 && h && h->has(id_);
}

MainLoop::MainLoop(Presenter& presenter, const Clock& clock, int frameRate)
    : presenter_(presenter),
      clock_(clock),
      fps_(kDefaultFrameRate),
      hooks_(std::make_shared<detail::LoopHooks>()),
      loopThread_(std::this_thread::get_id()) {
  setFrameRate(frameRate);
}

MainLoop::~MainLoop() = default;

void MainLoop::setFrameRate(int fps) { fps_ = std::clamp(fps, 1, 1000); }

HookHandle MainLoop::addPollHook(Hook hook) {
  auto id = hooks_->nextId++;
  hooks_->poll.push_back(std::make_shared<detail::HookEntry>(detail::HookEntry{id, std::move(hook)}));
  return HookHandle(hooks_, id);
}

HookHandle MainLoop::addFrameHook(Hook hook) {
  auto id = hooks_->nextId++;
  hooks_->frame.push_back(std::make_shared<detail::HookEntry>(detail::HookEntry{id, std::move(hook)}));
  return HookHandle(hooks_, id);
}

void MainLoop::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void MainLoop::runPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    work.swap(posted_);
  }
  // Work posted while this runs waits for the next frame.
  for (auto& fn : work) guard_.run(fn);
}

bool MainLoop::runFrame() {
  loopThread_ = std::this_thread::get_id();
  const std::int64_t start = clock_.nowMs();
  bool keepGoing = true;
  // Input dispatch happens inside pumpEvents, so it runs in the guard too.
  if (!guard_.run([&] { keepGoing = presenter_.pumpEvents(); })) keepGoing = true;
  if (!keepGoing) {
    quit();
    return false;
  }
  runPosted();
  auto hooks = hooks_;  // a hook may destroy the loop's last other user; keep the lists alive
  runHooks(hooks->poll, guard_);
  runHooks(hooks->frame, guard_);
  const BitmapData* frame = nullptr;
  if (render_) guard_.run([&] { frame = render_(); });
  if (frame) presenter_.present(*frame);
  ++frames_;
  presenter_.waitNextFrame(start, frameMs());
  return true;
}

std::uint64_t MainLoop::run(std::uint64_t maxFrames) {
  loopThread_ = std::this_thread::get_id();
  std::uint64_t ran = 0;
  while (!quit_.load() && (maxFrames == 0 || ran < maxFrames)) {
    if (!runFrame()) break;
    ++ran;
  }
  return ran;
}

}  // namespace qf
