#pragma once
// What the two monster registries share: monsters by registry id, and the pass over them.
#include <map>
#include <utility>
#include <vector>

namespace qf {

class MonsterBase;

// Monsters of a registry by their registry id, rising.
using MonsterRegistry = std::map<int, MonsterBase*>;
using MonsterPass = std::vector<std::pair<int, MonsterBase*>>;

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
