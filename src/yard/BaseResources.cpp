// Spending and gaining resources, the deltas each save reports, caps and rates, and the
// yard shake.
#include <cmath>
#include "shell/BaseModes.hpp"

#include "ai/WMATTACK.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/buffs/YardBuffs.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BUILDING6.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/random.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "rendering/MAP.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {


// Builds the holder keys "r1" to "r4"; CalcResources appends "max" or "Rate" to them.
std::string key(int n) { return "r" + std::to_string(n); }

// A level's entry of one of the record's per-level lists; none past its end.
std::optional<int> levelEntry(const std::optional<std::vector<int>>& list, std::int64_t level) {
  // Levels count from 1, so level 3 reads index 2; a level below 1 yields nothing too.
  if (!list || level < 1 || level > static_cast<std::int64_t>(list->size())) return std::nullopt;
  return (*list)[static_cast<std::size_t>(level - 1)];
}

const catalogue::BuildingProps* record(int type) { return GLOBAL::buildingRecord(type); }

bool overdriveRunning() {
  return GLOBAL::_harvesterOverdrive() >= GLOBAL::Timestamp() && GLOBAL::_harvesterOverdrivePower().Get() > 0;
}

}  // namespace

// Takes the floored amount from one resource and returns it, or 0 when refused. An amount from 0
// up to 1 also returns 0, so a caller must handle a zero cost apart, as affordable() does. With
// testOnly the same checks run but no balance or delta changes.
std::int64_t BASE::Charge(int resource, double amount, bool testOnly, bool ashdeep) {
  if (resource < 1 || resource > 4) return 0;
  const double whole = std::floor(amount);
  // Inside the realm _resources() is already the Ashdeep set, so the flag must drop or the charge
  // would hit the other pool.
  if (isAshdeepMainYardOrOutpost()) ashdeep = false;
  const bool build = inBuildMode();

  SecNum* balance = nullptr;
  if (build) {
    balance = &(ashdeep ? _iresources() : _resources()).amount(resource);
  } else {
    auto& attackers = GLOBAL::_attackersResources();
    if (!attackers) return 0;  // no attacker's set to spend from
    balance = &(*attackers)[key(resource)];
  }
  // The floored amount is compared, so a balance of 12 covers a cost of 12.9.
  if (whole > static_cast<double>(balance->Get())) return 0;

  if (!testOnly) {
    balance->Add(-whole);
    if (build) {
      DeltaResources& deltas = ashdeep ? _ideltaResources() : _deltaResources();
      deltas.amount(resource).Add(-whole);
      deltas.dirty = true;
      // The home holders mirror the yard's own set and have to move with it; a charge on the
      // separate Ashdeep set leaves them alone.
      if (!ashdeep) (*GLOBAL::_resources())[key(resource)].Add(-whole);
    } else {
      AttackerDeltaResources& deltas = GLOBAL::_attackersDeltaResources();
      deltas.holders[key(resource)].Add(-whole);
      deltas.dirty = true;
    }
    CalcResources();
  }
  return static_cast<std::int64_t>(whole);
}

// Adds the floored amount up to the cap, or past it with ignoreCap, and returns what really went
// in. The balance, the deltas and the home mirror move together; a source building gives up just
// the part that was taken.
double BASE::Fund(int resource, double amount, bool ignoreCap, BFOUNDATION* source, bool ashdeep, bool save) {
  double added = 0;
  const double whole = std::floor(amount);
  if (isAshdeepMainYardOrOutpost()) ashdeep = false;
  if (resource >= 1 && resource <= 4) {
    ResourceSet& pool = ashdeep ? _iresources() : _resources();
    DeltaResources& deltas = ashdeep ? _ideltaResources() : _deltaResources();
    SecNum& balance = pool.amount(resource);
    const double cap = pool.cap(resource);
    const bool mirror = inBuildMode() && !ashdeep;
    const double current = static_cast<double>(balance.Get());
    if (current < cap || ignoreCap) {
      if (current + whole < cap || ignoreCap) {
        balance.Add(whole);
        deltas.amount(resource).Add(whole);
        if (mirror) (*GLOBAL::_resources())[key(resource)].Add(whole);
        added = whole;
      } else {
        // Only the room left is filled: with a cap of 10000 and a balance of 9800, funding 500
        // adds 200 and returns 200.
        added = cap - current;
        balance.Set(cap);
        deltas.amount(resource).Add(std::floor(added));
        if (mirror) (*GLOBAL::_resources())[key(resource)].Add(std::floor(added));
      }
      // SaveDeltaResources moves the Ashdeep deltas without asking for their flag; the yard's
      // deltas are skipped there unless this is set.
      if (!ashdeep) deltas.dirty = true;
      _bankedValue() += added;
    } else if (inBuildMode() && !ashdeep && !WMATTACK::_inProgress() && save) {
      UI2::OverchargeShow(resource);
    }
    if (source) {
      // With a full pool added is 0, so the building keeps its stored amount, yet its production
      // is still restarted if it had stopped.
      source->_stored.Add(-added);
      if (!source->_producing) source->StartProduction();
      source->Update();
    }
    if (added > 0 && inBuildMode() && save) Save();
  }
  UI2::Update();
  return added;
}

// Moves the pending deltas into the saved ones by adding, so amounts from an earlier save that
// CleanDeltaResources has not cleared yet are kept and summed.
void BASE::SaveDeltaResources() {
  DeltaResources& pending = _deltaResources();
  if (pending.dirty)
    for (int n = 1; n <= 4; ++n) _savedDeltaResources().amount(n).Add(static_cast<double>(pending.get(n)));
  pending = DeltaResources{};
  // The Ashdeep changes move the same way, so a reply clears only what its record carried.
  DeltaResources& ipending = _ideltaResources();
  for (int n = 1; n <= 4; ++n) _isavedDeltaResources().amount(n).Add(static_cast<double>(ipending.get(n)));
  for (SecNum& v : ipending.r) v.Set(0);
  ipending.dirty = false;
}

void BASE::CleanDeltaResources() {
  for (SecNum& v : _savedDeltaResources().r) v.Set(0);
  for (SecNum& v : _isavedDeltaResources().r) v.Set(0);
}

// Recomputes caps and hourly rates from the standing buildings. The order matters: base cap,
// silos, buff, then the packing factor, and only then the copies other yards read.
void BASE::CalcResources() {
  MapRoomManager& maps = MapRoomManager::instance();
  ResourceSet& res = _resources();
  if (isOutpostOrAshdeepOutpost()) {
    // An outpost goes on only in build mode and off map room 3; otherwise its caps and rates stay
    // as they were.
    if (!inBuildMode() || maps.isInMapRoom3()) return;
  } else {
    // Restarting from the base cap keeps repeated calls from piling the silo capacity up.
    for (int n = 1; n <= 4; ++n) res.cap(n) = 10000;
  }

  bool stockpile = true;
  for (int n = 1; n <= 4; ++n) stockpile = stockpile && res.get(n) > 25000000;
  if (stockpile) ACHIEVEMENTS::Check("stockpile", 1);

  for (int n = 1; n <= 4; ++n) res.hourly(n) = 0;

  IMapRoomCell* cell = GLOBAL::_currentCell();
  const bool outpostCell = isOutpost() && cell;
  for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>()) {
    if (!h || h->_type < 1 || h->_type > 4) continue;
    const catalogue::BuildingProps* props = record(h->_type);
    if (!props) continue;
    std::int64_t level = h->_lvl.Get();
    // An outpost harvester under upgrade is already rated at its next level.
    if (outpostCell && h->_countdownUpgrade.Get() > 0) level += 1;
    std::optional<int> produce = levelEntry(props->produce, level);
    std::optional<int> cycle = levelEntry(props->cycleTime, level);
    if (!produce || !cycle || *cycle == 0) continue;
    double p = *produce;
    if (outpostCell) p = BRESOURCE::AdjustProduction(cell, p);
    // Truncated per harvester before summing: 10 produced in a cycle of 7 gives 5142 an hour, not
    // 5142.86.
    res.hourly(h->_type) += std::trunc(p / *cycle * 60 * 60);
  }

  const bool mainYard = isMainYardOrAshdeepMainYard();
  if (mainYard) {
    for (BUILDING6* silo : InstanceManager::getInstancesByClass<BUILDING6>()) {
      if (!silo || silo->_lvl.Get() < 1) continue;
      const catalogue::BuildingProps* props = record(6);
      std::optional<int> capacity = props ? levelEntry(props->capacity, silo->_lvl.Get()) : std::nullopt;
      if (!capacity) continue;
      for (int n = 1; n <= 4; ++n) res.cap(n) += *capacity;
    }
    BaseBuffHandler& buffs = BaseBuffHandler::instance();
    if (maps.isInMapRoom3() && buffs.isInitialized())
      if (const BaseBuff* extra = buffs.getBuffByName(ResourceCapacityBaseBuff::k_NAME))
        for (int n = 1; n <= 4; ++n) res.cap(n) += extra->getValue();
  }

  if (overdriveRunning())
    for (int n = 1; n <= 4; ++n)
      res.hourly(n) *= static_cast<double>(GLOBAL::_harvesterOverdrivePower().Get());

  value::Json& yard = GLOBAL::_yardResources();
  if (mainYard) {
    // The factor scales the base cap and the additions alike: (10000 + 5000) * 1.5 gives 22500.
    for (int n = 1; n <= 4; ++n) res.cap(n) = std::floor(res.cap(n) * GLOBAL::_upgradePacking());
    if (inBuildMode()) {
      if (!yard.is_object()) yard = value::Json::object();
      for (int n = 1; n <= 4; ++n) {
        // Kept in a shared record because an outpost does not compute the main yard's cap, yet the
        // block below needs it.
        yard[key(n) + "max"] = res.cap(n);
        yard[key(n) + "Rate"] = res.hourly(n);
      }
    }
  }

  if (inBuildMode()) {
    HolderSet& home = *GLOBAL::_resources();
    for (int n = 1; n <= 4; ++n) {
      const std::string capKey = key(n) + "max";
      const double yardCap = yard.is_object() && yard.contains(capKey) ? value::toNumber(yard[capKey]) : 0;
      if (maps.isInMapRoom2() && !isAshdeepMainYardOrOutpost()) {
        // Built from the recorded yard cap, not from the previous total, so repeated calls do not
        // compound: a yard cap of 20000 with 3 outposts of 5000 each gives 35000.
        const double cap = yardCap + static_cast<double>(GLOBAL::_mapOutpost().size()) *
                                         static_cast<double>(GLOBAL::_outpostCapacity().Get());
        home[capKey].Set(cap);
        res.cap(n) = cap;
      } else {
        home[capKey].Set(yardCap);
      }
    }
  }
  UI2::Update();
}

double BASE::getEmpireResources(int resource) {
  if (resource < 1 || resource > 4) return 0;
  const double multiplier =
      overdriveRunning() ? static_cast<double>(GLOBAL::_harvesterOverdrivePower().Get()) : 1;
  return static_cast<double>(_GIP().get(resource)) * 360 * multiplier;
}

void BASE::ShakeB() {
  CallTrace::note("BASE.ShakeB");
  shakeStep();
}

// Each call uses up one count and shifts the ground by at most a tenth of what remains: with c at
// 50 and u at 0.25 the x shift is 5 - 2.5, truncated to 2. Below 10 the truncated shift is 0, so
// the shake fades out.
void BASE::shakeStep() {
  if (_shakeCountdown() <= 0) return;
  _shakeCountdown() -= 1;
  const double c = _shakeCountdown();
  Random& random = cosmeticRandom();
  const double u = random.nextDouble(), v = random.nextDouble();
  if (const auto& ground = MAP::_GROUND()) {
    ground->setX(ground->x() + std::trunc(c / 10 - u * c / 5));
    ground->setY(ground->y() + std::trunc(c / 10 - v * c / 5));
  }
}

}  // namespace qf
