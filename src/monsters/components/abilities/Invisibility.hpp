#pragma once
// The Brain's invisibility: it travels unseen, stays unseen for its duration after arriving
// at a target (striking meanwhile), shows, and vanishes again when it next sets off.
#include <cstdint>

#include "monsters/components/Component.hpp"

namespace qf {

class Invisibility : public Component {
 public:
  // The duration in game seconds, kept as a whole number.
  explicit Invisibility(double durationSeconds);

  std::int32_t m_cooldownDuration;
  std::int32_t m_timeInvisiblityExpires = 0;  // game-clock time; 0: not set
  bool m_isInvisible = false;

  void tick(std::int32_t n = 1) override;

 private:
  void turnInvisible();
  void turnVisible();
};

}  // namespace qf
