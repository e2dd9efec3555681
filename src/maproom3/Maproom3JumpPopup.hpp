#pragma once
// The hex map's jump window: a column and a row typed in; when they name a cell on the map it
// says "clickedJumpButton" with the cell in `targetCell`, otherwise it says the place is off
// the map and stays open. It wears the jump art the second-generation map uses too.
#include <memory>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class IMapRoomCell;
class MapRoomPopupJump;
class TextField;
class Button;

class Maproom3JumpPopup : public Sprite {
 public:
  static constexpr const char* k_clickedJump = "clickedJumpButton";

  // A new window; it fills itself once it is on the stage.
  static std::shared_ptr<Maproom3JumpPopup> Create();
  ~Maproom3JumpPopup() override;

  // The cell of the last jump that named one.
  IMapRoomCell* targetCell = nullptr;

  // Stops listening to its inputs and button and closes the window (the popup queue moves on).
  void Hide();
  // The button, or Enter in the row field.
  void Jump();

  const std::shared_ptr<MapRoomPopupJump>& art() const { return m_art; }
  std::shared_ptr<TextField> tX() const;
  std::shared_ptr<TextField> tY() const;
  std::shared_ptr<Button> bJump() const;

 private:
  Maproom3JumpPopup() = default;
  void fill();
  void stopListening();

  std::shared_ptr<MapRoomPopupJump> m_art;
  ListenerId m_onStage, m_onJump, m_onKey;
  bool m_filled = false, m_hidden = false;
};

}  // namespace qf
