/*
 * Carries a yard building through its life: taking its properties from the catalogue, loading and
 * saving its yard record, advancing its repair and countdowns, and taking it out of the yard.
 * Setup restores the state that Export wrote and asks the worker queue to take up an unfinished
 * job again. Tick then moves that job on and calls the finishing step, such as Constructed or
 * Repaired, before Update refreshes the queue text and the picture. The queue knows a job by
 * "building" plus the id, so the id has to be set before any of these run. Handles elsewhere share
 * the building's token, which is emptied when the building goes.
 */
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "buildings/BMUSHROOM.hpp"
#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/debug/Console.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

using Json = value::Json;

// --- plain-member access ---

double bfoundation::Coordinate::get() const { return vertical_ ? owner_->_mc->y() : owner_->_mc->x(); }
// The position has no storage of its own: reading and writing x or y goes through to the clip, so
// _mc has to exist first.
bfoundation::Coordinate& bfoundation::Coordinate::operator=(double v) {
  if (vertical_)
    owner_->_mc->setY(v);
  else
    owner_->_mc->setX(v);
  return *this;
}
double bfoundation::HealthValue::get() const {
  return maximum_ ? owner_->maxHealthProperty->value() : static_cast<double>(owner_->_health.Get());
}
// Writes to the maximum or the current health, depending on which of the two this object stands
// for; setting one does not clamp the other.
bfoundation::HealthValue& bfoundation::HealthValue::operator=(double v) {
  if (maximum_)
    owner_->maxHealthProperty->setValue(v);
  else
    owner_->_health.Set(v);
  return *this;
}

// --- construction ---

BFOUNDATION::BFOUNDATION()
    : damageProperty(std::make_unique<CModifiableProperty>(CModifiableProperty::kLargest,
                                                           -CModifiableProperty::kLargest,
                                                           CModifiableProperty::kLargest)) {
  // Not 0, because 0 health counts as destroyed in tickLimit and Update; Setup puts the real value
  // in later.
  _health.Set(1);
  _blockRecycle = BASE::isOutpostOrAshdeepOutpost();
  // The scene refreshes the buildings' layers after the camera moves or the view is resized.
  if (!MAP::hooks().updateAllRasterData) MAP::hooks().updateAllRasterData = [] { updateAllRasterData(); };
}

// The handle keeps the shared token and not the building's address, so it learns when the building
// is gone. A null building leaves the token as it was by default.
BuildingHandle::BuildingHandle(BFOUNDATION* building) {
  if (building) token_ = building->m_token;
}

BFOUNDATION::~BFOUNDATION() {
  // The layers must not outlive the building on the renderer's lists.
  *m_token = nullptr;
  m_slot.release();
  clearRasterData();
}

// Logs the failure with a stack trace, then shows the halt text; SetProps returns through it at
// the first thing that is lacking.
void BFOUNDATION::failSetProps(const std::string& word, const std::string& haltText, const std::string& message) {
  LOGGER::Log("err", "BFOUNDATION.SetProps:  " + word + " | " + message + " | " + Console::getStackTrace());
  GLOBAL::ErrorMessage(haltText);
}

// The footprint has to be filled in before this runs, as derived constructors do, because an empty
// one ends the setup. The layer holders are made before the record is checked, so they exist even
// for a type the catalogue does not know.
void BFOUNDATION::SetProps() {
  const auto* table = GLOBAL::_buildingProps();
  if (!table) return failSetProps("buildingprops", "BFOUNDATION.SetProps buildingprops", "no building table");
  _buildingProps = GLOBAL::buildingRecord(_type);
  if (_footprint.empty())
    return failSetProps("mcfootprint 1", "BFOUNDATION.SetProps mcfootprint1", "no footprint rectangle");
  // Layer holders: visibility switches of the layers, never taking the pointer.
  for (SpritePtr* holder : {&topContainer, &animContainer, &anim2Container, &anim3Container,
                            &_fortFrontContainer, &_fortBackContainer}) {
    *holder = std::make_shared<Sprite>();
    (*holder)->setMouseEnabled(false);
    (*holder)->setMouseChildren(false);
  }
  if (!_buildingProps)
    return failSetProps("size/class", "BFOUNDATION.SetProps:  size/class",
                        "no record for type " + std::to_string(_type));
  _size = _buildingProps->size.value_or(0);
  _class = _buildingProps->type.value_or("");
  const Rect& first = _footprint.front();
  // The footprint picture is the projected rectangle: (width + height) / 2 high.
  const double pictureHeight = (first.width + first.height) / 2;
  // Half the picture's height, rounded down to a multiple of ten. A 90 by 90 footprint is 90 high:
  // 90 / 20 is 4.5, cut to 4, which gives an offset of 40.
  _mouseOffset = {0, std::trunc(pictureHeight / 20) * 10};
  _middle = value::toInt32(first.height * 0.5);
  if (_buildingProps->isUntargetable.value_or(false)) targetableStatus = 1;
  if (_buildingProps->isImmobile.value_or(false)) moveSpeedProperty->setValue(0);
}

// --- getters ---

int BFOUNDATION::damage() const { return value::toInt32(std::trunc(damageProperty->value())); }

std::string BFOUNDATION::name() const {
  std::string out;
  nameInto(out);
  return out;
}

// Writes into the caller's string; without a record it is emptied, so no earlier name stays in it.
void BFOUNDATION::nameInto(std::string& out) const {
  if (_buildingProps)
    KEYS::FillInto(out, _buildingProps->name, {});
  else
    out.clear();
}

// Gives 0 when the record, or its health for this level, is missing; callers have to cope with a
// maximum of 0.
double BFOUNDATION::recordMaxHealth(std::int64_t level) const {
  if (!_buildingProps) return 0;
  const auto hp = catalogue::BuildingProps::atLevel(_buildingProps->hp, static_cast<int>(level));
  return hp.value_or(0);
}

int BFOUNDATION::recordRepairTime(std::int64_t level) const {
  if (!_buildingProps) return 0;
  return catalogue::BuildingProps::atLevel(_buildingProps->repairTime, static_cast<int>(level)).value_or(0);
}

// Health given back per second. The repair time is capped at 3600 and the rate rounded up, so even
// a repair from 0 fits within an hour. With a maximum of 10000 and a repair time of 7200, 10000 /
// 3600 is 2.78, so the rate is 3 and the repair takes 3334 seconds.
double BFOUNDATION::repairRate() const {
  const double seconds = std::min(3600, recordRepairTime(_lvl.Get()));
  const double maximum = maxHealth();
  // No repair time or no health to give back: nothing per second, never a division by 0.
  if (!(seconds > 0) || !(maximum > 0)) return 0;
  return std::ceil(maximum / seconds);
}

// --- class operations ---

void BFOUNDATION::updateAllRasterData() {
  ++shared().rasterRefreshes;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) b->updateRasterData();
}

// Collects the records, the health of damaged buildings and a key made of the positions. It also
// has side effects: it refreshes the shared health totals and BASE's damage percentage.
BuildingSaveData BFOUNDATION::getBuildingSaveData() {
  BuildingSaveData out;
  double hpSum = 0, maxSum = 0;
  bool sawCore = false;
  const bool homeBuild = BASE::isMainYardOrAshdeepMainYard() && GLOBAL::mode() == "build";
  // An export must not see buildings added meanwhile.
  BFOUNDATION* carried = GLOBAL::_newBuilding().get();
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (dynamic_cast<BMUSHROOM*>(b)) continue;
    // A new building on the pointer is not in the yard yet and has taken no id: its record
    // would take the place of the building whose id is 0 (a town hall).
    if (b && b == carried) continue;
    if (dynamic_cast<ICoreBuilding*>(b)) sawCore = true;
    const std::string id = std::to_string(b->_id);
    // Spent traps and run-out buildings of type 53 are noted with health 0 and get no record, so
    // they are not saved as standing. They stay out of the health totals too.
    if ((dynamic_cast<BTRAP*>(b) && b->_fired) || (b->_type == 53 && b->_expireTime < GLOBAL::Timestamp())) {
      out.damagedHealth[id] = 0;
      continue;
    }
    const double health = b->health(), maximum = b->maxHealth();
    // Walls do not count towards the damage percentage, but their damage and records are still
    // saved below.
    if (!dynamic_cast<BWALL*>(b)) {
      // In build mode at home each building counts at full health, so the percentage comes out as
      // 0 there whatever the damage.
      hpSum += homeBuild ? maximum : health;
      maxSum += maximum;
    }
    if (health < maximum) out.damagedHealth[id] = static_cast<std::int64_t>(std::trunc(health));
    if (std::optional<Json> record = b->Export()) {
      // Appends X + Y as text for each exported building: one at (10, 20) followed by one at (-40,
      // 5) adds 30 and then -35. The key therefore depends on the order of the snapshot as well as
      // on the positions.
      out.positionKey += value::numberToText(value::toNumber((*record)["X"]) + value::toNumber((*record)["Y"]));
      out.records[id] = std::move(*record);
    }
  }
  if (!sawCore) LOGGER::Log("err", "User missing TownHall upon save");
  shared().totalBuildingHP = hpSum;
  shared().totalBuildingMaxHP = maxSum;
  // With 1500 of 2000 health left, 100 / 2000 * 1500 is 75, so the yard is 25 percent damaged. A
  // yard with nothing to count gives 0 and avoids the division.
  BASE::_percentDamaged() = maxSum == 0 ? 0 : value::toInt32(std::trunc(100 - (100 / maxSum) * hpSum));
  return out;
}

// --- the yard record ---

namespace {

// A number of the record; none when the key is absent or null.
std::optional<double> num(const Json& record, const char* key) {
  // Keeps a missing value apart from a stored 0, which Setup needs for "hp": missing means full
  // health, 0 means destroyed.
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::nullopt;
  return value::toNumber(*it);
}
double numOr0(const Json& record, const char* key) { return num(record, key).value_or(0); }
std::string text(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : value::toText(*it);
}

}  // namespace

// Writes a sparse record: most fields are left out at their default value, and Setup reads a
// missing key as that same default. A change to a default has to be made in both methods.
std::optional<Json> BFOUNDATION::Export() {
  Json r = Json::object();
  // The building's position is in screen space, while the record holds yard coordinates; Setup
  // converts back with ToISO.
  const Point yard = GRID::FromISO(x, y);
  r["X"] = value::toInt32(yard.x);
  r["Y"] = value::toInt32(yard.y);
  r["id"] = _id;
  r["t"] = _type;
  // Level 1 is what Setup assumes when the key is missing. A building still under construction is
  // at level 0, and that is written.
  if (_lvl.Get() != 1) r["l"] = _lvl.Get();
  // The prefab number matters only during the build, since Constructed clears it.
  if (_countdownBuild.Get() > 0) {
    r["cB"] = _countdownBuild.Get();
    if (_prefab != 0) r["prefab"] = _prefab;
  }
  if (_countdownUpgrade.Get() > 0) r["cU"] = _countdownUpgrade.Get();
  if (_countdownRebuild.Get() > 0) r["cR"] = _countdownRebuild.Get();
  if (_countdownFortify.Get() > 0) r["cF"] = _countdownFortify.Get();
  if (_repairing > 0) r["rE"] = 1;
  if (_fortification.Get() > 0) r["fort"] = _fortification.Get();
  if (_threadid != 0) r["ti"] = _threadid;
  if (_senderid != 0) r["sid"] = _senderid;
  if (!_senderName.empty()) r["snm"] = _senderName;
  if (!_senderPic.empty()) r["spc"] = _senderPic;
  if (!_subject.empty()) r["sbj"] = _subject;
  if (_productionStage.Get() > 0) r["rPS"] = _productionStage.Get();
  if (_countdownProduce.Get() > 0) r["rCP"] = _countdownProduce.Get();
  if (!_inProduction.empty()) r["rIP"] = _inProduction;
  // In map room 3 the record leaves the damage out, except in the Ashdeep yards. The
  // damaged-health list of getBuildingSaveData holds it in either case.
  if (health() < maxHealth() && (!MapRoomManager::instance().isInMapRoom3() || BASE::isAshdeepMainYardOrOutpost()))
    r["hp"] = static_cast<std::int64_t>(std::trunc(health()));
  if (!_helpList.empty() && (isBuilding() || isUpgrading() || _countdownFortify.Get() > 0)) r["hl"] = _helpList;
  return r;
}

// Brings a loaded level and fortification back into range and logs what it changed. A level above
// the record's count drops to the top one, a negative level becomes 1 and a negative fortification
// 0. If the level count is unknown there is no upper limit.
void BFOUNDATION::clampToRecord() {
  const int levels = _buildingProps ? _buildingProps->levelCount() : 0;
  const std::int64_t level = _lvl.Get();
  if (levels > 0 && level > levels) {
    LOGGER::Log("err", "BFOUNDATION.Setup: level " + std::to_string(level) + " above the " +
                           std::to_string(levels) + " levels of type " + std::to_string(_type));
    _lvl.Set(levels);
  } else if (level < 0) {
    LOGGER::Log("err", "BFOUNDATION.Setup: level " + std::to_string(level) + " of type " + std::to_string(_type));
    _lvl.Set(1);
  }
  if (_fortification.Get() < 0) {
    LOGGER::Log("err", "BFOUNDATION.Setup: fortification " + std::to_string(_fortification.Get()) + " of type " +
                           std::to_string(_type));
    _fortification.Set(0);
  }
}

// The order matters: the level is settled first, the maximum health follows from it, and the
// health is clamped to that maximum. The building is placed before its unfinished job is queued,
// as a refused job may recycle it at once.
void BFOUNDATION::Setup(const Json& record) {
  _type = value::toInt32(numOr0(record, "t"));
  _id = value::toUint32(numOr0(record, "id"));
  const Point at = GRID::ToISO(numOr0(record, "X"), numOr0(record, "Y"), 0);
  x = at.x;
  y = at.y;
  _position = at;

  std::optional<double> l = num(record, "l");
  if (_type == 112) l = 1;
  // A missing level, 0, or one too large for an int becomes 1; a fraction is cut, so 2.7 gives 2.
  // A negative level gets through here and is caught by clampToRecord.
  _lvl.Set(l && *l != 0 && *l <= 2147483647.0 ? std::trunc(*l) : 1);
  ++BASE::_buildingCount();

  _countdownBuild.Set(numOr0(record, "cB"));
  const double prefab = numOr0(record, "prefab");
  // The prefab number is also the level the building will have. A record with prefab 3 and no time
  // left starts at level 3 with the whole prefab build time for that level.
  if (prefab != 0) {
    _prefab = value::toInt32(prefab);
    _lvl.Set(_prefab);
    if (_countdownBuild.Get() == 0 && _buildingProps)
      _countdownBuild.Set(static_cast<double>(_buildingProps->prefabBuildTime(_prefab)));
  }
  _countdownUpgrade.Set(numOr0(record, "cU"));
  _countdownRebuild.Set(numOr0(record, "cR"));
  const double fort = numOr0(record, "fort");
  // Capped before the countdown below is read, so a fortify job left over at the top level is
  // dropped.
  _fortification.Set(fort != 0 ? std::min<double>(fort, QFNConfig::k_sMAX_FORTIFICATION_LEVEL) : 0);
  clampToRecord();
  const double cF = numOr0(record, "cF");
  _countdownFortify.Set(cF != 0 && _fortification.Get() < QFNConfig::k_sMAX_FORTIFICATION_LEVEL ? cF : 0);
  _repairing = numOr0(record, "rE") > 0 ? 1 : 0;

  _productionStage.Set(numOr0(record, "rPS"));
  _countdownProduce.Set(numOr0(record, "rCP"));
  if (std::string rip = text(record, "rIP"); !rip.empty()) _inProduction = rip == "C100" ? "C12" : rip;

  if (auto hl = record.find("hl"); hl != record.end() && hl->is_array()) {
    _helpList.clear();
    for (const Json& h : *hl) _helpList.push_back(value::toInt64(h));
  }
  if (double ti = numOr0(record, "ti"); ti != 0) _threadid = value::toInt64(ti);
  if (double sid = numOr0(record, "sid"); sid != 0) _senderid = value::toInt64(sid);
  if (std::string s = text(record, "snm"); !s.empty()) _senderName = s;
  if (std::string s = text(record, "spc"); !s.empty()) _senderPic = s;
  if (std::string s = text(record, "sbj"); !s.empty()) _subject = s;

  // An ordinary building has no level until Constructed gives it 1; a prefab keeps its level
  // throughout. This has to come before the maximum health is looked up.
  if (_countdownBuild.Get() > 0 && _prefab == 0) _lvl.Set(0);
  _hpLvl = static_cast<int>(_lvl.Get());
  maxHealthProperty->setValue(recordMaxHealth(_lvl.Get()));
  // With a maximum of 100, a stored 120.9 becomes 100 and a stored -5 becomes 0. The inner max
  // keeps the upper bound from falling below the lower one.
  if (std::optional<double> hp = num(record, "hp"))
    _health.Set(std::clamp(std::trunc(*hp), 0.0, std::max(0.0, maxHealth())));
  else
    _health.Set(maxHealth());
  // Also covers traps: a fired trap is saved with health 0 and comes back as fired.
  if (_health.Get() == 0) {
    _destroyed = true;
    _fired = true;
  }
  Description();
  _constructed = _countdownBuild.Get() == 0;
  if (_lvl.Get() == 0 && _countdownBuild.Get() == 0) _lvl.Set(1);
  // The second cost area grows with the level: at level 3 it costs 100 + 25 * 3 = 175.
  if (_type == 17 && _gridCost.size() > 1) _gridCost[1].second = value::toInt32(100 + 25 * _lvl.Get());
  PlaceB();

  const std::string job = "building" + std::to_string(_id);
  // Tick counts down only with both flags set. The worker flag is set here just for a catch-up,
  // where the countdown has to move at once.
  auto takeJob = [&]() {
    if (!QUEUE::Add(job, this)) return false;
    _hasResources = true;
    if (GLOBAL::_catchup()) _hasWorker = true;
    return true;
  };
  KeepPictureSizes();  // what a battle's shots aim by, measured before its steps
  // At most one job is taken up, with building ahead of upgrading and fortifying. If the queue
  // refuses, a half-built building is recycled, while an upgrade or fortification is merely
  // cancelled and the building stays. A prefab needs no place in the queue.
  if (_countdownBuild.Get() > 0) {
    if (_prefab != 0) {
      _hasResources = true;
      _hasWorker = true;
    } else if (!takeJob()) {
      RecycleC();
    }
  } else if (_countdownUpgrade.Get() > 0) {
    if (!takeJob()) UpgradeCancelB();
  } else if (_countdownFortify.Get() > 0) {
    if (!takeJob()) FortifyCancelB();
  } else {
    reportLevel(_class == "resource");
  }
}

// --- placing, release and the neighbours' operations ---

void BFOUNDATION::clear() {
  // The hook runs first, while the clips, the layers and the registration are still there for it
  // to use. The token is emptied further down, so handles read as none from then on, even if the
  // object itself lives a little longer.
  if (auto& hook = shared().onClear) hook(*this);
  // Nothing may reach the building through the pointer any more: its handlers go, and the
  // hit shape and footprint leave the scene, so a click where it stood finds nothing.
  removeAllHandlers();
  for (const ClipPtr& shape : {_mcHit, _mcFootprint})
    if (shape)
      if (auto parent = shape->parent()) parent->removeChild(shape);
  BuildingOverlay::clearBuilding(*this);
  if (GLOBAL::_selectedBuilding() == this) GLOBAL::_selectedBuilding() = nullptr;
  if (_mcBase)
    if (auto parent = _mcBase->parent()) parent->removeChild(_mcBase);
  if (auto parent = _mc->parent()) parent->removeChild(_mc);
  // Layers and animation go; image arrivals after this find nothing.
  detachTickFast();
  RenderClear(false);
  for (AnimStrip& a : _anims) a = {};
  clearRasterData();
  *m_token = nullptr;
  m_slot.release();
  _imageCallbackHelpers.clear();
  m_shadowBMD.reset();
  // Leaves the registry before the base class clears, so loops over the instances no longer meet a
  // building that is half taken apart.
  InstanceManager::removeInstance(*this);
  GameObject::clear();
}

// --- the clock ---

void BFOUNDATION::reportLevel(bool harvester) {
  // Reports up to three quest values: a type 3 harvester at level 4 sends 4 under "blvl", "b3lvl"
  // and "brlvl".
  const auto level = static_cast<double>(_lvl.Get());
  QUESTS::Check("blvl", level);
  QUESTS::Check("b" + std::to_string(_type) + "lvl", level);
  if (harvester) QUESTS::Check("brlvl", level);
}

// The longest step this building may be given at once. It ends at the nearest countdown, so with
// 40 seconds of building left and a higher TICK_LIMIT the answer is 40, and the finishing step
// falls on its proper second. A destroyed building that is not being repaired has its countdowns
// standing still, so they do not shorten the step.
int BFOUNDATION::tickLimit() const {
  if (_health.Get() == 0 && _repairing == 0) return TICK_LIMIT;
  std::int64_t limit = TICK_LIMIT;
  for (const SecNum* c : {&_countdownBuild, &_countdownUpgrade, &_countdownFortify})
    if (c->Get() > 0) limit = std::min(limit, c->Get());
  return static_cast<int>(limit);
}

// Repair comes before all other work: the countdowns wait until health is full, and they need a
// worker and resources as well. Only one of them moves per call.
void BFOUNDATION::Tick(int seconds) {
  if (_countdownBuild.Get() + _countdownUpgrade.Get() + _countdownFortify.Get() + _repairing > 0) {
    if (_repairing == 1) {
      const double rate = repairRate();
      // The gain covers the whole step: at a rate of 3, a step of 10 seconds adds 30.
      _health.Add(rate * seconds);
      // Without a rate nothing could ever finish it: it ends at once.
      if (!(rate > 0) || health() >= maxHealth()) Repaired();
    } else if (health() >= maxHealth() && _hasWorker && _hasResources) {
      if (_countdownUpgrade.Get() > 0) {
        // Add hands back the new value, so the finishing step runs in the same call that brings
        // the countdown to 0 or below.
        if (_countdownUpgrade.Add(-seconds) <= 0) Upgraded();
      } else if (_countdownBuild.Get() > 0) {
        if (_countdownBuild.Add(-seconds) <= 0) Constructed();
      } else if (_countdownFortify.Get() > 0) {
        if (_countdownFortify.Add(-seconds) <= 0) Fortified();
      }
    }
  }
  Update();
}

// Does nothing while drawing is off, as in a catch-up step, unless forced. The queue line shows
// one job, chosen with repair first, then building, upgrading and fortifying.
void BFOUNDATION::Update(bool force) {
  if (!GLOBAL::_render() && !force) return;
  const std::string job = "building" + std::to_string(_id);
  auto line = [&](const char* key, std::int64_t seconds) {
    QUEUE::Update(job, KEYS::Get(key), GLOBAL::ToTime(static_cast<double>(seconds), true));
  };
  if (_repairing == 1) {
    _repairTime = static_cast<int>(getEstimatedRepairTimeRemaining());
    line("ui_worker_stacktitle_repairing", _repairTime);
  } else if (_countdownBuild.Get() > 0) {
    line("ui_worker_stacktitle_building", _countdownBuild.Get());
  } else if (_countdownUpgrade.Get() > 0) {
    line("ui_worker_stacktitle_upgrading", _countdownUpgrade.Get());
  } else if (_countdownFortify.Get() > 0) {
    line("ui_worker_stacktitle_fortifying", _countdownFortify.Get());
  }
  // Zero health is tested first, so a destroyed building is not drawn as a damaged one.
  if (health() <= 0)
    Render(k_STATE_DESTROYED);
  else if (isCriticallyDamaged())
    Render(k_STATE_DAMAGED);
  else
    Render(k_STATE_DEFAULT);
  if (_class != "mushroom") BuildingOverlay::Update(*this, force);
}

// Ends the build, whether the countdown ran out or a decoration was just placed. The level is set
// before the resources and quests are worked out, because both may look at it.
void BFOUNDATION::Constructed() {
  if (BASE::isOutpostOrAshdeepOutpost()) _blockRecycle = true;
  _countdownBuild.Set(0);
  _constructed = true;
  // Prefabs and totems arrive with a level of their own, which a reset to 1 would lose. Clearing
  // the prefab number makes later calls treat the building as an ordinary one.
  if (_prefab == 0 && !isTotem2(_type)) {
    _lvl.Set(1);
    _hpLvl = 1;
  } else {
    _prefab = 0;
  }
  BASE::CalcResources();
  reportLevel(_type < 5);
  if (_buildingProps) BASE::PointsAdd(static_cast<double>(_buildingProps->constructionPoints()));
  Description();
  // Gives the place in the queue back; without this the finished job would go on holding it.
  QUEUE::Remove("building" + std::to_string(_id), true, this);
  LOGGER::Stat(Json::array({6, _type}));
  Update();
}

}  // namespace qf
