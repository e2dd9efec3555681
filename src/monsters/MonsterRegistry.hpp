#pragma once
// What the two monster registries share: monsters by registry id, and the pass over them.
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace qf {

class MonsterBase;

// Monsters of a registry by their registry id, rising.
using MonsterRegistry = std::map<int, MonsterBase*>;
using MonsterPass = std::vector<std::pair<int, MonsterBase*>>;

// Registry nodes kept from monsters that left, so a monster joining mid-battle is filed
// without the heap; filing through them is the same as `registry[id] = monster`.
class RegistryNodes {
 public:
  // Makes `n` nodes ahead, with room to keep as many again coming back.
  void keepRoom(std::size_t n) {
    spare_.reserve(spare_.size() + 2 * n);
    MonsterRegistry made;
    for (std::size_t i = 0; i < n; ++i) {
      made.emplace_hint(made.end(), static_cast<int>(i), nullptr);
      spare_.push_back(made.extract(made.begin()));
    }
  }
  void keep(MonsterRegistry::node_type node) {
    if (node) spare_.push_back(std::move(node));
  }
  void file(MonsterRegistry& registry, int id, MonsterBase* monster) {
    if (spare_.empty()) {
      registry[id] = monster;
      return;
    }
    MonsterRegistry::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = monster;
    auto filed = registry.insert(std::move(node));
    if (!filed.inserted) {
      filed.position->second = monster;
      keep(std::move(filed.node));
    }
  }
  std::size_t spare() const { return spare_.size(); }

 private:
  std::vector<MonsterRegistry::node_type> spare_;
};

// Visits the monsters in rising id over a snapshot taken as the pass begins: one registered
// during the pass (split off, risen) is first visited by the next pass, and one that left
// the registry meanwhile is skipped. `buffer` is the registry's own, kept to spare
// allocations; a nested pass gets a fresh one.
template <class Visit>
void passOver(MonsterRegistry& registry, MonsterPass& buffer, Visit&& visit) {
  MonsterPass snapshot;
  snapshot.swap(buffer);
  for (const auto& entry : registry) snapshot.push_back(entry);  // one walk over the tree
  for (const auto& [id, monster] : snapshot) {
    auto live = registry.find(id);
    if (live == registry.end() || live->second != monster) continue;
    visit(id, monster);
  }
  snapshot.clear();
  if (buffer.capacity() < snapshot.capacity()) buffer.swap(snapshot);
}

}  // namespace qf
