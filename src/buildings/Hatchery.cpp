// The hatchery (type 13): hatches its queue one monster at a time into housing, with
// overdrive, finish-now, the refund of a destroyed queue and the catch-up limit.
#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BuildingBrag.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/reader.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// A monster goes from set to paid to hatching to hatched, and then the next in the queue is set.
// Idle means nothing is in production.
enum HatcheryStage { kHatcheryIdle = 0, kHatcheryHatching = 1, kHatcheryHatched = 2, kHatcherySet = 3, kHatcheryPaid = 4 };

bool hatcheryOverdriveRuns() { return GLOBAL::_hatcheryOverdrive() > 0; }

// How far the countdown moves in n seconds: n times the power under overdrive.
std::int64_t hatchStep(int seconds) {
  // With a power of 4, 3 seconds move the countdown by 12; without overdrive they move it by 3.
  const std::int64_t power = GLOBAL::_hatcheryOverdrivePower().Get();
  return hatcheryOverdriveRuns() ? seconds * power : seconds;
}

}  // namespace

BUILDING13::BUILDING13() {
  _type = k_TYPE;
  _inProduction = "";
  _productionStage.Set(kHatcheryIdle);
  _spoutPoint = Point{-28, -58};
  _spoutHeight = 97;
  _taken.Set(0);
  if (BASE::isAshdeepMainYardOrOutpost()) _animRandomStart = false;
}

void BUILDING13::TickFast() {
  const bool hatching = GLOBAL::_render() && _animLoaded && !isBuilding() && !isUpgrading() &&
                        !_inProduction.empty() && stageIs(kHatcheryHatching) && _canFunction;
  if (hatching) {
    const bool quiet = inBuildMode() && CREEPS::_creepCount() == 0;
    // In build mode with no creeps about, the picture moves every 2nd frame; otherwise only every
    // 7th.
    if ((quiet && _frameNumber % 2 == 0) || (!quiet && _frameNumber % 7 == 0)) AnimFrame();
  } else if (animTick() != 0) {
    // Once hatching stops, the animation returns to its first picture. The test for 0 makes this
    // happen once rather than on every frame.
    animTick() = 0;
    BFOUNDATION::AnimFrame(false);
  }
  ++_frameNumber;
}

void BUILDING13::AnimFrame(bool advance) {
  BFOUNDATION::AnimFrame(advance);
  if (!advance) return;
  const std::int64_t power = GLOBAL::_hatcheryOverdrivePower().Get();
  // Overdrive adds pictures on top of the base's own advance, so the hatchery visibly runs faster.
  animTick() += power == 10 ? 4 : power == 6 ? 2 : power == 4 ? 1 : 0;
  // Subtracting 30 keeps the remainder: 28 plus 4 gives 32, which becomes 2.
  if (animTick() >= 30) animTick() -= 30;
}

// The costs are summed before the production and the queue are emptied, since they can't be worked
// out afterwards. The monster being hatched counts at its full cost however far along it is.
void BUILDING13::Destroyed(bool byAttack) {
  std::int64_t surface = 0, ashdeep = 0;
  if (!_inProduction.empty()) {
    (BASE::isAshdeepCreep(_inProduction) ? ashdeep : surface) += figure(_inProduction, "cResource");
    _inProduction = "";
  }
  addQueueCost(surface, ashdeep);
  _monsterQueue = Json::array();
  refundLost(surface, ashdeep);
  BFOUNDATION::Destroyed(byAttack);
}

// Gives back what was taken and zeroes it, so a second call refunds nothing. A monster in
// production stays and is set again, to hatch from its full time.
void BUILDING13::ResetProduction() {
  if (_taken.Get() > 0) BASE::Fund(4, static_cast<double>(_taken.Get()));
  _taken.Set(0);
  _hasResources = false;
  _countdownProduce.Set(0);
  _productionStage.Set(_inProduction.empty() ? kHatcheryIdle : kHatcherySet);
}

// Takes the next monster from the queue, or stays idle when there is none. The closing Tick
// carries a set monster straight on to hatching when the building can work.
void BUILDING13::StartProduction() {
  _inProduction = "";
  _productionStage.Set(kHatcheryIdle);
  _taken.Set(0);
  if (queueEmpty()) return;
  _inProduction = takeFromQueue();
  HATCHERY::Tick();
  _productionStage.Set(kHatcherySet);
  Tick(1);
}

int BUILDING13::tickLimit() const {
  std::int64_t limit = BFOUNDATION::tickLimit();
  const std::int64_t now = GLOBAL::Timestamp();
  // While the time stamp lies ahead, Tick produces nothing, so the step ends there at the latest:
  // 40 seconds ahead cuts a limit of 60 to 40.
  if (_timeStamp > now) return static_cast<int>(std::min(limit, _timeStamp - now));
  // A step ends when the monster finishes, unless housing could not take it anyway.
  const std::int64_t left = _countdownProduce.Get();
  if (!_inProduction.empty() && left >= 0 && HOUSING::HousingStore(_inProduction, screenPoint(), true))
    limit = std::min(limit, left);
  return static_cast<int>(limit);
}

// The stage tests run one after another, so a single call can take a monster through several
// stages; where an earlier test must be repeated, it calls itself with one second.
void BUILDING13::Tick(int seconds) {
  if (_inProduction == "C100") _inProduction = "C12";
  BFOUNDATION::Tick(seconds);
  // Building work in the base goes on before the time stamp is reached; only the hatching waits.
  if (_timeStamp > GLOBAL::Timestamp()) return;
  // Half health is enough: at a maximum of 4000 it works at 2000 and stops at 1999.
  _canFunction = !isBuilding() && health() >= maxHealth() * 0.5;
  if (!_canFunction) return;
  if (!GLOBAL::_bHatcheryCC()) price();
  if (isBuilding() || isUpgrading() || !(health() > 10)) return;
  const bool set = !_inProduction.empty();
  if (set && stageIs(kHatcheryHatching)) {
    // Tested before the time is taken off, so a countdown that reaches 0 in one call hatches in
    // the next. Time beyond zero is not passed on to the next monster.
    if (_countdownProduce.Get() <= 0) {
      _productionStage.Set(kHatcheryHatched);
      Tick(1);
      return;
    }
    _hasResources = true;
    _countdownProduce.Add(-static_cast<double>(hatchStep(seconds)));
  }
  if (stageIs(kHatcheryHatched) && !_inProduction.empty()) {
    // From here the cost is spent, and ResetProduction has nothing to give back.
    _taken.Set(0);
    // Without room the monster stays hatched and is offered again at each tick, holding up the
    // queue behind it.
    if (HOUSING::HousingStore(_inProduction, screenPoint())) StartProduction();
  }
  if (stageIs(kHatcherySet)) {
    _productionStage.Set(kHatcheryPaid);
    _hasResources = true;
  }
  if (stageIs(kHatcheryPaid) && _hasResources) {
    _countdownProduce.Set(static_cast<double>(figure(_inProduction, "cTime")));
    _productionStage.Set(kHatcheryHatching);
    Tick(1);
  }
}

// Prices what FinishNow would deliver: the current monster for its remaining time, then as many
// queued ones as fit. If the current one does not fit, the cost is 0 and the queue is not looked
// at.
void BUILDING13::price() {
  _finishQueue.clear();
  _finishAll = true;
  std::int64_t time = 0, free = HOUSING::_housingSpace().Get();
  const std::int64_t size = figure(_inProduction, "cStorage");
  if (_inProduction.empty() || free < size) {
    _finishCost.Set(0);
    return;
  }
  // The current monster uses room first: with 100 free and a size of 30, the queued stacks share
  // 70.
  free -= size;
  _finishQueue.add(_inProduction, 1);
  time = _countdownProduce.Get();
  priceStacks(free, time);
  _finishCost.Set(static_cast<double>(priceOf(time)));
}

void BUILDING13::FinishNow() {
  if (!mayFinishNow()) return;
  std::int64_t free = HOUSING::_housingSpace().Get();
  const std::int64_t size = figure(_inProduction, "cStorage");
  // The same room test as in price, so what is delivered matches what was priced. A current
  // monster that doesn't fit stays in production.
  if (!_inProduction.empty() && free >= size) {
    HOUSING::HousingStore(_inProduction, nearBuilding(*this));
    free -= size;
    _inProduction = "";
    _productionStage.Set(kHatcheryIdle);
    deliverStacks(free, [this] { return nearBuilding(*this); });
  }
  // Whatever did not fit is still queued, and its first monster is set for normal hatching.
  if (_inProduction.empty()) {
    _inProduction = takeFromQueue();
    _productionStage.Set(_inProduction.empty() ? kHatcheryIdle : kHatcherySet);
  }
  // Must come before the Tick below, which can price the remaining queue and overwrite the cost of
  // what was just delivered.
  BASE::Purchase("FQ", _finishCost.Get(), "BUILDING13.FinishNow");
  HATCHERY::Tick();
  Tick(1);
}

void BUILDING13::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bHatchery() = this;
  // The announcement is for the player's main yard in build mode, once the tutorial is over.
  if (!inBuildMode() || !BASE::isMainYard() || TUTORIAL::_stage() <= TUTORIAL::kOverStage) return;
  showBuildingBrag(KEYS::Get("pop_hatbuilt_title"), KEYS::Get("pop_hatbuilt_body"),
                   Json::array({"build-ha", KEYS::Get("pop_hatbuilt_streamtitle"), KEYS::Get("pop_hatbuilt_body"),
                                "build-hatchery.png"}));
}

void BUILDING13::Cancel() {
  // The global pointer is cleared before the base acts, so it does not outlast the building.
  // RecycleC keeps the same order.
  GLOBAL::_bHatchery() = nullptr;
  BFOUNDATION::Cancel();
}

void BUILDING13::RecycleC() {
  GLOBAL::_bHatchery() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING13::Upgraded() {
  BFOUNDATION::Upgraded();
  if (!inBuildMode() || BASE::isAshdeepMainYardOrOutpost()) return;
  const Json level{{"v1", _lvl.Get()}};
  showBuildingBrag(KEYS::Get("pop_hatupgraded_title"), KEYS::Get("pop_hatupgraded_body", level),
                   Json::array({"upgrade-ha-" + std::to_string(_lvl.Get()),
                                KEYS::Get("pop_hatupgraded_streamtitle", level),
                                KEYS::Get("pop_hatupgraded_body", level), "upgrade-hatchery.png"}));
}

void BUILDING13::Setup(const Json& record) {
  const value::Reader r(record);
  _monsterQueue = readQueue(r.at("mq"), "BUILDING13");
  const Json& saved = r.at("saved");
  // A missing, non-numeric or negative time becomes 0, which holds nothing back.
  _timeStamp = saved.is_number() && saved.get<double>() >= 0 ? value::toInt64(saved) : 0;
  BFOUNDATION::Setup(record);
  // A hatchery still being built is normally recorded by Constructed; during the tutorial it is
  // recorded at once.
  if (!isBuilding() || TUTORIAL::isRunning()) GLOBAL::_bHatchery() = this;
}

}  // namespace qf
