#include "shell/events/GameEventDispatcher.hpp"

#include <algorithm>
#include <map>

#include "platform/core/guard.hpp"

namespace qf {

namespace detail {

struct GameListenerEntry {
  std::uint64_t id;
  GameEventDispatcher::Listener fn;
  bool removed = false;
  int running = 0;  // calls of fn under way: a listener removed from inside keeps it till they end

  // Drops what the listener captured: at once, or as its last running call ends.
  void drop() {
    if (running == 0) fn = nullptr;
  }
};

struct GameListenerTable {
  std::map<std::string, std::vector<std::shared_ptr<GameListenerEntry>>, std::less<>> byType;
  std::uint64_t nextId = 1;
  int dispatching = 0;
  bool needsCompaction = false;
  // The listeners of each dispatch under way, by depth: kept, so a dispatch copies them
  // without the heap.
  std::vector<std::vector<std::shared_ptr<GameListenerEntry>>> snapshots;

  void remove(std::uint64_t id) {
    for (auto& [type, list] : byType) {
      for (auto& entry : list) {
        if (entry->id == id && !entry->removed) {
          entry->removed = true;
          entry->drop();
          needsCompaction = true;
          if (dispatching == 0) compact();
          return;
        }
      }
    }
  }

  void compact() {
    for (auto it = byType.begin(); it != byType.end();) {
      auto& list = it->second;
      list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }),
                 list.end());
      it = list.empty() ? byType.erase(it) : std::next(it);
    }
    needsCompaction = false;
  }

  void removeAll() {
    for (auto& [type, list] : byType)
      for (auto& entry : list) {
        entry->removed = true;
        entry->drop();
      }
    needsCompaction = true;
    if (dispatching == 0) compact();
  }

  bool contains(std::uint64_t id) const {
    for (const auto& [type, list] : byType)
      for (const auto& entry : list)
        if (entry->id == id) return !entry->removed;
    return false;
  }
};

}  // namespace detail

void ListenerHandle::remove() const {
  if (auto table = table_.lock()) table->remove(id_);
}

bool ListenerHandle::active() const {
  auto table = table_.lock();
  return table && table->contains(id_);
}

void ListenerScope::clear() {
  auto handles = std::move(handles_);
  handles_.clear();
  for (const auto& h : handles) h.remove();
}

GameEventDispatcher::GameEventDispatcher(Guard* guard)
    : table_(std::make_shared<detail::GameListenerTable>()), guard_(guard) {}

GameEventDispatcher::~GameEventDispatcher() = default;

ListenerHandle GameEventDispatcher::addEventListener(std::string_view type, Listener listener,
                                                     ListenerScope* scope) {
  auto id = table_->nextId++;
  auto it = table_->byType.find(type);
  if (it == table_->byType.end())
    it = table_->byType.emplace(std::string(type), decltype(it->second){}).first;
  it->second.push_back(
      std::make_shared<detail::GameListenerEntry>(detail::GameListenerEntry{id, std::move(listener)}));
  ListenerHandle handle(table_, id);
  if (scope) scope->add(handle);
  return handle;
}

void GameEventDispatcher::removeAllEventListeners() { table_->removeAll(); }

bool GameEventDispatcher::hasEventListener(std::string_view type) const {
  auto it = table_->byType.find(type);
  if (it == table_->byType.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const auto& e) { return !e->removed; });
}

void GameEventDispatcher::keepRoom(std::size_t depth, std::size_t more) {
  detail::GameListenerTable& t = *table_;
  std::size_t most = 0;
  for (const auto& [type, list] : t.byType) most = std::max(most, list.size());
  if (t.snapshots.size() < depth) t.snapshots.resize(depth);
  for (auto& snapshot : t.snapshots) snapshot.reserve(most + more);
}

void GameEventDispatcher::dispatchEvent(const GameEvent& event) {
  // The table is held for the whole dispatch: a listener may destroy this dispatcher.
  std::shared_ptr<detail::GameListenerTable> table = table_;
  Guard* guard = guard_;  // read once: this dispatcher may be gone after a listener
  auto it = table->byType.find(event.type());
  if (it == table->byType.end()) return;

  struct Depth {
    detail::GameListenerTable& t;
    std::size_t level;
    explicit Depth(detail::GameListenerTable& table) : t(table), level(static_cast<std::size_t>(t.dispatching++)) {
      if (t.snapshots.size() <= level) t.snapshots.resize(level + 1);
    }
    ~Depth() {
      t.snapshots[level].clear();
      if (--t.dispatching == 0 && t.needsCompaction) t.compact();
    }
  } depth(*table);
  // The walk is over a copy: listeners added from here on wait for the next dispatch, and
  // ones removed meanwhile are marked and skipped. Read by index: a nested dispatch may
  // move the kept copies.
  table->snapshots[depth.level].assign(it->second.begin(), it->second.end());
  const std::size_t listeners = table->snapshots[depth.level].size();

  for (std::size_t i = 0; i < listeners; ++i) {
    const std::shared_ptr<detail::GameListenerEntry> entry = table->snapshots[depth.level][i];
    if (entry->removed) continue;
    // Run in place: a listener removing itself leaves its function standing till it returns.
    struct Running {
      detail::GameListenerEntry& e;
      explicit Running(detail::GameListenerEntry& entry) : e(entry) { ++e.running; }
      ~Running() {
        if (--e.running == 0 && e.removed) e.fn = nullptr;
      }
    } running(*entry);
    const Listener& fn = entry->fn;
    if (guard)
      guard->run([&] { fn(event); });
    else
      fn(event);
  }
}

}  // namespace qf
