/*
 * Sets up the war on top of AttackDefend: three score thresholds that pay out the cannon in steps,
 * two that only bring a message, pictures and a bar that change at the start, and the list of
 * waves. Towards the end it also asks the server for a copied base and adds it to the event yards.
 * That request can go out from several places, so the reply handler decides whether the copy is
 * still needed.
 */
#include "replayableEvents/ZeviduruWarEvent.hpp"

#include "platform/core/reader.hpp"
#include "replayableEvents/MultiRewardReplayableEventUI.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/messages/EventMessages.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/rewards/BuildingRecordRewards.hpp"
#include "shell/KEYS.hpp"

namespace qf {

namespace {

// Collected in a function so that the whole set can be handed to the base constructor, which runs
// before the war's own constructor body.
AttackDefend::Settings warSettings() {
  AttackDefend::Settings s;
  s.wavesTotal = ZeviduruWarEvent::k_WAVES;
  s.yardsToDestroy = ZeviduruWarEvent::k_YARDS;
  s.wavesBeforeAttack = ZeviduruWarEvent::k_WAVES_BEFORE_ATTACK;
  s.duration = ZeviduruWarEvent::k_DURATION;
  s.originalStartDate = ZeviduruWarEvent::k_START_DATE;
  return s;
}

}  // namespace

SpurtzCannonQuota1::SpurtzCannonQuota1()
    : ReplayableEventQuota(3000, "events/zeviduruWar/zeviduru_reward_1.png", SpurtzCannonReward1::ID,
                           std::make_shared<SpurtzCannonRewardMessage1>()) {}

SpurtzCannonQuota2::SpurtzCannonQuota2()
    : ReplayableEventQuota(4000, "events/zeviduruWar/zeviduru_reward_2.png", SpurtzCannonReward2::ID,
                           std::make_shared<SpurtzCannonRewardMessage2>()) {}

void SpurtzCannonQuota2::metQuota() {
  // The first step's reward is taken away before the second is granted, so the steps replace each
  // other instead of adding up: after 3000 and then 4000, only SpurtzCannonReward2 is left of the
  // two.
  RewardHandler::instance().removeRewardByID(SpurtzCannonReward1::ID);
  ReplayableEventQuota::metQuota();
}

SpurtzCannonQuota3::SpurtzCannonQuota3()
    : ReplayableEventQuota(5000, "events/zeviduruWar/zeviduru_reward_3.png", SpurtzCannonReward3::ID,
                           std::make_shared<SpurtzCannonRewardMessage3>()) {}

void SpurtzCannonQuota3::metQuota() {
  // Takes away only the second step's reward. The first went when the 4000 quota was met, so this
  // relies on the quotas being met in rising order.
  RewardHandler::instance().removeRewardByID(SpurtzCannonReward2::ID);
  ReplayableEventQuota::metQuota();
}

ZeviduruWarEvent::ZeviduruWarEvent() : AttackDefend(ID, "Zeviduru War", 500, warSettings()) {
  m_mustBeInsideBase = true;
  setMessages(madeMessages<ZeviduruWarPromoMessage1, ZeviduruWarPromoMessage2, ZeviduruWarPromoMessage3,
                   ZeviduruWarStartMessage, ZeviduruWarEndMessage>());
  setRewardMessage(std::make_shared<ZeviduruWarRewardMessage>());
  addQuota(std::make_shared<SpurtzCannonQuota1>());
  addQuota(std::make_shared<SpurtzCannonQuota2>());
  addQuota(std::make_shared<SpurtzCannonQuota3>());
  // With no picture and no reward id, this quota just queues its message and stamps its date; the
  // final-attack one below works the same way. The quotas are not added in rising order: this one
  // at 5 follows the one at 5000.
  addQuota(std::make_shared<ReplayableEventQuota>(5, "", "", std::make_shared<ZeviduruWarFirstAttackMessage>()));
  addQuota(std::make_shared<ReplayableEventQuota>(k_FINAL_ATTACK_SCORE, "", "",
                                                  std::make_shared<ZeviduruWarFinalAttackMessage>()));
}

// Worked out on each call instead of stored once, because the picture depends on whether the event
// has started.
std::string ZeviduruWarEvent::imageURL() const {
  return hasEventStarted() ? "events/zeviduruWar/zeviduru_running_image.png"
                           : "events/zeviduruWar/zeviduru_countdown_image_v2.png";
}

std::string ZeviduruWarEvent::titleImage() const {
  return hasEventStarted() ? "events/zeviduruWar/zeviduru_logo.png" : "events/zeviduruWar/zeviduru_countdown_title_v2.png";
}

std::string ZeviduruWarEvent::buttonCopy() const {
  return KEYS::Get(readyToAttackNextYard() ? "btn_attack" : "btn_next");
}

IReplayableEventUIPtr ZeviduruWarEvent::createNewUI() {
  // The choice is made when the bar is created, so a bar made before the start stays of the plain
  // kind until another is created.
  if (hasEventStarted()) return MultiRewardReplayableEventUI::create();
  return ReplayableEvent::createNewUI();
}

void ZeviduruWarEvent::score(double v) {
  AttackDefend::score(v);
  // Comes after the base class has taken the new score, since the test reads _score.
  askForCopyWhenFinalAttackNears();
}

void ZeviduruWarEvent::loadedBaseList(const Json& reply) {
  AttackDefend::loadedBaseList(reply);
  // The score may reach its mark before any list is there, and the test in score() then fails for
  // want of one; the arriving list gives it a second chance.
  askForCopyWhenFinalAttackNears();
}

void ZeviduruWarEvent::askForCopyWhenFinalAttackNears() {
  // The match is exact: a score above or below the mark asks for nothing here. A list that already
  // holds k_YARDS yards needs no copy, and without a list it is too early to tell.
  if (_score == k_FINAL_ATTACK_SCORE && _intactBaseList && _intactBaseList->size() < k_YARDS) copyBase();
}

void ZeviduruWarEvent::setupNextWave() {
  // Asks without looking at the list, so this request may be a repeat; copyBaseCallback() drops an
  // answer that is no longer needed.
  if (_score >= k_COPY_FROM_SCORE) copyBase();
  AttackDefend::setupNextWave();
}

void ZeviduruWarEvent::copyBase() {
  // The answer may arrive after the event is gone; the weak pointer then turns it into a no-op.
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  ReplayableEventHandler::callServerMethod("copybase", {{"eventid", _id}}, [weak](const Json& reply) {
    if (auto self = std::static_pointer_cast<ZeviduruWarEvent>(weak.lock())) self->copyBaseCallback(reply);
  });
}

void ZeviduruWarEvent::copyBaseCallback(const Json& reply) {
  // An answer without a numeric base id is dropped and the list stays as it was, so a later
  // request can still bring the copy.
  if (!reply.is_object() || !reply.contains("baseid") || !reply["baseid"].is_number()) return;
  // The list is full when an earlier answer already brought the copy.
  if (!_intactBaseList || _intactBaseList->size() >= k_YARDS) return;
  // The copy joins as an ordinary intact yard. With k_YARDS - 1 yards in the list it fills the
  // last place, and a second answer then stops at the size test above.
  addEventYard(Json{{"id", reply["baseid"]}, {"destroyed", false}, {"level", 0}});
}

const std::vector<MonsterInvasion::Wave>& ZeviduruWarEvent::getWaveArray() const {
  // Every group bounces in at level 6 with power-up 3, from its compass point turned by the
  // wave's random offset.
  const auto g = [](const char* id, int count, int dir, bool camera = false) {
    return Entry{WaveObj{id, "bounce", count, dir, 6, 3, camera}};
  };
  // A pause is an entry of its own, so a wave keeps its groups and waits together in one ordered
  // list.
  const auto pause = [](int units) { return Entry{units}; };
  constexpr int N = DIR::N, S = DIR::S, E = DIR::E, W = DIR::W;
  // Built once and shared by later calls. The list has 25 waves, so wave n is at index n - 1. Wave
  // 10, for example, lists 8 C5 from each of the four sides, a pause of 5, then 3 G5 each from
  // north and south and 5 C5 each from east and west: 42 C5 and 6 G5 in total.
  static const std::vector<Wave> waves{
      // 1 to 5
      {g("C2", 50, N, true), g("C6", 50, N)},
      {g("IC1", 20, N, true), pause(3), g("C5", 10, N), g("C5", 10, S)},
      {g("C10", 30, N, true), g("C17", 30, N)},
      {g("C6", 40, N, true), g("C2", 40, N), g("C9", 40, N), g("C3", 40, N)},
      {g("G1", 1, N, true), g("C16", 10, N)},
      // 6 to 10
      {g("C8", 40, N, true), g("C16", 10, N), pause(2), g("C8", 40, N), g("C16", 10, N), pause(4), g("IC6", 30, N),
       g("C16", 10, N)},
      {g("C11", 70, N, true)},
      {g("C7", 30, N, true), g("C10", 30, N), g("IC4", 20, N)},
      {g("C12", 5, N, true), g("C6", 10, N)},
      {g("C5", 8, N), g("C5", 8, S), g("C5", 8, E), g("C5", 8, W), pause(5), g("G5", 3, N, true), g("G5", 3, S),
       g("C5", 5, E), g("C5", 5, W)},
      // 11 to 15
      {g("C17", 25, N, true), g("IC1", 25, N), g("C1", 25, N), pause(30), g("C17", 25, N), g("IC1", 25, N),
       g("C1", 25, N)},
      {g("IC4", 20, N, true), g("C13", 30, N)},
      {g("C6", 50, N, true), pause(2), g("C3", 50, N), g("IC7", 50, N), g("C16", 20, N)},
      {g("C5", 6, N, true), pause(1), g("C9", 50, N, true), g("C15", 1, N), pause(1), g("C5", 6, N), pause(1),
       g("C3", 50, N), g("C15", 1, N), pause(1), g("C5", 6, N), pause(1), g("C12", 20, N), g("C15", 1, N)},
      {g("C5", 6, N), pause(1), g("C5", 6, S), pause(1), g("C5", 6, E), pause(1), g("C5", 6, W), pause(1),
       g("G2", 1, N, true), g("C15", 5, N), g("IC2", 40, N)},
      // 16 to 20
      {g("C11", 20, N, true), g("C12", 1, N), g("C16", 5, N), g("C17", 10, N),
       g("C11", 20, S), g("C12", 1, S), g("C16", 5, S), g("C17", 10, S),
       g("C11", 20, E), g("C12", 1, E), g("C16", 5, E), g("C17", 10, E),
       g("C11", 20, W), g("C12", 1, W), g("C16", 5, W), g("C17", 10, W)},
      {g("C17", 10, N, true), g("C17", 10, S), g("C17", 10, W), g("C17", 10, E),
       g("C1", 20, N), g("C1", 20, S), g("C1", 20, E), g("C1", 20, W),
       g("IC1", 20, N), g("IC1", 20, S), g("IC1", 20, E), g("IC1", 20, W),
       g("C12", 6, N), g("C12", 6, S), g("C12", 6, E), g("C12", 6, W)},
      {g("C5", 20, N, true), g("C7", 50, N), g("C8", 50, N), g("C10", 60, N), g("C15", 5, N)},
      {g("IC4", 40, N, true), g("C14", 50, N), pause(5), g("C16", 5, N)},
      {g("G3", 1, N, true), g("C10", 60, N), g("C6", 60, N), g("C5", 11, N)},
      // 21 to 25
      {g("C12", 16, N, true), g("C12", 16, S), g("C12", 16, E), g("C12", 16, W),
       g("C15", 2, N), g("C15", 2, S), g("C15", 2, W), g("C15", 2, E)},
      {g("C14", 10, N, true), pause(2), g("IC5", 10, N), g("C14", 10, N), pause(2), g("C14", 10, N), pause(2),
       g("IC5", 10, N), pause(2), g("C14", 15, N), pause(2), g("IC5", 15, N), pause(2), g("C14", 20, N), pause(2),
       g("IC5", 20, N)},
      {g("IC4", 15, N, true), g("C13", 15, N), g("IC8", 15, N), pause(30), g("IC4", 15, N, true), g("C13", 15, N),
       g("IC8", 15, N)},
      {g("C12", 25, N, true), g("C12", 25, S), g("C15", 2, N), g("C15", 2, S), pause(10), g("C12", 15, N),
       g("C12", 15, S), g("C15", 2, N), g("C15", 2, S)},
      {g("C5", 10, N, true), pause(3), g("C12", 15, N), g("C14", 20, N), g("C15", 5, N), pause(5), g("G4", 1, N),
       g("C15", 5, N), g("C14", 20, N), g("C12", 15, N), pause(30), g("G4", 1, N), g("C15", 5, N), g("C14", 20, N),
       g("C12", 15, N), pause(10), g("C12", 20, N), g("C15", 3, N)},
  };
  return waves;
}

}  // namespace qf
