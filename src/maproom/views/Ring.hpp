#pragma once
// The expanding circles that point out a base on a map: a burst of rings started one after
// another, each growing from nothing while it fades, then taking itself away. Any map's board
// or mini map can play one.
#include <cstdint>
#include <memory>

#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf::maproom {

class Ring : public Shape {
 public:
  static constexpr double kDiameter = 20;

  // One unfilled circle, 20 across about its origin.
  Ring(double lineWidth, std::uint32_t colour);
  // Takes the ring off its holder.
  void kill();

  // `count` rings at (x, y) in the container, one every duration / count seconds, the first at
  // once; each grows to `endSize` across while fading out over `growTime` seconds. Returns the
  // burst's holder, which leaves the container after its last ring.
  static std::shared_ptr<Sprite> MakeRings(int count, double duration, const std::shared_ptr<DisplayObjectContainer>& container,
                                           double x, double y, double endSize = 20, double growTime = 1,
                                           double lineWidth = 2, std::uint32_t colour = 0x00FF00);
};

}  // namespace qf::maproom
