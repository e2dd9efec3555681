#pragma once
// A filled rectangle placed on its parent: the smallest shape the hit test reaches.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf::test {

inline std::shared_ptr<Sprite> filledBox(double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

}  // namespace qf::test
