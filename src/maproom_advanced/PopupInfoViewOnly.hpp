#pragma once
// The card of a cell on a view-only visit of a friend's map: owner or tribe, portrait,
// place, height and its bonuses, and one button that leaves the visit to look at the yard.
// The map window builds one and refills it for each cell.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;
class Bitmap;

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
  DisplayObjectPtr portrait() const;
  // The picture key the portrait was asked for, empty for none.
  const std::string& portraitKey() const { return portraitKey_; }

 private:
  void Portrait();
  void removePortrait();

  std::shared_ptr<MapRoomCell> _cell;
  std::shared_ptr<Bitmap> _profilePic;  // a player's portrait while shown
  std::shared_ptr<Bitmap> _profileBmp;  // a tribe's portrait while shown
  std::string portraitKey_;
  int filled_ = 0;  // counts fillings: a portrait asked for an earlier cell is dropped
};

}  // namespace qf
