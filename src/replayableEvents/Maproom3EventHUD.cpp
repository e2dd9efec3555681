/*
 * Keeps an event banner in step with its event by polling. setup stores the event and shows the
 * first state; each later update compares the event's current state with the stored one, switches
 * art and picture when they differ, then renews the texts and the position. Pictures arrive
 * through a callback, so the banner may have moved on, or be gone, before one is shown.
 */
#include "replayableEvents/Maproom3EventHUD.hpp"

#include "chat/Chat.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "replayableEvents/ReplayableEvent.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "store/event_store/EventStorePopup.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<Maproom3EventHUD> Maproom3EventHUD::create() { return createBoundClip<Maproom3EventHUD>(kArt); }

int Maproom3EventHUD::currentState() const {
  // The end is tested first, since an event that has ended may still report that it has started.
  if (event_->hasEventEnded()) return k_postEventState;
  if (event_->hasEventStarted()) return k_duringEventState;
  return k_preEventState;
}

void Maproom3EventHUD::setup(const std::shared_ptr<ReplayableEvent>& event) {
  // Must come first: updateState and currentState use event_ without a null check.
  event_ = event;
  auto info = child<Button>("bInfo");
  info->SetupKey("btn_info");
  info->addEventListener(events::kClick, [](Event&) { EventStorePopup::instance().Show(EventStorePopup::k_DETAILS_TAB); });
  updateState();
  update();
  setMouseEnabled(false);
}

void Maproom3EventHUD::updateState() {
  state_ = currentState();
  const bool running = state_ != k_preEventState;
  // Running and ended events share clip frame 2 and the same picture source; only the state before
  // the start uses frame 1.
  gotoAndStop(running ? 2 : 1);
  child<DisplayObject>("tExperience")->setVisible(running);
  const std::string key = running ? event_->eventHUDImageURL() : event_->preEventHUDImageURL();
  if (key.empty() || key == pictureKey_) return;
  pictureKey_ = key;
  std::weak_ptr<Maproom3EventHUD> weak = std::static_pointer_cast<Maproom3EventHUD>(shared_from_this());
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak, key](const std::string&, const Picture& picture) {
                                     auto self = weak.lock();
                                     // A picture asked for in an earlier state can arrive late;
                                     // the key check keeps it from replacing the newer one.
                                     if (!self || !picture || self->pictureKey_ != key) return;
                                     if (self->picture_) self->picture_->removeFromParent();
                                     self->picture_ = std::make_shared<Bitmap>(picture);
                                     self->addChildAt(self->picture_, 0);
                                   }));
}

void Maproom3EventHUD::update() {
  if (!event_) return;
  if (currentState() != state_) updateState();
  auto countdown = child<TextField>("tCountdown");
  if (state_ != k_preEventState) {
    child<TextField>("tExperience")->setText(">" + GLOBAL::FormatNumber(ReplayableEventHandler::eventXP()) + "XP");
    countdown->setHtmlText(GLOBAL::ToTime(event_->timeUntilNextDate(), true, false, false));
  } else {
    countdown->setHtmlText(GLOBAL::ToTime(event_->timeUntilNextDate(), true));
  }
  resize();
}

void Maproom3EventHUD::resize() {
  GLOBAL::RefreshScreen();
  const Rect& s = GLOBAL::_SCREEN();
  const MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD();
  const Sprite* bar = hud ? hud->leftMenuButtonsBar() : nullptr;
  // Stands on the screen's foot unless a bar or chat is found: with a screen at 0, 600 high, and a
  // banner of 80, y is 520.
  double y = s.y + s.height - height();
  if (bar) {
    y = bar->y() - height();
  } else if (const auto& chat = Chat::_qfnChat(); chat && chat->chatBox && chat->chatBox->background) {
    y = chat->y() + chat->chatBox->background->y() - height();
  }
  setPosition(s.x, y);
}

}  // namespace qf
