#pragma once
// The move to the hex world map: offered from the front page, or forced on a player still on
// the first map. The forced form has no way out but confirming. One window a game, queued
// through the popup queue, never two at once.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;

class MapRoom3ConfirmMigrationPopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "popup_new_map_confirm";

  static MapRoom3ConfirmMigrationPopup& instance();
  // The window, made on first use.
  static std::shared_ptr<MapRoom3ConfirmMigrationPopup> window();

  void Show(bool forced = false);
  void Hide() override;
  bool offersHide() const override { return !forced_; }
  // Centres the window on the screen centre.
  void Resize();

  bool m_IsShowing = false;
  bool forced() const { return forced_; }
  std::shared_ptr<Button> btnJuice() const;
  std::shared_ptr<Button> btnCancel() const;

 private:
  void Confirm();
  bool forced_ = false;
  ListenerId confirmListener_{}, cancelListener_{};
};

}  // namespace qf
