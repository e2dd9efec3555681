#pragma once
// The side panel's own popups and menu entries: the jump popup, one entry of the bookmark
// menu and the new-bookmark popup. Each frame's close reaches the window through `onHide`.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "ui/frame.hpp"

namespace qf {

class ClosableArt : public clips::LibraryClip, public FramedWindow {
 public:
  std::function<void()> onHide;
  bool offersHide() const override { return true; }
  void Hide() override {
    if (auto f = onHide) f();
  }
};

// Art "MapRoomPopupJump": `tMessage`, the fields `tX` and `tY`, the button `bJump`.
class MapRoomPopupJump : public ClosableArt {
 public:
  static constexpr const char* kArt = "MapRoomPopupJump";
};

// Art "MapRoomBookmark": background `mcBG`, name `tName`, delete `bDelete`. `index` is the
// bookmark it acts on; it follows the entry when an entry above it is deleted.
class MapRoomBookmark : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MapRoomBookmark";
  std::size_t index = 0;
};

// Art "PopupNewBookmark": the editable `tName`, `tMessage`, the button `bSave`.
class PopupNewBookmark : public ClosableArt {
 public:
  static constexpr const char* kArt = "PopupNewBookmark";
  // Only the frame is let go; the popup is made once with the window and reused.
  void Cleanup();
};

// Builds one of the above from the window's clip library.
template <class T>
std::shared_ptr<T> makeSideArt();

}  // namespace qf
