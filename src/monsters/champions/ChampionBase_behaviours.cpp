// A champion's step and its dispatch by behaviour, its movement, and the walks that take it
// back to the cage, to the juicer, into the chamber and out of the yard.
#include <cmath>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/value.hpp"
#include "platform/display/stage.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Steps a champion and moves it between its modes. tickState refreshes the stats, writes the
// record and then hands the step to one handler chosen by behaviour; a true result from the
// retreat, juice or freeze handler ends the champion. The changeMode methods set the behaviour and
// ask for a path, move follows the waypoints and raises _atTarget, and the handlers read that flag
// as arrival. Height changes run as tweens whose closing action sets the altitude.
constexpr std::int32_t kAirborne = 60;  // at or above: in the air
constexpr double kRiseSeconds = 2, kSettleSeconds = 1.2, kBlendSinkSeconds = 0.9;
// Both limits are compared with squared distances: 100 means within 10 units of a waypoint, 25
// within 5 of a plain target position.
constexpr double kWaypointNear = 100;  // squared
constexpr double kPointNear = 25;       // squared
constexpr int kCellMoveEvery = 5;
constexpr double kBobHeight = 144;
constexpr double kStageFrameRate = 40;

double squaredSpan(const Point& a, const Point& b) { return GLOBAL::QuickDistanceSquared(a, b); }

// A walk that ends in a building's square, walls ignored.
void walkInto(ChampionBase& g, const BFOUNDATION& building, double size) {
  PATHING::GetPathFor(*g._tmpPoint, Rect{building.x(), building.y(), size, size}, MonsterHandle(&g), true);
}

}  // namespace

double ChampionBase::frameRate() {
  const StagePtr& stage = GLOBAL::stage();
  return stage ? stage->frameRate() : kStageFrameRate;
}

void ChampionBase::tweenPictureY(double seconds, double to, bool easeIn, std::function<void()> done) {
  // With no picture there is nothing to tween, so the action runs at once and the altitude still
  // changes.
  if (!_graphicMC) {
    done();
    return;
  }
  fx::TweenOptions options;
  options.scope = &tweens;
  options.overwrite = fx::Overwrite::None;
  options.ease = easeIn ? fx::ease::sineIn : fx::ease::sineOut;
  options.onComplete = [this, done = std::move(done)] {
    // The tween may outlast the champion's stay, so one that died or was cleared meanwhile skips
    // the action.
    if (!_dead && !m_isCleared) done();
  };
  StepClock::tweener().to(_graphicMC, seconds,
                          {fx::prop(_graphicMC, "y", &DisplayObject::y, &DisplayObject::setY, to)}, options);
}

void ChampionBase::takeOff() {
  // Only the height still missing is added: 108 from the ground, 48 from an altitude of 60. Up is
  // negative y, and _altitude itself changes only when the tween ends.
  const double rise = kFlyingAltitude - _altitude;
  tweenPictureY(kRiseSeconds, _graphicMC ? _graphicMC->y() - rise : 0, true, [this] { flyerTakeOff(); });
}

// --- the step ---

bool ChampionBase::tickState(int n) {
  MonsterBase::tickState(n);
  updateBuffs();
  exportRecord(_friendly);

  // The bob waits for altitude 60, so a take-off from the ground keeps the picture to its tween.
  // The sine swings the altitude between 103 and 113 and the picture between -154 and -134, both
  // rising together.
  if (flier() && health() > 0 && _behaviour != Behaviour::Pen && _altitude >= kAirborne) {
    const double wave = std::sin(_frameNumber / 50.0);
    _altitude = value::toInt32(kFlyingAltitude - 5 * wave);
    if (_graphicMC) _graphicMC->setY(-kBobHeight + 10 * wave);
  }

  switch (_behaviour.kind()) {
    case Behaviour::Pen: tickBPen(n); break;
    case Behaviour::Cage: tickBCage(n); break;
    case Behaviour::Defend: tickBDefend(); break;
    case Behaviour::Bounce:
    case Behaviour::Attack: tickBAttack(); break;
    case Behaviour::Retreat:
      if (tickBRetreat()) return true;
      break;
    case Behaviour::Juice:
      if (tickBJuice(n)) return true;
      break;
    case Behaviour::Freeze:
      if (tickBFreeze(n)) return true;
      break;
    default: break;
  }

  // tickBAttack deletes a beaten champion's cell before it retreats; the health test keeps this
  // step from entering it again.
  const bool movesCell = _behaviour == Behaviour::Attack || _behaviour == Behaviour::Buff ||
                         (_behaviour == Behaviour::Retreat && health() > 0);
  if (movesCell && _frameNumber % kCellMoveEvery == 0) {
    const std::string moved = Targeting::CreepCellMove(*_tmpPoint, _id, this, node);
    // An empty answer leaves the old cell in place.
    if (!moved.empty()) node = moved;
  }
  return false;
}

// --- movement ---

void ChampionBase::face(const Point& to) {
  _xd = to.x - _tmpPoint->x;
  _yd = to.y - _tmpPoint->y;
}

void ChampionBase::stepAlongFacing() {
  // Only the angle of _xd and _yd counts, so face may store the whole offset without changing the
  // step's length.
  const double a = std::atan2(_yd, _xd);
  _tmpPoint->x += std::cos(a) * _speed;
  _tmpPoint->y += std::sin(a) * _speed;
}

void ChampionBase::move() {
  const Behaviour b = _behaviour.kind();
  // For a moveSpeed of 4 this gives 2 in an attack, 1 in the pen and 3 on the walk to the cage.
  double speed = moveSpeed() * 0.5;
  if (b == Behaviour::Pen) speed *= 0.5;
  if (b == Behaviour::Juice || b == Behaviour::Cage || b == Behaviour::Freeze || b == Behaviour::Defend) speed *= 1.5;
  if (b == Behaviour::Juice && flier() && _altitude < kAirborne) speed = 0;  // waits for its take-off
  if (_attacking) speed = 0;
  _speed = speed;

  MonsterBase* creep = _targetCreep.get();
  if (liveWaypoint_) {
    // Following works only with a single waypoint and a target that still exists; otherwise the
    // stored point stays as a fixed one.
    if (creep && _waypoints.size() == 1)
      _waypoints.front() = *creep->_tmpPoint;
    else
      liveWaypoint_ = false;
  }
  BFOUNDATION* building = _targetBuilding.get();

  // In reach: it stops and faces what it will strike.
  const bool homeward = b == Behaviour::Cage || b == Behaviour::Pen || b == Behaviour::Juice;
  // The homeward modes are left out, or a champion going back would stop beside an old target
  // still in reach.
  if (!_atTarget && !homeward && ((creep && canShootCreep()) || canHitBuilding())) {
    _atTarget = true;
    Point at;
    if (creep)
      at = *creep->_tmpPoint;
    else if (building)
      at = {building->x(), building->y() + (building->_footprint.empty() ? 0 : building->_footprint.front().height / 2)};
    else if (!_waypoints.empty())
      at = _waypoints.back();
    else
      at = *_tmpPoint;
    face(at);
    if (creep)
      _targetPosition = creep->_tmpPoint;
    else
      headFor(at);
    return;
  }

  // An attacker with a monster as target walks straight at it and ignores any waypoints.
  if (b == Behaviour::Attack && creep) {
    face(*creep->_tmpPoint);
    if (squaredSpan(*_tmpPoint, *creep->_tmpPoint) > range() * range())
      stepAlongFacing();
    else
      _atTarget = true;
    return;
  }

  if (!_waypoints.empty()) {
    headFor(_waypoints.front());
    const bool defends = b == Behaviour::Defend;
    const auto inRange = [&] { return creep && squaredSpan(*_tmpPoint, *creep->_tmpPoint) < range() * range(); };
    if (squaredSpan(*_tmpPoint, _waypoints.front()) <= kWaypointNear) {
      _waypoints.erase(_waypoints.begin());
      // Close waypoints go in one step: with points 8 and 9 units away, both are dropped now.
      while (!_waypoints.empty() && squaredSpan(*_tmpPoint, _waypoints.front()) <= kWaypointNear)
        _waypoints.erase(_waypoints.begin());
      if (_waypoints.empty()) {
        liveWaypoint_ = false;
        // For the other modes the end of the path is arrival, and this flag lets their handlers
        // finish.
        if (!defends) {
          _atTarget = true;
          return;
        }
        if (inRange()) {
          _atTarget = true;
          provokeOnArrival(*creep);
          return;
        }
      }
      if (defends && creep) {
        // G3 must pass canShootCreep, which refuses flying targets and asks a walker for a clear
        // line; for the others being in range is enough.
        if ((_creatureID != "G3" && inRange()) || canShootCreep()) {
          _atTarget = true;
          _targetPosition = creep->_tmpPoint;
          provokeOnReach(*creep);
          return;
        }
        // The path ran out short of the monster, so a new one is asked to where it stands now.
        if (_hasPath && _waypoints.empty()) WaypointTo(*creep->_tmpPoint);
      }
    }
    if (!_waypoints.empty()) headFor(_waypoints.front());
    // _speed is 0 while attacking, so a fighting defender only turns towards its monster here.
    if (creep && (b == Behaviour::Attack || (defends && _attacking)))
      face(*creep->_tmpPoint);
    else
      face(*_targetPosition);
    stepAlongFacing();
    return;
  }

  // Without waypoints a monster or building is only faced; a plain position is still walked to.
  if (_hasPath) {
    if (creep) {
      face(*creep->_tmpPoint);
    } else if (building) {
      face({building->x(), building->y() + building->_middle});
    } else if (_targetPosition) {
      face(*_targetPosition);
      if (!_atTarget && squaredSpan(*_tmpPoint, *_targetPosition) > kPointNear) stepAlongFacing();
    }
  }
}

// --- back to the cage ---

void ChampionBase::changeModeCage() {
  changeMode();
  _behaviour = Behaviour::Cage;
  _attacking = false;
  liveWaypoint_ = false;
  BFOUNDATION* house = _house.get();
  BFOUNDATION* cage = GLOBAL::_bCage().get();
  // A missing house falls back to the cage. The house is reset to the cage at the end, so the next
  // return leads there.
  if (!house) house = cage;
  if (cage) _targetCenter = PATHING::FromISO(cage->_position);
  if (house)
    PATHING::GetPathFor(*_tmpPoint, Rect{house->_position.x + 50, house->_position.y + 60, 10, 10},
                        MonsterHandle(this), true);
  _house = cage;
}

bool ChampionBase::tickBCage(int /*n*/) {
  if (_atTarget) {
    _behaviour = Behaviour::Pen;
    // The behaviour is already Pen, which stops the bob in tickState, so the landing tween has the
    // picture to itself.
    if (flier() && _altitude > kAirborne)
      tweenPictureY(kSettleSeconds, _graphicMC ? _graphicMC->y() + _altitude : 0, false, [this] { flyerLanded(); });
    const Point spot = CHAMPIONCAGE::PointInCage(_targetCenter);
    if (_waypoints.empty())
      _waypoints.push_back(spot);
    else
      _waypoints.front() = spot;
    return false;
  }
  // Intruders are looked for on the way back too, and finding one turns the walk into a defence.
  if (_frameNumber % kCageSearchEvery == 0) FindDefenseTargets();
  return false;
}

// --- to the juicer and into the chamber ---

void ChampionBase::changeModeJuice() {
  _behaviour = Behaviour::Juice;
  changeMode();
  liveWaypoint_ = false;
  BFOUNDATION* juicer = GLOBAL::_bJuicer().get();
  _targetBuilding = juicer;
  // move holds a low flier at speed 0 until this take-off has lifted its altitude.
  if (flier() && _altitude < kAirborne) takeOff();
  CREATURES::Register(this);
  guardians::changeStatus(_type, GuardianRecord::k_CHAMPION_STATUS_JUICED, GLOBAL::mode() == "build");
  CREATURES::removeGuardianType(_type);
  BASE::Save();
  if (juicer) walkInto(*this, *juicer, 80);
}

bool ChampionBase::tickBJuice(int /*n*/) {
  // Beaten on the way, it is not blended: it leaves its cell and retreats.
  if (health() <= 0) {
    setHealth(0);
    Targeting::CreepCellDelete(_id, node);
    changeModeRetreat();
    return false;
  }
  if (!_atTarget) return false;
  if (flier()) {
    // _dying makes the sinking start once; later steps only wait for juiceReady. A walker skips
    // this and is blended on arrival.
    if (!_dying) {
      _dying = true;
      tweenPictureY(kBlendSinkSeconds, _graphicMC ? _graphicMC->y() + _altitude : 0, false, [this] { flyerJuice(); });
    }
    if (!juiceReady()) return false;
  }
  if (auto* juicer = dynamic_cast<BUILDING9*>(GLOBAL::_bJuicer().get()))
    juicer->BlendGuardian(1000 + std::floor(static_cast<double>(_level.Get()) / 2));
  return true;
}

void ChampionBase::changeModeFreeze() {
  changeMode();
  _behaviour = Behaviour::Freeze;
  _attacking = false;
  liveWaypoint_ = false;
  CREATURES::Register(this);
  if (BFOUNDATION* chamber = GLOBAL::_bChamber().get()) walkInto(*this, *chamber, 80);
}

// Arrival ends the champion through tickState, as it does for the retreat below.
bool ChampionBase::tickBFreeze(int /*n*/) { return _atTarget; }

bool ChampionBase::tickBRetreat() { return _atTarget; }

}  // namespace qf
