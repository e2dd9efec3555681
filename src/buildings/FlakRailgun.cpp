// The flak and the railgun. The flak runs its own two-stage step: a countdown, then a burst of
// shells spread over the fliers in range. The railgun keeps the base step and fires a straight
// line that hurts every ground monster near it; the drawn shot fades on the battle cadence.
#include <cmath>
#include <string>

#include "buildings/BuildingBrag.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/core/random.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/display_filters.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "rendering/MAP.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// At 12 degrees a frame, 30 frames make a full turn.
constexpr double kDegreesPerGunFrame = 12;
constexpr double kRailTurretOffset = 30;
constexpr double kRailSearchReach = 1600;
constexpr std::uint32_t kRailGlow = 0x88BB;

// The shared set-up of both towers. The flags chosen by flagsMode are used again when they fire:
// for the flak's splash and for the monsters the railgun's line can hurt.
void shapeGunTower(BTOWER& t, int type, int top, int flagsMode) {
  t._type = type;
  t._top = top;
  t._footprint = {Rect{0, 0, 70, 70}};
  t._gridCost = squareGridCost(70);
  t.setAttackFlags(Targeting::getOldStyleTargets(flagsMode));
}

// The built window of a gun tower: bold title, text and the brag button.
void bragGunBuilt(const std::string& keys, const char* feed, const char* picture) {
  // The text keys are put together from the short name: "aa" gives "pop_aabuilt_title". The feed
  // name and the picture go along unchanged.
  showBuildingBrag(KEYS::Get("pop_" + keys + "built_title"), KEYS::Get("pop_" + keys + "built_body"),
                   value::Json::array({feed, KEYS::Get("pop_" + keys + "built_streamtitle"),
                                       KEYS::Get("pop_" + keys + "built_streambody"), picture}));
}

bool gunBragDue() { return inBuildMode() && BASE::isMainYard(); }

}  // namespace

// --- the flak ---

BUILDING115::BUILDING115() { shapeGunTower(*this, TYPE, -5, 2); }

int BUILDING115::shellsPerBurst() const {
  const std::int64_t level = _lvl.Get();
  constexpr int kLevels = static_cast<int>(sizeof(_targetArray) / sizeof(_targetArray[0]));
  // A level outside the table gives 0. TickAttack ends such a burst before a shell is fired.
  return level >= 1 && level <= kLevels ? _targetArray[level - 1] : 0;
}

void BUILDING115::TickAttack() {
  const int n = shellsPerBurst();
  // Counts each step, even while the tower cannot attack. The shell rhythm follows this counter
  // and not the start of the burst, so the first shell may come a few steps late.
  ++_frameNumber;
  if (canAttack()) {
    if (_fireStage == kCountingDown && --_fireTick <= 0) {
      _fireStage = kBursting;
      _shotsFired = 0;
      // Added rather than set, so the next countdown keeps what was left over. It lasts only if no
      // search or vacuum hose during the burst replaces it with kSearchDelay.
      _fireTick += _rate * 2;
    }
    // A separate test and not an else, so the burst can begin in the step that ends the countdown.
    if (_fireStage == kBursting) {
      // The vacuum hose goes before any monster. The choice is made anew each step, so the burst
      // can change targets midway.
      if (canShootVacuumHose()) {
        _targetVacuum = true;
        _fireTick = kSearchDelay;
      } else {
        _targetVacuum = false;
        if (!_hasTargets || !targetInRange()) {
          FindTargets(n, _priority);
          _fireTick = kSearchDelay;
        }
      }
      // Without a target the burst stays open and keeps its remaining shells until one is found.
      if (_targetVacuum || _hasTargets) {
        if (_shotsFired >= n) {
          _fireStage = kCountingDown;
        } else if (_frameNumber % kShellEverySteps == 0) {
          bool searchDue = false;
          if (_targetVacuum) {
            if (VacuumHose* hose = Vacuum::getHose()) {
              Fire(hose);
              ++_shotsFired;
            }
          } else if (!_targetCreeps.empty()) {
            // The shells go round the targets: five shells on three targets hit 0, 1, 2, 0, 1. A
            // target that is gone or dead costs no shell; it only calls for a new search, and the
            // same shell is tried at the next shell step.
            MonsterBase* m = _targetCreeps[static_cast<std::size_t>(_shotsFired) % _targetCreeps.size()].creep.get();
            if (m && m->health() > 0) {
              Fire(m);
              ++_shotsFired;
            } else {
              searchDue = true;
            }
          }
          if (searchDue || _retarget != 0) {
            FindTargets(n, _priority);
            _retarget = 0;
          }
        }
      }
    }
  }
  // Outside the attack test, so the barrel keeps turning while the tower cannot fire. A frame
  // below 0 is ignored, and an unchanged one is not drawn again.
  const int frame = targetFacing(0, kDegreesPerGunFrame);
  if (frame >= 0 && frame != _animTick) {
    _animTick = frame;
    AnimFrame();
  }
  if (_jarAnimation) TickJar();
}

void BUILDING115::AnimFrame(bool) { drawTurretFrame(); }

void BUILDING115::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  // When this returns true no shell is spawned, yet TickAttack still counts the shot.
  if (shotSoundAndJar("snipe1")) return;
  // The tower's own flags for the splash: the fliers around the target.
  PROJECTILES::Spawn(muzzle(), {target->x(), target->y()}, target, _speed, shotDamage(), false, _splash,
                     attackFlags());
}

void BUILDING115::Description() {
  BTOWER::Description();
  const int level = static_cast<int>(_lvl.Get());
  // Assigned and not appended, so it replaces any upgrade text the base class left.
  _upgradeDescription = increaseLines(level);
  const int levels = _buildingProps ? _buildingProps->levelCount() : 0;
  constexpr int kLevels = static_cast<int>(sizeof(_targetArray) / sizeof(_targetArray[0]));
  // The last test keeps the index for the next level inside the table. At level 2 the line
  // compares entries 1 and 2, the shells of levels 2 and 3; level 1 gets no such line.
  if (level >= 2 && level < levels && level < kLevels)
    _upgradeDescription += KEYS::Get("building_sfpsincrease",
                                     value::Json{{"v1", _targetArray[level - 1]}, {"v2", _targetArray[level]}}) + "<br>";
}

void BUILDING115::Constructed() {
  BTOWER::Constructed();
  if (gunBragDue()) bragGunBuilt("aa", "aatower-construct", "build-aerial.v2.png");
}

// --- the railgun ---

BUILDING118::BUILDING118() { shapeGunTower(*this, TYPE, 15, -1); }

// The shapes hang in the shared projectile layer and not under the tower, so they have to be taken
// out before it goes.
BUILDING118::~BUILDING118() { removeShot(); }

// Puts the point a + t(b - a) into the circle's equation and solves for t; a crossing counts if t
// lies from 0 to 1, on the segment. For a (0,0), b (10,0), c (5,3) and r 5, A is 100, B is -100, C
// is 9 and D is 6400, so t is 0.9 and 0.1: a hit. A line that just touches has D 0 and is a miss.
bool BUILDING118::lineIntersectCircle(Point a, Point b, Point c, double r) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double A = dx * dx + dy * dy;
  if (A == 0) return false;  // no direction: no line to cross
  const double B = 2 * (dx * (a.x - c.x) + dy * (a.y - c.y));
  const double C = c.x * c.x + c.y * c.y + a.x * a.x + a.y * a.y - 2 * (c.x * a.x + c.y * a.y) - r * r;
  const double D = B * B - 4 * A * C;
  if (D <= 0) return false;
  const double root = std::sqrt(D);
  const double t1 = (-B + root) / (2 * A), t2 = (-B - root) / (2 * A);
  return (t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1);
}

void BUILDING118::TickAttack() {
  // The drawn shot is made before the first one, not in the middle of a battle.
  if (_trail.empty() && MAP::_PROJECTILES()) makeTrail();
  BTOWER::TickAttack();
  // Without targets the turret keeps its last frame and the frame counter stands still.
  if (!_hasTargets) return;
  const int frame = targetFacing(kRailTurretOffset, kDegreesPerGunFrame);
  if (frame >= 0 && frame != _animTick) {
    _animTick = frame;
    AnimFrame();
  }
  ++_frameNumber;
}

void BUILDING118::AnimFrame(bool) { drawTurretFrame(); }

void BUILDING118::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  if (shotSoundAndJar("railgun1")) return;
  const Point muzzlePoint{x(), y() + _top};
  const double dx = target->x() - muzzlePoint.x, dy = target->y() - muzzlePoint.y;
  const double length = std::hypot(dx, dy);
  // The direction is scaled to one segment: an offset of (3, 4) has length 5 and gives 0.6 and 0.8
  // of kSegmentLength. A target right on the muzzle gives a zero segment; the line then has no
  // direction and hurts nobody.
  _segment = length > 0 ? Point{dx / length * kSegmentLength, dy / length * kSegmentLength} : Point{};
  // The previous shot may still be fading. Removing it also resets _fireCount; otherwise the new
  // shot would go on from the old one's fade.
  removeShot();
  drawShot(muzzlePoint);

  // The line has a fixed length and does not stop at the target, so monsters behind it are hurt
  // too.
  const Point end{muzzlePoint.x + _segment.x * kSegments, muzzlePoint.y + _segment.y * kSegments};
  const double hit = damage() * overdriveFactor() * healthFactor();
  // A first, coarse choice by distance and flags; the line test below decides. If the line were
  // made longer than kRailSearchReach, its far end would hurt nobody.
  Targeting::getCreepsInRange(_onLine, kRailSearchReach, muzzlePoint, attackFlags());
  for (const TargetInRange& found : _onLine) {
    MonsterBase* m = found.monster.get();
    // The target gets no hit of its own: it is hurt by the same line test as the rest. The amount
    // is negative because it is added to health, so a hit of 100 with _damageMult 0.5 gives -50.
    if (m && lineIntersectCircle(muzzlePoint, end, *m->_tmpPoint)) m->modifyHealth(-(hit * m->_damageMult), this);
  }
}

// A glowing line of one segment's length, turned to each shot, and the shot's bright spot
// at its far end, for each segment.
void BUILDING118::makeTrail() {
  // Both lists are filled together and share their index: ball i belongs to line i. The shapes are
  // made once and reused by each shot.
  _trail.reserve(kSegments);
  _gunballs.reserve(kSegments);
  for (int i = 0; i < kSegments; ++i) {
    auto line = std::make_shared<Shape>();
    line->graphics().lineStyle(1, 0xFFFFFF, 1);
    line->graphics().moveTo(0, 0);
    // Drawn along the x axis from the origin, so position and rotation alone can place it.
    line->graphics().lineTo(kSegmentLength, 0);
    fx::effectsOf(*line).setFilter(fx::GlowFilter{});
    _trail.push_back(std::move(line));
    auto ball = std::make_shared<Shape>();
    ball->graphics().beginFill(0xDDF4FF, 1);
    ball->graphics().drawCircle(0, 0, 3);
    ball->graphics().endFill();
    _gunballs.push_back(std::move(ball));
  }
}

void BUILDING118::drawShot(Point from) {
  const SpritePtr& layer = MAP::_PROJECTILES();
  if (!layer) return;
  // Covers a shot that comes before TickAttack has made the shapes.
  if (_trail.empty()) makeTrail();
  // The glow is set on the first shot and kept for later ones, so the random blur is drawn just
  // once per line.
  if (!_trailLit) {
    _trailLit = true;
    Random& looks = cosmeticRandom();
    for (const std::shared_ptr<Shape>& line : _trail) {
      fx::GlowFilter glow;
      glow.color = kRailGlow;
      glow.alpha = 1;
      glow.blurX = 5 + looks.nextDouble() * 2;
      glow.blurY = 5 + looks.nextDouble() * 2;
      glow.strength = 4;
      fx::effectsOf(*line).setFilter(glow);
    }
  }
  // The factor turns radians into degrees, so a segment pointing along positive y gives 90.
  const double degrees = std::atan2(_segment.y, _segment.x) * 57.2957795;
  for (int i = 0; i < kSegments; ++i) {
    const Point nearEnd{from.x + _segment.x * i, from.y + _segment.y * i};
    // The far end of this segment is the start of the next. After the loop _spot holds the end of
    // the whole shot.
    _spot = {nearEnd.x + _segment.x, nearEnd.y + _segment.y};
    Shape& line = *_trail[static_cast<std::size_t>(i)];
    line.setPosition(nearEnd.x, nearEnd.y);
    line.setRotation(degrees);
    // Shapes are reused, so the fade of the last shot has to be undone.
    line.setAlpha(1);
    Shape& ball = *_gunballs[static_cast<std::size_t>(i)];
    ball.setPosition(_spot.x, _spot.y);
    ball.setAlpha(1);
    layer->addChild(_trail[static_cast<std::size_t>(i)]);
    layer->addChild(_gunballs[static_cast<std::size_t>(i)]);
  }
  // From here on CadenceTick and removeShot treat the shot as drawn.
  _spawnCount = kSegments;
}

void BUILDING118::removeShot() {
  for (int i = 0; i < _spawnCount && i < static_cast<int>(_trail.size()); ++i) {
    _trail[static_cast<std::size_t>(i)]->removeFromParent();
    _gunballs[static_cast<std::size_t>(i)]->removeFromParent();
  }
  // Zero marks that no shot is drawn, so CadenceTick has nothing to do and a repeated removeShot
  // changes nothing.
  _spawnCount = 0;
  _fireCount = 0;
}

int BUILDING118::segmentsShown() const {
  int shown = 0;
  // Counts the lines that have a parent, so it tells what is really attached and does not rely on
  // _spawnCount.
  for (const auto& line : _trail) shown += line->parent() != nullptr;
  return shown;
}

void BUILDING118::CadenceTick() {
  if (_spawnCount == 0) return;
  ++_fireCount;
  // Tested before the fade, so a shot that is due to go is removed and not dimmed once more.
  if (_fireCount >= kGoneAt) {
    removeShot();
    return;
  }
  if (_fireCount <= kFadeAfter) return;
  // The first step after kFadeAfter gives 0.8, the next 0.6, and so on down by 0.2.
  const double alpha = 1 - (_fireCount - kFadeAfter) * 0.2;
  for (int i = 0; i < _spawnCount; ++i) {
    _trail[static_cast<std::size_t>(i)]->setAlpha(alpha);
    _gunballs[static_cast<std::size_t>(i)]->setAlpha(alpha);
  }
}

void BUILDING118::Destroyed(bool byAttack) {
  BTOWER::Destroyed(byAttack);
  // Taken away at once, so that a half-faded shot does not hang over the destroyed tower.
  removeShot();
}

void BUILDING118::Constructed() {
  BTOWER::Constructed();
  if (gunBragDue()) bragGunBuilt("railgun", "build-wmb", "build_railgun.png");
}

}  // namespace qf
