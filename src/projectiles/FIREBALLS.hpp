#pragma once
// The homing shots in flight, filed by id, and the pool of spent ones. Static: the registry
// outlives yards; the yard load's Clear empties it and restarts the ids.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/geometry.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/ShotRegistry.hpp"
#include "shell/interfaces/IAttackable.hpp"

namespace qf {

class BFOUNDATION;

class FIREBALLS {
 public:
  FIREBALLS() = delete;
  static constexpr std::string_view TYPE_FIREBALL = FIREBALL::TYPE_FIREBALL;
  static constexpr std::string_view TYPE_MISSILE = FIREBALL::TYPE_MISSILE;
  static constexpr std::string_view TYPE_MAGMA = FIREBALL::TYPE_MAGMA;

  struct BounceCandidate {
    BFOUNDATION* building;
    double distance;
  };
  struct State : ShotRegistry<FIREBALL> {
    std::string type{FIREBALL::TYPE_FIREBALL};  // the look of the shot being made
    std::vector<BounceCandidate> bounceCandidates;  // scratch list of the bounce search
  };
  static State& state();

  // A shot at the building (target kind 2); it aims at the building every step, so `aim`
  // is not used.
  static FIREBALL* Spawn(Point launch, Point aim, BFOUNDATION* building, double maxSpeed, std::int32_t damage,
                         std::int32_t splash = 0, std::int32_t glaves = 0, std::string_view look = TYPE_FIREBALL,
                         IAttackable* source = nullptr);
  // A shot at the point: at a monster (kind 1), a fixed point (kind 3) or, when the target is
  // the active vacuum's hose, at the hose (kind 4). Only a shot at a monster that does not
  // fly keeps its splash.
  static FIREBALL* Spawn2(Point launch, Point aim, IAttackable* target, double maxSpeed, std::int32_t damage,
                          std::int32_t splash = 0, std::string_view look = TYPE_FIREBALL,
                          std::int32_t targetType = FIREBALL::k_TARGET_CREEP, IAttackable* source = nullptr);
  // Advances every shot one step; one removed during the pass is not visited again.
  static void Tick();
  static void Remove(std::int32_t id);
  // The yard load: every shot's picture detached and the registry emptied; ids restart.
  static void Clear();
  // A shot from the pool (or a new one), set up in the look of `_type`.
  static FIREBALL* PoolGet();
  static void PoolSet(FIREBALL* shot);

  // The shot filed under the id, or none (the last made is _fireballs(_id() - 1)).
  static FIREBALL* _fireballs(std::int32_t id) { return state().get(id); }
  static std::int32_t& _id() { return state().nextId; }
  static std::int32_t& _fireballCount() { return state().count; }
  static std::string& _type() { return state().type; }
};

}  // namespace qf
