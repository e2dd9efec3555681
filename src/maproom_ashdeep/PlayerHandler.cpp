/*
 * Turns a base record into what its marker or row shows, and runs the actions behind its buttons.
 * configure stores the record and binds the buttons; a later click reads the stored record again
 * and goes out through the bridge taken at construction. An attack passes its refusals first, then
 * a confirming box for players, and ends in onAttackB, which loads the base and closes the map.
 */
#include "maproom_ashdeep/PlayerHandler.hpp"

#include <utility>

#include "ai/WMBASE.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom/AttackPermission.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/html_text.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"

namespace qf::maproom_ashdeep {

namespace {

using value::Json;
using maproom::PermissionRule;

constexpr int kRealmYard = static_cast<int>(EnumYardType::ASHDEEP_YARD);
constexpr int kAttackedStat = 87;

// Names come from other players: they go into the message boxes' rich text escaped.
Json ownerOnly(const maproom::model::BaseObject& d) { return Json{{"v1", escapeHtml(d.ownerName)}}; }

// Only a flag that is present and equal to zero switches attacking off; missing flags leave it on.
bool attackingSwitchedOff() {
  const Json& flags = GLOBAL::_flags();
  return flags.is_object() && flags.contains("attacking") && value::looseEqualsZero(flags["attacking"]);
}

}  // namespace

// The descent is asked first, so it wins when both maps count as open. If its window holds no
// record, the realm's turn still comes.
std::shared_ptr<MapRoomBridge> openBridge() {
  if (MAPROOM_DESCENT::_open() && DescentMapRoom::BRIDGE()) return DescentMapRoom::BRIDGE();
  if (MAPROOM_ASHDEEP::_open() && MapRoom::BRIDGE()) return MapRoom::BRIDGE();
  return nullptr;
}

PlayerHandler::PlayerHandler() : bridge_(openBridge()) {}

void PlayerHandler::unbind(Slot slot) { bound_[slot].clear(); }

// The handler owns its bindings, so a shared pointer in the closure would keep it alive for good.
// The weak one needs the handler to be held by a shared_ptr already, as create gives; otherwise
// the clicks would do nothing.
void PlayerHandler::bind(Slot slot, const std::shared_ptr<Button>& button, void (PlayerHandler::*action)()) {
  std::weak_ptr<PlayerHandler> weak = weak_from_this();
  // A greyed button still acts: the action itself says why it is refused.
  bound_[slot].set(button, [weak, action] {
    // The lock also holds the handler through the whole action, even if closing the window drops
    // its other owners.
    if (auto self = weak.lock()) ((*self).*action)();
  });
}

BaseStatus PlayerHandler::configure(const std::shared_ptr<BaseView>& item) {
  // Stored before the early return, so a null item also clears the old record and the actions that
  // check for one then do nothing.
  data_ = item ? item->data : nullptr;
  if (!item || !data_) return {};
  if (data_->isWildMonster()) {
    configureTribe(*item);
    return {};
  }
  return configurePlayer(*item);
}

// The relation is settled by overwriting: friend first, then hostile, then the truce, so the order
// of these steps decides which label is seen.
BaseStatus PlayerHandler::configurePlayer(const BaseView& item) {
  const maproom::model::BaseObject& d = *data_;
  BaseStatus status;
  // A base saved at 1000 is online up to and including time 1062 and offline from 1063.
  if (d.saved.Get() >= GLOBAL::Timestamp() - kOnlineSeconds) {
    status.OKattack = false;
    status.status = "<font color = '#01BA01'>" + KEYS::Get("player_online");
  } else {
    status.status = "<font color = '#666666'>" + KEYS::Get("player_offline");
  }
  if (d.isFriend()) status.relation = KEYS::Get("map_status_friends"), status.relationColor = "#0000FF";
  // Overrides the friend label: a friend with more than one attack on record shows as hostile.
  if (d.attacksfrom.Get() > 1) status.relation = KEYS::Get("map_status_hostile"), status.relationColor = "#990000";

  const bool truce = d.hasTruceState();
  if (truce) {
    // A truce state without a known relation leaves the label from above standing.
    if (const maproom::TruceRelation r = maproom::truceRelation(d.trucestate); r.key) {
      status.relation = KEYS::Get(r.key);
      status.relationColor = r.color;
    }
    if (d.trucestate == "accepted") status.OKattack = false;
  }
  // The truce button is greyed either way; without a truce state its click still answers.
  if (item.truceBtn) {
    // With a truce state the button loses its action as well, so it is then truly dead and not
    // just grey.
    item.truceBtn->Enabled(false);
    if (truce)
      unbind(kTruce);
    else
      bind(kTruce, item.truceBtn, &PlayerHandler::onTruce);
  }
  if (const PermissionRule* rule = maproom::permissionRule(d.attackpermitted.Get()))
    maproom::showPermission(*rule, d, truce, status);
  if (d.truceexpire > 0) {
    status.extraStatus = KEYS::Get("map_status_timeremain", Json{{"v1", GLOBAL::ToTime(d.truceexpire, true, false)}});
    status.extraStatusColor = "#000000";
  }

  // Cleared before the null checks below, so an item without these buttons does not keep the
  // actions of an earlier configure.
  unbind(kView);
  unbind(kAttack);
  bind(kMessage, item.msgBtn, &PlayerHandler::onMessage);
  if (item.helpBtn) {
    item.helpBtn->SetupKey("map_view_btn");
    bind(kView, item.helpBtn, &PlayerHandler::onView);
    if (!status.OKview) item.helpBtn->Enabled(false);
  }
  if (item.attackBtn) {
    item.attackBtn->SetupKey("map_attack_btn");
    bind(kAttack, item.attackBtn, &PlayerHandler::onAttack);
    // Attacking needs the right to view too; either refusal greys the button, while the click
    // stays bound and explains itself in onAttack.
    item.attackBtn->Enabled(status.OKview && status.OKattack);
  }
  return status;
}

// Tribes have no online state, relation or truce, so both buttons are lit without any check.
void PlayerHandler::configureTribe(const BaseView& item) {
  if (item.helpBtn) {
    item.helpBtn->SetupKey("map_view_btn");
    bind(kView, item.helpBtn, &PlayerHandler::onView);
    item.helpBtn->Enabled(true);
  }
  if (item.attackBtn) {
    item.attackBtn->SetupKey("map_attack_btn");
    bind(kAttack, item.attackBtn, &PlayerHandler::onAttack);
    item.attackBtn->Enabled(true);
  }
}

void PlayerHandler::hideWindow() {
  // The record's callback may be unset, and even when set it may find no window; either way there
  // is nothing to close.
  if (!bridge_ || !bridge_->MAPROOM._mc) return;
  if (auto window = bridge_->MAPROOM._mc()) window->Hide();
}

void PlayerHandler::onMessage() {
  SOUNDS::Play("click1");
  if (!bridge_ || !bridge_->MessageUI || !data_) return;
  MailDraft draft;
  draft.userid = std::to_string(data_->userid.Get());
  draft.firstName = data_->ownerName;
  draft.lastName = "";
  draft.pic = data_->pic;
  draft.requestType = "message";
  draft.body = "";
  DisplayObjectPtr window = bridge_->MessageUI(draft);
  if (!window) return;
  // The window lifts this blocker when it leaves the screen.
  GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
}

void PlayerHandler::onView() {
  SOUNDS::Play("click1");
  if (!bridge_ || !data_) return;
  // Told before the load begins, so the flag already matches the base being opened.
  if (bridge_->setVisitingFriend) bridge_->setVisitingFriend(data_->friend_.Get() != 0);
  const std::string mode = data_->isWildMonster() ? "iwmview" : "iview";
  if (bridge_->LoadBase) bridge_->LoadBase("", 0, static_cast<double>(data_->baseid.Get()), mode, kRealmYard);
  hideWindow();
}

void PlayerHandler::onTruce() {
  SOUNDS::Play("click1");
  // The realm sends no truce request; it only says how truces work down here.
  GLOBAL::Message(KEYS::Get("msg_ashdeeptruce"));
}

void PlayerHandler::onAttack() {
  SOUNDS::Play("click1");
  if (!data_) return;
  const maproom::model::BaseObject& d = *data_;
  // Counted before anything else: while the descent lasts the player always has forces.
  const bool forces = HOUSING::_housingUsed().Get() > 0 || !MAPROOM_DESCENT::DescentPassed();
  const std::string mode = d.isWildMonster() ? "iwmattack" : "iattack";
  std::string text;
  // A tribe with forces at hand is attacked at once, without a confirming box. Without forces it
  // falls through to the no-monsters message below.
  if (d.isWildMonster()) {
    if (forces) return onAttackB(d.baseid.Get(), mode);
  } else {
    // The checks are made again at the click, because the time, the flags and the record may have
    // changed since configure.
    const std::int64_t now = GLOBAL::Timestamp();
    if (d.saved.Get() >= now - kOnlineSeconds)
      return void(GLOBAL::Message(KEYS::Get("map_msg_ownerinyard", ownerOnly(d))));
    if (attackingSwitchedOff()) return void(GLOBAL::Message(KEYS::Get("map_msg_attackingdisabled")));
    const PermissionRule* rule = maproom::permissionRule(d.attackpermitted.Get());
    // A code without a meaning is refused with an empty box.
    if (!rule) return void(GLOBAL::Message(""));
    // Made before the permission test because the same text serves both as the refusal and as the
    // question in the confirming box.
    text = maproom::attackText(*rule, d, now);
    if (!rule->allowed) return void(GLOBAL::Message(text));
  }
  HOUSING::HousingSpace();
  if (!forces) return void(GLOBAL::Message(KEYS::Get("ashmap_msg_nomonsters")));
  std::weak_ptr<PlayerHandler> weak = weak_from_this();
  const std::int64_t baseid = d.baseid.Get();
  // The box answers later, so the id and mode are captured by value; the local reference d would
  // be gone by then.
  GLOBAL::Message(text, KEYS::Get("map_attack_btn2"), [weak, baseid, mode](const Json&) {
    if (auto self = weak.lock()) self->onAttackB(baseid, mode);
  });
}

void PlayerHandler::onAttackB(std::int64_t baseId, const std::string& mode) {
  if (!data_) return;
  // The tribe's type is set before the load is started, as are the friend flag and the map version
  // below.
  if (data_->isWildMonster()) WMBASE::_type() = data_->type;
  if (bridge_ && bridge_->setVisitingFriend) bridge_->setVisitingFriend(data_->friend_.Get() != 0);
  MapRoomManager::instance().setMapRoomVersion(1);
  if (bridge_ && bridge_->LoadBase) bridge_->LoadBase("", 0, static_cast<double>(baseId), mode, kRealmYard);
  // Counted for tribe attacks while the descent is still going on; attacks on players are not
  // logged here.
  if (!MAPROOM_DESCENT::DescentPassed() && mode == "iwmattack")
    LOGGER::Stat(Json::array({kAttackedStat, data_->level.Get(), "Attacked"}));
  hideWindow();
}

}  // namespace qf::maproom_ashdeep
