#pragma once
// The king-of-the-hill Vodudaz icon beside the top bar's level plate: frame "active" or
// "inactive", and the level, hidden at level 0.
#include <memory>
#include <string>

#include "platform/clips/clip_library.hpp"
#include "platform/text/text_field.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

class KOTHHUDGraphic : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "KOTHHUDGraphic_CLIP";
  static std::shared_ptr<KOTHHUDGraphic> Create() {
    clips::ClipLibrary& lib = uiLibrary();
    if (!lib.bound(kArt)) lib.bind<KOTHHUDGraphic>(kArt);
    return lib.create<KOTHHUDGraphic>(kArt);
  }
  void update(bool active, int level) {
    gotoAndStop(active ? "active" : "inactive");
    auto t = child<TextField>("tLevel");
    t->setVisible(level != 0);
    t->setText(level != 0 ? std::to_string(level) : "");
  }
};

}  // namespace qf
