#include "platform/display/event.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/core/guard.hpp"
#include "platform/core/scratch.hpp"

namespace qf {

namespace {
std::uint64_t nextListenerId = 1;

bool isBroadcastType(const std::string& t) {
  return t == events::kEnterFrame || t == events::kExitFrame || t == events::kRender;
}

// Dispatchers listening for broadcast events, in registration order. A slot is nulled
// (not erased) when its dispatcher leaves, so a broadcast in progress stays valid.
struct BroadcastRegistry {
  std::vector<EventDispatcher*> members;
  std::unordered_map<EventDispatcher*, std::size_t> index;
  int depth = 0;
  bool holes = false;  // a slot was nulled since the last compaction
  void add(EventDispatcher* d) {
    index[d] = members.size();
    members.push_back(d);
  }
  void remove(EventDispatcher* d) {
    auto it = index.find(d);
    if (it == index.end()) return;
    members[it->second] = nullptr;
    index.erase(it);
    holes = true;
    if (depth == 0) compact();
  }
  // Every broadcast ends here: with no slot nulled, the list and index stand as they are.
  void compact() {
    if (!holes) return;
    holes = false;
    std::erase(members, nullptr);
    index.clear();
    for (std::size_t i = 0; i < members.size(); ++i) index[members[i]] = i;
  }
};

BroadcastRegistry& registry() {
  static BroadcastRegistry r;
  return r;
}

Guard*& listenerGuard() {
  static Guard* guard = nullptr;
  return guard;
}
}  // namespace

Guard* EventDispatcher::setListenerGuard(Guard* guard) { return std::exchange(listenerGuard(), guard); }

EventDispatcher::~EventDispatcher() {
  if (broadcastRegistered_) registry().remove(this);
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture, int priority) {
  if (!fn) return {};
  // The runtime ignores a second registration of the same function; std::function has no
  // identity, so every call adds a listener and returns its own id.
  Entry e{nextListenerId++, type, useCapture, priority, std::make_shared<Slot>(Slot{std::move(fn)})};
  // Keep sorted by priority (stable: same priority keeps registration order).
  auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                          [&](const Entry& x) { return x.priority < priority; });
  listeners_.insert(pos, std::move(e));
  updateBroadcastRegistration();
  return ListenerId{nextListenerId - 1};
}

bool EventDispatcher::removeEventListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.id == id.value; });
  if (it == listeners_.end()) return false;
  it->slot->removed = true;
  listeners_.erase(it);
  updateBroadcastRegistration();
  return true;
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& e : listeners_) e.slot->removed = true;
  listeners_.clear();
  updateBroadcastRegistration();
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  std::erase_if(listeners_, [&](Entry& e) {
    if (e.type != type) return false;
    e.slot->removed = true;
    return true;
  });
  updateBroadcastRegistration();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::updateBroadcastRegistration() {
  bool want = std::any_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return isBroadcastType(e.type); });
  if (want == broadcastRegistered_) return;
  broadcastRegistered_ = want;
  if (want)
    registry().add(this);
  else
    registry().remove(this);
}

void EventDispatcher::invokeListeners(Event& e, EventPhase phase) {
  // Snapshot: listeners added now wait for the next event; removed ones are skipped.
  Scratch<std::shared_ptr<Slot>> listening;  // a listener's own dispatch gets a list of its own
  std::vector<std::shared_ptr<Slot>>& snapshot = *listening;
  for (const auto& l : listeners_) {
    if (l.type != e.type()) continue;
    bool capture = phase == EventPhase::Capturing;
    if (phase != EventPhase::AtTarget && l.useCapture != capture) continue;
    if (phase == EventPhase::AtTarget && l.useCapture) continue;
    snapshot.push_back(l.slot);
  }
  if (snapshot.empty()) return;
  setCurrentTarget(e, this);
  setPhase(e, phase);
  Guard* guard = listenerGuard();
  for (const auto& slot : snapshot) {
    if (slot->removed) continue;
    // The snapshot keeps the slot alive if the listener removes itself while running.
    if (guard)
      guard->run([&] { slot->fn(e); });
    else
      slot->fn(e);
    if (immediateStopped(e)) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& e) {
  auto alive = keepAlive();
  setTarget(e, this);
  invokeListeners(e, EventPhase::AtTarget);
  setPhase(e, EventPhase::None);
  setCurrentTarget(e, nullptr);
  return !e.isDefaultPrevented();
}

void EventDispatcher::broadcast(const std::string& type) {
  auto& reg = registry();
  ++reg.depth;
  std::size_t n = reg.members.size();  // dispatchers joining now start next time
  for (std::size_t i = 0; i < n; ++i) {
    EventDispatcher* d = reg.members[i];
    if (!d || !d->hasEventListener(type)) continue;
    Event e(type);
    d->EventDispatcher::dispatchEvent(e);  // broadcast events have no capture or bubbling
  }
  if (--reg.depth == 0) reg.compact();
}

}  // namespace qf
