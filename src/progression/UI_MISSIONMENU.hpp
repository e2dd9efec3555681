#pragma once
// The on-screen mission list, as far as the bottom menu needs it so far: its visible frame
// (whose top edge the menu sits on; none until the list is drawn), whether it is open, and
// its refresh.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class UI_MISSIONMENU : public Sprite {
 public:
  // The list's refresh comes with the quests.
  void Update() {}

  // The visible frame once the list draws one; its y is its top edge.
  std::shared_ptr<Sprite> frame;
  bool _open = true;  // false while folded
};

}  // namespace qf
