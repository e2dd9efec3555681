#pragma once
// Whom a shot is aimed at or was fired by: a monster, a building or the vacuum hose, held so
// that one gone from the yard reads as none instead of dangling.
#include "buildings/BuildingHandle.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/interfaces/IAttackable.hpp"

namespace qf {

class VacuumHose;

class ShotTarget {
 public:
  ShotTarget() = default;
  ShotTarget(std::nullptr_t) {}      // NOLINT: reads like a pointer slot
  ShotTarget(IAttackable* target);   // NOLINT: taken from a plain pointer on purpose

  // The target while it is still in the yard, else none. The hose counts only while it is
  // the hose of the active vacuum.
  IAttackable* get() const;
  MonsterBase* monster() const { return monster_.get(); }
  BFOUNDATION* building() const { return building_.get(); }
  // Whether the target is the hose of the active vacuum.
  bool isHose() const;
  // Whether a target was given at all (it may be gone since).
  bool given() const { return given_; }
  bool is(const IAttackable* other) const { return other && get() == other; }

 private:
  MonsterHandle monster_;
  BuildingHandle building_;
  const VacuumHose* hose_ = nullptr;  // compared with the active hose only, never followed
  bool given_ = false;
};

}  // namespace qf
