/*
 * Runs the clock of an attack from its reset to its end. Setup clears the shared state, Tick
 * counts down each second and tests whether the fight is decided, and the first positive test asks
 * for the final save and sets the flag that marks the wait for its reply. End then empties the
 * bucket, sends the monsters home and goes on to the log or the results. The final save can be
 * asked for from Tick, RetreatAll and End, so all three go through sendFinalSave.
 */
#include "ai/ATTACK.hpp"

#include "ai/ResourceBombs.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "siege/SiegeWeapons.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

bool modeIsOneOf(std::initializer_list<const char*> modes) {
  for (const char* m : modes)
    if (GLOBAL::mode() == m) return true;
  return false;
}

// A null record, one that is not normal, or one without health does not count.
bool championAvailable(const GuardianRecordPtr& g) { return g && g->normal() && g->hp.Get() > 0; }

std::int64_t availableChampions() {
  std::int64_t n = 0;
  for (const GuardianRecordPtr& g : GLOBAL::_playerGuardianData())
    if (championAvailable(g)) ++n;
  return n;
}

// The final save is marked and sent at once, unless one marked final went already.
void sendFinalSave() {
  if (BASE::_saveOver() != 1) BASE::Save(1, false, true);
}

void retreatEveryAttacker() {
  CREEPS::State& s = CREEPS::state();
  passOver(s.creeps, s.pass, [](int, MonsterBase* monster) { monster->changeModeRetreat(); });
}

// Statistic of a champion still standing at the end: [stat, its creature id, 1, its level].
void statChampionWin(int stat, const ChampionBase* champion) {
  if (!champion || champion->health() <= 0) return;
  LOGGER::Stat(value::Json::array({stat, champion->_creatureID, 1, champion->_level.Get()}));
}

// The starting counts of the attacker's roster: healthy housed creatures per kind.
value::Json rosterAvailable() {
  value::Json counts = value::Json::object();
  const std::shared_ptr<Player>& attacker = GLOBAL::attackingPlayer() ? GLOBAL::attackingPlayer() : GLOBAL::player();
  if (!attacker) return counts;
  for (const MonsterData& kind : attacker->monsterList()) counts[kind.m_creatureID] = kind.numHealthyHousedCreeps();
  return counts;
}

}  // namespace

void ATTACK::Setup() {
  ResetBucket();
  ResetLoot();
  _attackStart() = GLOBAL::Timestamp();
  state().sentOver = false;
  state().waitingForSaveToComplete = false;
  ResetResult();
  if (GLOBAL::_attackersCatapult() != 0 && modeIsOneOf({"attack", "wmattack", "view", "wmview"})) ResourceBombs::Setup();
  // Outside the second-generation map the available counts are rebuilt from the roster. On that
  // map they must already be in place: ResetBucket leaves them alone, and an attack only copies
  // them as the starting counts.
  if (!MapRoomManager::instance().isInMapRoom2()) {
    _curCreaturesAvailable() = rosterAvailable();
  } else if (modeIsOneOf({"attack", "wmattack"})) {
    HolderSet start;
    const value::Json& available = _curCreaturesAvailable();
    if (available.is_object())
      for (auto it = available.begin(); it != available.end(); ++it)
        start[it.key()].Set(value::toNumber(it.value()));
    GLOBAL::_attackerMapCreaturesStart() = start;
  }
}

// Creatures in the bucket are not in this sum, because BucketAdd has already taken them off the
// available counts; Tick adds the bucket afterwards.
std::int64_t ATTACK::leftToFling() {
  std::int64_t n = availableChampions();
  const value::Json& available = _curCreaturesAvailable();
  if (available.is_object())
    for (auto it = available.begin(); it != available.end(); ++it) n += value::toInt64(it.value());
  return n;
}

bool ATTACK::bombsLeft(std::int64_t toFling) {
  if (!ResourceBombs::_activeBombs().empty()) return true;
  for (const auto& [id, bomb] : ResourceBombs::_bombs()) {
    // A bomb already used, or one needing a higher catapult than the attacker has, is no reason to
    // keep the attack open.
    if (bomb.used || bomb.catapultLevel > GLOBAL::_attackersCatapult()) continue;
    // Putty enrages the attacker's own monsters: it needs some still to come.
    if (bomb.resource == 3 && toFling <= 0) continue;
    return true;
  }
  return false;
}

// One building with health left is enough; the kinds skipped below never hold the attack open.
bool ATTACK::targetsLeft() {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (dynamic_cast<BMUSHROOM*>(b)) continue;
    const std::string& kind = b->_class;
    if (kind == "wall" || kind == "trap" || kind == "enemy" || kind == "decoration" || kind == "cage") continue;
    // A friend's sign or gift stands outside the yard's main buildings, where no monster looks:
    // counted here it would hold the attack open with nothing left to fall.
    if (kind == "taunt" || kind == "gift") continue;
    if (b->health() > 0) return true;
  }
  return false;
}

void ATTACK::Tick() {
  CallTrace::note("ATTACK.Tick");
  --_countdown();
  // The countdown runs on below zero, one step a tick, so this equality is met once, 120 ticks
  // after zero.
  if (_countdown() == kForcedRetreatAt) RetreatAll();
  std::int64_t toFling = leftToFling();
  const bool bombs = bombsLeft(toFling);
  for (const auto& [id, count] : _flingerBucket().entries()) toFling += count.Get();
  const bool targets = targetsLeft();
  const bool fighting = CREEPS::_creepCount() != 0;
  // With no target left the attack is over at once, even with monsters standing. Otherwise the
  // field must be empty of them, and either time has run out or nothing is left to fling or throw.
  // At 30 seconds with no monsters and one usable bomb it goes on; at -5 with three monsters it
  // goes on too, until they fall or retreat.
  const bool over = (!targets || !fighting) && (_countdown() < 0 || !targets || (toFling <= 0 && !bombs));
  if (_sentOver() || !over) return;
  _sentOver() = true;
  sendFinalSave();
  waitingForSaveToComplete() = true;
}

// _sentOver is left as it is, so Tick can still reach its own end test and set the wait for the
// save.
void ATTACK::RetreatAll() {
  retreatEveryAttacker();
  sendFinalSave();
  GLOBAL::Message(KEYS::Get("attack_msg_attackover"));
}

void ATTACK::End() {
  ++state().endCalls;
  waitingForSaveToComplete() = false;
  // Unloading one by one gives every creature back to its available count.
  std::vector<std::pair<std::string, std::int64_t>> loaded;
  // Copied first, because BucketRemove changes counts and erases champion entries.
  for (const auto& [id, count] : _flingerBucket().entries()) loaded.emplace_back(id, count.Get());
  for (const auto& [id, count] : loaded)
    for (std::int64_t i = 0; i < count; ++i)
      if (!BucketRemove(id)) break;
  // BucketRemove leaves creature entries behind at count 0; the fresh set clears them, and
  // BucketUpdate then finds no space used and takes the drop ring away.
  _flingerBucket() = HolderSet{};
  BucketUpdate();
  // Covers an end reached without Tick's test having sent the save.
  if (!_sentOver()) {
    sendFinalSave();
    _sentOver() = true;
  }
  if (GLOBAL::mode() == "attack") {
    statChampionWin(53, CREEPS::_guardian().get());
    statChampionWin(55, CREATURES::_guardian().get());
  }
  retreatEveryAttacker();
  SiegeWeapons::deactivateWeapon();
  if (MapRoomManager::instance().isInMapRoom2or3() && BASE::isMainYardOrAshdeepMainYard() &&
      modeIsOneOf({"attack", "wmattack"})) {
    _logOpen() = false;
    ShowLog();
  } else {
    EndB();
  }
  std::int64_t looted = 0;
  for (const char* r : {"r1", "r2", "r3", "r4"}) looted += _loot().get(r);
  LOGGER::PortalStat(value::Json::array({3, looted}));
}

// Only kinds in the creature table count: with IC1 at 0 and an unknown id at 4 the answer is still
// no, unless a champion is usable. The bucket is not looked at.
bool ATTACK::hasCreaturesToAttackWith() {
  // Champions fight in Ashdeep loads only until the descent is passed.
  const bool plainLoad = GLOBAL::_loadmode() == GLOBAL::mode();
  if ((plainLoad || !MAPROOM_DESCENT::DescentPassed()) && availableChampions() > 0) return true;
  const value::Json& available = _curCreaturesAvailable();
  if (!available.is_object()) return false;
  for (auto it = available.begin(); it != available.end(); ++it)
    if (value::toNumber(it.value()) > 0 && CREATURELOCKER::_creatures().find(it.key())) return true;
  return false;
}

}  // namespace qf
