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
};

struct GameListenerTable {
  std::map<std::string, std::vector<std::shared_ptr<GameListenerEntry>>, std::less<>> byType;
  std::uint64_t nextId = 1;
  int dispatching = 0;
  bool needsCompaction = false;

  void remove(std::uint64_t id) {
    for (auto& [type, list] : byType) {
      for (auto& entry : list) {
        if (entry->id == id && !entry->removed) {
          entry->removed = true;
          entry->fn = nullptr;  // drops what the listener captured at once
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
        entry->fn = nullptr;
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

void GameEventDispatcher::dispatchEvent(const GameEvent& event) {
  // The table is held for the whole dispatch: a listener may destroy this dispatcher.
  std::shared_ptr<detail::GameListenerTable> table = table_;
  Guard* guard = guard_;  // read once: this dispatcher may be gone after a listener
  auto it = table->byType.find(event.type());
  if (it == table->byType.end()) return;
  // The walk is over a copy: listeners added from here on wait for the next dispatch, and
  // ones removed meanwhile are marked and skipped.
  std::vector<std::shared_ptr<detail::GameListenerEntry>> snapshot = it->second;

  struct Depth {
    detail::GameListenerTable& t;
    explicit Depth(detail::GameListenerTable& table) : t(table) { ++t.dispatching; }
    ~Depth() {
      if (--t.dispatching == 0 && t.needsCompaction) t.compact();
    }
  } depth(*table);

  for (const auto& entry : snapshot) {
    if (entry->removed) continue;
    // A copy: the listener may remove itself, which drops the stored function.
    auto fn = entry->fn;
    if (guard)
      guard->run([&] { fn(event); });
    else
      fn(event);
  }
}

}  // namespace qf
