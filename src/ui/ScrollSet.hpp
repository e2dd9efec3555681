#pragma once
// A vertical scroll bar for content shown through a mask: a track with a thumb the pointer
// drags, and the wheel over the content or the bar. The owner places the bar (x, y) and
// sizes the content; the bar moves the content's y between its rest place and the place
// where its bottom meets the mask's.
//
// The look follows the yard, not the style asked for: grey in the Ashdeep realm, brown
// elsewhere.
#include <memory>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class ScrollSet : public Sprite {
 public:
  static constexpr double kBarWidth = 14;
  static constexpr double kMinThumb = 20;
  static constexpr double kFadedAlpha = 0.2;
  static constexpr double kWheelStep = 40;  // pixels of content per wheel step

  ScrollSet();
  ~ScrollSet() override;

  // The content rests at the mask's top plus topOffset; the bar is barHeight tall (the
  // mask's height when 0). Remembers the pair until the next Init.
  void Init(DisplayObjectPtr content, DisplayObjectPtr mask, int style = 0, double topOffset = 0,
            double barHeight = 0);

  // The content's height the bar scrolls over; 0 measures the content's bounds.
  double ContainerHeight() const { return containerHeight_; }
  void ContainerHeight(double height) { containerHeight_ = height; }
  // Re-measures the content and the mask, resizes the thumb and keeps the content in range.
  void Update();

  // Fades the bar to 0.2 when the pointer leaves it, unless a drag runs. On at first.
  bool AutoHideEnabled() const { return autoHide_; }
  void AutoHideEnabled(bool on);
  // Hides the whole bar while the content fits the mask.
  bool isHiddenWhileUnnecessary() const { return hiddenWhileUnnecessary_; }
  void isHiddenWhileUnnecessary(bool on) {
    hiddenWhileUnnecessary_ = on;
    Update();
  }

  // 0 at the top, 1 at the bottom.
  double scrollPosition() const { return position_; }
  void scrollTo(double position);
  // The content height beyond the mask (0 when it fits).
  double scrollRange() const;
  bool dragging() const { return dragging_; }

  const std::shared_ptr<Sprite>& thumb() const { return thumb_; }
  double barHeight() const { return barHeight_; }
  bool ashdeepLook() const { return ashdeepLook_; }

 private:
  double contentHeight() const;
  double maskHeight() const;
  double thumbHeight() const;
  void place();
  void draw();
  void startDrag(Event& e);
  void drag(Event& e);
  void endDrag();
  void wheel(Event& e);
  void fade(double alpha);
  void unhookStage();
  void addParts();

  std::weak_ptr<DisplayObject> content_, mask_;
  std::shared_ptr<Sprite> track_, thumb_;
  double topOffset_ = 0, barHeight_ = 0, barHeightAsked_ = 0, containerHeight_ = 0;
  double position_ = 0, grabOffset_ = 0;
  bool autoHide_ = true, hiddenWhileUnnecessary_ = false, dragging_ = false, over_ = false;
  bool ashdeepLook_ = false;
  std::weak_ptr<DisplayObject> stageHooked_;
  ListenerId moveHook_, upHook_, contentWheel_;
  fx::TweenScope tweens_;
};

}  // namespace qf
