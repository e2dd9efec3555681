#pragma once
// The store window (art STOREPOPUP_CLIP): the Radud balance and its add button, five tab
// buttons, and `window` with a background per tab (frame 6: a custom list) holding the rows'
// `content` and its mask `msk`. STOREITEM is one row of it.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"

namespace qf {

struct StoreRowLook;

class STOREPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "STOREPOPUP_CLIP";
  static constexpr int kCustomFrame = 6;
  static std::shared_ptr<STOREPOPUP> create();

  void setup() override;
  void Hide(Event* event = nullptr);
  void Center();
  void ScaleUp();

  std::shared_ptr<TextField> tRadudBalance() const { return child<TextField>("tRadudBalance"); }
  std::shared_ptr<ButtonBrown> bAdd() const { return child<ButtonBrown>("bAdd"); }
  // Tab button n, 1 to 5.
  std::shared_ptr<ButtonBrown> tabButton(int n) const { return child<ButtonBrown>("b" + std::to_string(n)); }
  std::shared_ptr<Clip> window() const { return child<Clip>("window"); }
  DisplayObjectContainerPtr content() const { return path<DisplayObjectContainer>("window.content"); }
  DisplayObjectPtr msk() const { return path<DisplayObject>("window.msk"); }
  DisplayObjectPtr bClose() const { return child<DisplayObject>("bClose"); }
};

class STOREITEM : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "STOREITEM";
  static constexpr double kWidth = 220, kHeight = 150, kGap = 8;
  static std::shared_ptr<STOREITEM> create(const StoreRowLook& row);
  // The picture of an icon frame's item.
  static std::string iconPicture(const std::string& label);

  std::shared_ptr<TextField> tA() const { return child<TextField>("tA"); }
  std::shared_ptr<TextField> tB() const { return child<TextField>("tB"); }
  std::shared_ptr<TextField> tC() const { return child<TextField>("tC"); }
  std::shared_ptr<ButtonBrown> bBuy() const { return child<ButtonBrown>("bBuy"); }
  DisplayObjectPtr mcScreen() const { return child<DisplayObject>("mcScreen"); }
  std::shared_ptr<Clip> mcIcon() const { return child<Clip>("mcIcon"); }
};

}  // namespace qf
