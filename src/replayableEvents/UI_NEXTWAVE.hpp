#pragma once
// The invasion event's next-wave bar, as far as the bottom menu needs it so far: made and set
// up with the menu, held hidden, laid out with it (the event itself comes with its steps).
#include "platform/display/sprite.hpp"

namespace qf {

class UI_NEXTWAVE : public Sprite {
 public:
  void Setup() {}
  void Resize() {}
};

}  // namespace qf
