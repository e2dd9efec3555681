/*
 * Gives three of the events their texts, pictures, entry conditions and rewards. The two town-hall
 * events grant their prize through the reward library on completion, and on import they hand a
 * separate reward to players whose hall has outgrown the event unplayed. The map event instead
 * listens for finished attacks, turns the buildings of the attacked tribe yard into points and
 * shows a battle summary. It must be owned by a shared pointer, since its listener reaches it
 * through a weak one.
 */
#include "replayableEvents/ReplayableEventKinds.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "replayableEvents/Maproom3EventHUD.hpp"
#include "replayableEvents/RaraZadodozBattleSummary.hpp"
#include "replayableEvents/MultiRewardReplayableEventUI.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventUI.hpp"
#include "replayableEvents/messages/EventMessages.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "rewarding/rewards/MonsterRewards.hpp"
#include "platform/core/settings.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

namespace {

// Both ends count: with 2 and 4, levels 2, 3 and 4 pass and 5 does not. Without a town hall nobody
// qualifies, whatever the range.
bool townHallBetween(std::int64_t low, std::int64_t high) {
  const BFOUNDATION* hall = GLOBAL::townHall();
  if (!hall) return false;
  const std::int64_t level = hall->_lvl.Get();
  return level >= low && level <= high;
}

// An id for which the library returns no reward is skipped silently, so the callers need no check
// of their own.
void grantReward(const char* id) {
  if (std::shared_ptr<Reward> reward = RewardLibrary::getRewardByID(id)) RewardHandler::instance().addAndApplyReward(reward);
}

// A town hall of level 5 or more, and the event never ran for the player.
bool townHallPastEvents(const ReplayableEvent& event) {
  const BFOUNDATION* hall = GLOBAL::townHall();
  // Level 5 is the first above both town-hall ranges, which end at 4, so a player is never
  // qualified for an event and past it at once.
  return hall && hall->_lvl.Get() >= 5 && event.startDate() == 0;
}

}  // namespace

Veruvavover::Veruvavover() : YardCrawl(ID, "Rerodora Dazodoz", 100) {
  // Gives progress a divisor until the server's list arrives and replaces it with its own count.
  _yardsToDestroy = k_YARDS;
  _buttonCopy = KEYS::Get("btn_attack");
  setMessages(madeMessages<VeruvavoverPromoMessage1, VeruvavoverPromoMessage2, VeruvavoverPromoMessage3,
                   VeruvavoverStartMessage, VeruvavoverEndMessage>());
  setRewardMessage(std::make_shared<VeruvavoverRewardMessage>());
  _titleImage = "events/creatureCarnage/creatureCarnage_logo.v3.png";
  _imageURL = "events/creatureCarnage/creatureCarnage_event.v3.png";
}

bool Veruvavover::doesQualify() { return townHallBetween(2, 4); }

void Veruvavover::onEventComplete() { grantReward(UnlockVorgReward::ID); }

bool Veruvavover::doesAutomaticalyGetReward() const { return townHallPastEvents(*this); }

void Veruvavover::onImport() {
  // The start date must already be restored when this runs: while it reads 0, a level 5 player who
  // did have the event would pass for one who never had it. The reward here is the Unblock one,
  // not the Unlock one granted on completion.
  if (doesAutomaticalyGetReward()) grantReward(UnblockVorgReward::ID);
}

MonsterBlitzkrieg::MonsterBlitzkrieg() : MonsterInvasion(ID, "Varuver Odizeduver", 200, k_WAVES) {
  setMessages(madeMessages<MonsterBlitzkriegPromoMessage1, MonsterBlitzkriegPromoMessage2, MonsterBlitzkriegPromoMessage3,
                   MonsterBlitzkriegStartMessage, MonsterBlitzkriegEndMessage>());
  setRewardMessage(std::make_shared<MonsterBlitzkriegRewardMessage>());
  _titleImage = "events/monblitz/monblitz_logo.v3.png";
  _imageURL = "events/monblitz/monblitz_event.png";
}

bool MonsterBlitzkrieg::doesQualify() { return townHallBetween(3, 4); }

void MonsterBlitzkrieg::onEventComplete() { grantReward(UnlockSlimeattikusReward::ID); }

bool MonsterBlitzkrieg::doesAutomaticalyGetReward() const { return townHallPastEvents(*this); }

void MonsterBlitzkrieg::onImport() {
  if (doesAutomaticalyGetReward()) grantReward(UnblockSlimeattikusReward::ID);
}

const std::vector<MonsterInvasion::Wave>& MonsterBlitzkrieg::getWaveArray() const {
  // Every group bounces in from the north, turned by the wave's random offset; the first of
  // each wave takes the camera.
  const auto north = [](const char* id, int count, bool camera = false) {
    return Entry{WaveObj{id, "bounce", count, DIR::N, 0, 0, camera}};
  };
  const auto pause = [](int units) { return Entry{units}; };
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. There is one entry per wave, ten in all to match k_WAVES; the second lists ten C2, a
  // pause of 1 and five C3.
  static const std::vector<Wave> waves{
      {north("C2", 8, true)},
      {north("C2", 10, true), pause(1), north("C3", 5)},
      {north("C2", 5, true), pause(1), north("C1", 10)},
      {north("C1", 20, true), pause(1), north("C3", 15)},
      {north("C17", 3, true), north("C4", 5)},
      {north("C2", 6, true), pause(2), north("C4", 8)},
      {north("C6", 10, true), pause(5), north("C3", 50)},
      {north("C1", 40, true), pause(2), north("C4", 8)},
      {north("C2", 10, true), pause(1), north("C1", 10), north("C4", 10), pause(5), north("C3", 10)},
      {north("C17", 8, true)},
  };
  return waves;
}

RaraZadodoz::RaraZadodoz() : ReplayableEvent(ID, "Rara Zadodoz", 0) {
  setMessages({std::make_shared<RaraZadodozPromoMessage>("rarazadodozpop1"),
               std::make_shared<RaraZadodozPromoMessage>("rarazadodozpop2"),
               std::make_shared<RaraZadodozPromoMessage>("rarazadodozpop3"), std::make_shared<RaraZadodozStartMessage>(),
               std::make_shared<frontPage::KeywordMessage>("rarazadodozend")});
  _titleImage = "events/rarazadodoz/rarazadodoz_title.png";
  _eventStoreTitleImage = "events/rarazadodoz/rarazadodoz_event_store_title.png";
  _imageURL = "events/rarazadodoz/rarazadodoz_reward.png";
}

bool RaraZadodoz::doesQualify() { return MapRoomManager::instance().isInMapRoom3(); }

IReplayableEventUIPtr RaraZadodoz::createNewUI() { return Maproom3EventHUD::create(); }

void RaraZadodoz::onInitialize() {
  // A second listener would score the same attack twice, so a repeated initialisation keeps the
  // first one.
  if (attackOver_.active()) return;
  // The listener holds the event weakly, so it neither keeps it alive nor touches it once it is
  // gone.
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  attackOver_ = GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER, [weak](const AttackEvent& e) {
    if (auto self = std::static_pointer_cast<RaraZadodoz>(weak.lock())) self->onAttackEnd(e);
  });
}

void RaraZadodoz::onAttackEnd(const AttackEvent& event) {
  // Attacks of other types arrive through the same dispatcher and must not score here.
  if (event.attackType() != k_raraZadodozTribeID) return;
  // Every building of the attacked yard counts, standing or destroyed.
  double points = 0;
  for (BFOUNDATION* building : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    (void)building;
    ++points;
  }
  // The summary gets the points of this attack alone; the running total is updated below. With 40
  // buildings and an unset score it shows 40, and score() is called with 0 and then with 40.
  POPUPS::Push(RaraZadodozBattleSummary(event.wasBaseDestroyed(), points).graphic());
  // An unset score counts from 0, as the wave events do, so the first attack is posted too.
  if (_score < 0) score(0);
  score(_score + points);
}

// Empty when the settings have no such entry or hold something other than text there.
std::string RaraZadodoz::eventPage() {
  const value::Json& extra = GameContext::current().settings().extra;
  return extra.is_object() && extra.contains(k_eventPage) && extra[k_eventPage].is_string()
             ? extra[k_eventPage].get<std::string>()
             : "";
}

}  // namespace qf
