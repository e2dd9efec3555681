#pragma once
// The window of one item of gift or invitation news: a title, the amount in bold, two
// buttons and the other player's portrait; one frame per resource.
#include <memory>
#include <string>

#include "platform/clips/library_clip.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

class Button;

class popup_gift : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_gift";
  static std::shared_ptr<popup_gift> Create();

  std::shared_ptr<Button> bReturn() const;
  std::shared_ptr<Button> bThanks() const;
  // Loads the portrait into mcPic at 50 by 50; a failure leaves the frame empty.
  void showPortrait(const std::string& address);

 private:
  GamePictureLoader portrait_;
};

}  // namespace qf
