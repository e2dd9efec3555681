#pragma once
// The card of a cell on a view-only visit of a friend's map: owner or tribe, portrait,
// place, height and its bonuses, and one button that leaves the visit to look at the yard.
// The map window builds one and refills it for each cell.
#include <memory>

#include "maproom_advanced/CellPortrait.hpp"
#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;

class PopupInfoViewOnly : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "PopupInfoViewOnly_CLIP";
  static std::shared_ptr<PopupInfoViewOnly> Create();

  // The flag is taken and not used.
  void Setup(const std::shared_ptr<MapRoomCell>& cell, bool flag = false);
  void View();
  void ButtonInfo();
  void Hide() override;
  bool offersHide() const override { return true; }
  void Cleanup();

  const std::shared_ptr<MapRoomCell>& cell() const { return _cell; }
  // The portrait on show: a player's picture or a tribe's bitmap, or none.
  DisplayObjectPtr portrait() const { return _profilePic.shown(); }
  // What the portrait was asked from (a tribe's picture key or a player's address), empty for none.
  const std::string& portraitKey() const { return _profilePic.asked(); }

 private:
  std::shared_ptr<MapRoomCell> _cell;
  CellPortrait _profilePic;  // a player's picture or a tribe's, while shown
};

}  // namespace qf
