/*
 * Shows the next descent yard's popup: Show sets the gauge's level and texts, slides the popup in
 * and starts the gauge, whose callback runs DepthCheck to flip its text. Hide stops only the gauge
 * and leaves the popup where it is.
 */
#include "maproom_ashdeep/DescentBasePopup.hpp"

#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<DescentBasePopup> DescentBasePopup::create() { return createBoundClip<DescentBasePopup>(kArt); }

DescentBasePopup::DescentBasePopup() = default;

void DescentBasePopup::setup() {
  gauge.bind(*this);
  attackBtn = child<Button>("attackBtn");
  helpBtn = child<Button>("helpBtn");
  truceBtn = findChild<Button>("truceBtn");
  msgBtn = findChild<Button>("msgBtn");
}

std::string DescentBasePopup::depthText(int) { return KEYS::Get("descent_depthBar"); }

std::string DescentBasePopup::warningText(int level) {
  // Depth 8 and anything outside 9 to 13 has no warning.
  if (level == 9 || level == 10) return KEYS::Get("descent_depthBarWarn1");
  if (level == 11 || level == 12) return KEYS::Get("descent_depthBarWarn2");
  if (level == 13) return KEYS::Get("descent_depthBarWarn3");
  return "";
}

void DescentBasePopup::setDepth(int level) {
  gauge.set(level, depthText(level), warningText(level));
  DepthCheck();
}

void DescentBasePopup::Show(int level, double x, double y) {
  setDepth(level);
  auto self = std::static_pointer_cast<DescentBasePopup>(shared_from_this());
  // A slide still under way has not reached the popup's place yet.
  const bool sliding = GLOBAL::tweener().isTweening(this);
  // Dropped only after the sliding test above, which would otherwise find no slide.
  tweens_.clear();
  // Both coordinates at 0 mean no place was given, so the popup cannot be sent to exactly 0, 0.
  if (x != 0 || y != 0) {
    setPosition(x, y);
    home_ = x;
  } else if (!sliding) {
    home_ = this->x();
  }
  const double home = home_;
  // With home at 200 the slide starts at 185. Shown again midway at 190, home stays 200; taking
  // 190 would shift the popup left at each call.
  setX(home - kSlideFrom);
  fx::TweenOptions o;
  o.ease = fx::ease::elasticOut();
  o.scope = &tweens_;
  GLOBAL::tweener().to(self, kSlideSeconds, {fx::prop(self, "x", &DisplayObject::x, &DisplayObject::setX, home)}, o);
  std::weak_ptr<DescentBasePopup> weak = self;
  gauge.start([weak] {
    if (auto p = weak.lock()) p->DepthCheck();
  });
}

void DescentBasePopup::Hide() { gauge.stop(); }

void DescentBasePopup::DepthCheck() { gauge.flip(); }

}  // namespace qf
