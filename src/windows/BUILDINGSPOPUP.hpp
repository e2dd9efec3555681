#pragma once
// The build menu, as far as its opener needs it so far: the information page of one
// building type over the menu, with its own blocker.
#include <memory>

#include "platform/display/sprite.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"

namespace qf {

class BUILDINGSPOPUP : public Sprite {
 public:
  // Opens the type's options window in mode "build" over the menu (and remembers the type
  // in the opener's _buildingID).
  void ShowInfo(int type);
  // Closes that window; nothing while none is open.
  void HideInfo();
  const std::shared_ptr<BUILDINGOPTIONSPOPUP>& info() const { return info_; }

 private:
  std::shared_ptr<BUILDINGOPTIONSPOPUP> info_;
};

}  // namespace qf
