/*
 * Keeps one repeating timer per poll object, cleared before each new start, and tests a point
 * against a rectangle.
 */
#include "maproom/views/LeavePoll.hpp"

#include <utility>

#include "shell/GLOBAL.hpp"

namespace qf::maproom {

LeavePoll::LeavePoll() : timers_(GLOBAL::timers()) {}

void LeavePoll::every(std::function<void()> poll) {
  timers_.clear();
  timers_.every(kIntervalMs, std::move(poll));
}

void LeavePoll::stop() { timers_.clear(); }

bool LeavePoll::outside(const Rect& area, Point p) {
  return p.x < area.x || p.x > area.right() || p.y < area.y || p.y > area.bottom();
}

}  // namespace qf::maproom
