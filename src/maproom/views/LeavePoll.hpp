#pragma once
// A marker's leave poll: every 400 ms, while the marker is open, it asks whether the mouse
// has left the marker's current hit area and, when it has, closes the marker. A point on the
// area's edge counts as inside. Any map's markers can keep one.
#include <functional>
#include <memory>

#include "platform/core/timers.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/geometry.hpp"

namespace qf::maproom {

class LeavePoll {
 public:
  static constexpr std::int64_t kIntervalMs = 400;

  LeavePoll();
  void stop();
  // Starts polling a marker that tells its state() and hitArea() and closes by setState(off);
  // the marker is held weakly and a poll started before is dropped. One callback reads the
  // marker directly: a board starts a poll for each of its markers.
  template <class Marker>
  void startFor(const std::shared_ptr<Marker>& marker, const char* off) {
    std::weak_ptr<Marker> weak = marker;
    every([weak, off] {
      const auto m = weak.lock();
      if (!m || m->state() == off) return;
      if (!outside(m->hitArea(), {m->mouseX(), m->mouseY()})) return;
      // A panel drawn apart from its marker keeps the marker open while the pointer is on it.
      if constexpr (requires { m->pointerOnPanel(); })
        if (m->pointerOnPanel()) return;
      m->setState(off);
    });
  }

  // Whether a point lies outside the area; its edges are inside.
  static bool outside(const Rect& area, Point p);

 private:
  // Runs `poll` every interval; a poll started before is dropped.
  void every(std::function<void()> poll);
  TimerScope timers_;
};

}  // namespace qf::maproom
