#pragma once
// The HUD over the open hex map. For now an empty layer that the controller places above the
// map window and tears down with it; its bars, coordinates panel and bookmarks popup come later.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3Cell;

class MapRoom3WindowHUD : public Sprite {
 public:
  // Places the HUD's elements again after a resize.
  void Resize() { ++resizes_; }
  void PositionLeftMenuButtonsBar() {}
  void PositionRightMenuButtonsBar() {}
  void DisplayCoordinatesOfCell(const MapRoom3Cell*) {}
  // Tears the HUD down; it is dropped afterwards.
  void Clear() { cleared_ = true; }

  int resizes() const { return resizes_; }
  bool cleared() const { return cleared_; }

 private:
  int resizes_ = 0;
  bool cleared_ = false;
};

}  // namespace qf
