/*
 * Builds a category tab from library art and animates its bar between a small dim look and a large
 * lit one. create() wires the pointer listeners and sets the first look; later changes come
 * through isActive(). The bar's scale changes run through scaleBar(), whose tweens share one
 * scope, so that a new look can end the tweens of the last.
 */
#include "frontPage/CarouselCategory.hpp"

#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<CarouselCategory> CarouselCategory::create(const frontPage::CategoryPtr& category, bool active) {
  auto tab = std::make_shared<CarouselCategory>();
  tab->category = category;
  tab->button = uiLibrary().build(kArt);
  tab->button->setButtonMode(true);
  tab->button->setUseHandCursor(true);
  tab->button->setMouseChildren(false);
  tab->addChild(tab->button);
  auto label = tab->button->child<TextField>("tLabel");
  label->setText(category ? category->name : "");
  label->setVisible(_DOES_DISPLAY_LABEL);
  tab->bar_ = tab->button->child<clips::LibraryClip>("mcBar");
  tab->bar_->gotoAndStop(kLitFrame);
  tab->bar_->setScale(_TWEEN_SCALE_NORMAL);
  // Set directly, since isActive(false) would return early on a new tab and leave the bar on its
  // lit frame.
  tab->_isActive = active;
  if (active)
    tab->activeLook();
  else
    tab->inactiveLook();
  // The button belongs to the tab and holds these listeners, so a strong pointer here would keep
  // the tab alive for good.
  std::weak_ptr<CarouselCategory> weak = tab;
  tab->button->addEventListener(events::kRollOver, [weak](Event&) {
    if (auto self = weak.lock()) self->scaleBar(_TWEEN_SCALE_ON, 0.75, fx::ease::elasticOut());
  });
  // Hovering grows the bar without lighting it. Only an inactive tab shrinks again when the
  // pointer leaves.
  tab->button->addEventListener(events::kRollOut, [weak](Event&) {
    if (auto self = weak.lock(); self && !self->_isActive) self->inactiveLook();
  });
  return tab;
}

void CarouselCategory::isActive(bool on) {
  // Without this test, setting the same state again would restart the animation.
  if (on == _isActive) return;
  _isActive = on;
  if (on)
    activeLook();
  else
    inactiveLook();
}

void CarouselCategory::scaleBar(double to, double seconds, fx::Ease ease, double delay) {
  // The tween's getter and setter hold the bar weakly and do nothing useful once it is gone: the
  // getter then answers 0 and the setter skips.
  std::weak_ptr<clips::LibraryClip> weak = bar_;
  fx::TweenProp scale{"scale",
                      [weak] {
                        auto b = weak.lock();
                        return b ? b->scaleX() : 0.0;
                      },
                      [weak](double v) {
                        if (auto b = weak.lock()) b->setScale(v);
                      },
                      to};
  fx::TweenOptions options;
  options.ease = std::move(ease);
  options.delay = delay;
  options.scope = &tweens_;
  GLOBAL::tweener().to(bar_, seconds, {scale}, options);
}

// The bar overshoots to 0.8 in 0.25 s, then settles at 0.75 in another 0.15 s. The second tween's
// delay equals the first one's length, so change both together. Clearing first ends a hover or
// shrink tween that would pull the scale elsewhere.
void CarouselCategory::activeLook() {
  tweens_.clear();
  scaleBar(_TWEEN_SCALE_EXTRA, 0.25, fx::ease::elasticOut());
  scaleBar(_TWEEN_SCALE_ON, 0.15, fx::ease::expoOut, 0.25);
  bar_->gotoAndStop(kLitFrame);
}

void CarouselCategory::inactiveLook() {
  tweens_.clear();
  scaleBar(_TWEEN_SCALE_NORMAL, 0.2, fx::ease::expoOut);
  bar_->gotoAndStop(kDimFrame);
}

}  // namespace qf
