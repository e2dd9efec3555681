#pragma once
// The popup of the next descent yard on the descent board: its attack and view buttons and the
// depth gauge on the descent's scale of 13, warning from depth 9.
#include <memory>
#include <string>

#include "maproom_ashdeep/DescentDepthGauge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class Button;

class DescentBasePopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "DescentBasePopup_CLIP";
  static constexpr int kMaxDepth = 13;
  static constexpr double kSlideFrom = 15, kSlideSeconds = 0.6;

  static std::shared_ptr<DescentBasePopup> create();
  DescentBasePopup();

  void setup() override;
  void setDepth(int level);
  // Shows the level; a non-zero place moves the popup there first; it slides in from the left.
  void Show(int level = 0, double x = 0, double y = 0);
  void Hide();
  void DepthCheck();
  // Kept for the board's markers, which treat every popup alike.
  void initWithTitleAndButtons(const std::string&, const std::string&, int) {}
  void setHeightForButtons(int) {}

  // The depth label and the warning of a level.
  static std::string depthText(int level);
  static std::string warningText(int level);

  DescentDepthGauge gauge{kMaxDepth};
  std::shared_ptr<Button> attackBtn, helpBtn, truceBtn, msgBtn;

 private:
  fx::TweenScope tweens_;
  double home_ = 0;
};

}  // namespace qf
