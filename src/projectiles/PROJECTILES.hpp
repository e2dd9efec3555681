#pragma once
// The tower shells in flight, filed by id, and the pool of spent ones. Static: the registry
// outlives yards; the yard load's Clear empties it and restarts the ids.
#include <cstdint>

#include "platform/display/geometry.hpp"
#include "projectiles/PROJECTILE.hpp"
#include "projectiles/ShotRegistry.hpp"
#include "shell/interfaces/IAttackable.hpp"

namespace qf {

class PROJECTILES {
 public:
  PROJECTILES() = delete;
  using Registry = ShotRegistry<PROJECTILE>;
  static Registry& state();

  // Launches a shell from `launch` at the target (a monster or the vacuum hose). No shooter
  // launches rockets.
  static PROJECTILE* Spawn(Point launch, Point aim, IAttackable* target, double maxSpeed, std::int32_t damage,
                           bool rocket = false, std::int32_t splash = 0, std::int32_t splashFlags = 0);
  // Advances every shell one step; one removed during the pass is not visited again.
  static void Tick();
  static void Remove(std::int32_t id);
  // The yard load: every shell's picture detached and the registry emptied; ids restart.
  static void Clear();
  // Puts `count` shells with their pictures in the pool (a yard's load), so the towers' first
  // volleys take kept shells instead of building pictures mid-battle.
  static void Warm(int count);
  static PROJECTILE* PoolGet();
  static void PoolSet(PROJECTILE* shell);

  // The shell filed under the id, or none.
  static PROJECTILE* get(std::int32_t id) { return state().get(id); }
  static std::int32_t& _id() { return state().nextId; }
  static std::int32_t& _projectileCount() { return state().count; }
};

}  // namespace qf
