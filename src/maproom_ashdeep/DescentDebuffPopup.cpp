/*
 * Puts the depth gauge and the toxicity texts in the top bar and opens a help tip while the mouse
 * is over them. Show may be called repeatedly: it sets the level, places the widget, restarts the
 * gauge and renews the mouse listeners. Hide undoes all of this and lets go of the top bar's
 * reference.
 */
#include "maproom_ashdeep/DescentDebuffPopup.hpp"

#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<DescentDebuffPopup> DescentDebuffPopup::create() { return createBoundClip<DescentDebuffPopup>(kArt); }

DescentDebuffPopup::DescentDebuffPopup() = default;

void DescentDebuffPopup::setup() {
  gauge.bind(*this);
  tDesc = child<TextField>("tDesc");
}

void DescentDebuffPopup::setDepth(int level) {
  // An exact match: level 6 has no warning or toxicity texts, and neither would 8.
  const bool deepest = level == kMaxDepth;
  gauge.set(level, KEYS::Get("descent_depthBar"), deepest ? KEYS::Get("descent_depthBarWarn1") : "");
  depthDesc = deepest ? KEYS::Get("ash_descent_toxicity_desc") : "";
  depthDesc2 = deepest ? KEYS::Get("ash_descent_toxicity_desc_low") : "";
  DepthCheck();
}

void DescentDebuffPopup::DepthCheck() {
  gauge.flip();
  if (tDesc) tDesc->setHtmlText("<b>" + depthDesc + "<br>" + depthDesc2 + "</b>");
}

void DescentDebuffPopup::Show(int level) {
  setDepth(level);
  Resize();
  // The gauge and the listeners belong to the widget itself, so strong pointers in their callbacks
  // would keep it alive.
  std::weak_ptr<DescentDebuffPopup> weak = std::static_pointer_cast<DescentDebuffPopup>(shared_from_this());
  gauge.start([weak] {
    if (auto w = weak.lock()) w->DepthCheck();
  });
  // Without this a second Show would leave the earlier pair in place and each mouse move over the
  // widget would be handled twice.
  unhook();
  over_ = addEventListener(events::kMouseOver, [weak](Event&) {
    if (auto w = weak.lock()) w->DescentDebuffInfoShow();
  });
  out_ = addEventListener(events::kMouseOut, [weak](Event&) {
    if (auto w = weak.lock()) w->DescentDebuffInfoHide();
  });
  if (const auto& top = UI2::_top()) top->addChild(shared_from_this());
}

void DescentDebuffPopup::Resize() {
  const Rect& screen = GLOBAL::_SCREEN();
  // A hidden or absent sound button counts as 0. With the screen at 0, 0 and 1000 wide, and the
  // button at y 10 and 30 high, the widget goes to x 840 and y 40 + 20 = 60.
  double soundBottom = 0;
  if (const auto& top = UI2::_top()) {
    const auto sound = top->findChild<DisplayObject>("mcSound");
    if (sound && sound->visible()) soundBottom = sound->y() + sound->height();
  }
  setPosition(screen.x + screen.width - kFromRight, screen.y + soundBottom + kBelowSound);
}

void DescentDebuffPopup::DescentDebuffInfoShow() {
  // A repeated mouse-over replaces the open tip; otherwise the old one would stay on the widget
  // with nothing pointing to it.
  DescentDebuffInfoHide();
  debuffTip = uiLibrary().create<clips::LibraryClip>(kTipArt);
  // The offset grows with the tip's height: a tip 60 high is put at y 65.
  debuffTip->setPosition(kTipX, debuffTip->height() + kTipBelow);
  if (const auto arrow = debuffTip->findChild<DisplayObject>("mcArrow"))
    arrow->setX(debuffTip->width() / 2 - kArrowFromMiddle);
  if (const auto text = debuffTip->findChild<TextField>("mcText"))
    text->setHtmlText(KEYS::Get("ash_descent_toxicity_help"));
  if (const auto duration = debuffTip->findChild<TextField>("mcTextDuration")) duration->setHtmlText("");
  addChild(debuffTip);
}

void DescentDebuffPopup::DescentDebuffInfoHide() {
  if (debuffTip) debuffTip->removeFromParent();
  debuffTip.reset();
}

void DescentDebuffPopup::unhook() {
  if (over_) removeEventListener(over_);
  if (out_) removeEventListener(out_);
  over_ = out_ = {};
}

void DescentDebuffPopup::Hide() {
  // The top bar may hold the last reference to the widget.
  const auto keep = shared_from_this();
  gauge.stop();
  DescentDebuffInfoHide();
  unhook();
  // A widget that is on no parent leaves the top bar's reference alone.
  if (!parent()) return;
  removeFromParent();
  // Cleared only if it is this widget, so hiding an old one does not drop its successor.
  if (const auto& top = UI2::_top(); top && top->_descentDebuff.get() == this) top->_descentDebuff = nullptr;
}

}  // namespace qf
