#pragma once
// The hex map's jump window: a column and a row typed in; when they name a cell on the map it
// says "clickedJumpButton" with the cell in `targetCell`, otherwise it says the place is off
// the map and stays open.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class IMapRoomCell;
class TextField;

class Maproom3JumpPopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* k_clickedJump = "clickedJumpButton";
  static constexpr const char* kArt = "MapRoomPopupJump";

  // A new window; it fills itself once it is on the stage.
  static std::shared_ptr<Maproom3JumpPopup> Create();

  // The cell of the last jump that named one.
  IMapRoomCell* targetCell = nullptr;

  // Stops listening to its inputs and button and closes the window (the popup queue moves on).
  void Hide() override;
  bool offersHide() const override { return true; }
  // The button, or Enter in the row field.
  void Jump();

  std::shared_ptr<TextField> tX() const;
  std::shared_ptr<TextField> tY() const;

  void setup() override;

 private:
  void fill();
  bool m_filled = false, m_hidden = false;
};

}  // namespace qf
