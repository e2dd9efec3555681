#pragma once
// The small options panel of a yard's marker on the neighbour board: a title and the four
// buttons its base actions run behind.
#include <memory>

#include "platform/clips/library_clip.hpp"
#include "platform/fx/tween.hpp"

namespace qf {
class Button;
class TextField;
}  // namespace qf

namespace qf::maproom {

class MapBasePopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "MapBasePopup";
  static constexpr double kSlideSeconds = 0.6;
  static constexpr double kSlideFrom = 15;
  static std::shared_ptr<MapBasePopup> create();

  void setup() override;
  // The background fits 2, 3 or (for any other count) 4 buttons.
  virtual void setHeightForButtons(int count);
  // Slides in from a little to the left of its place.
  void Show();

  std::shared_ptr<Button> attackBtn, helpBtn, truceBtn, msgBtn;
  std::shared_ptr<TextField> title;

 protected:
  // Takes the four buttons, the title and the background's full height from the art.
  void takeParts(const char* titleName, const char* backgroundName);
  double fullHeight_ = 0;

 private:
  fx::TweenScope tweens_;
};

}  // namespace qf::maproom
