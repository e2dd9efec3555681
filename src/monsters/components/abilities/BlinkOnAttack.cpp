#include "monsters/components/abilities/BlinkOnAttack.hpp"

#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"

namespace qf {

namespace {

// The picture and the renderer entry that draws it.
void setBlinkOpacity(MonsterBase& m, double opacity) {
  if (m._graphicMC) m._graphicMC->setAlpha(opacity);
  if (m._rasterData) m._rasterData->setAlpha(opacity);
}

}  // namespace

BlinkOnAttack::BlinkOnAttack(std::uint32_t attacksPerBlink, std::uint32_t searchRadius, std::int32_t blinkSteps)
    : m_attacksPerBlink(attacksPerBlink), m_searchRadius(searchRadius), m_maxBlinkSteps(blinkSteps) {}

double BlinkOnAttack::onAttack(IAttackable* target, double damage, ITargetable* projectile) {
  (void)target, (void)projectile;
  ++m_attackCount;
  if (owner && m_attackCount >= m_attacksPerBlink && !isBlinking()) tryBlink();
  return damage;
}

void BlinkOnAttack::tryBlink() {
  Targeting::getBuildingsInRange(found_, m_searchRadius, {owner->x(), owner->y()});
  // Not to the building it is fighting already.
  const BFOUNDATION* current = owner->_targetBuilding.get();
  for (auto it = found_.begin(); it != found_.end(); ++it)
    if (it->building.get() == current) {
      found_.erase(it);
      break;
    }
  if (found_.empty()) return;  // the count stays: the next blow looks again
  // With two or more buildings the last one is never chosen.
  const auto pick = static_cast<std::size_t>(std::floor(simulationRandom().nextDouble() * (found_.size() - 1)));
  const TargetInRange chosen = found_[pick];
  found_.clear();
  BFOUNDATION* building = chosen.building.get();
  if (!building) return;
  m_blinkDistance = value::toInt32(chosen.dist);
  m_blinkTarget = building;
  owner->WaypointTo(building->_position, building);
  m_blinkSteps = m_maxBlinkSteps;
  setBlinkOpacity(*owner, k_BLINK_OPACITY);
  ++owner->targetableStatus;
  m_attackCount = 0;
}

void BlinkOnAttack::tick(std::int32_t n) {
  (void)n;
  if (!owner || !isBlinking()) return;
  if (!owner->_hasPath || owner->_waypoints.empty()) {
    stopBlink();
    return;
  }
  const Point end = owner->_waypoints.back();
  const double dx = end.x - owner->x(), dy = end.y - owner->y();
  const double d = std::hypot(dx, dy);
  // Standing on the path's end there is no line to leap along.
  if (d == 0) {
    stopBlink();
    return;
  }
  owner->_tmpPoint->x = owner->x() + dx / d * m_blinkDistance;
  owner->_tmpPoint->y = owner->y() + dy / d * m_blinkDistance;
  if (--m_blinkSteps <= 0) stopBlink();
}

void BlinkOnAttack::stopBlink() {
  owner->_atTarget = true;
  setBlinkOpacity(*owner, 1);
  --owner->targetableStatus;
  m_blinkTarget = nullptr;
  m_blinkDistance = 0;
  m_blinkSteps = 0;
}

}  // namespace qf
