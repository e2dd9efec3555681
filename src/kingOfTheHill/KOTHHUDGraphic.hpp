#pragma once
// The Vodudaz icon beside the top bar's level plate: frame "active" or "inactive", and the
// Vodudaz's level on a plate that shows only above level 0.
#include <memory>
#include <string>

#include "platform/clips/clip_library.hpp"
#include "platform/text/text_field.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

class KOTHHUDGraphic : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "VodudazHUD_CLIP";
  static std::shared_ptr<KOTHHUDGraphic> Create(bool active = false, int level = 0) {
    auto icon = createBoundClip<KOTHHUDGraphic>(kArt);
    icon->setButtonMode(true);
    icon->setUseHandCursor(true);
    icon->update(active, level);
    return icon;
  }
  void update(bool active, int level) {
    gotoAndStop(active ? "active" : "inactive");
    auto plate = child<DisplayObject>("mcLevel");
    plate->setVisible(level > 0);
    path<TextField>("mcLevel.tLevel")->setText(std::to_string(level));
  }
};

}  // namespace qf
