// What every monster does each step apart from its components: the base state tick,
// drawing and its renderer entry, the shared mode changes, the building search by target
// group with its hunting branch, and the path requests with the rule that takes an answer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/EFFECTS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scratch.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/StepClock.hpp"
#include "shell/interfaces/ILootable.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Creature ids are told apart by length first: most comparisons end there.
using namespace std::string_view_literals;

namespace {

// Degrees in one radian: atan2 results are multiplied by it, and angles are divided by it before
// cos and sin.
constexpr double kDegrees = 57.2957795;

// An overdrive's glow is due for a refresh once its end time has passed (0: none).
bool passed(const SecNum& endTime) {
  const std::int64_t end = endTime.Get();
  return end == 0 || end < GLOBAL::Timestamp();
}

// An end time of 0 counts as passed, so this is false only while all three overdrives have an end
// that is not yet behind the clock.
bool anyPassed(const SecNum& a, const SecNum& b, const SecNum& c) { return passed(a) || passed(b) || passed(c); }

bool isBunkerType(int type) { return type == 22 || type == 128; }

// Monsters held or sent out: a bunker that defends.
bool manned(const BFOUNDATION& b) {
  // A building that is not a Bunker object gives a null cast and counts as not manned.
  const auto* bunker = dynamic_cast<const Bunker*>(&b);
  return bunker && (bunker->_used > 0 || bunker->_monstersDispatchedTotal > 0);
}

// A building may have no footprint; the zero rectangle then stands in, so callers can read width
// and height without a test.
Rect firstFootprint(const BFOUNDATION& b) { return b._footprint.empty() ? Rect{} : b._footprint.front(); }

struct Candidate {
  BFOUNDATION* building;
  double distance;
};


// Appends to `out` in map order and leaves earlier entries alone. That order matters later: of two
// equally distant buildings, the one listed first wins.
template <class Test>
void collect(std::vector<Candidate>& out, const base::BuildingMap& list, Point monster, Test&& test) {
  for (const auto& [key, b] : list) {
    (void)key;
    if (!b || !test(*b)) continue;
    // Both points must be in grid units, so the caller converts the monster's position before it
    // calls.
    const Point g = GRID::FromISO(b->_position.x, b->_position.y + b->_middle);
    const double d = std::hypot(monster.x - g.x, monster.y - g.y) - b->_middle;
    // The distance is cut to a whole number after _middle is taken off: 120.7 with a _middle of 20
    // is stored as 100. Near-equal buildings therefore tie often, and list order decides.
    out.push_back({b, std::trunc(d)});
  }
}

// The answer goes with each path request. Any behaviour not listed here, Attack and Retreat
// included, ignores walls only when the monster jumps.
bool ignoresWalls(const MonsterBase& m) {
  switch (m._behaviour.kind()) {
    case Behaviour::Juice:
    case Behaviour::Housing:
    case Behaviour::Pen:
    case Behaviour::Defend:
    case Behaviour::Feed:
    case Behaviour::Decoy:
      return true;
    default:
      return m._movement == Movement::Jump;
  }
}

}  // namespace

// --- the step ---

bool MonsterBase::tickState(int n) {
  (void)n;
  // Counted even in steps that draw nothing; renderBurrow spaces its dust by this number.
  ++_frameNumber;
  if (!m_containerFilters.empty()) {
    bool due = false;
    if (!_friendly)
      due = anyPassed(GLOBAL::_attackerMonsterOverdrive(), GLOBAL::_attackerMonsterDefenseOverdrive(),
                      GLOBAL::_attackerMonsterSpeedOverdrive());
    else if (GLOBAL::mode() == "build")
      due = anyPassed(GLOBAL::_playerMonsterOverdrive(), GLOBAL::_playerMonsterDefenseOverdrive(),
                      GLOBAL::_playerMonsterSpeedOverdrive());
    else
      due = anyPassed(GLOBAL::_monsterOverdrive(), GLOBAL::_monsterDefenseOverdrive(),
                      GLOBAL::_monsterSpeedOverdrive());
    if (due) updateBuffs();
  }
  return true;
}

// --- drawing ---

const BitmapDataPtr& MonsterBase::healthBarSheet() { return CREEPS::_bmdHPbar(); }

// Strip 0 is the full bar and strip 11 the empty one. Health 10 of 22 gives 11 / 22 * 10 = 5, so
// strip 6. The maximum must not be 0.
int MonsterBase::healthBarStrip(double health, double maximum) {
  return 11 - value::toInt32(11 / maximum * health);
}

namespace {
// Compares bits, not values: 0.0 and -0.0 differ here, as they must, because atan2 can give
// opposite angles for them, while a NaN matches itself.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
}  // namespace

// Facing: the direction of the last step, turned the short way round.
void MonsterBase::turnToFacing() {
  // The result depends only on the step and the rotation before it, so a monster walking straight
  // on reuses the last answer and skips the atan2.
  FacingMemo& f = facing_;
  if (sameBits(_xd, f.xd) && sameBits(_yd, f.yd) && sameBits(m_rotation, f.from)) {
    _targetRotation = f.target;
    m_rotation = f.rotation;
    return;
  }
  f.xd = _xd;
  f.yd = _yd;
  f.from = m_rotation;
  // The 90 taken off here is put back after the comparison. With a step straight down (0, 1) the
  // target is about 0; from a rotation of 200 the gap exceeds 180, so it becomes 360, then 450
  // with the 90 restored.
  _targetRotation = std::atan2(_yd, _xd) * kDegrees - 90;
  if (m_rotation - _targetRotation > 180)
    _targetRotation += 360;
  else if (m_rotation - _targetRotation < -180)
    _targetRotation -= 360;
  _targetRotation += 90;
  m_rotation = _targetRotation;
  while (m_rotation < 0) m_rotation += 360;
  // fmod keeps the sign of its input, so negatives are lifted above 0 first. The rotation ends
  // from 0 up to but not including 360, while _targetRotation keeps its unwrapped value, such as
  // 450.
  m_rotation = std::fmod(m_rotation, 360);
  f.target = _targetRotation;
  f.rotation = m_rotation;
}

void MonsterBase::render() {
  // Shots, blasts and splits read the monster's position from its display object: a catch-up
  // draws nothing but moves it as live play does, so both resolve a fight alike.
  const double wholeX = std::trunc(_tmpPoint->x), wholeY = std::trunc(_tmpPoint->y);
  if (_mc->x() != wholeX || _mc->y() != wholeY) {
    _mc->setX(wholeX);
    _mc->setY(wholeY);
  }
  if (GLOBAL::_catchup()) return;
  turnToFacing();
  // Both pictures stay locked while they are redrawn, so no return may be added between here and
  // the unlocks below.
  if (_graphic) _graphic->lock();
  if (_shadow) _shadow->lock();
  const bool fighting = _behaviour == Behaviour::Attack || _behaviour == Behaviour::Defend;
  if (_movement == Movement::Burrow && fighting) {
    renderBurrow();
  } else {
    // A burrower that stops fighting no longer reaches renderBurrow, so its hidden picture is
    // shown again here. Only an alpha of exactly 0 is changed; partial fades are kept.
    _visible = true;
    if (_rasterData) _rasterData->setVisible(true);
    if (_mc->alpha() == 0) _mc->setAlpha(1);
  }
  // Must come before the health bar, which is copied on top of the sprite in the same bitmap.
  getNextSprite();
  _lastRotation = value::toInt32(m_rotation / 12);
  if (health() < maxHealth() && _graphic && _graphicMC) {
    if (const BitmapDataPtr& sheet = healthBarSheet()) {
      // The strips are 5 high and stacked, so strip 6 starts at row 30 of the sheet. The target x
      // undoes the picture's own offset, which centres the bar on the monster.
      const int strip = healthBarStrip(health(), maxHealth());
      _graphic->copyPixels(*sheet, IntRect{0, 5 * strip, 17, 5},
                           {-_graphicMC->x() - sheet->width() / 2.0, 6}, nullptr, {}, true);
    }
  }
  if (_graphic) _graphic->unlock();
  if (_shadow) _shadow->unlock();
  updateRasterData();
}

// _phase is 1 while the monster is underground. Effects and sounds play only when it changes;
// alpha, the invisible flag, _visible and the renderer entry must switch together both ways.
void MonsterBase::renderBurrow() {
  const bool attacks = _behaviour == Behaviour::Attack;
  // A standing burrower is above ground, and a defender goes under only when _doDefenseBurrow is
  // set.
  const bool underway = _speed > 0 && (attacks || (_behaviour == Behaviour::Defend && _doDefenseBurrow));
  if (underway) {
    if (_phase != 1) {
      _phase = 1;
      _mc->setAlpha(0);
      setInvisible(true);
      _visible = false;
      if (_rasterData) _rasterData->setVisible(false);
      EFFECTS::Dig(x(), y());
      SOUNDS::Play("dig", 0.5);
    }
    if (_frameNumber % 5 == 0) EFFECTS::Burrow(x(), y());
  } else if (_phase == 1) {
    _phase = 0;
    jump();
    _mc->setAlpha(1);
    setInvisible(false);
    _visible = true;
    if (_rasterData) _rasterData->setVisible(true);
    if (attacks || _doDefenseBurrow) EFFECTS::Dig(x(), y());
    SOUNDS::Play("arise", 0.5);
  }
}

void MonsterBase::jump() {
  if (!_graphicMC) return;
  // Read once, before either tween moves the picture, so that the fall ends where the rise began:
  // from -40 up to -55 and back to -40.
  const double base = _graphicMC->y();
  // The picture is each tween's target and only property: a tween checks its target lives
  // before it reads or sets, so the accessors hold it plainly (kept without an allocation).
  DisplayObject* picture = _graphicMC.get();
  const auto hop = [picture](double to) {
    return fx::TweenProp{"y", [picture] { return picture->y(); }, [picture](double v) { picture->setY(v); }, to};
  };
  fx::TweenOptions up;
  up.ease = fx::ease::sineIn;
  up.scope = &tweens;
  // Both tweens drive the same y, so neither may cancel the other when it is added.
  up.overwrite = fx::Overwrite::None;
  StepClock::tweener().to(_graphicMC, 0.3, {hop(base - 15)}, up);
  fx::TweenOptions down = up;
  down.ease = fx::ease::bounceOut;
  // The fall waits out the 0.3 of the rise; the whole hop takes 0.9.
  down.delay = 0.3;
  StepClock::tweener().to(_graphicMC, 0.6, {hop(base)}, std::move(down));
}

void MonsterBase::updateRasterData() {
  const Point o{MAP::kOffsetX, MAP::kOffsetY};
  if (_graphicMC && _rasterData && _rasterPt) {
    // A _middle of 0 means none was set, and half the display height is used.
    const double middle = _middle != 0 ? _middle : _mc->height() / 2;
    *_rasterPt = {x() + _graphicMC->x() - o.x, y() + _graphicMC->y() - o.y};
    // Rows decide the order and x only separates monsters on one row: a row value of 200 with x 30
    // gives 200030. The lower bound keeps the picture above the shadow layer.
    _rasterData->setDepth(std::max<double>(MAP::DEPTH_SHADOW + 1, (y() + _altitude - o.y + middle) * 1000 + x() - o.x));
    // The glow and the picture's own filters (a zombie's grey) need the picture's display
    // object; the bare bitmap draws faster.
    const bool filtered = !m_filters.empty() || _graphicMC->renderHook() != nullptr;
    // The renderer's source is swapped only when the need for filters changes, not at each draw.
    if (filtered != drawsFiltered_) {
      drawsFiltered_ = filtered;
      if (filtered)
        _rasterData->setData(std::static_pointer_cast<DisplayObject>(_graphicMC));
      else
        _rasterData->setData(_graphic);
    }
  }
  if (_shadowMC && _shadowPt) *_shadowPt = {x() + _shadowMC->x() - o.x, y() + _shadowMC->y() - o.y};
  GameObject::updateRasterData();
}

// --- modes ---

void MonsterBase::changeMode() {
  // With _hasTarget cleared, setWaypoints takes the next path whatever its length. The old
  // waypoints and target building stay until something replaces them.
  _hasTarget = false;
  _atTarget = false;
  _hasPath = false;
}

void MonsterBase::loseTarget() {
  _hasTarget = false;
  _attacking = false;
  _atTarget = false;
  // Unlike changeMode, this also drops the hunted monster and stops the attack, but it leaves
  // _hasPath as it was.
  _targetCreep = nullptr;
}

void MonsterBase::changeModeAttack() {
  // A retreating monster cannot be called back to attack through here.
  if (_behaviour == Behaviour::Retreat) return;
  _behaviour = k_sBHVR_ATTACK;
  // Must run before findTarget, which may set _hasTarget at once for burrowers and fliers;
  // clearing afterwards would lose that target.
  changeMode();
  findTarget(_targetGroup);
}

void MonsterBase::changeModeRetreat() {
  _behaviour = k_sBHVR_RETREAT;
  changeMode();
  _attacking = false;
  if (_movement == Movement::Burrow) {
    EFFECTS::Dig(x(), y());
    SOUNDS::Play("dig");
  }
  // If this path fails, setWaypoints calls changeModeRetreat again, so the dig effect and sound of
  // a burrower repeat too.
  WaypointTo(_spawnPoint);
}

void MonsterBase::changeModeFeed() {
  _behaviour = k_sBHVR_FEED;
  changeMode();
  _targetBuilding = GLOBAL::_bCage();
  // The champion's position is passed by value: the path leads to where it stands now and does not
  // follow it. Without a champion no path is asked for.
  if (MonsterBase* champion = CREATURES::_guardian()) WaypointTo(*champion->_tmpPoint);
}

void MonsterBase::changeModeHousing() {
  _behaviour = k_sBHVR_HOUSING;
  changeMode();
  ++housingPathRequests;
  // The housing's life is no part of a battle: it draws from the cosmetic stream.
  Random& random = cosmeticRandom();
  // The point lies 30 to 130 by 30 to 90 grid units from the target centre. A failed path comes
  // back here and draws a new point.
  const double gx = _targetCenter.x + 30 + random.nextDouble() * 100;
  const double gy = _targetCenter.y + 30 + random.nextDouble() * 60;
  WaypointTo(GRID::ToISO(gx, gy, 0));
}

// --- the building search ---

void MonsterBase::findTarget(std::int32_t group) {
  // Stays set until setWaypoints receives a path that did not fail.
  _looking = true;
  if (_behaviour == Behaviour::Hunt) {
    MonsterBase* champion = CREATURES::_guardian();
    if (CREATURES::_creatureCount() > 0 || (champion && champion->health() > 0)) {
      findHuntingTargets();
      if (MonsterBase* hunted = _targetCreep.get()) {
        _hasTarget = true;
        _hasPath = true;
        // A single waypoint also protects the hunt: for a walker the building paths asked for
        // below cannot be shorter than one point, unless empty, so setWaypoints keeps the hunted
        // monster.
        _waypoints = {*hunted->_tmpPoint};
        _targetPosition = hunted->_tmpPoint;  // follows the hunted monster
        _targetCenter = *hunted->_tmpPoint;
      }
    }
  }

  const Point m = PATHING::FromISO(*_tmpPoint);
  Scratch<Candidate> candidates;  // an answer given at once may search again, in its own list
  std::vector<Candidate>& found = *candidates;
  // Group 1 and unknown groups collect nothing here and are served by the general search below.
  switch (group) {
    case 2:
      collect(found, BASE::_buildingsWalls(), m,
              [](const BFOUNDATION& b) { return !b._destroyed && b.health() > 0; });
      break;
    case 3:
      collect(found, BASE::_buildingsMain(), m, [](const BFOUNDATION& b) {
        return b.health() > 0 && dynamic_cast<const ILootable*>(&b) && !b._looted;
      });
      break;
    case 4:
      collect(found, BASE::_buildingsTowers(), m, [](const BFOUNDATION& b) {
        // A bunker is worth attacking as a defence only while it has or has sent out monsters.
        if (isBunkerType(b._type)) return b.health() > 0 && manned(b);
        return b._class != "trap"sv && b.health() > 0 && !b.isJard();
      });
      break;
    case 6:
      collect(found, BASE::_buildingsBunkers(), m, [](const BFOUNDATION& b) {
        if (b.health() <= 0) return false;
        if (b._type == 22) return manned(b);
        // This type counts while any housing is in use, whatever its own stock.
        return b._type == 128 && HOUSING::_housingUsed().Get() > 0;
      });
      break;
    default:
      break;
  }
  if (found.empty() || group == 1) {
    // Limits the group change to the first building that passes the opening test, even if that
    // building is then refused as a jarred tower. If none passes, the group stays as it was.
    bool first = true;
    collect(found, BASE::_buildingsMain(), m, [&](const BFOUNDATION& b) {
      if (b._class == "decoration"sv || b._class == "immovable"sv || b._class == "enemy"sv || b.health() <= 0) return false;
      // A defence attacker keeps its group and looks for defences again next time.
      if (first && _targetGroup != 4) _targetGroup = 1;
      first = false;
      return !(b._class == "tower"sv && !isBunkerType(b._type) && b.isJard());
    });
  }
  // With nothing left to attack the monster goes home, unless it has a monster to hunt.
  if (found.empty() && !_targetCreep) {
    changeModeRetreat();
    return;
  }
  if (found.empty()) return;
  // Only the nearest two are read below: brought to the front as a stable sort by distance
  // would place them (the earlier of equals first), without the sort's buffer.
  const auto nearer = [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; };
  // Distances 50, 20a, 20b, 70 become 20a, 50, 20b, 70 after the first pass and 20a, 20b, 50, 70
  // after the second. Rotating, unlike swapping, keeps the others in order.
  for (auto front = found.begin(); front != found.end() && front - found.begin() < 2; ++front) {
    const auto closest = std::min_element(front, found.end(), nearer);
    std::rotate(front, closest, closest + 1);
  }
  BFOUNDATION* nearest = found.front().building;
  // These draws shape the fight, so they come from the simulation stream; adding, removing or
  // reordering one changes every later draw.
  Random& random = simulationRandom();

  if (_movement == Movement::Burrow) {
    _hasTarget = true;
    _hasPath = true;
    const Point p = GRID::FromISO(nearest->_position.x, nearest->_position.y);
    const Rect fp = firstFootprint(*nearest);
    const double h = fp.height, w = fp.width;
    // Picks a spot at the edge of the building. With p at (100, 200), height 60 and width 40, case
    // 1 gives (160, 240), and case 2 gives an x of 130 to 160 at y 190.
    Point g;
    switch (random.range(0, 4)) {
      case 0: g = {p.x + random.nextDouble() * h, p.y + w}; break;
      case 1: g = {p.x + h, p.y + w}; break;
      case 2: g = {p.x + h - random.nextDouble() * h / 2, p.y - w / 4}; break;
      default: g = {p.x - h / 4, p.y + w - random.nextDouble() * w / 2}; break;
    }
    const Point waypoint = GRID::ToISO(g.x, g.y, 0);
    // A burrower asks for no path: it goes straight to this one point.
    _waypoints.assign(1, waypoint);
    headFor(waypoint);
    _targetBuilding = nearest;
    return;
  }
  if (isFlier(_movement)) {
    _hasTarget = true;
    _hasPath = true;
    _targetBuilding = nearest;
    _targetCenter = nearest->_position;
    const bool ic5 = _creatureID == "IC5"sv;
    // The hunted monster's waypoint, set above, stays in force.
    if (ic5 && _targetCreep) return;
    const Point c = _targetCenter, at = *_tmpPoint;
    const double reach = ic5 ? 50 : 170;
    const double dx = at.x - c.x, dy = at.y - c.y;
    // Squares are compared to spare the root: an offset of (100, 100) gives 20000, within 170
    // squared, 28900, but not within 50 squared.
    if (dx * dx + dy * dy < reach * reach) {
      _atTarget = true;
      headFor(c);
      return;
    }
    // The angle points from the building to the flier, shifted by up to 20 degrees, so it stops on
    // the side it comes from and a group spreads out.
    const double a = (std::atan2(dy, dx) * kDegrees + random.rangeReal(-20, 20)) / kDegrees;
    Point waypoint;
    if (ic5) {
      _movement = Movement::Fly;
      const double r = 30 + random.nextDouble() * 10;
      waypoint = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    } else {
      const double r = 120 + random.nextDouble() * 10;
      // The circle is stretched by 1.7 across the screen into an ellipse.
      waypoint = {c.x + std::cos(a) * r * 1.7, c.y + std::sin(a) * r};
    }
    _waypoints.assign(1, waypoint);
    headFor(waypoint);
    return;
  }
  // Taken before asking: an answer given at once may search again.
  BFOUNDATION* second = found.size() > 1 ? found[1].building : nullptr;
  WaypointTo(nearest->_position, nearest);
  // Two answers: the shorter path of the two nearest wins.
  if (second) WaypointTo(second->_position, second);
}

void MonsterBase::findHuntingTargets() {
  struct Prey {
    MonsterBase* monster;
    double distance;
  };
  std::vector<Prey> prey;
  const Point at = *_tmpPoint;
  const auto distanceTo = [&](const MonsterBase& m) {
    return std::hypot(m._tmpPoint->x - at.x, m._tmpPoint->y - at.y);
  };
  for (const auto& [id, m] : CREATURES::_creatures()) {
    (void)id;
    if (!m || !(m->_behaviour == Behaviour::Defend || m->_behaviour == Behaviour::Bunker)) continue;
    prey.push_back({m, distanceTo(*m)});
    // The limit takes the first ten in registry order, not the nearest, and counts dead ones. The
    // champion is added afterwards, so the limit never shuts it out.
    if (prey.size() == 10) break;
  }
  if (MonsterBase* champion = CREATURES::_guardian(); champion && champion->health() > 0)
    prey.push_back({champion, distanceTo(*champion)});
  keptStableSort(prey, [](const Prey& a, const Prey& b) { return a.distance < b.distance; });
  auto first = std::find_if(prey.begin(), prey.end(), [](const Prey& p) { return p.monster->health() > 0; });
  // With no living prey, _targetCreep and the waypoints are left untouched.
  if (first == prey.end()) return;
  _targetCreep = first->monster;
  _waypoints = {*first->monster->_tmpPoint};
}

// --- paths ---

void MonsterBase::headFor(const Point& point) {
  // While hunting, _targetPosition shares the hunted monster's own point. Writing through it would
  // move that monster, so a fixed goal goes into this separate point, made once and reused.
  if (!ownTargetPoint_) ownTargetPoint_ = std::make_shared<Point>();
  *ownTargetPoint_ = point;
  _targetPosition = ownTargetPoint_;
}

void MonsterBase::WaypointTo(Point point, BFOUNDATION* building) {
  // A bare point becomes a 10 by 10 target; a building is aimed at by its whole footprint.
  Rect box{point.x, point.y, 10, 10};
  if (building) {
    const Rect fp = firstFootprint(*building);
    box = {std::trunc(point.x), std::trunc(point.y), fp.width, fp.height};
  }
  // The answer arrives in setWaypoints and may come before this call returns, so callers must
  // finish their own state first.
  PATHING::GetPathFor(*_tmpPoint, box, MonsterHandle(this), ignoresWalls(*this), building);
}

void MonsterBase::setWaypoints(const std::vector<Point>& points, BFOUNDATION* building, bool failed) {
  if (failed) {
    // A failed path repeats the request of the current mode; behaviours not named here just keep
    // what they have.
    if (_behaviour == Behaviour::Attack)
      findTarget(_targetGroup);
    else if (_behaviour == Behaviour::Housing)
      changeModeHousing();
    else if (_behaviour == Behaviour::Retreat)
      changeModeRetreat();
    return;
  }
  // A path that stops at a wall is no real way in, so it does not win by being short unless walls
  // are the chosen group. It can still be taken as a first answer.
  const bool endsAtWall = building && building->_class == "wall"sv && _targetGroup != 2;
  // Counts points, not distance: after a path of 12 points one of 9 replaces it, and another of 12
  // does not.
  const bool shorter = points.size() < _waypoints.size() && !endsAtWall;
  if (!_hasTarget || _behaviour == Behaviour::Defend || shorter) {
    _hasTarget = true;
    _atTarget = false;
    _hasPath = true;
    _waypoints = points;
    if (!points.empty()) headFor(points.front());
    if (building) _targetBuilding = building;
  }
  // Cleared even when the path was not taken, since the search has been answered.
  _looking = false;
}

}  // namespace qf
