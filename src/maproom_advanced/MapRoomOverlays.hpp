#pragma once
// The map room's own overlays: the bubble that stands on the map window while a monster
// transfer picks its target cell, and the popup that offers a lost main yard a flight to a
// random free place.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class Button;

// Art "bubble_selecttarget": the text and a cancel button that ends the transfer.
class BubbleSelectTarget : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "bubble_selecttarget";
  static std::shared_ptr<BubbleSelectTarget> Create();
  std::shared_ptr<Button> bCancel() const;
  void setup() override;
};

// Art "MapRoomPopup_LostMainBase_CLIP": the player may flee to a random free place or stay.
class PopupLostMainBase : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MapRoomPopup_LostMainBase_CLIP";
  // Queues the popup with its picture.
  static void Queue();
  static std::shared_ptr<PopupLostMainBase> Create();
  void Setup();
  // Stays: the popup closes and the yard stays where it is.
  void Hide();
  // Flees: "migrate" of type "random".
  void Relocate();
  std::shared_ptr<Button> bYes() const;
  std::shared_ptr<Button> bNo() const;
};

}  // namespace qf
