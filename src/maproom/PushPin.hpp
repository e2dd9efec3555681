#pragma once
// The coloured pins that stick a map board's markers to it: a sheet of five pin variants in
// four colour rows, and the pin's shadow, both pictures of the image root. A pin asked for
// before the pictures arrive shows them once they do.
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
  static constexpr int kRows = 4;
  static constexpr const char* kSheet = "maproom/pushpin.png";
  static constexpr const char* kShadow = "maproom/pinshadow.png";

  // Asks for both pictures.
  static void Setup();
  // Both pictures have arrived.
  static bool ready();
  // A new pin of that colour in a random variant over its shadow, its point at the sprite's origin.
  static std::shared_ptr<Sprite> getRandomPinWithColor(int colour);
};

}  // namespace qf::maproom
