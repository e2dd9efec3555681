/*
 * Alternates between hidden and shown from tick, using the owner's _hasTarget and _atTarget flags
 * and a deadline on the game clock. The deadline is set only while the owner is hidden and at its
 * target.
 */
#include "monsters/components/abilities/Invisibility.hpp"

#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

Invisibility::Invisibility(double durationSeconds) : m_cooldownDuration(value::toInt32(durationSeconds)) {}

void Invisibility::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  if (!m_isInvisible) {
    if (owner->_hasTarget && !owner->_atTarget) turnInvisible();
    return;
  }
  if (!owner->_atTarget) {
    // The count starts again on the next arrival.
    m_timeInvisiblityExpires = 0;
    return;
  }
  const std::int64_t now = GLOBAL::Timestamp();
  // The first tick at the target only sets the deadline: at time 1000 with a duration of 5, the
  // owner shows on the first tick from 1005.
  if (m_timeInvisiblityExpires == 0)
    m_timeInvisiblityExpires = value::toInt32(static_cast<double>(now + m_cooldownDuration));
  else if (now >= m_timeInvisiblityExpires)
    turnVisible();
}

void Invisibility::turnInvisible() {
  m_isInvisible = true;
  noteAbilityAct(*this);
  owner->spriteAction = "invisible";
  owner->setInvisible(true);
}

void Invisibility::turnVisible() {
  m_isInvisible = false;
  owner->spriteAction = "walking";
  owner->setInvisible(false);
  m_timeInvisiblityExpires = 0;
}

}  // namespace qf
