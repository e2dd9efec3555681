/*
 * Builds one prize tile and settles its look: Purchased when the reward is already held at the
 * needed value, Locked when there is no reward to give or the required one is missing or too low,
 * otherwise Available. build copies the record, hooks the click, draws the balance and then picks
 * the look, and showLook sets the icons and requests the picture. The balance does not affect the
 * look; the prize window checks it separately. The click and picture callbacks hold the tile
 * weakly.
 */
#include "store/event_store/EventStorePrize.hpp"

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "shell/KEYS.hpp"
#include "store/event_store/EventStoreItemSelectedPopup.hpp"
#include "store/event_store/EventStorePrizeData.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// Null means the player does not hold the reward.
std::shared_ptr<Reward> heldReward(const std::string& id) {
  for (const auto& r : RewardHandler::instance().rewards())
    if (r->id == id) return r;
  return nullptr;
}

}  // namespace

std::shared_ptr<EventStorePrize> EventStorePrize::create(const EventStorePrizeRecord& record) {
  auto tile = createBoundClip<EventStorePrize>(kArt);
  tile->build(record);
  return tile;
}

EventStorePrize::~EventStorePrize() = default;

void EventStorePrize::build(const EventStorePrizeRecord& record) {
  id_ = record.id;
  nameKey_ = record.name_key;
  descriptionKey_ = record.description_key;
  imageURL_ = record.image;
  lockedImageURL_ = record.locked_image;
  previewImageURL_ = record.preview_image;
  correspondingRewardValue_ = record.correspondingRewardValue;
  xpCost_ = record.xpcost;

  child<TextField>("nameText")->setText(KEYS::Get(nameKey_));
  setButtonMode(true);
  setUseHandCursor(true);
  // The tile owns this listener, so a strong pointer inside it would be a cycle that keeps the
  // tile alive.
  std::weak_ptr<EventStorePrize> weak = std::static_pointer_cast<EventStorePrize>(shared_from_this());
  click_ = addEventListener(events::kClick, [weak](Event&) {
    if (auto self = weak.lock()) EventStoreItemSelectedPopup::instance().Show(self);
  });
  // This has to come before showLook, which overwrites the bars and the text for a purchased
  // prize.
  showBalance();

  const std::shared_ptr<Reward> held = record.correspondingRewardId.empty() ? nullptr : heldReward(record.correspondingRewardId);
  // Without a wanted value, holding the reward is enough. With one, the held value must reach it:
  // prize_vavevi_ability_1 wants VaveviReward at 1, so a held value of 0 is not yet purchased,
  // while 1 or 2 is.
  if (held && (!correspondingRewardValue_ || held->value() >= *correspondingRewardValue_)) {
    correspondingReward_ = held;
    showLook(Look::Purchased);
    return;
  }
  // A held reward below the wanted value is kept, so a purchase raises that same object; the
  // library is asked for a new one only when none is held.
  correspondingReward_ = held;
  if (!correspondingReward_ && !record.correspondingRewardId.empty())
    correspondingReward_ = RewardLibrary::getRewardByID(record.correspondingRewardId);
  // Reached with an empty reward id or one the library returns nothing for: there is nothing to
  // grant, so the prize cannot be bought.
  if (!correspondingReward_) return showLook(Look::Locked);
  if (record.requiredReward.empty()) return showLook(Look::Available);
  const std::shared_ptr<Reward> required = heldReward(record.requiredReward);
  // prize_vavevi_ability_2 requires VaveviReward at 1: held at 0 it stays locked, held at 1 it
  // becomes available. Without a required value, holding the reward is enough.
  if (!required || (record.requiredRewardValue && required->value() < *record.requiredRewardValue))
    return showLook(Look::Locked);
  showLook(Look::Available);
}

// A balance of 300 against a cost of 500 shows "300/500" with the green bar; from 500 on, the
// yellow bar and the unlocked text appear.
void EventStorePrize::showBalance() {
  const std::int64_t balance = ReplayableEventHandler::eventXP();
  const bool short_ = balance < xpCost_;
  child<TextField>("xpText")->setText(short_ ? std::to_string(balance) + "/" + std::to_string(xpCost_)
                                             : KEYS::Get("event_store_prize_unlocked"));
  child<DisplayObject>("xpBarBlue")->setVisible(false);
  child<DisplayObject>("xpBarGreen")->setVisible(short_);
  child<DisplayObject>("xpBarYellow")->setVisible(!short_);
}

// For Available and Locked, the bars and text stay as showBalance left them.
void EventStorePrize::showLook(Look look) {
  look_ = look;
  child<DisplayObject>("lockIcon")->setVisible(look == Look::Locked);
  child<DisplayObject>("tickIcon")->setVisible(look == Look::Purchased);
  if (look == Look::Purchased) {
    child<DisplayObject>("xpBarGreen")->setVisible(false);
    child<DisplayObject>("xpBarYellow")->setVisible(false);
    child<DisplayObject>("xpBarBlue")->setVisible(true);
    child<TextField>("xpText")->setText(KEYS::Get("event_store_prize_purchased"));
  }
  loadPicture(look == Look::Locked ? lockedImageURL_ : imageURL_);
}

void EventStorePrize::loadPicture(const std::string& key) {
  shownImage_ = key;
  std::weak_ptr<EventStorePrize> weak = std::static_pointer_cast<EventStorePrize>(shared_from_this());
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([weak, key](const std::string&, const Picture& picture) {
                                     auto self = weak.lock();
                                     // shownImage_ names the last picture asked for, so one
                                     // requested earlier cannot replace it. The flag covers a
                                     // destroyed tile that something else still holds.
                                     if (!self || self->destroyed_ || !picture || self->shownImage_ != key) return;
                                     auto holder = self->child<DisplayObjectContainer>("imageHolder");
                                     if (self->picture_) self->picture_->removeFromParent();
                                     self->picture_ = std::make_shared<Bitmap>(picture);
                                     holder->addChild(self->picture_);
                                   }));
}

void EventStorePrize::Destroy() {
  destroyed_ = true;
  removeEventListener(click_);
  if (picture_) picture_->removeFromParent();
  picture_.reset();
  shownImage_.clear();
  correspondingReward_.reset();
}

}  // namespace qf
