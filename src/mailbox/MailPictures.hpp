#pragma once
// Where the mail windows put a player's picture: at the clip's `placeholder`, 50 by 50, under
// the `photoRing` when the clip has one, else just over its background.
#include "platform/clips/library_clip.hpp"

namespace qf::mail {

inline constexpr double kPictureSide = 50;

inline void showAtPlaceholder(clips::LibraryClip& mc, const DisplayObjectPtr& picture, bool dropPlaceholder = false) {
  if (const auto holder = mc.findChild<DisplayObject>("placeholder")) {
    picture->setPosition(holder->x(), holder->y());
    if (dropPlaceholder) holder->removeFromParent();
  }
  picture->setWidth(kPictureSide);
  picture->setHeight(kPictureSide);
  const auto ring = mc.findChild<DisplayObject>("photoRing");
  mc.addChildAt(picture, ring ? mc.getChildIndex(ring.get()) : 1);
}

}  // namespace qf::mail
