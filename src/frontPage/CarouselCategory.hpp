#pragma once
// One tab of the front page's strip: a bar that stands for a category, lit and grown while its
// category is active, dim and small otherwise.
#include <memory>

#include "frontPage/categories/Category.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class CarouselCategory : public Sprite {
 public:
  static constexpr const char* kArt = "CarouselCategoryButton2";
  static constexpr bool _DOES_DISPLAY_LABEL = false;
  static constexpr double _TWEEN_SCALE_NORMAL = 0.5;
  static constexpr double _TWEEN_SCALE_ON = 0.75;
  static constexpr double _TWEEN_SCALE_EXTRA = 0.8;
  static constexpr int kLitFrame = 1, kDimFrame = 2;

  static std::shared_ptr<CarouselCategory> create(const frontPage::CategoryPtr& category, bool active = false);

  frontPage::CategoryPtr category;
  clips::LibraryClipPtr button;

  bool active() const { return _isActive; }
  void isActive(bool on);
  const clips::LibraryClipPtr& bar() const { return bar_; }

 private:
  void activeLook();
  void inactiveLook();
  void scaleBar(double to, double seconds, fx::Ease ease, double delay = 0);

  bool _isActive = false;
  clips::LibraryClipPtr bar_;
  fx::TweenScope tweens_;
};

}  // namespace qf
