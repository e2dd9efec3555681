// A champion's life in the cage (healing over time, wandering, hunger and starvation) and its
// heal for Radud.
#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "rendering/GRID.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr std::int64_t kRegenEvery = 5;  // game seconds between two portions in play
constexpr int kWanderAfter = 240;
constexpr int kWanderChance = 150;
constexpr double kWanderFrameRate = 25;
constexpr int kTopLevel = 6;
constexpr int kStatChampionHealed = 59;

std::int64_t gameNow() { return GLOBAL::Timestamp(); }

}  // namespace

// This does nothing outside the pen or without a _tmpPoint to write to, so the position exists
// before it is assigned.
void ChampionBase::settleInPen() {
  if (_behaviour != Behaviour::Pen || !_tmpPoint) return;
  // The middle of the spots PointInCage draws from.
  *_tmpPoint = GRID::ToISO(_targetCenter.x + 60, _targetCenter.y + 60, 0);
  // The waypoints and path flag are cleared after headFor, not before, so a route laid by that
  // call is dropped and the champion starts out standing still.
  headFor(*_tmpPoint);
  _waypoints.clear();
  _hasPath = false;
  _atTarget = false;
  _frameNumber = 0;
}

// One step in the cage. Healing, the target search and wandering run in whatever mode the game is
// in; the feeding rules below them apply in build mode alone. Every path returns false.
bool ChampionBase::tickBPen(int n) {
  // Regeneration: one portion per five game seconds; a catch-up step heals its seconds' worth.
  const std::int64_t t = gameNow();
  if (health() < maxHealth() &&
      (t - _lastHeal >= kRegenEvery || (GLOBAL::_catchup() && GAME::_firstLoadComplete()))) {
    // With 10000 maximum health and _regen 300, a portion is trunc(50000 / 300) = 166, and a step
    // of n = 2 adds 332. A _regen of zero or less gives no healing instead of a division by zero.
    const double portion = _regen > 0 ? std::trunc(maxHealth() * 5 / _regen) : 0;
    modifyHealth(portion * n);
    if (health() > maxHealth()) setHealth(maxHealth());
    _lastHeal = static_cast<std::int32_t>(t);
  }

  if (_frameNumber % kCageSearchEvery == 0) FindDefenseTargets();

  // The number is drawn on every eligible step, whatever the frame rate.
  if (_behaviour == Behaviour::Pen && _frameNumber > kWanderAfter &&
      simulationRandom().range(0, kWanderChance) == 1 && frameRate() > kWanderFrameRate) {
    headFor(CHAMPIONCAGE::PointInCage(_targetCenter));
    _hasPath = true;
  }

  if (GLOBAL::mode() != "build") return false;
  const int level = static_cast<int>(_level.Get());
  const double starveAt = static_cast<double>(_feedTime.Get()) + CHAMPIONCAGE::STARVETIMER;
  const auto feedTimeOf = [&](int l) { return CHAMPIONCAGE::GetGuardianProperty(_creatureID, l, "feedTime").number(); };

  // Below the top level a lapse costs one feed, floored at zero. The feed time then restarts from
  // now and _warnStarve closes that branch, so the same lapse is not charged again on the next
  // step.
  if (level < kTopLevel) {
    if (!_warnStarve) {
      if (t > starveAt) {
        CHAMPIONCAGE::Hide();
        if (!GLOBAL::_catchup()) GLOBAL::Message(KEYS::Get("msg_champion_starving"));
        _feeds.Set(std::max<std::int64_t>(0, _feeds.Get() - 1));
        _feedTime.Set(static_cast<double>(t) + feedTimeOf(level));
        _warnStarve = true;
        LOGGER::Log("fed", "Starved level " + std::to_string(level));
      }
    } else if (!_warned && t > _feedTime.Get()) {
      CHAMPIONCAGE::Hide();
      if (!GLOBAL::_catchup())
        GLOBAL::Message(KEYS::Get("msg_champion_hungry", value::Json{{"v1", GLOBAL::ToTime(starveAt - t)}}));
      _warned = true;
    }
    // This is tested after the starvation branch, so a feed lost in this step already counts
    // against levelling up.
    const double feedCount = CHAMPIONCAGE::GetGuardianProperty(_creatureID, level, "feedCount").number();
    if (_feeds.Get() >= feedCount) levelSet(level + 1);
    return false;
  }

  // At the top level the price is one point of food bonus. Restarting the feed time from now
  // spaces the losses: the next comes after a further feed time plus STARVETIMER.
  if (t > starveAt) {
    CHAMPIONCAGE::Hide();
    const std::int64_t bonus = std::max<std::int64_t>(0, _foodBonus.Get() - 1);
    _foodBonus.Set(static_cast<double>(bonus));
    // Health is cut to what the reduced bonus allows: a bonus falling from 3 to 2 caps it at level
    // 6 health plus bonusHealth of 2, and from 1 to 0 at level 6 health alone. The floor of 1
    // keeps hunger from killing.
    double most = CHAMPIONCAGE::GetGuardianProperty(_creatureID, kTopLevel, "health").number();
    if (bonus > 0)
      most += CHAMPIONCAGE::GetGuardianProperty(_creatureID, static_cast<int>(bonus), "bonusHealth").number();
    setHealth(std::max(1.0, std::min(health(), most)));
    _feedTime.Set(static_cast<double>(t) + feedTimeOf(kTopLevel));
  }
  return false;
}

// --- the Radud heal ---

std::int64_t ChampionBase::getHealCost() const {
  // With 250 of 1000 health and a healtime of 3600, the missing share is 0.75 and 2700 is priced.
  const double most = maxHealth();
  if (most <= 0) return 0;
  const double share = (most - health()) / most;
  const double healTime = CHAMPIONCAGE::GetGuardianProperty(_creatureID, static_cast<int>(_level.Get()), "healtime").number();
  return STORE::GetTimeCost(std::trunc(share * healTime), false);
}

void ChampionBase::heal() {
  if (GLOBAL::mode() != "build" || BASE::purchasePending()) return;
  const std::int64_t price = getHealCost();
  if (price <= 0) return;
  // The box may outlive the champion: its button finds the champion again by type.
  const int type = _type;
  GLOBAL::Message(KEYS::Get("msg_healchampion", value::Json{{"v1", price}}), KEYS::Get("str_heal"),
                  [type](const value::Json&) {
                    if (ChampionBase* champion = CREATURES::getGuardian(type)) champion->healB();
                  });
}

void ChampionBase::healB() {
  if (GLOBAL::mode() != "build" || BASE::purchasePending()) return;
  // The price is worked out again, because health may have changed while the box was open.
  const std::int64_t price = getHealCost();
  if (price > BASE::_credits().Get()) {
    POPUPS::DisplayGetRadud();
    return;
  }
  // The old health is kept so that a refused purchase can put it back.
  const double before = health();
  setHealth(maxHealth());
  if (!BASE::Purchase("IHE", price, "CHAMPION.Heal")) {
    setHealth(before);
    return;
  }
  // The records are refreshed before BASE::Save so that they hold the healed health by then.
  exportRecord(_friendly);
  LOGGER::Stat(value::Json::array({kStatChampionHealed, _creatureID, price, _level.Get()}));
  BASE::Save();
}

}  // namespace qf
