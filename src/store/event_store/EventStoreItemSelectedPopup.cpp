/*
 * Fills the window in which one prize is inspected and bought. Show takes a tile, puts the window
 * over a screen blocker and hooks the purchase click only when the prize is not locked and the
 * balance covers its cost. Purchase takes the cost from the balance, hands the reward to the
 * RewardHandler, closes the window and refreshes the store. prize_ doubles as the open flag: Show
 * sets it, the picture callbacks, Purchase and Hide test it, and Hide resets it last.
 */
#include "store/event_store/EventStoreItemSelectedPopup.hpp"

#include "platform/text/text_field.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/event_store/EventStorePopup.hpp"
#include "store/event_store/EventStorePrize.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

struct PrizeWindowSlot {
  std::shared_ptr<EventStoreItemSelectedPopup> window;
};

}  // namespace

// The window is made at the first call and held by the context's slot, so later calls under the
// same context return the same object.
EventStoreItemSelectedPopup& EventStoreItemSelectedPopup::instance() {
  PrizeWindowSlot& slot = GameContext::current().service<PrizeWindowSlot>();
  if (!slot.window) slot.window = createBoundClip<EventStoreItemSelectedPopup>(kArt);
  return *slot.window;
}

void EventStoreItemSelectedPopup::setup() {
  // The window lives for the run and owns its close button.
  child<DisplayObject>("bClose")->addEventListener(events::kClick, [this](Event&) { Hide(); });
}

std::shared_ptr<Button> EventStoreItemSelectedPopup::purchaseButton() const { return child<Button>("purchaseButton"); }

void EventStoreItemSelectedPopup::Show(const std::shared_ptr<EventStorePrize>& prize) {
  if (!prize) return;
  // Closing the earlier prize first keeps one blocker and one purchase listener per opening, which
  // is what a single Hide undoes.
  if (prize_) Hide();
  prize_ = prize;
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  POPUPS::Add(shared_from_this());
  POPUPSETTINGS::AlignToCenter(*this);

  titleKey_ = eventStoreTitleImage();
  const std::string title = titleKey_;
  // The picture can arrive after the window has closed or moved on to another prize. The key
  // captured here is compared with the current one, so a late picture is dropped.
  loadCentredPicture(child<DisplayObjectContainer>("titleImageHolder"), title,
                     [this, title] { return prize_ && titleKey_ == title; });
  previewKey_ = prize->previewImageURL();
  const std::string preview = previewKey_;
  auto previewHolder = child<DisplayObjectContainer>("previewImageHolder");
  previewHolder->removeChildren();
  loadCentredPicture(previewHolder, preview, [this, preview] { return prize_ && previewKey_ == preview; });

  // Both numbers are widened to signed 64 bits for the comparison and the difference: a balance of
  // 300 against a cost of 500 shows 200 as still needed.
  const std::int64_t balance = ReplayableEventHandler::eventXP();
  const std::int64_t cost = prize->xpCost();
  child<TextField>("prizeNameText")->setText(KEYS::Get("prize_title", {{"v1", KEYS::Get(prize->nameKey())}}));
  child<TextField>("descriptionText")->setText(KEYS::Get(prize->descriptionKey()));
  path<TextField>("experienceDisplay.xpBalanceText")->setText(KEYS::Get("event_store_xp_balance", {{"v1", balance}}));
  child<TextField>("xpCostText")->setText(KEYS::Get("event_store_cost", {{"v1", cost}}));

  auto button = purchaseButton();
  if (prize->locked()) {
    button->SetupKey("event_store_prize_locked");
    button->Enabled(false);
  } else if (balance < cost) {
    button->Setup(KEYS::Get("event_store_xp_needed", {{"v1", cost - balance}}));
    button->Enabled(false);
  } else {
    button->SetupKey("event_store_purchase");
    button->Enabled(true);
    purchaseClick_ = button->addEventListener(events::kClick, [this](Event&) { Purchase(); });
  }
}

void EventStoreItemSelectedPopup::Purchase() {
  if (!prize_ || !purchaseButton()->Enabled()) return;
  const std::shared_ptr<Reward> reward = prize_->correspondingReward();
  // This is a reference to the handler's own balance, so the subtraction below changes the stored
  // value and not a copy.
  std::uint32_t& balance = ReplayableEventHandler::eventXP();
  const std::int64_t cost = prize_->xpCost();
  // The balance is unsigned, so it is checked before the subtraction; otherwise it would wrap to a
  // huge number instead of going below zero.
  if (!reward || balance < cost) return;
  balance -= static_cast<std::uint32_t>(cost);
  RewardHandler::instance().addAndApplyReward(reward);
  // Written after the application, so the new level takes effect at the next yard load.
  if (const auto& value = prize_->correspondingRewardValue(); value && *value != 0) reward->value(*value);
  // One click buys once: the window closes and an open store shows what is left.
  Hide();
  EventStorePopup::instance().Refresh();
}

void EventStoreItemSelectedPopup::Hide() {
  // A second call does nothing, so the blocker is taken away once for each Show.
  if (!prize_) return;
  auto button = purchaseButton();
  button->removeEventListener(purchaseClick_);
  purchaseClick_ = {};
  button->Enabled(false);
  child<DisplayObjectContainer>("titleImageHolder")->removeChildren();
  child<DisplayObjectContainer>("previewImageHolder")->removeChildren();
  titleKey_.clear();
  previewKey_.clear();
  POPUPS::Remove(shared_from_this());
  GLOBAL::BlockerRemove();
  prize_.reset();
}

}  // namespace qf
