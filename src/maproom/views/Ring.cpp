/*
 * Plays a burst of rings from a holder sprite that removes itself. MakeRings sets the holder up,
 * starts the first ring and leaves the rest to a timer; makeRing starts each ring's tween, and the
 * tween's end takes that ring off and counts it in ringGone. The last count takes the holder off
 * its parent.
 */
#include "maproom/views/Ring.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/GLOBAL.hpp"

namespace qf::maproom {

namespace {

// The holder of one burst: it owns the burst's timer and the rings' tweens, so both end with it.
class RingBurst : public Sprite {
 public:
  RingBurst() : timers(GLOBAL::timers()) {}
  TimerScope timers;
  fx::TweenScope tweens;
  int made = 0, make = 0, gone = 0;
  double endSize = 20, growTime = 1, lineWidth = 2;
  std::uint32_t colour = 0x00FF00;

  // The burst must already be held by a shared_ptr, as shared_from_this is used here.
  void makeRing() {
    if (made >= make) return;
    ++made;
    auto ring = std::make_shared<Ring>(lineWidth, colour);
    // Zero scale makes the width and height start at 0, so the tween grows the ring from nothing.
    ring->setScaleX(0);
    ring->setScaleY(0);
    addChild(ring);
    std::weak_ptr<RingBurst> self = std::static_pointer_cast<RingBurst>(shared_from_this());
    std::weak_ptr<Ring> weak = ring;
    fx::TweenOptions o;
    o.scope = &tweens;
    // Weak pointers, so a pending callback keeps neither the ring nor the burst alive.
    o.onComplete = [self, weak] {
      if (auto r = weak.lock()) r->kill();
      if (auto burst = self.lock()) burst->ringGone();
    };
    // Width and height with the line, as the ring is measured.
    GLOBAL::tweener().to(ring, growTime,
                         {fx::prop(ring, "width", &DisplayObject::width, &DisplayObject::setWidth, endSize),
                          fx::prop(ring, "height", &DisplayObject::height, &DisplayObject::setHeight, endSize),
                          fx::prop(ring, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.0)},
                         o);
  }

  void ringGone() {
    if (++gone >= make) removeFromParent();
  }
};

}  // namespace

Ring::Ring(double lineWidth, std::uint32_t colour) {
  Graphics& g = graphics();
  g.lineStyle(lineWidth, colour);
  g.beginFill(0x000000, 0);
  g.drawCircle(0, 0, kDiameter / 2);
  g.endFill();
}

void Ring::kill() { removeFromParent(); }

std::shared_ptr<Sprite> Ring::MakeRings(int count, double duration, const std::shared_ptr<DisplayObjectContainer>& container,
                                        double x, double y, double endSize, double growTime, double lineWidth,
                                        std::uint32_t colour) {
  auto burst = std::make_shared<RingBurst>();
  burst->setPosition(x, y);
  burst->make = std::max(0, count);
  burst->endSize = endSize;
  burst->growTime = growTime;
  burst->lineWidth = lineWidth;
  burst->colour = colour;
  if (container) container->addChild(burst);
  // With no ring to finish, ringGone would never run and the empty holder would stay in the
  // container.
  if (burst->make == 0) {
    burst->removeFromParent();
    return burst;
  }
  std::weak_ptr<RingBurst> weak = burst;
  if (burst->make > 1) {
    // Seconds become milliseconds: 3 rings over 2 seconds give 667, with the timer making two
    // rings and the direct call below the first.
    const auto interval = static_cast<std::int64_t>(std::llround(1000 * duration / burst->make));
    burst->timers
        .create(interval, burst->make - 1, [weak] {
          if (auto b = weak.lock()) b->makeRing();
        })
        .start();
  }
  burst->makeRing();
  return burst;
}

}  // namespace qf::maproom
