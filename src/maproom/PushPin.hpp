#pragma once
// The coloured pins that stick the neighbour board's markers to it: a sheet of five pin
// variants in four colours, and the pin's shadow.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf::maproom {

class PushPin {
 public:
  PushPin() = delete;
  enum Colour { GREEN = 0, YELLOW = 1, ORANGE = 2, RED = 3 };
  static constexpr int columnWidth = 21;
  static constexpr int columnHeight = 25;
  static constexpr int kColumns = 5;

  static void Setup();
  static bool ready();
  // A new pin of that colour in a random variant over its shadow, its point at the sprite's origin.
  static std::shared_ptr<Sprite> getRandomPinWithColor(int colour);
};

}  // namespace qf::maproom
