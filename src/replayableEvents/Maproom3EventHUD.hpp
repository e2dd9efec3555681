#pragma once
// The event banner over the hex map. It sits directly above the map HUD's bottom-left bar and
// follows it whenever it is re-placed; while no map HUD is there it stays where it is.
#include "platform/display/sprite.hpp"

namespace qf {

class Maproom3EventHUD : public Sprite {
 public:
  void resize();
};

}  // namespace qf
