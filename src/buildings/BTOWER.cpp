// The tower base: stats by level, the fire countdown, the target search, the damage factor,
// the turret's turn, the range ellipse, the building window's lines and the brag window.
#include "buildings/BTOWER.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "buildings/BuildingBrag.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {


// Stable and without scratch memory: a search sorts a handful of monsters every few steps.
template <class Before>
void sortTargetsStably(TargetsInRange& list, Before before) {
  // Insertion sort: an entry moves left only past those it strictly precedes, so equal distances
  // or health keep the query's order. `before` must therefore be a strict comparison, as `<=`
  // would swap equals.
  for (std::size_t i = 1; i < list.size(); ++i) {
    TargetInRange moving = std::move(list[i]);
    std::size_t j = i;
    for (; j > 0 && before(moving, list[j - 1]); --j) list[j] = std::move(list[j - 1]);
    list[j] = std::move(moving);
  }
}

std::string towerFeedKey(std::string name) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

BTOWER::BTOWER() { setAttackFlags(Targeting::getOldStyleTargets(0)); }

BTOWER::~BTOWER() = default;

// Mode 0 also keeps a kind from firing at the vacuum hose, since canShootVacuumHose turns it away.
int BTOWER::targetFlyerMode(int type) {
  switch (type) {
    case 21:   // sniper
    case 25:   // tesla
    case 132:  // magma
      return 1;
    case 115:  // flak
      return 2;
    default:   // cannon, laser, railgun, quake, Ashdeep cannon, spurtz, guard tower
      return 0;
  }
}

// Cells lower than 100 leave the range alone, so height never shortens it by that path. With an
// average altitude of 120, a cell of height 180 turns a range of 200 into 300.
int BTOWER::AdjustTowerRange(const IMapRoomCell* cell, int range) {
  if (MapRoomManager::instance().isInMapRoom2() && BASE::isOutpostMapRoom2Only() && cell && cell->cellHeight() >= 100)
    return value::toInt32(std::trunc(cell->cellHeight() * range / static_cast<double>(GLOBAL::_averageAltitude().Get())));
  return range;
}

std::string BTOWER::GetRandomString(const std::vector<std::string>& list) {
  if (list.empty()) return "";
  return list[static_cast<std::size_t>(cosmeticRandom().range(0, static_cast<int>(list.size())))];
}

// AdjustTowerRange makes its own outpost test, so passing this one does not by itself change the
// range.
int BTOWER::rangeHere(int range) {
  const bool adjusted = MapRoomManager::instance().isInMapRoom2() &&
                        (BASE::isOutpostMapRoom2Only() || GLOBAL::mode() == "wmattack") && GLOBAL::_currentCell();
  return adjusted ? AdjustTowerRange(GLOBAL::_currentCell(), range) : range;
}

// --- stats ---

const catalogue::StatLevel* BTOWER::statRow(int level) const {
  // The null result makes Props keep the combat values it had.
  if (!_buildingProps || !_buildingProps->stats || _buildingProps->stats->empty()) {
    LOGGER::Log("err", "BTOWER.Props: no stats for type " + std::to_string(_type));
    return nullptr;
  }
  const auto& rows = *_buildingProps->stats;
  if (static_cast<std::size_t>(level) > rows.size()) {
    // As building levels past the record: the last row stands, and the log says so.
    LOGGER::Log("err", "ILLEGAL TOWER LEVEL Type: " + std::to_string(_type) + " Level: " + std::to_string(level));
    return &rows.back();
  }
  // Rows count from 0 and levels from 1, so level must be at least 1 here; Props checks that
  // before calling.
  return &rows[static_cast<std::size_t>(level - 1)];
}

void BTOWER::Props() {
  const std::int64_t level = _lvl.Get();
  if (level > 0)
    if (const catalogue::StatLevel* row = statRow(static_cast<int>(level))) {
      // The cell's height is worked in here, so _range is already the final reach for searches and
      // the ellipse. Props has to run again whenever the level changes.
      _range = rangeHere(value::toInt32(row->range.value_or(0)));
      damageProperty->setValue(row->damage.value_or(0));
      _rate = value::toInt32(row->rate.value_or(0));
      _splash = value::toInt32(row->splash.value_or(0));
      _speed = value::toInt32(row->speed.value_or(0));
    }
  // This first wait is one _rate, while TickAttack reloads with twice that.
  _fireTick = _rate;
}

// --- battle ---

bool BTOWER::canAttack() const {
  return health() > 0 && _countdownBuild.Get() + _countdownUpgrade.Get() + _countdownFortify.Get() == 0;
}

// Measures from _position and counts a hose exactly at _range as reachable, unlike targetInRange,
// which measures from the footprint's centre and leaves the edge out.
bool BTOWER::canShootVacuumHose() const {
  const VacuumHose* hose = Vacuum::getHose();
  if (!hose || targetFlyerMode(_type) == 0) return false;
  const double dx = hose->x() - _position.x, dy = hose->y() - _position.y;
  return std::sqrt(dx * dx + dy * dy) <= _range;
}

bool BTOWER::targetInRange() const {
  const Point clip = GRID::FromISO(x(), y());
  // The conditional makes a temporary copy in both cases, and the reference keeps it alive to the
  // end of the function.
  const Rect& fp = _footprint.empty() ? Rect{} : _footprint.front();
  const Point centre{clip.x + fp.width / 2, clip.y + fp.height / 2};
  // Squared lengths are compared, which spares a square root per target. One target in reach is
  // enough, and handles whose monster is gone are skipped.
  const double reach = static_cast<double>(_range) * _range;
  for (const TargetCreep& t : _targetCreeps) {
    const MonsterBase* m = t.creep.get();
    if (!m) continue;
    const Point p = PATHING::FromISO(*m->_tmpPoint);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    if (dx * dx + dy * dy < reach) return true;
  }
  return false;
}

void BTOWER::FindTargets(int max, int priority) {
  const Rect& fp = _footprint.empty() ? Rect{} : _footprint.front();
  // Room for the whole crowd at once, so the kept lists don't grow search after search.
  creeps.reserve(static_cast<std::size_t>(std::max(CREEPS::_creepCount(), 0)));
  _targetCreeps.reserve(static_cast<std::size_t>(std::max(max, 0)));
  Targeting::getCreepsInRange(creeps, _range, {_position.x, _position.y + fp.height / 2},
                              Targeting::getOldStyleTargets(targetFlyerMode(_type)));
  // Cleared before the early return, so an empty search makes TickAttack search again at the next
  // expiry even though old entries remain in _targetCreeps.
  _hasTargets = false;
  if (creeps.empty()) return;
  switch (priority) {
    case 1: sortTargetsStably(creeps, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; }); break;
    case 2: sortTargetsStably(creeps, [](const TargetInRange& a, const TargetInRange& b) { return a.dist > b.dist; }); break;
    case 3: sortTargetsStably(creeps, [](const TargetInRange& a, const TargetInRange& b) { return a.hp > b.hp; }); break;
    case 4: sortTargetsStably(creeps, [](const TargetInRange& a, const TargetInRange& b) { return a.hp < b.hp; }); break;
    default: break;  // the grid query's order
  }
  _targetCreeps.clear();
  // Sorting came first, so the cut keeps the best by priority: with five found and a max of 1, one
  // is kept as a target while `creeps` still holds all five. A negative max counts as 0.
  const std::size_t kept = std::min(creeps.size(), static_cast<std::size_t>(std::max(max, 0)));
  for (std::size_t i = 0; i < kept; ++i) _targetCreeps.push_back({creeps[i].monster, creeps[i].dist, creeps[i].pos});
  _hasTargets = true;
}

// Once the limit is passed the whole crowd is divided, not just the excess: 150 adds 0 steps, 151
// adds 10 and 180 adds 12.
int BTOWER::crowdDelay() const {
  const int crowd = CREEPS::_creepCount();
  return crowd > kCrowd ? crowd / kCrowdStep : 0;
}

void BTOWER::search() {
  FindTargets(_maxTargets, _priority);
  // Set after the search and by assignment, so it replaces the reload TickAttack has just added.
  // With 180 monsters the next expiry is 42 steps away.
  _fireTick = kSearchDelay + crowdDelay();
}

// Damage falls with health but no lower than half: full health gives 1, half health 0.75. A
// maximum of 0 gives 1 and avoids the division.
double BTOWER::healthFactor() const {
  const double maximum = maxHealth();
  return maximum > 0 ? 0.5 + 0.5 * health() / maximum : 1;
}

double BTOWER::overdriveFactor() {
  return GLOBAL::_towerOverdrive().Get() >= GLOBAL::Timestamp() ? 1.25 : 1;
}

// Rounded down once, after all factors: 100 damage at half health under overdrive is 93.75, so 93.
int BTOWER::shotDamage() const { return value::toInt32(std::trunc(damage() * healthFactor() * overdriveFactor())); }

Point BTOWER::muzzle() const { return {x(), y() + _top}; }

void BTOWER::TickAttack() {
  // The countdown stands still while the tower cannot attack and goes on from the same value
  // afterwards.
  if (canAttack()) {
    --_fireTick;
    if (_fireTick <= 0) {
      // Added before the branches, so a plain shot waits the full reload (80 steps for a rate of
      // 40), while a search or a switch to the hose overwrites it below.
      _fireTick += _rate * 2;
      // An expiry that has to look for a target fires nothing; the shot comes at a later one. The
      // hose is considered only when no current monster is in range.
      if (!_targetVacuum && (!_hasTargets || !targetInRange())) {
        if (canShootVacuumHose()) {
          _targetVacuum = true;
          _fireTick = kSearchDelay;
        } else {
          _targetVacuum = false;
          search();
        }
      } else if (_targetVacuum) {
        // The hose is fetched anew for each shot because it may have gone since the last one.
        if (VacuumHose* hose = Vacuum::getHose())
          Fire(hose);
        else
          _targetVacuum = false;  // the next expiry searches
      } else {
        bool searchDue = false;
        // A shot may end a monster's life and file others: walk by index.
        for (std::size_t i = 0; i < _targetCreeps.size(); ++i) {
          MonsterBase* m = _targetCreeps[i].creep.get();
          // One target that is gone, dead, hidden or untargetable empties the whole list. That
          // ends the loop, so targets after it get no shot this time, and a fresh search follows.
          if (m && m->health() > 0 && m->isTargetable() && !m->invisible()) {
            Fire(m);
          } else {
            _targetCreeps.clear();
            searchDue = true;
          }
        }
        // A nonzero _retarget forces a search after the shots, and is cleared so that it counts
        // once.
        if (searchDue || _retarget != 0) {
          search();
          _retarget = 0;
        }
      }
    }
  }
  // Outside the canAttack test, so a jar's animation runs on while the tower is dead or under
  // work.
  if (_jarAnimation) TickJar();
}

void BTOWER::Fire(IAttackable* target) {
  // The crack frame shows the jar's health before this shot, as the jar's loss is applied in
  // damageJar.
  if (isJard()) UpdateJar();
  // The cast gives null for a target that is not a MonsterBase, which empties _target.
  _target = dynamic_cast<MonsterBase*>(target);
}

void BTOWER::Rotate() {
  Point aim;
  // Aiming at the hose turns the turret toward the town hall, not toward the hose's own position.
  if (_targetVacuum) {
    const BFOUNDATION* hall = GLOBAL::townHall();
    if (!hall) return;
    aim = GRID::FromISO(hall->_position.x, hall->_position.y);
  } else if (_hasTargets && !_targetCreeps.empty() && _targetCreeps.front().creep) {
    aim = PATHING::FromISO(*_targetCreeps.front().creep->_tmpPoint);
  } else {
    return;
  }
  const Point clip = GRID::FromISO(x(), y());
  const double degrees = std::trunc(std::atan2(aim.y - (clip.y + 35), aim.x - (clip.x + 35)) * 57.2957795);
  // A full turn is 32 frames of 11.25 degrees. An angle of -90 becomes 270 and gives frame 24; -1
  // becomes 359 and gives 31, so the index stays within 0 to 31.
  const int frame = value::toInt32(std::trunc((degrees < 0 ? degrees + 360 : degrees) / 11.25));
  // The turret is redrawn only when it turns; the image's arrival draws it through AnimFrame.
  if (frame != _animTick) {
    // Stored before the draw, because drawTurretFrame reads _animTick.
    _animTick = frame;
    drawTurretFrame();
  }
  ++_frameNumber;
}

void BTOWER::drawTurretFrame() {
  if (!GLOBAL::_render()) return;
  if (_anims[0].strip) _anims[0].tick = _animTick;
  BFOUNDATION::AnimFrame(false);
}

// --- building life ---

void BTOWER::Place(Event* event) {
  GLOBAL::_bTower() = this;
  BFOUNDATION::Place(event);
}

void BTOWER::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  GLOBAL::_bTower() = this;
  // Runs after the base has read the record, since the stats depend on the level.
  Props();
}

void BTOWER::Constructed() {
  BFOUNDATION::Constructed();
  Props();
}

void BTOWER::Upgraded() {
  BFOUNDATION::Upgraded();
  Props();
  if (inBuildMode() && !BASE::isAshdeepBuilding(_type) && !BASE::isAshdeepMainYardOrOutpost()) showBrag();
}

void BTOWER::RecycleC() {
  // The shared pointer is dropped only if it still names this tower; another tower placed or set
  // up later keeps its claim. Cancel does the same.
  if (GLOBAL::_bTower().get() == this) GLOBAL::_bTower() = nullptr;
  BFOUNDATION::RecycleC();
}

void BTOWER::Cancel() {
  if (GLOBAL::_bTower().get() == this) GLOBAL::_bTower() = nullptr;
  BFOUNDATION::Cancel();
}

std::string BTOWER::bragPicture() const {
  switch (_type) {
    case 21: return "build-sniper.png";
    case 25: return "build-lightning.png";
    case 23: return "build-laser.png";
    case 115: return "build-aerial.v2.png";
    case 118: return "build_railgun.png";
    default: return "build-cannon.png";
  }
}

void BTOWER::showBrag() {
  const std::string nameText = name();
  const std::int64_t level = _lvl.Get();
  showBuildingBrag(KEYS::Get("pop_tupgraded_title", Json{{"v1", nameText}, {"v2", level}}),
                   KEYS::Get("pop_tupgraded_body", Json{{"v1", nameText}}),
                   Json::array({"build-" + towerFeedKey(_buildingProps ? _buildingProps->name : ""),
                                KEYS::Get("pop_tupgraded_streamtitle", Json{{"v1", level}, {"v2", nameText}}),
                                KEYS::Get("pop_tupgraded_streambody"), bragPicture()}));
}

// Gives both rows or neither, so callers need to test only the first. With three levels and three
// rows, levels 1 and 2 give a pair and level 3 gives nulls.
std::pair<const catalogue::StatLevel*, const catalogue::StatLevel*> BTOWER::levelAndNextRows(int level) const {
  const int levels = _buildingProps ? _buildingProps->levelCount() : 0;
  if (level < 1 || level >= levels || !_buildingProps->stats) return {};
  const auto& rows = *_buildingProps->stats;
  if (static_cast<std::size_t>(level) >= rows.size()) return {};
  return {&rows[static_cast<std::size_t>(level - 1)], &rows[static_cast<std::size_t>(level)]};
}

bool BTOWER::shotSoundAndJar(const std::string& sound) {
  constexpr double kShotVolume = 0.8, kJarredShotVolume = 0.4;
  SOUNDS::Play(sound, isJard() ? kJarredShotVolume : kShotVolume);
  if (!isJard()) return false;
  // Passes the raw damage, since damageJar applies the health factor itself; shotDamage here would
  // count health and overdrive twice. The result stays true even if this shot breaks the jar.
  damageJar(damage(), overdriveFactor());
  return true;
}

std::string BTOWER::upgradeLines(int level) const {
  const auto [nowRow, nextRow] = levelAndNextRows(level);
  if (!nowRow) return "";
  const catalogue::StatLevel& now = *nowRow;
  const catalogue::StatLevel& next = *nextRow;
  const auto whole = [](const std::optional<double>& v) { return value::toInt32(v.value_or(0)); };
  // Damage times 40 over the rate, rounded down: 100 damage at a rate of 30 gives 133. A rate of 0
  // or less gives 0 instead of dividing.
  const auto perSecond = [](const catalogue::StatLevel& row) {
    const double rate = row.rate.value_or(0);
    return rate > 0 ? value::toInt32(std::trunc(row.damage.value_or(0) * (40 / rate))) : 0;
  };
  std::string lines;
  // Both ranges go through rangeHere, so the window shows what the tower reaches at this yard, not
  // the bare row values.
  const int rangeNow = rangeHere(whole(now.range)), rangeNext = rangeHere(whole(next.range));
  if (rangeNext > rangeNow)
    lines += KEYS::Get("bdg_tower_rangeupgrade", Json{{"v1", rangeNow}, {"v2", rangeNext}}) + "<br>";
  if (perSecond(next) > perSecond(now))
    lines += KEYS::Get("bdg_tower_damageupgrade", Json{{"v1", perSecond(now)}, {"v2", perSecond(next)}}) + "<br>";
  if (whole(next.splash) > whole(now.splash))
    lines += KEYS::Get("bdg_tower_explosionupgrade", Json{{"v1", whole(now.splash)}, {"v2", whole(next.splash)}}) +
             "<br>";
  return lines;
}

std::string BTOWER::increaseLines(int level) const {
  const auto [nowRow, nextRow] = levelAndNextRows(level);
  if (!nowRow) return "";
  const catalogue::StatLevel& now = *nowRow;
  const catalogue::StatLevel& next = *nextRow;
  std::string lines;
  const int rangeNow = rangeHere(value::toInt32(now.range.value_or(0)));
  const int rangeNext = rangeHere(value::toInt32(next.range.value_or(0)));
  if (rangeNext > rangeNow)
    lines += KEYS::Get("building_rangeincrease", Json{{"v1", rangeNow}, {"v2", rangeNext}}) + "<br>";
  // Compares the rows' damage as it stands, without the rate that upgradeLines works in.
  const int damageNow = value::toInt32(now.damage.value_or(0)), damageNext = value::toInt32(next.damage.value_or(0));
  if (damageNext > damageNow)
    lines += KEYS::Get("building_dpsincrease", Json{{"v1", damageNow}, {"v2", damageNext}}) + "<br>";
  return lines;
}

int BTOWER::targetFacing(double offset, double degreesPerFrame) const {
  if (!_hasTargets || _targetCreeps.empty()) return -1;
  const MonsterBase* first = _targetCreeps.front().creep.get();
  if (!first) return -1;
  const Point aim = PATHING::FromISO(*first->_tmpPoint);
  const Point clip = GRID::FromISO(x(), y());
  // The offset is added before rounding, and only a negative sum is wrapped. An angle of -90 with
  // offset 0 becomes 270, which is frame 27 at 10 degrees per frame.
  double degrees = std::trunc(std::atan2(aim.y - (clip.y + 35), aim.x - (clip.x + 35)) * 57.2957795 + offset);
  if (degrees < 0) degrees += 360;
  return value::toInt32(std::trunc(degrees / degreesPerFrame));
}

void BTOWER::Description() {
  BFOUNDATION::Description();
  // Replaces whatever the base left there, and is empty at the last level or when nothing listed
  // improves.
  _upgradeDescription = upgradeLines(static_cast<int>(_lvl.Get()));
}

// --- the range ellipse ---

void BTOWER::Over(Event&) { _rangeEllipse.Over(*this, _range); }

void BTOWER::Out(Event&) { _rangeEllipse.Out(); }

void BTOWER::RangeIndicator() { _rangeEllipse.Draw(*this, _range); }

void BTOWER::clear() {
  _rangeEllipse.clear();
  BFOUNDATION::clear();
}

}  // namespace qf
