/*
 * Wires a marker's or row's buttons to actions on its record, and derives the status shown beside
 * them. configure stores the record and takes either the tribe or the player path; a later click
 * reads that stored record, so configure must come first. Visits and attacks end the same way: the
 * yard is loaded through the bridge record and then the map is closed. The attack action makes its
 * own checks, because the enabled look of a button does not stop a click.
 */
#include "maproom/PlayerHandler.hpp"

#include <utility>

#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom/AttackPermission.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/text/html_text.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "yard/BASE.hpp"

namespace qf::maproom {

namespace {

using value::Json;

constexpr int kMainYard = 0;
constexpr int kTribeViewStage = 110;

// Names come from other players: they go into the message boxes' rich text escaped.

bool hasHealthyChampion() {
  // Empty entries are skipped, and one champion with hit points left is enough.
  for (const auto& g : GLOBAL::_playerGuardianData())
    if (g && g->hp.Get() > 0) return true;
  return false;
}

}  // namespace

void ClickBinding::set(const std::shared_ptr<Button>& button, std::function<void()> onClick) {
  // configure runs again after each record change; without this, listeners would pile up and one
  // click would run the action several times.
  clear();
  if (!button) return;
  button_ = button;
  id_ = button->addEventListener(events::kClick, [onClick = std::move(onClick)](Event&) { onClick(); });
}

void ClickBinding::clear() {
  // The button is held weakly, so one that is already gone needs no removal.
  if (auto button = button_.lock(); button && id_) button->removeEventListener(id_);
  button_.reset();
  id_ = {};
}

PlayerHandler::~PlayerHandler() = default;

std::shared_ptr<MapRoomBridge> PlayerHandler::bridge() const { return MapRoom::BRIDGE(); }

void PlayerHandler::unbind(Slot slot) { bound_[slot].clear(); }

void PlayerHandler::bind(Slot slot, const std::shared_ptr<Button>& button, void (PlayerHandler::*action)()) {
  // The listener must not own the handler: a click after the handler has gone does nothing.
  std::weak_ptr<PlayerHandler> weak = weak_from_this();
  // A disabled button only looks disabled: its click still runs the action, which is where a
  // refused attack says why it is refused.
  bound_[slot].set(button, [weak, action] {
    if (auto self = weak.lock()) ((*self).*action)();
  });
}

BaseStatus PlayerHandler::configure(const std::shared_ptr<BaseView>& player) {
  player_ = player;
  data_ = player ? player->data : nullptr;
  if (!player || !data_) return {};
  if (data_->isWildMonster()) {
    configureTribe(*player);
    return {};
  }
  return configurePlayer(*player);
}

// The relation is settled by overwriting, so the later rule wins: friend, then hostile, then a
// truce state that has a key. A friend with attacksfrom 2 shows as hostile, and with 1 still as a
// friend. OKattack starts true and is only ever cleared here, by a recent save, an accepted truce
// or a permission code without a rule.
BaseStatus PlayerHandler::configurePlayer(const BaseView& player) {
  const model::BaseObject& d = *data_;
  BaseStatus status;
  if (d.savedRecently(GLOBAL::Timestamp())) status.OKattack = false;

  if (d.isFriend()) status.relation = "map_status_friends", status.relationColor = "#0000FF";
  if (d.attacksfrom.Get() > 1) status.relation = "map_status_hostile", status.relationColor = "#990000";
  const bool truce = d.hasTruceState();
  if (const TruceRelation r = truceRelation(d.trucestate); r.key) {
    status.relation = r.key;
    status.relationColor = r.color;
    if (d.trucestate == "accepted") status.OKattack = false;
  }
  // Up to here relation holds a text key; the default "Unknown" is not one and stays as it is.
  if (status.relation != "Unknown") status.relation = KEYS::Get(status.relation);

  if (player.truceBtn) {
    // Greying the button is not enough, since its click would still run; any truce state also
    // takes the listener off.
    player.truceBtn->Enabled(!truce);
    if (truce)
      unbind(kTruce);
    else
      bind(kTruce, player.truceBtn, &PlayerHandler::onTruce);
  }

  if (const PermissionRule* rule = permissionRule(d.attackpermitted.Get()))
    showPermission(*rule, d, truce, status);
  else
    status.OKattack = false;
  if (d.truceexpire > 0) {
    status.extraStatus = KEYS::Get("map_status_timeremain", Json{{"v1", GLOBAL::ToTime(d.truceexpire, true, false)}});
    status.extraStatusColor = "#000000";
  }

  bind(kMessage, player.msgBtn, &PlayerHandler::onMessage);
  if (player.helpBtn) {
    player.helpBtn->SetupKey(d.isFriend() ? "map_help_btn" : "map_view_btn");
    bind(kHelp, player.helpBtn, d.isFriend() ? &PlayerHandler::onHelp : &PlayerHandler::onView);
    player.helpBtn->Enabled(status.OKview);
  }
  if (player.attackBtn) {
    player.attackBtn->SetupKey("map_attack_btn");
    bind(kAttack, player.attackBtn, &PlayerHandler::onAttack);
    player.attackBtn->Enabled(status.OKattack);
  }
  return status;
}

// The caller returns a default status for a tribe, so only the buttons are set here. Below stage
// 110 the view click is unbound as well, as a disabled button would still run it.
void PlayerHandler::configureTribe(const BaseView& player) {
  const int stage = TUTORIAL::_stage();
  if (player.helpBtn) {
    player.helpBtn->SetupKey("map_view_btn");
    if (stage >= kTribeViewStage)
      bind(kHelp, player.helpBtn, &PlayerHandler::onView);
    else
      unbind(kHelp);
    player.helpBtn->Enabled(stage > kTribeViewStage);
  }
  if (player.attackBtn) {
    player.attackBtn->SetupKey("map_attack_btn");
    bind(kAttack, player.attackBtn, &PlayerHandler::onAttack);
    player.attackBtn->Enabled(true);
  }
}

void PlayerHandler::hideMap() {
  // The local pointer keeps the record alive while the window's Hide drops the shared one.
  auto b = bridge();
  if (!b || !b->MAPROOM._mc) return;
  if (auto shell = b->MAPROOM._mc()) shell->Hide();
}

// Hiding the map comes last: it resets the bridge record and releases the window's layer, so
// everything needed from the record and data_ is used before it.
void PlayerHandler::loadYard(const std::string& mode, int type) {
  auto b = bridge();
  if (!b || !data_) return;
  if (b->setVisitingFriend) b->setVisitingFriend(data_->isFriend());
  const double baseid = static_cast<double>(data_->baseid.Get());
  if (b->LoadBase) b->LoadBase("", 0, baseid, mode, type);
  hideMap();
}

void PlayerHandler::onHelp() {
  SOUNDS::Play("click1");
  loadYard("help", -1);
}

void PlayerHandler::onView() {
  SOUNDS::Play("click1");
  if (!data_) return;
  loadYard(data_->isWildMonster() ? "wmview" : "view", kMainYard);
}

// Fills in the recipient over whatever the draft held; the caller supplies only kind, texts and
// handler. False means no window was put up.
bool PlayerHandler::openCompose(MailDraft draft) {
  auto b = bridge();
  if (!b || !b->MessageUI || !data_) return false;
  draft.userid = std::to_string(data_->userid.Get());
  draft.firstName = data_->ownerName;
  draft.lastName = "";
  draft.pic = data_->pic;
  DisplayObjectPtr window = b->MessageUI(draft);
  // Checked before the blocker goes up, so a missing window cannot leave the screen blocked.
  if (!window) return false;
  GLOBAL::BlockerAdd(GLOBAL::_layerWindows());
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  return true;
}

void PlayerHandler::onMessage() {
  SOUNDS::Play("click1");
  openCompose(MailDraft{});
}

void PlayerHandler::onTruce() {
  SOUNDS::Play("click1");
  auto b = bridge();
  if (!b || !data_) return;
  if (MapRoom::_useMailBoxForTruces) {
    MailDraft draft;
    draft.requestType = "trucerequest";
    draft.subject = "<b>" + KEYS::Get("map_trucesubject") + "</b>";
    draft.body = KEYS::Get("map_trucemessage");
    // Travels with the draft so that the share window can follow once the request is sent.
    draft.truceShareHandler = b->truceShareHandler;
    openCompose(std::move(draft));
  } else if (b->RequestTruce) {
    b->RequestTruce(data_->ownerName, data_->baseid.Get());
  }
}

// The flinger must exist, not be upgrading and be able to function for every target. A tribe then
// loads at once, while a player's yard goes through further checks and a confirmation.
void PlayerHandler::onAttack() {
  SOUNDS::Play("click1");
  if (!data_) return;
  const model::BaseObject& d = *data_;
  const BFOUNDATION* flinger = GLOBAL::_bFlinger().get();
  if (!flinger) return void(GLOBAL::Message(KEYS::Get("map_msg_needflinger")));
  if (flinger->isUpgrading()) return void(GLOBAL::Message(KEYS::Get("map_msg_flingerupgrading")));
  if (!flinger->_canFunction) return void(GLOBAL::Message(KEYS::Get("map_msg_flingerdamaged")));
  if (d.isWildMonster()) return onAttackB(d.baseid.Get(), "wmattack");

  const std::int64_t now = GLOBAL::Timestamp();
  if (d.savedRecently(now)) return void(GLOBAL::Message(KEYS::Get("map_msg_ownerinyard", ownerOnly(d))));
  const Json& flags = GLOBAL::_flags();
  // Only a flag that is present and equal to zero turns attacks off; a missing flag lets them
  // through.
  if (flags.is_object() && flags.contains("attacking") && value::looseEqualsZero(flags["attacking"]))
    return void(GLOBAL::Message(KEYS::Get("map_msg_attackingdisabled")));

  const PermissionRule* rule = permissionRule(d.attackpermitted.Get());
  if (!rule) return;  // nothing to say about a code without a meaning
  // One text with two uses: the refusal when the rule forbids the attack, otherwise the question
  // on the confirmation.
  const std::string text = attackText(*rule, d, now);
  if (!rule->allowed) return void(GLOBAL::Message(text));

  HOUSING::HousingSpace();
  // Nothing to fling: refuse here rather than open an attack that can only end at once.
  if (HOUSING::_housingUsed().Get() <= 0 && !hasHealthyChampion())
    return void(GLOBAL::Message(KEYS::Get("map_msg_nomonsters")));
  std::weak_ptr<PlayerHandler> weak = weak_from_this();
  // Copied now, so the confirmed attack loads the yard asked about even if configure has since
  // stored another record.
  const std::int64_t baseid = d.baseid.Get();
  GLOBAL::Message(text, KEYS::Get("map_attack_btn2"), [weak, baseid](const Json&) {
    if (auto self = weak.lock()) self->onAttackB(baseid, "attack");
  });
}

// Repeats none of the attack checks, so callers must have passed them in onAttack.
void PlayerHandler::onAttackB(std::int64_t baseID, const std::string& mode) {
  auto b = bridge();
  if (!b || !data_) return;
  // Set before LoadBase, while the tribe's record is still at hand.
  if (data_->isWildMonster()) WMBASE::_type() = data_->type;
  if (b->setVisitingFriend) b->setVisitingFriend(data_->isFriend());
  if (b->LoadBase) b->LoadBase("", 0, static_cast<double>(baseID), mode, kMainYard);
  hideMap();
}

}  // namespace qf::maproom
