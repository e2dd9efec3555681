#pragma once
// Traps: one-shot defences hidden from attackers. A trap searches its trigger radius every
// 20 battle steps and blows up one step after it has found a victim, hurting every monster
// in its blast radius by distance; after a blast that hit something it is spent.
#include <cstdint>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class BTRAP : public BFOUNDATION {
  QF_REGISTRY_CLASS(BTRAP, BFOUNDATION)

 public:
  static constexpr int kTriggerRadius = 20;
  static constexpr int kSearchSteps = 20;
  static constexpr std::size_t kQueryRoom = 128;  // the crowd a blast can catch

  BTRAP();

  void SetProps() override;
  void updateRasterData() override;
  void TickAttack() override;
  // One search for a victim; the booby trap takes the first monster the query returns.
  virtual void FindTargets();
  // The blast over the monsters within the blast radius.
  virtual void Explode();

  // The last search found a victim: the next step explodes.
  bool _hasTargets = false;
  struct Victim {
    MonsterHandle creep;
    double dist = 0;
    Point position;
  };
  std::vector<Victim> _targetCreeps;  // at most one
  int _retarget = 0;                  // steps until the next search
  TargetsInRange creeps = targetsWithRoom(kQueryRoom);  // the last range query
  // Attacking ground and invisible monsters: a flier never matches.
  std::int32_t attackFlags =
      Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE;

 protected:
  // What one pass of a blast did.
  struct BlastTally {
    int hit = 0, killed = 0;
  };
  // Hits every living monster of the query within the blast radius for
  // `damage` x (S - d / 2) / S, S the blast radius and d its distance.
  void blastPass(std::int32_t flags, double damage, BlastTally& tally);
  // The log line, scorch, sound and spending that end every blast; `logPrefix` names the
  // kind's log entry ("trap", "htrap").
  void finishBlast(const BlastTally& tally, const std::string& logPrefix);
  // The search's victim: the first of the query that `qualifies`.
  template <class Qualifies>
  void searchFor(Qualifies qualifies) {
    _targetCreeps.clear();
    _hasTargets = false;
    Targeting::getCreepsInRange(creeps, _range, _position, attackFlags);
    for (const TargetInRange& found : creeps) {
      MonsterBase* m = found.monster.get();
      if (!m || !qualifies(*m)) continue;
      _targetCreeps.push_back({MonsterHandle(m), found.dist, found.pos});
      _hasTargets = true;
      return;
    }
  }
};

// The heavy trap: only the largest kinds and champions set it off, its damage is the record's
// own, and it also hurts fliers at half.
class BHEAVYTRAP : public BTRAP {
  QF_REGISTRY_CLASS(BHEAVYTRAP, BTRAP)

 public:
  void FindTargets() override;
  void Explode() override;
  // C10 to C12, IC7, IC8, and every id that begins with neither "C" nor "I" (champions).
  static bool setsOff(const std::string& creatureID);
};

class BUILDING24 : public BTRAP {
  QF_REGISTRY_CLASS(BUILDING24, BTRAP)

 public:
  BUILDING24() { _type = 24; }
};

class BUILDING117 : public BHEAVYTRAP {
  QF_REGISTRY_CLASS(BUILDING117, BHEAVYTRAP)

 public:
  BUILDING117() { _type = 117; }
  void Constructed() override;
};

}  // namespace qf
