#pragma once
// Game-level event dispatcher (no display dependency). Listeners are called in the order
// they were added and are removed through the handle they were given; a listener added
// during a dispatch is first called by the next dispatch, one removed during a dispatch is
// not called again, not even later in the same dispatch (its owner may be gone).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/events/GameEvent.hpp"

namespace qf {

class Guard;

namespace detail {
struct GameListenerTable;
}

// Names one added listener. Copies name the same listener; a handle outliving its
// dispatcher reads as inactive and removing it does nothing.
class ListenerHandle {
 public:
  ListenerHandle() = default;
  void remove() const;
  bool active() const;

 private:
  friend class GameEventDispatcher;
  ListenerHandle(std::weak_ptr<detail::GameListenerTable> table, std::uint64_t id)
      : table_(std::move(table)), id_(id) {}
  std::weak_ptr<detail::GameListenerTable> table_;
  std::uint64_t id_ = 0;
};

// The listeners an object or window made, on any dispatchers; clear() (or the scope's end)
// removes them all.
class ListenerScope {
 public:
  ListenerScope() = default;
  ~ListenerScope() { clear(); }
  ListenerScope(const ListenerScope&) = delete;
  ListenerScope& operator=(const ListenerScope&) = delete;

  void add(ListenerHandle handle) { handles_.push_back(std::move(handle)); }
  void clear();
  bool empty() const { return handles_.empty(); }

 private:
  std::vector<ListenerHandle> handles_;
};

class GameEventDispatcher {
 public:
  using Listener = std::function<void(const GameEvent&)>;

  // With a guard, each listener runs inside it, so one that throws does not stop the others.
  explicit GameEventDispatcher(Guard* guard = nullptr);
  ~GameEventDispatcher();
  void setGuard(Guard* guard) { guard_ = guard; }
  GameEventDispatcher(const GameEventDispatcher&) = delete;
  GameEventDispatcher& operator=(const GameEventDispatcher&) = delete;

  // scope, when given, takes the listener so clearing the scope removes it.
  ListenerHandle addEventListener(std::string_view type, Listener listener, ListenerScope* scope = nullptr);

  // A listener for events of class E; an event of that type text but another class is a
  // programming error and throws std::bad_cast, as the runtime's type check did.
  template <class E, class F>
  ListenerHandle listen(std::string_view type, F&& listener, ListenerScope* scope = nullptr) {
    return addEventListener(
        type,
        [fn = std::function<void(const E&)>(std::forward<F>(listener))](const GameEvent& e) {
          fn(dynamic_cast<const E&>(e));
        },
        scope);
  }

  void removeEventListener(const ListenerHandle& handle) { handle.remove(); }
  // Drops every listener; handles to them read inactive. Safe during a dispatch.
  void removeAllEventListeners();
  bool hasEventListener(std::string_view type) const;
  // Without a guard, an exception from a listener ends the dispatch and reaches the caller.
  void dispatchEvent(const GameEvent& event);
  // Room for dispatches nested `depth` deep to `more` listeners beyond the most any type
  // has now, made ahead of a busy loop.
  void keepRoom(std::size_t depth, std::size_t more);

 private:
  std::shared_ptr<detail::GameListenerTable> table_;
  Guard* guard_ = nullptr;
};

}  // namespace qf
