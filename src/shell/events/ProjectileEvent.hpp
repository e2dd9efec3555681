#pragma once
// A projectile reached its target. Dispatched by the projectile on its own dispatcher, to
// the listener that launched it; target and building are only borrowed for the dispatch.
// The fireball's own type ("fireballCollided") lives with the fireball.
#include <string_view>

#include "shell/events/GameEvent.hpp"

namespace qf {

class BFOUNDATION;
class ITargetable;

class ProjectileEvent : public GameEvent {
 public:
  static constexpr std::string_view k_hit = "projectileHit";

  ProjectileEvent(std::string_view type, ITargetable* target, BFOUNDATION* targetBuilding = nullptr)
      : GameEvent(type), m_targetCreep(target), m_targetBuilding(targetBuilding) {}

  ITargetable* const m_targetCreep;
  BFOUNDATION* const m_targetBuilding;
};

}  // namespace qf
