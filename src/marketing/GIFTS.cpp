/*
 * Turns the gift and invitation news of a load reply into popups and credits what they promise.
 * Each list entry gets a fresh popup, and its amount is fixed while queuing and travels in the
 * popup's argument array, so the number shown is the number credited. The queue passes that array
 * to Fund or one of the Grant methods, which note the id in the shared state, credit the yard and
 * save. The buttons credit nothing: they talk to the page or load a friend's yard, and move the
 * queue on.
 */
#include "marketing/GIFTS.hpp"

#include <algorithm>
#include <cmath>

#include "maproom_manager/MapRoomManager.hpp"
#include "marketing/popup_gift.hpp"
#include "platform/core/random.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Both picture lists are indexed by resource - 1, so their order must follow the resource numbers
// 1 to 4.
const char* const kMainPictures[] = {"resourcetwigs.png", "resourcepebbles.png", "resourceputty.png",
                                     "resourcegoo.png"};
const char* const kAshdeepPictures[] = {"resource-cauldron_bones.png", "resource-cauldron_coal.png",
                                        "resource-cauldron_sulphur.png", "resource-cauldron_magma.png"};

// A missing field reads as null instead of failing, so a short or malformed entry still gives a
// popup. The fallback is static because the result is a reference that must outlive the call.
const Json& entryAt(const Json& entry, std::size_t i) {
  static const Json none;
  return entry.is_array() && i < entry.size() ? entry[i] : none;
}
std::string textAt(const Json& entry, std::size_t i) { return value::toText(entryAt(entry, i)); }

std::string resourceName(int resource) {
  const auto& names = GLOBAL::_resourceNames();
  // The cast to an unsigned type lets one comparison cover both ends: resource 0 becomes a huge
  // index, fails the check and gives an empty name.
  const std::size_t i = static_cast<std::size_t>(resource - 1);
  return i < names.size() ? KEYS::Get(names[i]) : std::string();
}

// Title with the other player's name (plain text from outside, escaped) and the bold amount.
void fillTexts(popup_gift& w, const char* titleKey, const std::string& name, const std::string& amount) {
  w.child<TextField>("tA")->setHtmlText(KEYS::Get(titleKey, Json{{"v1", escapeHtml(name)}}));
  w.child<TextField>("tB")->setHtmlText("<b>" + escapeHtml(amount) + "</b>");
}

// Adds a listener without removing an earlier one, so it suits a freshly created popup; a second
// call on the same button would run both actions.
void button(Button& b, const char* key, std::function<void()> action) {
  b.SetupKey(key);
  b.Highlight(true);
  b.addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

bool allowed() { return TUTORIAL::_stage() >= GIFTS::kFirstStage; }

// The two points popups differ only in their title, the return button and their grant.
void queuePointsPopups(const Json& list, const char* titleKey, bool invite) {
  if (!list.is_array()) return;
  // Worked out once from the level at queuing time, so every entry of the list is worth the same,
  // even if granting an earlier one raises the level.
  const double points = GIFTS::rewardPoints(static_cast<double>(BASE::BaseLevel().upper));
  for (const Json& entry : list) {
    auto w = popup_gift::Create();
    fillTexts(*w, titleKey, textAt(entry, 1),
              GLOBAL::FormatNumber(points) + " " + KEYS::Get("#r_points#"));
    // A copy, since the click comes long after the loop and the caller's list may be gone by then.
    const Json friendId = entryAt(entry, 2);
    if (invite) {
      w->bReturn()->setVisible(true);
      button(*w->bReturn(), "pop_sentinvite_gift", [] { GIFTS::SendGift(); });
      button(*w->bThanks(), "pop_sentinvite_visit", [friendId] { GIFTS::HelpFriend(friendId); });
    } else {
      w->bReturn()->setVisible(false);
      w->bReturn()->setMouseEnabled(false);
      button(*w->bThanks(), "btn_close", [] { GIFTS::ClosePopup(); });
    }
    w->showPortrait(textAt(entry, 3));
    PopupShowFunction grant;
    if (invite)
      grant = [](const Json& id, const Json& p) { GIFTS::GrantAcceptedInvite(id, p); };
    else
      grant = [](const Json& id, const Json& p) { GIFTS::GrantAcceptedGift(id, p); };
    // The array's elements become the arguments of grant in order: the gift id, then the points.
    POPUPS::Push(w, grant, Json::array({entryAt(entry, 0), value::toInt64(points)}), "", "fantastic.png", false, GIFTS::kGroup);
  }
}

// The id is noted and the points are added before the save, so a single save carries both the
// acknowledgement and the reward.
void grantPoints(Json& acknowledged, const Json& giftId, const Json& points) {
  acknowledged.push_back(giftId);
  QUESTS::_global()["gift_accept"] = QUESTS::counter("gift_accept") + 1;
  QUESTS::Check();
  BASE::PointsAdd(value::toNumber(points));
  BASE::Save();
}

}  // namespace

// For example r = 0.8, r2 = 0.5, r3 = 0.6 and a capacity of 10010: 80 is above 75, so the share is
// 0.07 + 0.025 = 0.095, the resource is 1 + 2 = 3 and the amount is 950.95 cut to 950. An r of
// exactly 0.75 still falls in the lower band. r3 must stay below 1, or the resource would be 5.
GIFTS::GiftDraw GIFTS::drawGift(double r, double r2, double r3, double capacity) {
  GiftDraw d;
  d.share = r * 100 > 75 ? 0.07 + 0.05 * r2 : 0.02 + 0.02 * r2;
  d.resource = 1 + value::toInt32(4 * r3);
  d.amount = std::trunc(capacity * d.share);
  return d;
}

// The capacity depends on the resource drawn, so the first pass with capacity 0 serves to learn
// the resource; the second repeats the same draws and gets the same resource and share.
GIFTS::GiftDraw GIFTS::drawGift(double r, double r2, double r3) {
  GiftDraw d = drawGift(r, r2, r3, 0);
  return drawGift(r, r2, r3, BASE::_resources().cap(d.resource));
}

// An upper bound of 12345 gives 123 points; from 10000000 on the result stays at _maxXPReward.
double GIFTS::rewardPoints(double upper) {
  return std::min<double>(std::trunc(upper / 100), _maxXPReward);
}

void GIFTS::Process(const Json& list) {
  if (!allowed() || !list.is_array()) return;
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  for (const Json& entry : list) {
    Random& draws = simulationRandom();
    // Separate statements fix the order of the draws, which function arguments would leave open.
    // Each entry takes three numbers from the shared simulation generator, so adding or dropping a
    // draw shifts every later result.
    const double r = draws.nextDouble();
    const double r2 = draws.nextDouble();
    const double r3 = draws.nextDouble();
    const GiftDraw d = drawGift(r, r2, r3);
    auto w = popup_gift::Create();
    w->gotoAndStop(d.resource);
    fillTexts(*w, "pop_gift_title", textAt(entry, 1),
              GLOBAL::FormatNumber(d.amount) + " " + resourceName(d.resource));
    const Json senderId = entryAt(entry, 2);
    w->bReturn()->setVisible(true);
    button(*w->bReturn(), "pop_giftback_btn", [] { SendGift(); });
    const int resource = d.resource;
    const double amount = d.amount;
    button(*w->bThanks(), "pop_saythanks_btn", [resource, senderId, amount] { GiveThanks(resource, senderId, amount); });
    w->showPortrait(textAt(entry, 3));
    const char* picture = (ashdeep ? kAshdeepPictures : kMainPictures)[d.resource - 1];
    POPUPS::Push(w, [](const Json& id, const Json& res, const Json& amt) { Fund(id, res, amt); },
                 Json::array({entryAt(entry, 0), d.resource, value::toInt64(d.amount)}), "", picture, false, kGroup);
  }
}

void GIFTS::ProcessAcceptedGifts(const Json& list) {
  if (allowed()) queuePointsPopups(list, "pop_sentgift_title", false);
}

void GIFTS::ProcessAcceptedInvites(const Json& list) {
  if (allowed()) queuePointsPopups(list, "pop_sentinvite_title", true);
}

// Takes its arguments as the queue hands them over, as JSON, and converts them back to numbers.
// The logged share is in percent of the capacity after funding: 950 of 10010 is logged as 9. A
// resource outside 1 to 4 has no capacity to look up and counts as 0.
void GIFTS::Fund(const Json& giftId, const Json& resource, const Json& amount) {
  _giftsAccepted().push_back(giftId);
  const int r = value::toInt32(value::toNumber(resource));
  const double n = value::toNumber(amount);
  BASE::Fund(r, n);
  BASE::Save();
  const double capacity = r >= 1 && r <= 4 ? BASE::_resources().cap(r) : 0;
  // With no capacity the share is 100 / 0 x 0, not a number, which reports as 0.
  LOGGER::Stat(Json::array({19, r, value::toInt64(n), value::toInt64(100 / capacity * n)}));
}

void GIFTS::GrantAcceptedGift(const Json& giftId, const Json& points) {
  grantPoints(_sentGiftsAccepted(), giftId, points);
}

void GIFTS::GrantAcceptedInvite(const Json& giftId, const Json& points) {
  grantPoints(_sentInvitesAccepted(), giftId, points);
}

void GIFTS::SendGift() {
  GLOBAL::CallJS("kq.showFeedDialog", Json::array({"gift", "callbackgift"}));
  POPUPS::Next();
}

void GIFTS::GiveThanks(int resource, const Json& friendId, double amount) {
  // The ashdeep pictures follow the four main ones: resource 3 uses gift3.png in a main yard and
  // gift7.png in an ashdeep one.
  const int picture = resource + (BASE::isAshdeepMainYardOrOutpost() ? 4 : 0);
  GLOBAL::CallJS("sendFeed",
                 Json::array({"thanks", KEYS::Get("pop_givethanks_streamtitle"),
                              KEYS::Get("pop_givethanks_streambody",
                                        Json{{"v1", GLOBAL::FormatNumber(amount)}, {"v2", resourceName(resource)}}),
                              "gift" + std::to_string(picture) + ".png", friendId}));
  POPUPS::Next();
}

void GIFTS::HelpFriend(const Json& friendId) {
  POPUPS::Next();
  // The yard type asked for depends on the player's own map generation: the hex map has its own
  // type for a player's yard.
  const int type = MapRoomManager::instance().isInMapRoom3() ? static_cast<int>(EnumYardType::PLAYER)
                                                             : static_cast<int>(EnumYardType::MAIN_YARD);
  BASE::LoadBase("", static_cast<double>(value::toInt64(friendId)), 0, "help", false, type);
}

void GIFTS::ClosePopup() { POPUPS::Next(); }

}  // namespace qf
