#pragma once
// The class of bunkers (the monster bunker and the Ashdeep housing bunker), by which the
// battle tick finds them in the registry; what the defending monsters read of them (the
// monsters held, the ones out, taking a fallen one off the books, the target a defender that
// lost its own is pointed at) and the target search the two kinds share.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/RangeEllipse.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

// One attacker a bunker's last search listed.
struct BunkerTarget {
  MonsterHandle creep;
  double dist = 0;
  Point position;
};
using BunkerTargets = std::vector<BunkerTarget>;
inline BunkerTargets bunkerTargetsWithRoom(std::size_t n) {
  BunkerTargets list;
  list.reserve(n);
  return list;
}

class Bunker : public BFOUNDATION {
  QF_REGISTRY_CLASS(Bunker, BFOUNDATION)

 public:
  static constexpr int kSearchTargets = 3;
  static constexpr int kReleaseEverySteps = 30;

  // Storage units of the monsters held.
  std::int64_t _used = 0;
  // Creature id -> monsters held (count form); creature id -> monsters out; all out.
  std::map<std::string, std::int32_t> _monsters, _monstersDispatched;
  std::int32_t _monstersDispatchedTotal = 0;
  // Whether the bunker keeps a count table at all.
  bool hasCountTable() const { return true; }

  // --- the last search ---
  BunkerTargets _targetCreeps = bunkerTargetsWithRoom(kSearchTargets), _targetFlyers = bunkerTargetsWithRoom(kSearchTargets);
  bool _hasTargets = false;
  std::int32_t _tickNumber = 0, _frameNumber = 0;

  // A monster of its flying (targetMode above 0) or ground targets, picked at random; none
  // while the last search kept nothing.
  virtual MonsterBase* GetTarget(std::int32_t targetMode = 0);
  // A fallen defender of the id leaves the books: its count, dispatched count and the total
  // each fall by 1, none below 0.
  virtual void RemoveCreature(const std::string& id) {
    lower(_monsters, id);
    lower(_monstersDispatched, id);
    if (_monstersDispatchedTotal > 0) --_monstersDispatchedTotal;
  }
  virtual void FindTargets(int max, int priority = 1) {
    (void)max;
    (void)priority;
  }
  // The work the per-frame handler did, run once per two-step run of the battle cadence.
  virtual void CadenceTick() {}

  // The towers' range ellipse, sized from the level's range.
  void Over(Event&) override { _rangeEllipse.Over(*this, _range); }
  void Out(Event&) override { _rangeEllipse.Out(); }
  void clear() override {
    _rangeEllipse.clear();
    BFOUNDATION::clear();
  }
  const std::shared_ptr<Shape>& rangeGraphic() const { return _rangeEllipse.graphic(); }

  static void lower(std::map<std::string, std::int32_t>& counts, const std::string& id) {
    auto it = counts.find(id);
    if (it != counts.end() && it->second > 0) --it->second;
  }
  // The record's capacity at a level, 0 outside its levels.
  std::int64_t capacityAt(std::int64_t level) const;
  // Orders a search result: 1 nearest first, 2 farthest first, 3 most health first, 4 least;
  // any other priority throws "invalid sorting type".
  static void sortByPriority(TargetsInRange& found, int priority);

 protected:
  // A listed target at 0 health or less empties both lists; true when one did.
  bool dropDeadTargets();
  // Step 6 of the battle step: whether a search is due.
  bool searchDue(bool targetDied) const;
  // The level's range from the record's stats, and the point searches are made around.
  double searchRange() const;
  Point searchCentre() const;
  // The attackers of one side (the old-style kind 0 ground, 2 flying) within range, sorted.
  TargetsInRange& query(int kind, int priority);
  // Takes the first `count` records of a sorted result, passing over (not replacing) those
  // retreating; each taken one sets _hasTargets.
  void takeTargets(BunkerTargets& list, const TargetsInRange& found, int count);
  static MonsterBase* randomOf(const BunkerTargets& list);
  void sortListsByDistance();
  // A released defender sets off at its target: its home is this bunker, a burrower starts
  // under ground, and it walks to where the target stands.
  void sendAt(MonsterBase& defender, MonsterBase& target);
  // "b" + id, the key of the bunker's attack-log lines.
  std::string logKey() const { return "b" + std::to_string(_id); }

 private:
  RangeEllipse _rangeEllipse;
};

}  // namespace qf
