/*
 * Keeps the state the request handlers share: faults queued per route, the clock that replies
 * report, and waits that a stop cuts short. Faults are set and taken under a lock of their own.
 * The clock offset is read back from the store on construction and written there on each change,
 * while a fixed clock lives in memory only.
 */
#include "context.hpp"

namespace qf::dev {

void Injections::set(const std::string& route, Injection i) {
  std::lock_guard lock(mutex_);
  byRoute_[route] = i;
}

std::optional<Injection> Injections::take(const std::string& route) {
  std::lock_guard lock(mutex_);
  auto it = byRoute_.find(route);
  if (it == byRoute_.end()) it = byRoute_.find("*");  // a fault for every route
  if (it == byRoute_.end()) return std::nullopt;
  // Copied before the countdown, since the erase would leave `it` dangling. With remaining 2, two
  // takes succeed and the second removes the entry; zero or below never counts down.
  Injection i = it->second;
  if (it->second.remaining > 0 && --it->second.remaining == 0) byRoute_.erase(it);
  return i;
}

void Injections::clear() {
  std::lock_guard lock(mutex_);
  byRoute_.clear();
}

namespace {
constexpr const char* kClockOffsetKey = "clock/offset";
}  // namespace

Context::Context(Options o, Store& s, RequestLog& l) : options(std::move(o)), store(s), log(l) {
  if (const std::optional<std::string> kept = store.value(kClockOffsetKey)) {
    try {
      offset_ = std::stoll(*kept);
    } catch (const std::exception&) {
      offset_ = 0;
    }
  }
}

std::int64_t Context::now() const {
  std::int64_t fixed = fixedTime_.load();
  if (fixed >= 0) return fixed;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         offset_.load();
}

void Context::setClockOffset(std::int64_t seconds) {
  offset_ = seconds;
  store.putValue(kClockOffsetKey, std::to_string(seconds));
}

void Context::setClock(std::optional<std::int64_t> fixed) { fixedTime_ = fixed.value_or(-1); }

void Context::sleepFor(int ms) {
  std::unique_lock lock(stopMutex_);
  stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void Context::stop() {
  {
    // Set under the lock so a sleeper between testing the flag and waiting can't miss the wake-up.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
}

}  // namespace qf::dev
