#pragma once
// The naming of the basic champion: a queued popup with the name typed (twelve characters at
// most); its button gives the champion the name and closes through the queue and the cage.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"

namespace qf {

class CHAMPIONNAMEPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "CHAMPIONNAMEPOPUP_CLIP";
  static constexpr int kMaxChars = 12;

  static std::shared_ptr<CHAMPIONNAMEPOPUP> create();

  // The typed name, trimmed, becomes the basic champion's and is saved; an empty one changes
  // nothing. The popup closes either way.
  void Name();
};

}  // namespace qf
