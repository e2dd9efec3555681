#pragma once
// The popups a map cell opens from the map window, in their least form: the cell's owner and
// place, and the buttons that leave the map for the cell's yard (open an own yard, view or
// help a foreign one, view from a view-only visit) and the bookmark button. The attack,
// monster transfer, relocation and new-bookmark popups show their title and close.
#include <functional>
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class MapRoomCell;

class MapCellPopup : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "MapCellPopup_CLIP";
  enum class Kind { Mine, Enemy, ViewOnly, MonstersA, MonstersB, Attack, RelocateMe, BookmarkAdd };

  static std::shared_ptr<MapCellPopup> create(Kind kind);

  void Setup(std::shared_ptr<MapRoomCell> cell, bool flag = false);
  // Draws the cell's state again (the window calls it on each update while shown).
  bool Update();
  // Detaches the buttons; the popup does nothing more.
  void Cleanup();

  // The frame's close: the window's partner of the Show that opened this popup.
  std::function<void()> onHide;
  // The bookmark button: the window opens the new-bookmark popup.
  std::function<void()> onBookmark;
  void Hide() override {
    if (auto f = onHide) f();
  }
  bool offersHide() const override { return true; }

  Kind kind() const { return kind_; }
  const std::shared_ptr<MapRoomCell>& cell() const { return cell_; }
  bool flag() const { return flag_; }
  // The popup's buttons as they act (tests press them through these).
  void Action();
  void Bookmark();

 private:
  void wire(const char* name, void (MapCellPopup::*action)());
  std::string title() const;

  Kind kind_ = Kind::Mine;
  std::shared_ptr<MapRoomCell> cell_;
  bool flag_ = false;
};

}  // namespace qf
