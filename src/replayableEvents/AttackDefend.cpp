/*
 * Derives the phase of the event from one number, the score. Won waves reach score through
 * MonsterInvasion::endWave and destroyed yards through finishedAttack; score sends the gain to the
 * server and splits the total into wave and yard counts. The next press of the action button reads
 * those counts to choose between a wave and a yard. Server replies come back through weak
 * pointers, so the event must be owned by a shared_ptr, and a yard can be attacked only after
 * loadedBaseList has filled the list.
 */
#include "replayableEvents/AttackDefend.hpp"

#include <algorithm>
#include <cmath>

#include "ai/TRIBES.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/reader.hpp"
#include "replayableEvents/EventYards.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/events/AttackEvent.hpp"
#include "yard/BASE.hpp"

namespace qf {

using eventYards::idOf;
using eventYards::isYard;

// _wavesBeforeAttack is at least 1, since readyToAttackNextYard and correctionFor divide by it.
AttackDefend::AttackDefend(std::uint32_t id, std::string name, std::int32_t priority, const Settings& settings)
    : MonsterInvasion(id, std::move(name), priority, settings.wavesTotal, settings.duration, settings.originalStartDate),
      _yardsToDestroy(settings.yardsToDestroy),
      _wavesBeforeAttack(std::max<std::uint32_t>(1, settings.wavesBeforeAttack)),
      _maxWaves(settings.wavesTotal) {}

// Only a rise from a score of 0 or more is sent, as the difference from the old value. The split
// takes thousands as yards and the rest as waves: 2005 gives 2 yards and 5 waves. A negative score
// counts as 0 of both.
void AttackDefend::score(double v) {
  if (_score >= 0 && v > _score) {
    std::weak_ptr<ReplayableEvent> weak = weak_from_this();
    ReplayableEventHandler::callServerMethod("updatescore", {{"eventid", _id}, {"delta", v - _score}},
                                             [weak](const Json& reply) {
                                               if (auto self = weak.lock()) self->verifyScoreFromServer(reply);
                                             });
  }
  _score = v;
  setMetQuotas();  // only at home for an event that must be played there
  const double counted = std::max(v, 0.0);
  _yardsDestroyed = value::toUint32(std::floor(counted / SCORE_PER_YARD));
  _wavesDestroyed = value::toUint32(std::fmod(counted, SCORE_PER_YARD));
  progress(static_cast<double>(_wavesDestroyed + _yardsDestroyed) / static_cast<double>(_wavesTotal + _yardsToDestroy));
}

// Whole division gives the finished defence phases. With 5 waves before an attack, wave 5 gives 1
// > 0 and opens the first yard; once that falls, 1 > 1 is false until wave 10.
bool AttackDefend::readyToAttackNextYard() const { return _wavesDestroyed / _wavesBeforeAttack > _yardsDestroyed; }

void AttackDefend::onInitialize() {
  // MonsterInvasion::onInitialize is not called, because it sets the score to the wave count alone
  // and would drop the thousands that stand for yards.
  initializeWaves();
  // An attack that never reported its end (the third-generation map sends none) is over: a
  // later, unrelated victory must not count for it.
  attackOver_.remove();
  attackOver_ = {};
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  ReplayableEventHandler::callServerMethod("loadbases", {{"eventid", _id}}, [weak](const Json& reply) {
    if (auto self = std::static_pointer_cast<AttackDefend>(weak.lock())) self->loadedBaseList(reply);
  });
  // The score lives on the server between program runs.
  ReplayableEventHandler::callServerMethod("geteventscore", {{"eventid", _id}}, [weak](const Json& reply) {
    if (auto self = std::static_pointer_cast<AttackDefend>(weak.lock())) self->serverScoreCallback(reply);
  });
}

// Needs _intactBaseList to hold a list already. The id goes into TRIBES::B_IDS once, while the
// yard itself is appended on each call, so a repeated id keeps its own place in the attack order.
void AttackDefend::addEventYard(Json yard) {
  const double id = idOf(yard);
  BASE::addEventBaseException(id);
  std::vector<int>& ids = TRIBES::B_IDS();
  const int whole = value::toInt32(id);
  if (std::find(ids.begin(), ids.end(), whole) == ids.end()) ids.push_back(whole);
  _intactBaseList->push_back(std::move(yard));
}

void AttackDefend::loadedBaseList(const Json& reply) {
  _intactBaseList.emplace();
  if (!reply.is_object()) return;
  for (const auto& [key, yard] : reply.items())
    if (isYard(yard)) addEventYard(yard);
}

void AttackDefend::pressedActionButton() {
  if (!readyToAttackNextYard()) {
    MonsterInvasion::pressedActionButton();
  } else if (_intactBaseList && _yardsDestroyed < _intactBaseList->size()) {
    // The count of destroyed yards is the index of the next one: with 2 destroyed, entry 2, the
    // third, is attacked.
    attackYard((*_intactBaseList)[_yardsDestroyed]);
  } else if (_wavesDestroyed >= _maxWaves && _yardsDestroyed >= _yardsToDestroy) {
    progress(1);
  }
}

void AttackDefend::attackYard(const Json& yard) {
  const BFOUNDATION* flinger = GLOBAL::_bFlinger();
  const bool troops = HOUSING::_housingUsed().Get() > 0 || CREATURES::_guardian().get() != nullptr;
  if (!troops || !GLOBAL::_bMap() || !flinger || !flinger->_canFunction || !GLOBAL::_bHousing()) {
    GLOBAL::Message(k_NEEDS_MESSAGE);
    return;
  }
  // attackRoot may switch the map version, so it runs only after the checks above have let the
  // attack through.
  const std::string root = eventYards::attackRoot();
  const double id = idOf(yard);
  LOGGER::StatB(Json{{"st1", "ERS"}, {"st2", _name}, {"st3", "Attack_Num_" + value::numberToText(id)}, {"value", id}},
                "Attack_Start");
  // One listener at a time, or a single victory would add SCORE_PER_YARD more than once.
  if (!attackOver_.active()) {
    std::weak_ptr<ReplayableEvent> weak = weak_from_this();
    attackOver_ = GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER, [weak](const AttackEvent& e) {
      if (auto self = std::static_pointer_cast<AttackDefend>(weak.lock())) self->finishedAttack(e);
    });
  }
  BASE::LoadBase(root, static_cast<double>(LOGIN::_playerID()), id, "wmattack");
}

void AttackDefend::finishedAttack(const AttackEvent& event) {
  attackOver_.remove();
  attackOver_ = {};
  // Adding 1000 raises the yard count by one and leaves the wave count as it was; a lost attack
  // changes nothing.
  if (event.wasBaseDestroyed()) score(std::max(_score, 0.0) + SCORE_PER_YARD);
}

// Compares yards and waves apart. With 5 waves before an attack, our 1005 against the server's 3
// lacks 1000 for the yard and 2 for the waves, so 1002 is returned.
double AttackDefend::correctionFor(double serverScore) const {
  const double local = _score;
  const double serverYards = std::floor(serverScore / SCORE_PER_YARD);
  const double localYards = std::floor(local / SCORE_PER_YARD);
  const double yards = _yardsDestroyed;
  const double phases = std::floor(static_cast<double>(_wavesDestroyed) / _wavesBeforeAttack);
  double correction = 0;
  // The server missed a destroyed yard only when our own yard count agrees with the phase.
  if (serverYards < yards && localYards == yards && localYards >= phases - 1)
    correction += SCORE_PER_YARD * (localYards - serverYards);
  const double localWaves = std::fmod(local, SCORE_PER_YARD), serverWaves = std::fmod(serverScore, SCORE_PER_YARD);
  if (localWaves > serverWaves) correction += localWaves - serverWaves;
  return correction;
}

void AttackDefend::verifyScoreFromServer(const Json& reply) {
  ReplayableEvent::verifyScoreFromServer(reply);
  if (!reply.is_object() || !reply.contains("score") || !reply["score"].is_number()) return;
  const double server = reply["score"].get<double>();
  if (!std::isfinite(server) || server == _score) return;
  const double correction = correctionFor(server);
  if (correction <= 0) return;
  // The correction's own reply is only checked: a server that keeps a lower score must not
  // start an endless run of corrections.
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  ReplayableEventHandler::callServerMethod("updatescore", {{"eventid", _id}, {"delta", correction}},
                                           [weak](const Json& answer) {
                                             if (auto self = weak.lock()) self->ReplayableEvent::verifyScoreFromServer(answer);
                                           });
}

void AttackDefend::serverScoreCallback(const Json& reply) {
  if (!reply.is_object()) return;
  const double server = std::trunc(value::Reader(reply).number("score"));
  if (!std::isfinite(server) || server == 0) return;
  // Adopted without telling the server of it; a lower one than ours never takes away what
  // the player won in this run (the next gain corrects the server).
  if (server > _score) _score = server;
  // _score already equals the argument, so score sees no gain, sends nothing and only works out
  // the counts and progress again.
  score(_score);
}

AttackDefend::Json AttackDefend::exportData() {
  Json out = MonsterInvasion::exportData();
  out["_yardsDestroyed"] = _yardsDestroyed;
  return out;
}

}  // namespace qf
