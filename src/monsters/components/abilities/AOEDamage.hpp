#pragma once
// Area damage around the monster that carries it: the base of the blasts on a strike, once
// per target and on death. A blast hits what the flags cover within the radius, nearest
// first, up to a number of targets, falling off linearly from the centre.
#include <cstdint>

#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class AOEDamage : public Component {
 public:
  // The default number of targets: no limit.
  static constexpr std::uint32_t kNoTargetLimit = 4294967295u;

  AOEDamage(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets = kNoTargetLimit);

  std::uint32_t m_radius;
  std::uint32_t m_maxTargets;
  std::int32_t m_targetFlags;

 protected:
  // Blasts the amount around the owner's position.
  virtual void dealAOEDamage(double amount);

 private:
  TargetsInRange targets_;  // reused by every blast
};

}  // namespace qf
