/*
 * Keeps shared lists of registered objects, one for each class in an object's chain below the
 * root. An object is listed through its anchor, which counts its entries and outlives it, so
 * destruction only has to null the anchor's pointer and drop the entries. Registering and removing
 * walk the same chain, while clearing swaps in fresh lists. The lists live in the game context's
 * state. Paths that may run with no live context look that state up without creating it.
 */
#include "shell/managers/InstanceManager.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "shell/GameContext.hpp"

namespace qf {

// Owned by the game context, so a context reset starts the registry empty.
struct InstanceManager::State {
  std::unordered_map<const RegistryClass*, std::shared_ptr<InstanceList>> lists;
  // Grows only together with lists, whose keys are never erased, so a class stands here once.
  std::vector<const RegistryClass*> order;  // classes in the order first met

  InstanceList& listFor(const RegistryClass* cls) {
    auto it = lists.find(cls);
    if (it == lists.end()) {
      it = lists.emplace(cls, std::make_shared<InstanceList>()).first;
      order.push_back(cls);
    }
    return *it->second;
  }
  InstanceList* existing(const RegistryClass* cls) {
    auto it = lists.find(cls);
    return it == lists.end() ? nullptr : it->second.get();
  }
};

namespace {

// The exact class, then each base, up to but not including the root.
template <class F>
void forEachClassOf(const Registrable& object, F&& f) {
  // With B based on A and A on the root, an object of class B gives B, then A.
  for (const RegistryClass* c = &object.registryClass(); c && c->base; c = c->base) f(c);
}

}  // namespace

const RegistryClass& Registrable::registryClassInfo() {
  static const RegistryClass root{"Registrable", nullptr};
  return root;
}

Registrable::~Registrable() {
  anchor_->object = nullptr;
  // The lists can't be found through registryClass() here: during this destructor the virtual call
  // gives the root, whose chain is empty. So forget searches every list.
  InstanceManager::forget(anchor_);
}

InstanceManager::State& InstanceManager::state() { return GameContext::current().service<State>(); }

InstanceManager::State* InstanceManager::stateIfAlive() {
  GameContext* context = GameContext::live();
  return context ? context->find<State>() : nullptr;
}

void InstanceManager::addInstance(Registrable& object) {
  State& s = state();
  forEachClassOf(object, [&](const RegistryClass* c) {
    s.listFor(c).entries_.push_back(object.anchor_);
    // One count for each entry: a chain of two classes gives 2, and registering the object again
    // gives 4, after which one removeInstance leaves 2.
    ++object.anchor_->listed;
  });
}

std::shared_ptr<const InstanceList> InstanceManager::getInstancesByClass(const RegistryClass& cls) {
  State& s = state();
  auto it = s.lists.find(&cls);
  if (it == s.lists.end()) return std::make_shared<InstanceList>();
  return it->second;
}

const InstanceList* InstanceManager::listOf(const RegistryClass& cls) { return state().existing(&cls); }

void InstanceManager::removeFirst(InstanceList& list, detail::InstanceAnchor* anchor) {
  auto& e = list.entries_;
  auto it = std::find_if(e.begin(), e.end(), [&](const auto& a) { return a.get() == anchor; });
  if (it == e.end()) return;
  e.erase(it);
  --anchor->listed;
}

// Gives the class a new empty list; holders of the old one keep its entries.
void InstanceManager::discard(std::shared_ptr<InstanceList>& list) {
  // The old list keeps its entries for its holders, but they no longer count as registered, so
  // snapshots skip an object once its count reaches 0.
  for (auto& anchor : list->entries_) --anchor->listed;
  list = std::make_shared<InstanceList>();
}

void InstanceManager::removeInstance(Registrable& object) {
  State* s = stateIfAlive();
  // With no live context or no state there are no lists to leave.
  if (!s) return;
  forEachClassOf(object, [&](const RegistryClass* c) {
    if (InstanceList* list = s->existing(c)) removeFirst(*list, object.anchor_.get());
  });
}

void InstanceManager::clearInstance(Registrable& object) {
  removeInstance(object);
  if (auto* cleanable = dynamic_cast<ICleanable*>(&object)) cleanable->Clean();
}

void InstanceManager::clearAll() {
  State& s = state();
  // Classes and entries are walked over copies: Clean may register, remove or destroy
  // objects. Each object is cleaned under its exact class only, so once.
  std::vector<const RegistryClass*> classes = s.order;
  for (const RegistryClass* cls : classes) {
    InstanceList* list = s.existing(cls);
    if (!list) continue;
    auto entries = list->entries_;
    // Last registered is cleaned first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      Registrable* object = (*it)->object;
      // The copied anchor reads null if an earlier Clean destroyed the object. One that was merely
      // taken out of this list is still cleaned.
      if (!object || &object->registryClass() != cls) continue;
      if (auto* cleanable = dynamic_cast<ICleanable*>(object)) cleanable->Clean();
    }
    // Also drops, without cleaning, whatever Clean registered under this class during the walk.
    discard(s.lists[cls]);
  }
}

void InstanceManager::removeAll() {
  State& s = state();
  for (auto& [cls, list] : s.lists) discard(list);
}

void InstanceManager::forget(const std::shared_ptr<detail::InstanceAnchor>& anchor) {
  if (anchor->listed == 0) return;
  State* s = stateIfAlive();
  if (!s) return;
  for (auto& [cls, list] : s->lists) {
    auto& e = list->entries_;
    // Removes duplicates too, unlike removeFirst.
    e.erase(std::remove(e.begin(), e.end(), anchor), e.end());
  }
  anchor->listed = 0;
}

}  // namespace qf
