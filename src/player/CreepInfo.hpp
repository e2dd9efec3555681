#pragma once
// One owned monster as the roster keeps it between fights: its health, its house (housing or
// a bunker), its heal mark and the live monster standing for it on the yard, if any.
#include <cstdint>

#include "monsters/MonsterBase.hpp"

namespace qf {

class CreepInfo final {
 public:
  // The health of a monster that was never touched; counts as full at any level.
  static constexpr double k_UNTOUCHED = 2147483647;

  explicit CreepInfo(std::uint32_t owner = 0, double health = k_UNTOUCHED, MonsterBase* monster = nullptr)
      : ownerID(owner), self(monster) {
    this->health(health);
  }

  double health() const { return m_health; }
  // Nothing at or below 0 is kept, NaN included: a record never goes negative.
  void health(double value) { m_health = value > 0 ? value : 0; }

  std::uint32_t ownerID = 0;  // 0: housing; else the bunker's building id
  MonsterHandle self;         // reads as none once the live monster is gone
  std::uint32_t queued = 0;   // 1 when marked for healing

 private:
  double m_health = k_UNTOUCHED;
};

}  // namespace qf
