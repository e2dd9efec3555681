#include "platform/core/timers.hpp"

#include <algorithm>
#include <map>

#include "platform/core/guard.hpp"

namespace qf {

namespace detail {

struct TimerCallbacks {
  Timers::Callback onTick, onComplete;
};

struct TimerEntry {
  std::int64_t delay = 0;
  int repeatCount = 0;
  int count = 0;
  bool running = false;
  std::int64_t due = 0;
  // Bumped on every start/stop so a poll can tell a timer was re-armed mid-poll.
  std::uint64_t armed = 0;
  std::shared_ptr<const TimerCallbacks> callbacks;
};

struct TimersState {
  const Clock* clock = nullptr;
  Guard* guard = nullptr;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, TimerEntry> entries;

  TimerEntry* find(std::uint64_t id) {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
  }
  void run(const Timers::Callback& fn) {
    if (!fn) return;
    if (guard)
      guard->run(fn);
    else
      fn();
  }
};

}  // namespace detail

namespace {
std::int64_t clampDelay(std::int64_t ms) { return ms < 0 ? 0 : ms; }
}  // namespace

// --- TimerHandle

void TimerHandle::start() {
  auto s = state_.lock();
  if (!s) return;
  if (auto* e = s->find(id_)) {
    if (e->repeatCount > 0 && e->count >= e->repeatCount) e->count = 0;
    e->running = true;
    e->due = s->clock->nowMs() + e->delay;
    ++e->armed;
  }
}

void TimerHandle::stop() {
  auto s = state_.lock();
  if (!s) return;
  if (auto* e = s->find(id_)) {
    e->running = false;
    ++e->armed;
  }
}

void TimerHandle::reset() {
  auto s = state_.lock();
  if (!s) return;
  if (auto* e = s->find(id_)) {
    e->running = false;
    e->count = 0;
    ++e->armed;
  }
}

void TimerHandle::destroy() {
  if (auto s = state_.lock()) s->entries.erase(id_);
}

void TimerHandle::setDelay(std::int64_t ms) {
  auto s = state_.lock();
  if (!s) return;
  if (auto* e = s->find(id_)) {
    e->delay = clampDelay(ms);
    // A running timer counts its new delay from now, as the runtime's Timer does.
    if (e->running) {
      e->due = s->clock->nowMs() + e->delay;
      ++e->armed;
    }
  }
}

void TimerHandle::setRepeatCount(int count) {
  auto s = state_.lock();
  if (!s) return;
  if (auto* e = s->find(id_)) {
    e->repeatCount = std::max(0, count);
    if (e->repeatCount > 0 && e->count >= e->repeatCount) e->running = false;
  }
}

bool TimerHandle::alive() const {
  auto s = state_.lock();
  return s && s->find(id_);
}

bool TimerHandle::running() const {
  auto s = state_.lock();
  auto* e = s ? s->find(id_) : nullptr;
  return e && e->running;
}

int TimerHandle::currentCount() const {
  auto s = state_.lock();
  auto* e = s ? s->find(id_) : nullptr;
  return e ? e->count : 0;
}

int TimerHandle::repeatCount() const {
  auto s = state_.lock();
  auto* e = s ? s->find(id_) : nullptr;
  return e ? e->repeatCount : 0;
}

std::int64_t TimerHandle::delay() const {
  auto s = state_.lock();
  auto* e = s ? s->find(id_) : nullptr;
  return e ? e->delay : 0;
}

// --- Timers

Timers::Timers(const Clock& clock, Guard* guard) : state_(std::make_shared<detail::TimersState>()) {
  state_->clock = &clock;
  state_->guard = guard;
}

Timers::~Timers() = default;

TimerHandle Timers::create(std::int64_t delayMs, int repeatCount, Callback onTick, Callback onComplete) {
  std::uint64_t id = state_->nextId++;
  detail::TimerEntry e;
  e.delay = clampDelay(delayMs);
  e.repeatCount = std::max(0, repeatCount);
  e.callbacks = std::make_shared<const detail::TimerCallbacks>(
      detail::TimerCallbacks{std::move(onTick), std::move(onComplete)});
  state_->entries.emplace(id, std::move(e));
  return TimerHandle(state_, id);
}

std::size_t Timers::size() const { return state_->entries.size(); }

void Timers::poll() {
  // Keep the state alive even if a callback destroys this Timers object's last user.
  auto s = state_;
  const std::int64_t now = s->clock->nowMs();
  struct Due {
    std::int64_t due;
    std::uint64_t id, armed;
  };
  std::vector<Due> due;
  for (auto& [id, e] : s->entries) {
    if (e.running && e.due <= now) due.push_back({e.due, id, e.armed});
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due < b.due; });

  for (const Due& d : due) {
    auto* e = s->find(d.id);
    // Destroyed, stopped or restarted by an earlier callback of this poll.
    if (!e || !e->running || e->armed != d.armed) continue;
    ++e->count;
    const bool last = e->repeatCount > 0 && e->count >= e->repeatCount;
    if (last) {
      e->running = false;
      ++e->armed;
    } else {
      // Next firing keeps the timer's own rhythm; when it fell behind by more than a
      // period it fires once and counts the next period from now.
      e->due += e->delay;
      if (e->due <= now) e->due = now + std::max<std::int64_t>(e->delay, 1);
    }
    auto callbacks = e->callbacks;  // the entry may go away inside the callback
    s->run(callbacks->onTick);
    if (last) {
      auto* again = s->find(d.id);
      // A tick that destroyed or restarted its own timer cancels the completion.
      if (again && !again->running) s->run(callbacks->onComplete);
    }
  }
}

// --- TimerScope

TimerHandle TimerScope::create(std::int64_t delayMs, int repeatCount, Timers::Callback onTick,
                               Timers::Callback onComplete) {
  // Drop handles of timers that are already gone so a long-lived scope does not grow.
  std::erase_if(owned_, [](const TimerHandle& h) { return !h.alive(); });
  owned_.push_back(timers_->create(delayMs, repeatCount, std::move(onTick), std::move(onComplete)));
  return owned_.back();
}

TimerHandle TimerScope::after(std::int64_t delayMs, Timers::Callback fn) {
  // A one-shot frees itself once it has fired.
  auto self = std::make_shared<TimerHandle>();
  TimerHandle h = create(delayMs, 1, std::move(fn), [self] { self->destroy(); });
  *self = h;
  h.start();
  return h;
}

TimerHandle TimerScope::every(std::int64_t delayMs, Timers::Callback fn) {
  TimerHandle h = create(delayMs, 0, std::move(fn));
  h.start();
  return h;
}

void TimerScope::clear() {
  auto owned = std::move(owned_);
  owned_.clear();
  for (auto& h : owned) h.destroy();
}

}  // namespace qf
