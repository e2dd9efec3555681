#pragma once
// The map room's own overlays: the bubble that stands on the map window while a monster
// transfer picks its target cell, the offer of a friend's relocation invitation, and the
// popup that offers a lost main yard a flight to a random free place.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class Button;
class MapRoomCell;

// Art "bubble_selecttarget": the text and a cancel button that ends the transfer.
class BubbleSelectTarget : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "bubble_selecttarget";
  static std::shared_ptr<BubbleSelectTarget> Create();
  std::shared_ptr<Button> bCancel() const;
  void setup() override;
};

// The relocation offer. In mode "invite" it offers the move to the inviter's world for
// 1,200 Radud or 10,000,000 of each resource; its buttons take it off the screen and
// accept with the chosen price.
class PopupRelocateMe : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "PopupRelocateMe_CLIP";
  static std::shared_ptr<PopupRelocateMe> Create();
  void Setup(const std::shared_ptr<MapRoomCell>& cell, const std::string& mode = "outpost");
  void Cleanup();
  // Takes the blocker it was shown with away (once) and leaves the screen.
  void Hide();
  // Whether the blocker it was shown with is still up.
  bool blocked = false;
  std::string mode;
  std::shared_ptr<Button> bRadud() const;
  std::shared_ptr<Button> bResources() const;

 private:
  void chooseRadud();
  void chooseResources();
  void choose(bool useRadud);
  bool wired_ = false;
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
