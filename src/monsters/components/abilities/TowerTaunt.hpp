#pragma once
// Draws the fire of every tower near the owner: each step it becomes their current target.
#include <cstdint>

#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class TowerTaunt : public Component {
 public:
  explicit TowerTaunt(std::uint32_t radius = 500) : m_radius(radius) {}

  std::uint32_t m_radius;

  void tick(std::int32_t n = 1) override;

 private:
  TargetsInRange found_;  // reused by every step
};

}  // namespace qf
