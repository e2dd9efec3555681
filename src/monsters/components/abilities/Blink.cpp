/*
 * Runs a two-state machine from tick, with m_blinkPoints as the state: zero waits for the path's
 * end to come within range, anything else means a blink is under way. Starting raises
 * targetableStatus and stopping lowers it again, so the two must stay paired. Jumps are written to
 * the owner's _tmpPoint, along the line from its current position to the last waypoint.
 */
#include "monsters/components/abilities/Blink.hpp"

#include <cmath>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "platform/core/value.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// The picture and the renderer entry that draws it.
void setPictureOpacity(MonsterBase& m, double opacity) {
  if (m._graphicMC) m._graphicMC->setAlpha(opacity);
  if (m._rasterData) m._rasterData->setAlpha(opacity);
}

bool hasRoute(const MonsterBase& m) { return m._hasPath && !m._waypoints.empty(); }

}  // namespace

Blink::Blink(std::int32_t maxBlinkPoints) : m_maxBlinkPoints(maxBlinkPoints) {}

bool Blink::isInBlinkRange() const {
  if (!owner || !owner->_hasPath) return false;
  const double level = owner->powerUpLevel();
  const double n = static_cast<double>(owner->_waypoints.size());
  // Both limits grow with level: at level 2 the path needs fewer than 10 waypoints and an end
  // within 300 pixels. At level 0 no count passes.
  if (!(n > 0 && n < 5 * level)) return false;
  const Point& end = owner->_waypoints.back();
  const double dx = end.x - owner->_tmpPoint->x, dy = end.y - owner->_tmpPoint->y;
  const double reach = 150 * level;
  return dx * dx + dy * dy <= reach * reach;
}

void Blink::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  if (owner->_atTarget || !isInBlinkRange()) {
    if (blinking()) stopBlink();
    return;
  }
  if (!hasRoute(*owner)) {
    if (blinking()) stopBlink();
    return;
  }
  if (!blinking()) {
    startBlink();
    // The first jump waits for the next tick.
    return;
  }
  jumpTowardPathEnd();
  if (--m_blinkPoints <= 0) stopBlink();
}

void Blink::startBlink() {
  const Point& end = owner->_waypoints.back();
  const double d = std::hypot(end.x - owner->x(), end.y - owner->y());
  m_blinkPoints = m_maxBlinkPoints;
  // Fixed for the whole blink: 240 pixels to go gives jumps of 24.
  m_blinkDistance = value::toInt32(d / 10);
  setPictureOpacity(*owner, k_BLINK_OPACITY);
  ++owner->targetableStatus;
  noteAbilityAct(*this);
  print("starting blink");
}

void Blink::jumpTowardPathEnd() {
  const Point& end = owner->_waypoints.back();
  const double dx = end.x - owner->x(), dy = end.y - owner->y();
  const double d = std::hypot(dx, dy);
  // Standing on the end already there is no line to jump along.
  if (d == 0) return;
  owner->_tmpPoint->x = owner->x() + dx / d * m_blinkDistance;
  owner->_tmpPoint->y = owner->y() + dy / d * m_blinkDistance;
}

void Blink::stopBlink() {
  // Arrival also keeps the next tick from starting another blink, since tick turns back on
  // _atTarget.
  owner->_atTarget = true;
  setPictureOpacity(*owner, 1);
  m_blinkPoints = 0;
  --owner->targetableStatus;
  print("stopping blink");
}

}  // namespace qf
