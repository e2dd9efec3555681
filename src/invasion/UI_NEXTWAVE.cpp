/*
 * Wires a clickable bar to the event: a click starts the round, and the pointer opens and closes a
 * bubble with the next wave's text. The event is set up first, because the label is taken from its
 * wave number. The bubble exists only while it is shown.
 */
#include "invasion/UI_NEXTWAVE.hpp"

#include <string>

#include "invasion/SPECIALEVENT.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "yard/BASE.hpp"

namespace qf {

std::shared_ptr<UI_NEXTWAVE> UI_NEXTWAVE::create() { return createBoundClip<UI_NEXTWAVE>(kArt); }

void UI_NEXTWAVE::Setup() {
  SPECIALEVENT::Setup();
  const clips::LibraryClipPtr hit = mcHit();
  // Needs a bar already owned by a shared_ptr. The listeners belong to the bar's own child, so a
  // strong pointer in them would keep the bar alive for good.
  std::weak_ptr<UI_NEXTWAVE> weak = std::static_pointer_cast<UI_NEXTWAVE>(shared_from_this());
  hit->addEventListener(events::kClick, [](Event&) { SPECIALEVENT::StartRound(); });
  hit->addEventListener(events::kMouseOver, [weak](Event& e) {
    if (auto bar = weak.lock()) bar->WaveShow(&e);
  });
  hit->addEventListener(events::kMouseOut, [weak](Event& e) {
    if (auto bar = weak.lock()) bar->WaveHide(&e);
  });
  hit->setButtonMode(true);
  hit->setUseHandCursor(true);
  hit->setMouseChildren(false);
  SetWave(SPECIALEVENT::wave());
  Resize();
}

void UI_NEXTWAVE::Resize() {
  const auto& menu = UI_BOTTOM::_mc();
  const clips::LibraryClipPtr hit = mcHit();
  if (!menu || !hit) return;
  // Lines up the right edges: a menu at x 100 and 600 wide with a hit area of 150 puts the bar at
  // 550.
  setX(menu->x() + menu->width() - hit->width());
  setY(menu->y() - hit->height());
}

bool UI_NEXTWAVE::ShouldDisplay() {
  return GLOBAL::mode() == "build" && BASE::isMainYard() && TUTORIAL::_stage() >= TUTORIAL::_endstage &&
         SPECIALEVENT::EventActive() && SPECIALEVENT::wave() <= SPECIALEVENT::BONUSWAVE2 && !SPECIALEVENT::active();
}

void UI_NEXTWAVE::SetWave(int n) {
  if (n > SPECIALEVENT::BONUSWAVE2) {
    setVisible(false);
    return;
  }
  // Only ever shows the bar; hiding is left to the check above and to other callers.
  if (!visible() && ShouldDisplay()) setVisible(true);
  if (n == SPECIALEVENT::BONUSWAVE)
    tR()->setHtmlText(KEYS::Get("wmi_bonuswave"));
  else if (n == SPECIALEVENT::BONUSWAVE2)
    tR()->setHtmlText(KEYS::Get("wmi_bonuswave2"));
  else
    tR()->setHtmlText(KEYS::Get("wmi_nextwave", value::Json{{"v1", n}}));
}

void UI_NEXTWAVE::WaveShow(Event*) {
  const int next = SPECIALEVENT::wave();
  // Keeps the index within the texts: 0 means the event is not set up, 33 that no wave is left.
  if (next >= SPECIALEVENT::EVENTEND || next < 1) return;
  const std::string& text = SPECIALEVENT::WAVES_DESC()[static_cast<std::size_t>(next - 1)];
  // A second mouse-over without a mouse-out reuses the open bubble instead of stacking another.
  if (bubble_) {
    bubble_->Update(text, "");
    return;
  }
  bubble_ = bubblepopupDownBuff::create();
  addChild(bubble_);
  bubble_->Setup(kBubbleX, kBubbleY, text, "");
  bubble_->setMouseEnabled(false);
  bubble_->setMouseChildren(false);
  bubble_->setPosition(kBubbleX, kBubbleY);
  if (auto arrow = bubble_->child<DisplayObject>("mcArrow")) arrow->setX(kBubbleArrowX);
}

void UI_NEXTWAVE::WaveHide(Event*) {
  if (!bubble_) return;
  bubble_->removeFromParent();
  bubble_ = nullptr;
}

}  // namespace qf
