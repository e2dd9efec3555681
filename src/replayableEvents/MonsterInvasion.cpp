/*
 * Runs one wave of attackers at a time against the yard and turns each win into a point of score.
 * A press sets up the wave, update then sends its entries step by step, and WMATTACK calls back
 * endWave or the surrender panel calls Surrender; both finish through cleanUp. _isActive gates
 * update for the whole run, and _curSend points into the wave array, so that array must not change
 * while a wave runs.
 */
#include "replayableEvents/MonsterInvasion.hpp"

#include <cmath>

#include "ai/ATTACK.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reader.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"
#include "yard/BASE.hpp"

namespace qf {

MonsterInvasion::MonsterInvasion(std::uint32_t id, std::string name, std::int32_t priority, std::uint32_t wavesTotal,
                                 std::uint32_t duration, double originalStartDate)
    : ReplayableEvent(id, std::move(name), priority, duration, originalStartDate), _wavesTotal(wavesTotal) {}

// Without a subclass that supplies waves the list is empty and setupNextWave starts nothing.
const std::vector<MonsterInvasion::Wave>& MonsterInvasion::getWaveArray() const {
  static const std::vector<Wave> none;
  return none;
}

void MonsterInvasion::wavesDestroyed(std::uint32_t n) {
  _wavesDestroyed = n;
  progress(static_cast<double>(_wavesDestroyed) / static_cast<double>(_wavesTotal));
}

void MonsterInvasion::score(double v) {
  ReplayableEvent::score(v);
  wavesDestroyed(value::toUint32(v));
}

void MonsterInvasion::report(const char* name) const {
  LOGGER::StatB(Json{{"st1", "ERS"},
                     {"st2", _name},
                     {"st3", "Wave_Num_" + std::to_string(_wavesDestroyed)},
                     {"value", _numAttempts}},
                name);
}

void MonsterInvasion::pressedActionButton() {
  setupNextWave();
  ++_numAttempts;
  report("Attack_Start");
}

void MonsterInvasion::setupNextWave() {
  const std::vector<Wave>& waves = getWaveArray();
  if (WMATTACK::_inProgress() || progress() >= 1 || waves.empty()) return;
  _isActive = true;
  // The list repeats when the event has more waves than it holds: with 10 entries, 12 destroyed
  // waves pick entry 2.
  _curSend = &waves[_wavesDestroyed % waves.size()];
  _internalWaveIndex = 0;
  // Drawn once per wave, so its groups are spawned with the same direction, even those sent after
  // a wait.
  _randDir = static_cast<int>(std::trunc(simulationRandom().rangeReal(0, 360)));
  _currentAttackers.clear();
}

void MonsterInvasion::update() {
  if (!_isActive) return;
  // Waves run long: the yard is saved now and then while they do.
  if (++_saveTimer % k_SAVE_EVERY == 0) BASE::Save(0, false, true);
  if (_waitTimer > 0)
    --_waitTimer;
  else
    sendWave();
}

void MonsterInvasion::sendWave() {
  if (!_curSend || _internalWaveIndex >= _curSend->size()) return;
  // Groups go out in the same update until an entry gives a wait; a wait of 3 holds the next group
  // for 3 * k_UPDATES_PER_UNIT updates.
  while (_internalWaveIndex < _curSend->size() && _waitTimer == 0) {
    const Entry& entry = (*_curSend)[_internalWaveIndex];
    if (const WaveObj* group = std::get_if<WaveObj>(&entry)) {
      for (SpawnGroup& spawned : WMATTACK::SpawnWave(*group, _randDir)) _currentAttackers.push_back(std::move(spawned));
    } else {
      _waitTimer = std::get<int>(entry) * k_UPDATES_PER_UNIT;
    }
    ++_internalWaveIndex;
  }
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicipanic" : "musicpanic");
  WMATTACK::AttackB();
  WMATTACK::AttackC();
  BASE::_blockSave() = false;  // AttackB blocked saves; the wave keeps saving
  UI2::Show("surrender");
  listenToSurrender();
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  WMATTACK::setEnd([weak] {
    if (auto self = std::static_pointer_cast<MonsterInvasion>(weak.lock())) self->endWave();
  });
  WMATTACK::_isAI() = false;
  WMATTACK::_inProgress() = true;
}

void MonsterInvasion::listenToSurrender() {
  const std::shared_ptr<UI_BAITERSCAREAWAY>& panel = UI2::state()._scareAway;
  // sendWave can come here several times in one wave; a second listener on the same panel would
  // run Surrender twice for one click.
  if (!panel || surrenderPanel_.lock() == panel) return;
  std::weak_ptr<ReplayableEvent> weak = weak_from_this();
  surrenderListener_ = panel->addEventListener(UI_BAITERSCAREAWAY::k_SCARE_AWAY, [weak](Event& e) {
    if (auto self = std::static_pointer_cast<MonsterInvasion>(weak.lock())) self->Surrender(e);
  });
  surrenderPanel_ = panel;
}

void MonsterInvasion::endWave() {
  const double damage = std::trunc(ATTACK::CalculateBaseDamagePercent(100));
  if (damage < k_LOST_AT_DAMAGE) {
    // Reported before the score rises, so the log carries the number of the wave just fought and
    // its attempts.
    report("Attack_Success");
    // AttackDefend sends only gains from 0 up, so a negative score is first raised to 0; otherwise
    // this win would not reach the server.
    if (_score < 0) score(0);
    score(_score + 1);
    _numAttempts = 0;
  } else {
    report("Attack_Failed");
  }
  cleanUp();
  WMATTACK::CleanUpLite();
}

void MonsterInvasion::cleanUp() {
  _isActive = false;
  _curSend = nullptr;
  _currentAttackers.clear();
  _internalWaveIndex = 0;
  WMATTACK::setEnd();
}

void MonsterInvasion::Surrender(Event&) {
  // Runs before cleanUp, which empties _currentAttackers. The score and _numAttempts stay, so the
  // same wave comes next and its attempts count on.
  for (const SpawnGroup& group : _currentAttackers)
    for (const MonsterHandle& monster : group)
      if (monster) monster->changeModeRetreat();
  cleanUp();
  WMATTACK::CleanUpLite();
  report("Attack_Surrender");
}

void MonsterInvasion::onInitialize() {
  score(_wavesDestroyed);
  initializeWaves();
}

void MonsterInvasion::initializeWaves() {
  WMATTACK::enabled(false);
  _isActive = false;
  _buttonCopy = KEYS::Get("btn_next");
}

MonsterInvasion::Json MonsterInvasion::exportData() {
  Json out = ReplayableEvent::exportData();
  out["_wavesDestroyed"] = _wavesDestroyed;
  out["_numAttempts"] = _numAttempts;
  return out;
}

void MonsterInvasion::importData(const Json& record) {
  ReplayableEvent::importData(record);
  const value::Reader r(record);
  wavesDestroyed(value::toUint32(r.number("_wavesDestroyed")));
  _numAttempts = r.int32("_numAttempts");
}

void MonsterInvasion::reset() {
  ReplayableEvent::reset();
  _numAttempts = 0;
  // Written directly, because AttackDefend overrides the wavesDestroyed setter to do nothing.
  _wavesDestroyed = 0;
}

}  // namespace qf
