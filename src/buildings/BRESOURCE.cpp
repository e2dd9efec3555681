/*
 * Fills a harvester's own store in timed cycles and empties it again through banking or looting.
 * In a main yard, Tick counts the cycle down, adds whole cycles to the store and stops when it is
 * full, while _producing, _countdownProduce and _stored carry the state between ticks and into the
 * save record. An outpost runs no cycles: Setup gives it a share of its capacity by health, and
 * its countdown only times decorative parcels. Capacity has to be set for the level before
 * production starts, because a start is refused when the store is at or above it.
 */
#include "buildings/BRESOURCE.hpp"

#include <algorithm>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "buildings/BuildingBrag.hpp"
#include "buildings/LootHandover.hpp"
#include "catalogue/building_props.hpp"
#include "effects/ResourceParcels.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

namespace {

// The boost still counts in the second its end time is reached, and a power of 0 means no boost,
// so cycleAmount never multiplies by zero here.
bool boostRunning() {
  return GLOBAL::_harvesterOverdrive() >= GLOBAL::Timestamp() && GLOBAL::_harvesterOverdrivePower().Get() > 0;
}

const char* feedPicture(int type) {
  switch (type) {
    case 1:
      return BUILDING1::k_FEED_PICTURE;
    case 2:
      return BUILDING2::k_FEED_PICTURE;
    case 3:
      return BUILDING3::k_FEED_PICTURE;
    default:
      return BUILDING4::k_FEED_PICTURE;
  }
}

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which a plain char can hold.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

BRESOURCE::BRESOURCE()
    : productionRateProperty(std::make_unique<CModifiableProperty>(CModifiableProperty::kLargest,
                                                                   -CModifiableProperty::kLargest, 0)),
      productionCapacityProperty(std::make_unique<CModifiableProperty>(CModifiableProperty::kLargest,
                                                                       -CModifiableProperty::kLargest, 0)) {}

// Needs _type, so the harvester constructors assign it first. The start value of 0 to 4 keeps
// harvesters placed together from animating on the same frames.
void BRESOURCE::initHarvester() {
  _frameNumber = static_cast<int>(cosmeticRandom().nextUint64() % 5);
  if (_type == 4 && BASE::isAshdeepMainYardOrOutpost()) _animRandomStart = false;
}

// --- static rules ---

double BRESOURCE::AdjustProduction(IMapRoomCell* cell, double value) {
  // Only cells of height 100 or more are scaled; lower ones keep the value as it is. With an
  // average altitude of 50, a value of 100 on a cell of height 200 becomes 100 * 50 / 200 = 25.
  if (MapRoomManager::instance().isInMapRoom2() && BASE::isOutpostMapRoom2Only() && cell &&
      cell->cellHeight() != 0 && cell->cellHeight() >= 100) {
    const double averaged = value * static_cast<double>(GLOBAL::_averageAltitude().Get()) / cell->cellHeight();
    return std::max(std::trunc(averaged), 1.0);
  }
  return value;
}

std::optional<std::string> BRESOURCE::GetResourceNameKey(int index) {
  static constexpr const char* kKeys[] = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#",  "#r_bone#",
                                          "#r_coal#",  "#r_sulfur#",  "#r_magma#", "#r_radud#"};
  // The second set of four names follows the first, so index 2 becomes 6 in such a yard. Index 8
  // is not shifted and names the same resource everywhere.
  if (BASE::isAshdeepMainYardOrOutpost() && index <= 3) index += 4;
  if (index < 0 || index > 8) return std::nullopt;
  return std::string(kKeys[index]);
}

int BRESOURCE::effectKind(int resource) {
  return BASE::isAshdeepMainYardOrOutpost() ? resource + 4 : resource;
}

// --- record entries ---

std::optional<int> BRESOURCE::levelEntry(ListOf which, std::int64_t level) const {
  // Level 1 is list entry 0. A missing record, an absent list and a level past its end all give no
  // value, which the callers turn into 0, so such a level has no output, no cycle length or no
  // capacity.
  if (!_buildingProps || level < 1) return std::nullopt;
  const std::optional<catalogue::IntList>& list = _buildingProps->*which;
  if (!list || level > static_cast<std::int64_t>(list->size())) return std::nullopt;
  return (*list)[static_cast<std::size_t>(level - 1)];
}

// Levels below 1 are raised to 1, so a harvester still at level 0 has the first level's capacity
// rather than 0.
void BRESOURCE::setCapacity(std::int64_t level) {
  productionCapacityProperty->setValue(
      levelEntry(&catalogue::BuildingProps::capacity, std::max<std::int64_t>(1, level)).value_or(0));
}

// Applies the outpost altitude, then the boost, then the yard bonus, and cuts fractions. An entry
// of 7 with the bonus alone gives 7 * 1.5 = 10.5, so 10.
int BRESOURCE::cycleAmount() const {
  double v = levelEntry(&catalogue::BuildingProps::produce, _lvl.Get()).value_or(0);
  if (BASE::isOutpost()) v = AdjustProduction(GLOBAL::_currentCell(), v);
  if (boostRunning()) v *= static_cast<double>(GLOBAL::_harvesterOverdrivePower().Get());
  if (BASE::isMainYardAshdeepOnly() && _type >= 1 && _type <= 4 &&
      BASE::_resources().bonus[static_cast<std::size_t>(_type - 1)] == 1)
    v = std::trunc(v * _RESOURCE_BONUS);
  return value::toInt32(std::trunc(v));
}

int BRESOURCE::productionValue() {
  const int v = cycleAmount();
  productionRateProperty->setValue(v);
  return v;
}

// Damage stretches the cycle in a straight line, from the plain length at full health to five
// times that at none. A 10 second cycle at half health takes 10 + ceil(10 * 2) = 30 seconds.
int BRESOURCE::productionTimeout() const {
  const double t = levelEntry(&catalogue::BuildingProps::cycleTime, _lvl.Get()).value_or(0);
  const double maximum = maxHealth();
  // No maximum health: the full length (never a division by 0).
  if (!(maximum > 0)) return value::toInt32(t);
  return value::toInt32(t + std::ceil(t * (4 - (4 / maximum) * health())));
}

// --- operations ---

void BRESOURCE::SetProps() {
  BFOUNDATION::SetProps();
  _spriteAlert = std::make_shared<Sprite>();
  _spriteAlert->setName("mc_buildingalerticon");
  // The icon takes no mouse input, so it cannot catch clicks meant for the building. It is only
  // prepared here; Update attaches it.
  _spriteAlert->setMouseEnabled(false);
  _spriteAlert->setMouseChildren(false);
  setCapacity(_lvl.Get());
}

// Returns what was really taken, which may be less than asked; a negative request counts as 0. In
// an outpost with 500 stored, 800 asked and 300 in the yard, 300 is taken, and the 200 left in the
// store is then cleared because the yard has run out.
std::uint32_t BRESOURCE::Loot(std::int32_t amount) {
  const std::int64_t stored = _stored.Get();
  const std::int64_t asked = std::max<std::int32_t>(0, amount);
  std::int64_t taken = stored >= asked ? asked : std::max<std::int64_t>(0, stored);
  // An outpost's harvester holds a share of its capacity for looters, but what it gives comes
  // out of the yard's stock: never more than the yard holds.
  const bool outpost = BASE::isOutpost() && _type >= 1 && _type <= 4;
  if (outpost) taken = std::min(taken, std::max<std::int64_t>(0, BASE::_resources().get(_type)));
  if (taken > 0) {
    _stored.Add(static_cast<double>(-taken));
    ATTACK::Loot(_type, taken, x(), y(), 12, this);
    if (outpost) {
      BASE::_resources().amount(_type).Add(static_cast<double>(-taken));
      // The same loss goes into the pending changes and marks them dirty, so the yard's stock and
      // its deltas must be changed together.
      DeltaResources& deltas = BASE::_deltaResources();
      deltas.amount(_type).Add(static_cast<double>(-taken));
      deltas.dirty = true;
    }
  }
  // A yard looted dry of the harvester's resource leaves it nothing to give.
  if (outpost && BASE::_resources().get(_type) <= 0) _stored.Set(0);
  if (_stored.Get() <= 0) {
    _looted = true;
    _canFunction = false;
    _producing = false;
  }
  return static_cast<std::uint32_t>(taken);
}

void BRESOURCE::Destroyed(bool byAttack) {
  // An attack loots the whole store before the base class handles the destruction. Without an
  // attack the store is left alone.
  if (byAttack) Loot(value::toInt32(static_cast<double>(_stored.Get())));
  BFOUNDATION::Destroyed(byAttack);
}

void BRESOURCE::Constructed() {
  BFOUNDATION::Constructed();
  // Must come before StartProduction, which would take a capacity of 0 for a full store and refuse
  // to start.
  setCapacity(1);
  if (!_producing) StartProduction();
}

void BRESOURCE::Repair() {
  BFOUNDATION::Repair();
  if (!_producing) StartProduction();
}

void BRESOURCE::Upgraded() {
  BFOUNDATION::Upgraded();
  // The new capacity comes first, so a harvester that stopped because it was full finds room and
  // starts again. One that is already producing keeps its current countdown.
  setCapacity(_lvl.Get());
  if (!_producing) StartProduction();
  if (GLOBAL::mode() == "build" && _lvl.Get() >= 3 && TUTORIAL::_stage() > TUTORIAL::kOverStage &&
      !BASE::isAshdeepMainYardOrOutpost())
    upgradedPopup();
}

void BRESOURCE::upgradedPopup() {
  const std::string nameText = name();
  const std::int64_t level = _lvl.Get();
  const auto& names = GLOBAL::_resourceNames();
  const std::string resourceText =
      _type >= 1 && static_cast<std::size_t>(_type) <= names.size() ? KEYS::Get(names[_type - 1]) : "";
  showBuildingBrag(KEYS::Get("pop_rupgraded_title", Json{{"v1", nameText}, {"v2", level}}),
                   KEYS::Get("pop_rupgraded_body", Json{{"v1", nameText}, {"v2", resourceText}}),
                   Json::array({"build-" + lower(_buildingProps ? _buildingProps->name : ""),
                                KEYS::Get("pop_rupgraded_streamtitle", Json{{"v1", level}, {"v2", nameText}}),
                                KEYS::Get("pop_rupgraded_streambody"), feedPicture(_type)}));
}

void BRESOURCE::Description() {
  BFOUNDATION::Description();
  const int levels = _buildingProps ? _buildingProps->levelCount() : 0;
  const std::int64_t level = _lvl.Get();
  if (level >= levels) return;
  // Gives the plain hourly rate: 30 per 60 seconds is 1800. Boost, yard bonus and damage are left
  // out, unlike in cycleAmount, and the altitude rule is applied to the hourly total.
  auto hourly = [&](std::int64_t l) {
    const double p = levelEntry(&catalogue::BuildingProps::produce, l).value_or(0),
                 c = levelEntry(&catalogue::BuildingProps::cycleTime, l).value_or(0);
    double h = c > 0 ? std::trunc(p / c * 3600) : 0;
    if (BASE::isOutpost()) h = AdjustProduction(GLOBAL::_currentCell(), h);
    return h;
  };
  _upgradeDescription =
      KEYS::Get("bdg_resource_upproduction", Json{{"v1", GLOBAL::FormatNumber(hourly(level))},
                                                  {"v2", GLOBAL::FormatNumber(hourly(level + 1))}}) +
      "<br>";
  if (!BASE::isOutpost())
    _upgradeDescription += KEYS::Get(
        "bdg_resource_upcapacity",
        Json{{"v1", GLOBAL::FormatNumber(levelEntry(&catalogue::BuildingProps::capacity, level).value_or(0))},
             {"v2",
              GLOBAL::FormatNumber(levelEntry(&catalogue::BuildingProps::capacity, level + 1).value_or(0))}});
}

int BRESOURCE::tickLimit() const {
  const int base = BFOUNDATION::tickLimit();
  if (BASE::isOutpost()) return base;
  if (static_cast<double>(_stored.Get()) < productionCapacity()) {
    const double span = static_cast<double>(cycleAmount()) * productionTimeout();
    return static_cast<int>(std::max(0.0, std::min<double>(span, base)));
  }
  return base;
}

void BRESOURCE::Tick(int seconds) {
  if (BASE::isOutpost()) {
    BFOUNDATION::Tick(seconds);
    tickOutpost();
  } else {
    tickMain(seconds);
  }
}

void BRESOURCE::tickMain(int seconds) {
  BFOUNDATION::Tick(seconds);
  // A running build, upgrade or fortify countdown holds production where it is; the cycle goes on
  // from the same point afterwards.
  if (anyCountdown()) return;
  // Below half health the cycle pauses too, but _producing and the countdown are kept, so it
  // resumes once health is back.
  _canFunction = health() >= maxHealth() * 0.5;
  if (!_canFunction) return;
  if (_producing) {
    runCycles(seconds);
  } else if (static_cast<double>(_stored.Get()) < productionCapacity() && health() > 0) {
    StartProduction();
  }
}

// Runs every whole cycle that fits in the seconds and carries the rest into the next cycle:
// the first cycle ends when the countdown runs out, each further one after the full length.
// The amount and the length stay the same within one call (health, level and the clock do
// not change), so the cycles are counted rather than run one by one.
void BRESOURCE::runCycles(std::int64_t remaining) {
  // With 30 seconds left, 100 to run and a length of 60, the first cycle ends at 30 and a second
  // at 90. That makes 2 cycles with 10 seconds over, so the countdown is set to 50.
  const std::int64_t left = _countdownProduce.Get();
  if (remaining <= 0) return;
  if (left > remaining) {
    _countdownProduce.Add(static_cast<double>(-remaining));
    return;
  }
  _countdownProduce.Set(0);
  if (_prefab != 0 || health() <= 0 || _lvl.Get() <= 0) return Produce();  // stops it
  const double amount = productionValue(), capacity = productionCapacity();
  const std::int64_t length = productionTimeout();
  const double stored = static_cast<double>(_stored.Get());
  std::int64_t after = remaining - left;  // seconds past the end of the first cycle
  // Cycles that fit: the first, then one per full length (none when a cycle has no length).
  const std::int64_t cycles = 1 + (length > 0 ? after / length : 0);
  // Cycles until the store is full (never, for an amount of 0 below the capacity).
  const double toFill = stored >= capacity ? 1
                        : amount > 0       ? std::ceil((capacity - stored) / amount)
                                           : static_cast<double>(cycles) + 1;
  if (static_cast<double>(cycles) >= toFill) {
    _stored.Set(capacity);
    _producing = false;
    return;
  }
  _stored.Set(stored + static_cast<double>(cycles) * amount);
  if (length <= 0) {
    _producing = false;  // no cycle length: it cannot start another cycle
    return;
  }
  after %= length;
  // No seconds over means a cycle ended exactly now, so the next one gets its full length instead
  // of a countdown of 0.
  _countdownProduce.Set(static_cast<double>(after == 0 ? length : length - after));
}

// The countdown drops by one per call, whatever number of seconds Tick was given, and restarts at
// 10 to 20. At zero health it still restarts but makes no parcel.
void BRESOURCE::tickOutpost() {
  _canFunction = health() >= 0;
  if (GLOBAL::_catchup()) return;
  _countdownProduce.Add(-1);
  if (_countdownProduce.Get() <= 0 && _canFunction) {
    if (health() > 0) ResourcePackages::Create(effectKind(_type), this, 1);
    _countdownProduce.Set(std::round(10 + cosmeticRandom().nextDouble() * 10));
  }
}

void BRESOURCE::StartProduction() {
  if (health() <= 0) return;
  if (static_cast<double>(_stored.Get()) >= productionCapacity()) {
    _producing = false;
    return;
  }
  // The length is fixed from the health at the start, so later damage or repair does not change
  // the countdown already running.
  const int length = productionTimeout();
  // A level without a cycle length could never end a cycle: it does not produce.
  if (length <= 0) {
    _producing = false;
    return;
  }
  _producing = true;
  _countdownProduce.Set(length);
}

// Ends one cycle: adds the amount up to the capacity, then starts the next cycle unless the store
// is full or the harvester cannot produce.
void BRESOURCE::Produce() {
  if (_prefab != 0 || health() <= 0 || _lvl.Get() <= 0) _producing = false;
  if (_producing) {
    const double filled =
        std::min(static_cast<double>(_stored.Get()) + productionValue(), productionCapacity());
    _stored.Set(filled);
    if (filled >= productionCapacity()) _producing = false;
  }
  if (_producing) StartProduction();
}

void BRESOURCE::Bank() {
  // Bank does not lower _stored itself; it hands this harvester to Fund along with the amount.
  const double amount =
      std::min(static_cast<double>(_stored.Get()),
               static_cast<double>(levelEntry(&catalogue::BuildingProps::capacity, _lvl.Get()).value_or(0)));
  if (!(amount > 0)) return;
  const double funded = BASE::Fund(_type, amount, false, this);
  // Nothing fitted: nothing was banked, so nothing is counted or reported either.
  if (!(funded > 0)) return;
  ResourcePackages::Create(effectKind(_type), this, amount);
  // Outside the tutorial half of the funded amount counts as points, rounded up: 25 gives 13.
  BASE::PointsAdd(TUTORIAL::isRunning() ? funded : std::ceil(funded * 0.5));
  BASE::CalcResources();
  // The counter holds the largest single banking so far, so smaller ones leave it and the quests
  // untouched.
  if (amount > static_cast<double>(QUESTS::counter("singleclickbank"))) {
    QUESTS::_global()["singleclickbank"] = amount;
    if (!GLOBAL::_catchup()) QUESTS::Check();
  }
  LOGGER::Stat(Json::array({32, _type, amount}));
}

void BRESOURCE::Update(bool force) {
  BFOUNDATION::Update(force);
  if (!GLOBAL::_render() && !force) return;
  // The icon marks a harvester that stands idle though fit to work, such as one with a full store.
  // _mcAlert is set exactly while the icon is attached, which stops it being added or removed
  // twice.
  const bool show = !_producing && GLOBAL::mode() == "build" && !anyCountdown() && health() > maxHealth() / 2;
  if (show && !_mcAlert && _spriteAlert) {
    _mcAlert = _spriteAlert;
    _mcAlert->setX(-3);
    _mcAlert->setY(-50);
    _mc->addChild(_mcAlert);
  } else if (!show && _mcAlert) {
    _mc->removeChild(_mcAlert);
    _mcAlert.reset();
  }
}

std::optional<value::Json> BRESOURCE::Export() {
  std::optional<Json> r = BFOUNDATION::Export();
  // Outposts save none of these entries, since Setup works out their store from health and ignores
  // them.
  if (!r || BASE::isOutpost()) return r;
  (*r)["st"] = _stored.Get();
  (*r)["pr"] = _producing ? 1 : 0;
  if (_countdownProduce.Get() > 0) (*r)["cP"] = _countdownProduce.Get();
  return r;
}

void BRESOURCE::Setup(const Json& record) {
  std::int64_t level = 1;
  if (auto it = record.find("l"); it != record.end() && !it->is_null()) {
    // The level is read straight from the record so that the capacity can be set ahead of the base
    // Setup. Missing, zero, non-finite or too large values leave it at 1.
    const double l = value::toNumber(*it);
    if (l != 0 && l <= 2147483647.0 && std::isfinite(l)) level = value::toInt64(l);
  }
  setCapacity(level);
  BFOUNDATION::Setup(record);
  auto whole = [&](const char* key) {
    auto it = record.find(key);
    return it == record.end() || it->is_null() ? 0.0 : std::trunc(value::toNumber(*it));
  };
  if (BASE::isOutpost()) {
    // Health is read after the base Setup. With a capacity of 1000, an outpost harvester holds 500
    // above half health, 250 at half or below, and nothing when destroyed.
    const double capacity = productionCapacity(), maximum = maxHealth();
    if (health() <= 0)
      _stored.Set(0);
    else if (maximum > 0 && health() / maximum <= 0.5)
      _stored.Set(std::trunc(0.25 * capacity));
    else
      _stored.Set(std::trunc(0.5 * capacity));
    _producing = true;
    _countdownProduce.Set(std::round(cosmeticRandom().nextDouble() * 10));
  } else {
    _stored.Set(whole("st"));
    // A missing entry reads as 0, so the harvester loads as stopped; a later main yard tick starts
    // it if there is room.
    _producing = whole("pr") != 0;
    _countdownProduce.Set(whole("cP"));
  }
  if (_stored.Get() < 0) {
    _stored.Set(0);
    LOGGER::Log("err", "Harvester storage < 0 mode: " + GLOBAL::mode());
  }
}

void BRESOURCE::harvesterTickFast() {
  if (GLOBAL::_render() && _animLoaded && !anyCountdown() && _producing && _canFunction) {
    const std::string& mode = GLOBAL::mode();
    const bool quiet = mode == "build" || mode == "help" || mode == "view";
    // In the quiet modes with no creeps about, the picture advances on every third frame as well
    // as every tenth; otherwise only on every tenth, which keeps the drawing cheaper.
    if ((quiet && _frameNumber % 3 == 0 && CREEPS::_creepCount() == 0) || _frameNumber % 10 == 0) AnimFrame();
  }
  ++_frameNumber;
}

}  // namespace qf
