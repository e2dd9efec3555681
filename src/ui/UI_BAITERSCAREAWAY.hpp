#pragma once
// The one button at the bottom right while called monsters attack the yard (scare them
// away) or an invasion wave runs (surrender). Both forms dispatch "scareAway".
#include <memory>

#include "platform/clips/library_clip.hpp"

namespace qf {

class Button;

class UI_BAITERSCAREAWAY : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "UI_BAITERSCAREAWAY_CLIP";
  static constexpr const char* k_SCARE_AWAY = "scareAway";
  // scareAway false gives the surrender form.
  static std::shared_ptr<UI_BAITERSCAREAWAY> create(bool scareAway = true);
  void Resize();

  std::shared_ptr<Button> bReturn() const;
  clips::LibraryClipPtr mcBG() const { return child<clips::LibraryClip>("mcBG"); }
};

}  // namespace qf
