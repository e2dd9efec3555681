#pragma once
// Every third blow the owner blinks to another building near it: for ten steps its position
// leaps along the straight line to the path's end by the distance the building stood at, while
// it is translucent and cannot be targeted. With no other building near, the next blow tries
// again.
#include <cstdint>

#include "buildings/BuildingHandle.hpp"
#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class BlinkOnAttack : public Component, public IAttackingComponent {
 public:
  static constexpr double k_BLINK_OPACITY = 0.3;

  explicit BlinkOnAttack(std::uint32_t attacksPerBlink = 3, std::uint32_t searchRadius = 200,
                         std::int32_t blinkSteps = 10);

  std::uint32_t m_attacksPerBlink;
  std::uint32_t m_searchRadius;
  std::int32_t m_maxBlinkSteps;

  std::uint32_t m_attackCount = 0;
  BuildingHandle m_blinkTarget;
  std::int32_t m_blinkDistance = 0;
  std::int32_t m_blinkSteps = 0;  // left; 0: not blinking

  double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) override;
  void tick(std::int32_t n = 1) override;
  bool isBlinking() const { return m_blinkSteps > 0; }

 private:
  void tryBlink();
  void stopBlink();
  TargetsInRange found_;  // reused by every search
};

}  // namespace qf
