// Construction of an ordinary monster from its creature-table row, its per-step dispatch on
// the behaviour, and the entry actions of the behaviours it adds.
#include "monsters/CreepBase.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "effects/EFFECTS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/kept_blocks.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/weapons/Decoy.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Creature ids are told apart by length first: most comparisons end there.
using namespace std::string_view_literals;

namespace {

// The x offset of -26 is half of 52, so a picture of this width sits centred on the monster's
// point. The y offset of -36 is where a picture rests on the ground, and hover() uses the same 36
// as a literal, so the two have to change together.
constexpr int kSpriteWidth = 52, kSpriteHeight = 50;
constexpr double kSpriteX = -26, kSpriteY = -36;
constexpr double kShadowX = -21, kShadowY = -16;
constexpr double kLandingDrop = 90, kLandingSeconds = 0.6;
constexpr double kDigRise = 20, kDigSeconds = 0.4;
constexpr double kTakeOffSeconds = 2;
constexpr double kDecoyDegreesPerRadian = 57.2957795;
constexpr double kDecoyArrivedSquared = 2500;  // a flier this close to the lure point is there

// A stat of the creature's row at a level for a side, as the stat lookup answers it.
double creatureStat(const std::string& id, const std::string& stat, int level, bool friendly) {
  // Level 0 asks for the academy level of the side's player. The answer can be NaN when that level
  // is below 1, which is why setUpStats() passes what it reads through finiteOr0().
  return CREATURES::GetProperty(id, stat, level, friendly);
}

// No stat the table can answer (NaN for a missing academy level) may reach a property,
// a position, a cast or the save: such a stat counts as 0.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

bool isBunkerType(int type) { return type == 22 || type == 128; }

}  // namespace

CreepBase::CreepBase(const std::string& creatureID, const std::string& behaviour, Point position, double rotation,
                     int level, std::int32_t healthCap, std::optional<Point> targetCenter, bool friendly,
                     BFOUNDATION* house, double strength, bool goEasy)
    : CreepBase(CreepArgs{.id = creatureID,
                          .behaviour = behaviour,
                          .position = position,
                          .rotation = rotation,
                          .level = level,
                          .healthCap = healthCap,
                          .targetCenter = targetCenter,
                          .friendly = friendly,
                          .house = house,
                          .strength = strength,
                          .goEasy = goEasy},
                CanvasSize{}) {}

CreepBase::CreepBase(const CreepArgs& args) : CreepBase(args, CanvasSize{}) {}

// The order of the steps matters. Side, id and behaviour are set first because the stat lookups
// and the pictures read them. Altitudes and pictures must be ready before enterBehaviour(), which
// may start a landing or a take-off at once.
CreepBase::CreepBase(const CreepArgs& args, CanvasSize canvas) : canvas_(canvas) {
  const std::string& creatureID = args.id;
  const Point position = args.position;
  const bool friendly = args.friendly;
  BFOUNDATION* house = args.house;
  // 1. The side and its flags.
  _friendly = friendly;
  setInitialFriendlyFlags(friendly);

  // 2. Identity, home and how it moves.
  _creatureID = creatureID;
  _middle = 5;
  _house = house;
  _hits = 0;
  // Rounds towards zero to a multiple of 100: 250 becomes 200 and -250 becomes -200.
  _spawnPoint = {std::trunc(position.x / 100) * 100, std::trunc(position.y / 100) * 100};
  _goeasy = args.goEasy;
  // Without a row, the movement and pathing keep their defaults and the stat lookups answer 0.
  if (const CreatureRow* row = CREATURELOCKER::_creatures().find(creatureID)) {
    _movement = movementFromText(row->movement);
    _pathing = row->pathing;
  }
  m_bAshdeepCreep = BASE::isAshdeepCreep(creatureID);
  if (house) house->_creatures.push_back(this);

  // 3. Behaviour and targets.
  _behaviour = args.behaviour;
  // Both of these are read as for the friendly side at level 0, so even an attacker gets them at
  // the yard owner's academy level. The stats in setUpStats() follow the monster's own side
  // instead.
  _targetGroup = value::toInt32(creatureStat(creatureID, "targetGroup", 0, true));
  _explode = value::toInt32(creatureStat(creatureID, "explode", 0, true));
  _spawnTime = static_cast<std::int32_t>(GLOBAL::Timestamp());
  _waypoints.clear();
  _targetCreeps.clear();
  _targetCreep = nullptr;
  _homeBunker = nullptr;
  _mc->setMouseEnabled(false);

  // 4 to 7.
  setUpStats(args.level, args.healthCap, args.strength);
  headFor(position);
  // Kept apart from the point itself, since a missing centre is stored as a default Point and
  // could not be told from a real one. The Wander step reads this flag.
  targetCenterGiven_ = args.targetCenter.has_value();
  _targetCenter = args.targetCenter.value_or(Point{});
  _mc->setX(position.x);
  _mc->setY(position.y);
  *_tmpPoint = position;
  // A NaN or infinite rotation would spread into every later turn, so it counts as 0.
  const double facing = std::isfinite(args.rotation) ? args.rotation : 0;
  _targetRotation = facing;
  m_rotation = facing;
  _attacking = false;
  _frameNumber = 0;

  // 8 to 10.
  CreepSkinManager::instance().SetupSkins(creatureID);
  setUpPictures();
  if (isFlier(_movement)) tweens.keepRoom();  // its sink when it dies, made now

  // 11 and 12.
  applyAshdeepVenom();
  setUpAltitudes(args.level);

  // 13 and 14.
  enterBehaviour();
  // Runs after enterBehaviour(), so the first picture drawn by render() belongs to the behaviour
  // the monster really starts in.
  updateBuffs();
  render();
  if (_targetGroup == 3)
    if (auto* loot = dynamic_cast<CModifiableProperty*>(getComponentByName(k_LOOT_PROPERTY)))
      loot->addModifier(std::allocate_shared<AdditionPropertyModifier>(kept::Allocator<AdditionPropertyModifier>{}, 1.5));
}

CreepBase::~CreepBase() = default;

void CreepBase::setUpStats(int level, std::int32_t healthCap, double strength) {
  const auto stat = [&](const char* name) { return finiteOr0(creatureStat(_creatureID, name, level, _friendly)); };
  _speed = 0;
  // The table's speed is halved, then doubled again while the tutorial runs: 3 gives 1.5 in normal
  // play and 3 in the tutorial.
  double speed = stat("speed") / 2;
  if (TUTORIAL::isRunning()) speed *= 2;
  moveSpeedProperty->setValue(speed);

  // The product is checked as well as the stat, because a strength that is not finite would spoil
  // it. Fractions are dropped: 250 at strength 1.25 is 312.5 and gives 312.
  const double health = std::trunc(finiteOr0(stat("health") * strength));
  maxHealthProperty->setValue(health);
  setHealth(health);
  // With a maximum of 500 and a cap of 200 the monster starts at 200 of 500, so one that was hurt
  // earlier comes back hurt.
  if (health > healthCap) setHealth(healthCap);  // the maximum stays
  damageProperty->setValue(std::trunc(finiteOr0(stat("damage") * strength)));
  _goo = value::toInt32(stat("cResource"));

  // A delay that is absent, zero or not finite arrives here as 0 and becomes 60. The range below
  // falls back to 1 in the same way.
  const double delay = stat("attackDelay");
  attackDelayProperty->setValue(delay == 0 ? 60 : delay);
  const double range = stat("range");
  m_range = range == 0 ? 1 : range;
}

void CreepBase::setUpPictures() {
  if (isFlier(_movement)) {
    // The shadow has the fixed sprite size, while the monster's own picture takes the size in
    // canvas_.
    _shadow = std::allocate_shared<BitmapData>(kept::Allocator<BitmapData>{}, kSpriteWidth, kSpriteHeight, true, 0);
    auto shadow = std::allocate_shared<Bitmap>(kept::Allocator<Bitmap>{}, _shadow);
    shadow->setX(kShadowX);
    shadow->setY(kShadowY);
    _shadowMC = shadow;
    // Fliers hover out of step; a housed one's draw is the housing's, no part of a battle.
    const bool housed = _behaviour == Behaviour::Housing || _behaviour == Behaviour::Pen;
    // The starting frame shifts more than the hover: the damage in tickState() falls on multiples
    // of 60 of this counter. That is why a battle flier draws from the simulation's generator,
    // where the same sequence gives the same battle.
    _frameNumber = static_cast<std::int32_t>((housed ? cosmeticRandom() : simulationRandom()).range(0, 1000));
    setDefenseFlags(defenseFlags() | Targeting::k_TARGETS_FLYING);
  } else {
    setDefenseFlags(defenseFlags() | Targeting::k_TARGETS_GROUND);
  }
  // A picture that is already set is kept, and the bitmap and raster data below are built on
  // whichever one is there.
  if (!_graphic)
    _graphic = std::allocate_shared<BitmapData>(kept::Allocator<BitmapData>{}, canvas_.width, canvas_.height, true, 0);
  _graphicMC = std::allocate_shared<Bitmap>(kept::Allocator<Bitmap>{}, _graphic);
  _graphicMC->setX(kSpriteX);
  _graphicMC->setY(kSpriteY);
  _rasterData = RasterData::create(_graphic, _rasterPt, std::numeric_limits<std::int32_t>::max());
  if (_shadow) _shadowData = RasterData::create(_shadow, _shadowPt, MAP::DEPTH_SHADOW);
}

// Depends on the monster's kind, the yard and the mode, not on its side. The 10 is taken off in
// tickState(), once every 60 frames.
void CreepBase::applyAshdeepVenom() {
  const std::string& mode = GLOBAL::mode();
  if (!m_bAshdeepCreep && BASE::isAshdeepMainYardOrOutpost() && (mode == "attack" || mode == "wmattack"))
    _damagePerSecond.Add(10);
}

void CreepBase::setUpAltitudes(int level) {
  if (_creatureID == "IC5"sv) {
    m_altitudeMax = 40;
    m_altitudeMin = 35;
    return;
  }
  // A table altitude of 0 means none is given, so the monster flies at 108.
  const std::int32_t altitude = value::toInt32(creatureStat(_creatureID, "altitude", level, _friendly));
  m_altitudeMax = altitude != 0 ? altitude : 108;
  m_altitudeMin = 60;
}

void CreepBase::enterBehaviour() {
  switch (_behaviour.kind()) {
    case Behaviour::Housing:
      WaypointTo(GRID::ToISO(_targetCenter.x + 100, _targetCenter.y + 100, 0));
      // Only walkers are put on the ground here; a flier's altitude is left to hover().
      if (!isFlier(_movement)) _altitude = 0;
      break;
    case Behaviour::Bounce:
      // A raider lands on the battle's steps, drawn or not, and fights when it is down: the
      // same in the catch-up and live.
      if (!isFlier(_movement))
        land();
      else
        enterAtOnce();
      break;
    case Behaviour::Defend:
      changeModeDefend();
      break;
    case Behaviour::Decoy:
      changeModeDecoy();
      break;
    default:
      break;
  }
  // Tested after the switch, on the behaviour as it stands by then. These two also set their own
  // mode when the monster is made with it.
  if (_behaviour == Behaviour::Juice) changeModeJuice();
  if (_behaviour == Behaviour::Feed) changeModeFeed();
}

void CreepBase::enterAtOnce() {
  if (_targetGroup == 5)
    changeModeHeal();
  else if (_targetGroup == 6)
    changeModeHunt();
  else
    changeModeAttack();
}

void CreepBase::land() {
  // With no picture there is nothing to animate and no completion to wait for, so the monster must
  // enter its mode directly or it would stay in Bounce.
  if (!_graphicMC) {
    enterAtOnce();
    return;
  }
  fx::TweenOptions options;
  options.scope = &tweens;
  options.overwrite = fx::Overwrite::None;
  // The monster can die or be cleared while it is still falling, and must not be sent into attack
  // after that.
  options.onComplete = [this] {
    if (!_dead && !m_isCleared) changeModeAttack();
  };
  // Read before the picture is moved, as every tween here ends on it. From a rest of -36 the
  // picture starts at -126 and drops 90.
  const double rest = _graphicMC->y();
  const auto toY = [&](double to) { return fx::prop(_graphicMC, "y", &DisplayObject::y, &DisplayObject::setY, to); };
  if (!m_bAshdeepCreep) {
    _graphicMC->setY(rest - kLandingDrop);
    options.ease = fx::ease::bounceOut;
    StepClock::tweener().to(_graphicMC, kLandingSeconds, {toY(rest)}, options);
    return;
  }
  EFFECTS::Dig(x(), y());
  // Two tweens drive the same y, so neither may overwrite the other; the delay makes the second
  // start when the first ends. From -36 the picture rises to -56 in 0.4 seconds and is back after
  // 0.8, when the attack begins.
  fx::TweenOptions rise;
  rise.scope = &tweens;
  rise.overwrite = fx::Overwrite::None;
  rise.ease = fx::ease::sineOut;
  StepClock::tweener().to(_graphicMC, kDigSeconds, {toY(rest - kDigRise)}, rise);
  options.ease = fx::ease::bounceOut;
  options.delay = kDigSeconds;
  StepClock::tweener().to(_graphicMC, kDigSeconds, {toY(rest)}, options);
}

// --- the step ---

bool CreepBase::tickState(int n) {
  MonsterBase::tickState(n);
  if (_damagePerSecond.Get() > 0 && _frameNumber % 60 == 0)
    modifyHealth(-static_cast<double>(_damagePerSecond.Get()));
  hover();
  // A monster with a home bunker may only be in the behaviours listed. Any other is turned into
  // Defend before the dispatch below, so this same step already runs as a defender. Only the
  // behaviour changes; changeModeDefend() is not called.
  if (_homeBunker) {
    switch (_behaviour.kind()) {
      case Behaviour::Defend:
      case Behaviour::Bunker:
      case Behaviour::Juice:
      case Behaviour::Pen:
      case Behaviour::Decoy:
      case Behaviour::Housing:
        break;
      default:
        _behaviour = k_sBHVR_DEFEND;
    }
  }

  bool finished = false;
  switch (_behaviour.kind()) {
    case Behaviour::Attack:
    case Behaviour::Bounce:
    case Behaviour::Hunt:
      finished = tickBAttack();
      break;
    case Behaviour::Housing:
      finished = m_bAshdeepCreep ? tickAshdeepHousing() : tickBHousing();
      break;
    case Behaviour::Pen:
      finished = tickBPen();
      break;
    case Behaviour::Retreat:
    case Behaviour::Juice:
    case Behaviour::Feed:
      finished = tickBDeathRun();
      break;
    case Behaviour::Heal:
      finished = tickBHeal();
      break;
    case Behaviour::Wander:
      if (_frameNumber > 480 && !targetCenterGiven_) {
        Random& random = simulationRandom();
        // Drawn in its own statement because C++ does not fix the order in which arguments are
        // evaluated. Two draws in one call could swap x and y between compilers.
        const double wx = random.rangeReal(0, 200);
        _targetPosition = std::make_shared<Point>(wx, random.rangeReal(0, 150));
      }
      break;
    case Behaviour::Defend:
      finished = tickBDefend();
      break;
    case Behaviour::Bunker:
      finished = tickBBunker();
      break;
    case Behaviour::Decoy:
      finished = tickBDecoy();
      break;
    default:
      break;
  }
  // True tells the registry's Tick() that the monster is finished, so its buffs and its cell are
  // no longer brought up to date.
  if (finished) return true;

  if (_enraged == 0 && !m_containerFilters.empty()) updateBuffs();
  // An empty answer leaves the node as it was.
  const std::string moved = Targeting::CreepCellMove(*_tmpPoint, _id, this, node);
  if (!moved.empty()) node = moved;
  return false;
}

void CreepBase::hover() {
  if (!isFlier(_movement) || health() <= 0 || _behaviour == Behaviour::Pen) return;
  const bool leaving = _behaviour == Behaviour::Juice || _behaviour == Behaviour::Feed;
  // A flier still below its lowest height is being lifted by the tween from changeModeJuice().
  // Setting y here would fight that tween; hovering resumes once flyerTakeOff() has raised the
  // altitude.
  if (leaving && _altitude < m_altitudeMin) return;
  const double offset = std::sin(_frameNumber / 50.0) * 5;
  _altitude = value::toInt32(m_altitudeMax - offset);
  // The offset counts twice, once inside the altitude and once here. With a maximum of 108, an
  // offset of 5 gives altitude 103 and y -134, and -5 gives 113 and -154, so the picture swings
  // twice as far as the altitude.
  if (_graphicMC) _graphicMC->setY(-_altitude - 36 + offset);
}

bool CreepBase::tickAshdeepHousing() {
  if (health() <= 0) return true;
  if (_atTarget) _behaviour = k_sBHVR_PEN;
  return false;
}

// --- entries ---

void CreepBase::changeModeJuice() {
  _behaviour = k_sBHVR_JUICE;
  changeMode();
  BFOUNDATION* juicer = GLOBAL::_bJuicer();
  _targetBuilding = juicer;
  // The picture climbs by the height still missing, for example 108 from the ground, while
  // _altitude itself changes only when the tween completes.
  if (isFlier(_movement) && _altitude < 60 && _graphicMC) {
    fx::TweenOptions options;
    options.ease = fx::ease::sineIn;
    options.scope = &tweens;
    options.overwrite = fx::Overwrite::None;
    options.onComplete = [this] {
      if (!_dead && !m_isCleared) flyerTakeOff();
    };
    StepClock::tweener().to(
        _graphicMC, kTakeOffSeconds,
        {fx::prop(_graphicMC, "y", &DisplayObject::y, &DisplayObject::setY,
                  _graphicMC->y() - (m_altitudeMax - _altitude))},
        options);
  }
  // Without a juicer the monster is in Juice mode but gets no path.
  if (!juicer) return;
  // The juicer counts the monster as it turns towards it.
  if (auto* blender = dynamic_cast<BUILDING9*>(juicer)) blender->Prep(_creatureID);
  PATHING::GetPathFor(*_tmpPoint, Rect{juicer->x(), juicer->y(), 80, 80}, MonsterHandle(this), true);
}

void CreepBase::changeModeHeal() {
  _behaviour = k_sBHVR_HEAL;
  changeMode();
  findHealingTargets();
}

void CreepBase::changeModeDefend() {
  _behaviour = k_sBHVR_DEFEND;
  changeMode();
  // Only a disposable defender looks for targets at once.
  if (isDisposable) findDefenseTargets();
}

void CreepBase::changeModeHunt() {
  _behaviour = k_sBHVR_HUNT;
  changeMode();
  findTarget(_targetGroup);
}

void CreepBase::changeModeBunker() {
  _behaviour = k_sBHVR_BUNKER;
  changeMode();
  _doDefenseBurrow = false;
  // A disposable monster does not go back inside: its health drops to 0 instead.
  if (isDisposable) {
    setHealth(0);
    return;
  }
  // The home bunker is taken as it is; the search for the nearest one that is built and standing
  // runs only without it.
  BFOUNDATION* bunker = _homeBunker;
  if (!bunker) {
    double best = 0;
    for (const auto& [key, b] : BASE::_buildingsAll()) {
      (void)key;
      if (!b || !isBunkerType(b->_type) || b->_countdownBuild.Get() > 0 || b->health() <= 0) continue;
      const double dx = b->x() - x(), dy = b->y() - y();
      const double d = dx * dx + dy * dy;
      // The first candidate is taken whatever its distance, so the starting 0 in best is never
      // compared. Squared distances are enough to find the nearest.
      if (!bunker || d < best) {
        bunker = b;
        best = d;
      }
    }
  }
  if (bunker) walkInToBunker(*bunker);
}

void CreepBase::walkInToBunker(BFOUNDATION& bunker) {
  Point to;
  if (BASE::isAshdeepMainYardOrOutpost()) {
    const Point centre = GRID::FromISO(bunker.x(), bunker.y());
    _targetCenter = centre;
    headFor(centre);
    to = GRID::ToISO(centre.x + 100, centre.y + 60, 0);
  } else {
    // Picks the entry spot by the side the monster comes from. For a footprint 120 wide and 80
    // high, one from above gets dy 20 and dx -40 or 60, and one from below gets dy 40 and dx -30
    // or 60. An empty footprint gives the bunker's own position.
    double dx = _tmpPoint->x - bunker._position.x, dy = _tmpPoint->y - bunker._position.y;
    const Rect fp = bunker._footprint.empty() ? Rect{} : bunker._footprint.front();
    if (dy <= 0) {
      dy = fp.height / 4;
      dx = dx <= 0 ? -fp.width / 3 : fp.width / 2;
    } else {
      dy = fp.height / 2;
      dx = dx <= 0 ? -fp.width / 4 : fp.width / 2;
    }
    _targetCenter = GRID::FromISO(bunker._position.x + dx, bunker._position.y + dy);
    headFor({bunker.x(), bunker.y()});
    to = GRID::ToISO(_targetCenter.x, _targetCenter.y, 0);
  }
  _jumpingUp = false;
  PATHING::GetPathFor(*_tmpPoint, Rect{to.x, to.y, 10, 10}, MonsterHandle(this), true);
}

// Only a decoy draws a defender; without one the defence search goes on. A flier circles
// the lure point, a burrower comes up beside it, a walker paths to a spot around it.
void CreepBase::changeModeDecoy() {
  // The cast gives null both when no weapon is active and when the active one is not a decoy.
  const auto* decoy = dynamic_cast<const Decoy*>(SiegeWeapons::activeWeapon());
  if (!decoy) {
    _hasTarget = false;
    findDefenseTargets();
    return;
  }
  _behaviour = k_sBHVR_DECOY;
  // A defender already fighting holds a target and a path: dropped, so the path to the lure
  // is taken and it walks there.
  changeMode();
  _attacking = false;
  _targetCreep = nullptr;
  const Point lure = decoy->lurePoint();
  _targetCenter = lure;
  Random& random = simulationRandom();
  // A spot 30 to 40 out from the lure point, about the creep's own side of it.
  const auto aroundLure = [&] {
    const double degrees = std::atan2(_tmpPoint->y - lure.y, _tmpPoint->x - lure.x) * kDecoyDegreesPerRadian +
                           random.rangeReal(-45, 45);
    const double angle = degrees / kDecoyDegreesPerRadian;
    const double r = 30 + random.rangeReal(0, 10);
    // The ring is stretched sideways by 1.7 to suit the slanted view: at r 40 a spot can lie up to
    // 68 across but only 40 up or down.
    return Point{lure.x + std::cos(angle) * r * 1.7, lure.y + std::sin(angle) * r};
  };
  if (_movement == Movement::Burrow) {
    _hasTarget = _hasPath = true;
    constexpr double h = 40, w = 40;
    Point f = GRID::FromISO(lure.x, lure.y);
    // Each case is a stretch or corner just around the lure in grid coordinates. Case 1 is 40 out
    // on both axes, case 2 is 20 to 40 along x and 10 back in y. The default takes every other
    // draw.
    switch (random.range(0, 4)) {
      case 0: f = {f.x + random.rangeReal(0, h), f.y + w}; break;
      case 1: f = {f.x + h, f.y + w}; break;
      case 2: f = {f.x + h - random.rangeReal(0, h / 2), f.y - w / 4}; break;
      default: f = {f.x - h / 4, f.y + w - random.rangeReal(0, w / 2)}; break;
    }
    const Point to = GRID::ToISO(f.x, f.y, 0);
    _waypoints = {to};
    headFor(to);
  } else if (_movement == Movement::Fly) {
    _hasTarget = _hasPath = true;
    // The limit is 50 squared. A flier this near counts as arrived and gets no waypoint.
    if (GLOBAL::QuickDistanceSquared(*_tmpPoint, lure) < kDecoyArrivedSquared) {
      _atTarget = true;
      headFor(lure);
      return;
    }
    const Point to = aroundLure();
    _waypoints = {to};
    headFor(to);
  } else {
    Point to = aroundLure();
    to.x += 5 - random.rangeReal(0, 10);  // (-5, 5]
    to.y += 5 - random.rangeReal(0, 10);
    // A walker first turns to the lure, then asks for a path to its own spot, so several of them
    // spread out around it.
    headFor(lure);
    WaypointTo(to);
  }
}

void CreepBase::flyerLanded() { _altitude = 0; }

void CreepBase::flyerTakeOff() { _altitude = m_altitudeMax; }

}  // namespace qf
