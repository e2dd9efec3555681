#pragma once
// The offer to upgrade the map room so as to reach the second world map: for resources (the
// next level's cost, each short resource in red, and its time), or at once for Radud. It
// stands on the building-window layer beside the popup queue; either button and the frame's
// close end it, running the owner's close handler once.
#include <functional>
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;

class PopupMigrate : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "MapRoomPopup_Migrate_CLIP";
  using CloseHandler = std::function<void()>;

  // Opens the offer, replacing one that is open (without running the old one's handler).
  static void Show(CloseHandler closeHandler = {});
  // Takes the offer on show off its layer and forgets it.
  static void HideCurrent();
  // The offer on screen, or null.
  static std::shared_ptr<PopupMigrate> current();

  // The frame's close.
  void Hide() override { End(); }
  bool offersHide() const override { return true; }
  // The buttons: the map room's upgrade for resources, its instant upgrade for Radud.
  void UpgradeResources();
  void UpgradeInstant();

  std::shared_ptr<Button> bResources() const;
  std::shared_ptr<Button> bInstant() const;
  // The frame's close button.
  DisplayObjectPtr closeButton() const;

  void setup() override;

 private:
  // Takes the window off its layer and runs the close handler, the first time only.
  void End();
  void wire();

  CloseHandler closeHandler_;
  bool ended_ = false;
};

}  // namespace qf
