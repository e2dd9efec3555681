#pragma once
// The class of bunkers (the monster bunker and the Ashdeep housing bunker), by which the
// battle tick finds them in the registry; what the defending monsters read of them: the
// monsters held, the ones out, taking a fallen one off the books, and the target a bunker
// points its monsters at (none until the bunkers' own targeting exists).
#include <cstdint>
#include <map>
#include <string>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class MonsterBase;

class Bunker : public BFOUNDATION {
  QF_REGISTRY_CLASS(Bunker, BFOUNDATION)

 public:
  // Monsters held inside.
  std::int32_t _used = 0;
  // Creature id -> monsters held; creature id -> monsters out of the bunker; all out.
  std::map<std::string, std::int32_t> _monsters, _monstersDispatched;
  std::int32_t _monstersDispatchedTotal = 0;
  // Whether the bunker keeps a count table at all.
  bool hasCountTable() const { return true; }

  // A monster of its flying (targetMode above 0) or ground targets; none yet.
  virtual MonsterBase* GetTarget(std::int32_t targetMode = 0) {
    (void)targetMode;
    return nullptr;
  }
  // A fallen defender of the id leaves the books: its count, dispatched count and the total
  // each fall by 1, none below 0.
  virtual void RemoveCreature(const std::string& id) {
    lower(_monsters, id);
    lower(_monstersDispatched, id);
    if (_monstersDispatchedTotal > 0) --_monstersDispatchedTotal;
  }

  static void lower(std::map<std::string, std::int32_t>& counts, const std::string& id) {
    auto it = counts.find(id);
    if (it != counts.end() && it->second > 0) --it->second;
  }
};

}  // namespace qf
