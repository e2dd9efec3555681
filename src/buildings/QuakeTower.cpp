// The quake tower: the charge on the battle-step clock, the strike on every ground monster
// in range, the hose's share, the ring and the shake of its pictures, the rest position it
// saves, and its brag windows.
#include "buildings/QuakeTower.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "buildings/BuildingBrag.hpp"
#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/images.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/display/graphics.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/display_filters.hpp"
#include "rendering/GRID.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The sound volume when the strike will shake the ground, and the lower one when the tower is
// jarred and its hit goes into the jar.
constexpr double kQuakeVolume = 0.8, kJarredQuakeVolume = 0.4;
constexpr double kRingSeconds = 1;
constexpr std::uint32_t kRingColour = 0x6666CC, kRingGlow = 0x3390CA;

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

double screenDistance(Point a, double bx, double by) { return std::hypot(bx - a.x, by - a.y); }

}  // namespace

ASHDEEPQUAKETOWER::ASHDEEPQUAKETOWER() {
  _type = TYPE;
  _top = 40;
  _footprint = {Rect{0, 0, 70, 70}};
  _gridCost = squareGridCost(70);
  setAttackFlags(Targeting::getOldStyleTargets(-1));
}

// With d 300 and range 200, a monster at distance 50 takes 300 / 200 * 150 = 225. At distance 180
// the line gives 30, so the floor of a third lifts it to 100, and a monster with 40 health left
// takes just 40. A range of 0 skips the division and leaves the floor to decide.
int ASHDEEPQUAKETOWER::hitAt(int d, int range, double distance, double health) {
  int hit = range > 0 ? value::toInt32(std::trunc(static_cast<double>(d) / range * (range - distance))) : 0;
  if (hit < d / 3.0) hit = value::toInt32(std::trunc(d / 3.0));
  if (hit > health) hit = value::toInt32(std::trunc(health));
  return hit;
}

// The count falls back to 0 when the record has no picture data or no "anim" layer. TickAttack
// then strikes on the first step of the charge.
void ASHDEEPQUAKETOWER::readAnimFrames() {
  _animFrames = 0;
  if (!_buildingProps || !_buildingProps->imageData) return;
  const auto chosen = catalogue::chooseSet(*_buildingProps->imageData, static_cast<int>(_lvl.Get()));
  if (!chosen || !chosen->set) return;
  if (const catalogue::LayerEntry* anim = chosen->set->find("anim"); anim && anim->frames) _animFrames = *anim->frames;
}

// _origin is the point the shake swings around and the place Export saves, so it has to follow
// each deliberate move of the tower. If it stayed behind, the next TickFast of a shake would throw
// the pictures back to the old place.
void ASHDEEPQUAKETOWER::restAtClip() { _origin = {x(), y()}; }

void ASHDEEPQUAKETOWER::PlaceB() {
  BTOWER::PlaceB();
  restAtClip();
}

void ASHDEEPQUAKETOWER::FollowMouseB(Event* event) {
  BTOWER::FollowMouseB(event);
  restAtClip();
}

void ASHDEEPQUAKETOWER::StopMoveB() {
  BTOWER::StopMoveB();
  restAtClip();
}

void ASHDEEPQUAKETOWER::Setup(const Json& record) {
  Json own = record;
  // The type is forced on a copy, so the base reads this class's type whatever the record says.
  own["t"] = TYPE;
  BTOWER::Setup(own);
  restAtClip();
  _animRandomStart = false;
}

void ASHDEEPQUAKETOWER::Props() {
  // The base goes first. The frame count is read again with the stats because the picture set is
  // chosen by level.
  BTOWER::Props();
  readAnimFrames();
}

std::optional<value::Json> ASHDEEPQUAKETOWER::Export() {
  std::optional<value::Json> record = BTOWER::Export();
  // A save taken while the ground shakes keeps where the tower stands.
  if (record && _shake > 0) {
    // _origin is on the screen plane while the record holds yard coordinates, so the point is
    // converted back before it is cut to whole numbers.
    const Point rest = GRID::FromISO(_origin.x, _origin.y);
    (*record)["X"] = value::toInt32(rest.x);
    (*record)["Y"] = value::toInt32(rest.y);
  }
  return record;
}

// --- battle ---

void ASHDEEPQUAKETOWER::drawChargeFrame() {
  // The charge can count further than the loaded strip has cells, so drawing stops at the last
  // cell. This changes _animTick itself, and TickAttack puts its count back afterwards.
  if (_anims[0].strip && _anims[0].frames > 0) _animTick = std::min(_animTick, _anims[0].frames - 1);
  drawTurretFrame();
}

// A charge of 30 frames holds each of frames 0 to 25 until _frameNumber is a multiple of 6, then
// runs 26 to 29 on consecutive steps. The sound starts at frame 24, and the strike comes on the
// step that finds the count at 30, 11 steps after the sound.
void ASHDEEPQUAKETOWER::TickAttack() {
  if (health() <= 0) {
    _animTick = 0;
    return;
  }
  if (!_shouldAnimate) {
    BTOWER::TickAttack();
    return;
  }
  // While charging the countdown and the jar stand still.
  ++_frameNumber;
  if (_frameNumber % kChargeStepsPerFrame != 0 && _animTick < _animFrames - kFastFrames) return;
  // The count is kept across the drawing because drawChargeFrame may lower it. With a strip of
  // exactly _animFrames cells the final count would otherwise drop back by one each step, and the
  // strike would never come.
  const int frame = _animTick;
  drawChargeFrame();
  _animTick = frame;
  if (_animTick < _animFrames) {
    if (_animTick == _animFrames - kSoundFramesBefore) SOUNDS::Play("quake", isJard() ? kJarredQuakeVolume : kQuakeVolume);
    ++_animTick;
    return;
  }
  _shouldAnimate = false;
  DelayedFire();
}

// Starts the charge and does no damage itself. The target serves the base's part only: the strike
// looks for its own monsters when the charge ends.
void ASHDEEPQUAKETOWER::Fire(IAttackable* target) {
  if (health() <= 0) return;
  _shouldAnimate = true;
  _animTick = 0;
  BTOWER::Fire(target);
}

void ASHDEEPQUAKETOWER::DelayedFire() {
  // The quake does not weaken with the tower's health; the jar's share ignores it too.
  const double overdrive = overdriveFactor();
  if (isJard()) {
    // The jar gets the damage and the overdrive factor separately, while the quake gets their
    // product cut to a whole number.
    damageJar(damage(), overdrive);
  } else {
    Quake(value::toInt32(std::trunc(damage() * overdrive)));
    addQuakeRing();
  }
  // The rest point is fixed before the shake starts. From here TickFast moves the pictures and
  // counts _shake down.
  restAtClip();
  _shake = kShakeFrames;
}

void ASHDEEPQUAKETOWER::Quake(int d) {
  const Rect& fp = _footprint.empty() ? Rect{} : _footprint.front();
  // The search is centred half a footprint below _position, 35 units for this tower's 70 by 70
  // footprint.
  Targeting::getCreepsInRange(shaken_, _range, {_position.x, _position.y + fp.height / 2}, attackFlags());
  for (const TargetInRange& found : shaken_) {
    MonsterBase* m = found.monster.get();
    if (!m) continue;
    // The distance is cut to a whole number first, as hitAt expects. Health is read at the moment
    // of the hit, so the hit can't exceed what is left.
    m->modifyHealth(-hitAt(d, _range, std::trunc(found.dist), m->health()));
  }
  shaken_.clear();
  VacuumHose* hose = Vacuum::getHose();
  const BFOUNDATION* hall = GLOBAL::townHall();
  if (!hose || !hall || screenDistance(_position, hose->x(), hose->y()) >= _range) return;
  // Measured to the town hall, the share goes negative beyond the range: it never heals.
  const double share = static_cast<double>(d) / _range *
                       (_range - screenDistance(_position, hall->_position.x, hall->_position.y));
  // With d 300, range 200 and the hall 120 away, the hose loses 300 / 200 * 80 = 120. With the
  // hall 250 away the share is -75 and nothing happens. Unlike a monster, the hose has no minimum
  // of a third.
  const int hit = value::toInt32(std::trunc(share));
  if (hit > 0) hose->modifyHealth(-hit);
}

void ASHDEEPQUAKETOWER::addQuakeRing() {
  // Only a drawn yard shows it; the catch-up makes none.
  if (GLOBAL::_catchup()) return;
  auto ring = std::make_shared<Shape>();
  Graphics& g = ring->graphics();
  g.lineStyle(0.3, kRingColour, 0.5);
  for (double half : {20.0, 16.0, 12.0}) g.drawEllipse(-half, -half / 2, half * 2, half);
  fx::GlowFilter glow;
  glow.color = kRingGlow;
  glow.alpha = 1;
  glow.blurX = glow.blurY = 20;
  glow.strength = 5 + cosmeticRandom().nextDouble() * 5;
  fx::effectsOf(*ring).setFilters({glow});
  ring->setY(_top);
  addChild(ring);
  // The widest ellipse is drawn 40 by 20, so these factors bring it to four ranges wide and two
  // high: range 200 gives a scale of 20 and a ring of 800 by 400.
  const double widthScale = _range * 4 / 40.0, heightScale = _range * 2 / 20.0;
  fx::TweenOptions grow;
  grow.scope = &ringTweens_;
  // The callback holds the ring weakly, so it doesn't keep the ring alive, and it does nothing
  // when the ring has already gone.
  std::weak_ptr<Shape> weak = ring;
  grow.onComplete = [weak] {
    if (auto r = weak.lock(); r && r->parent()) r->parent()->removeChild(r);
  };
  GLOBAL::tweener().to(ring, kRingSeconds,
                       {fx::prop(ring, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, widthScale),
                        fx::prop(ring, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, heightScale),
                        fx::prop(ring, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.0)},
                       std::move(grow));
}

void ASHDEEPQUAKETOWER::TickFast() {
  BTOWER::TickFast();
  if (_shake <= 0) return;
  Random& shake = cosmeticRandom();
  // Each offset is taken from _origin and not from the last position, so the shake can't drift.
  x = _origin.x + shake.rangeReal(-2, 2);
  y = _origin.y + shake.rangeReal(-2, 2);
  if (_mcBase) _mcBase->setPosition(_origin.x + shake.rangeReal(-1, 1), _origin.y + shake.rangeReal(-1, 1));
  // The last frame puts both pictures back exactly on the rest point. The raster data is updated
  // after that, so it gets the final position.
  if (--_shake <= 0) {
    x = _origin.x;
    y = _origin.y;
    if (_mcBase) _mcBase->setPosition(_origin.x, _origin.y);
  }
  updateRasterData();
}

// --- building life ---

void ASHDEEPQUAKETOWER::brag(const char* bodyKey, const char* streamTitleKey, const char* streamBodyKey) {
  // No window outside build mode, in an Ashdeep main yard or on an outpost.
  if (!inBuildMode() || BASE::isAshdeepMainYardOrOutpost() || BASE::isOutpost()) return;
  const std::string nameText = name();
  const std::int64_t level = _lvl.Get();
  showBuildingBrag(KEYS::Get("pop_tupgraded_title", Json{{"v1", nameText}, {"v2", level}}),
                   KEYS::Get(bodyKey, Json{{"v1", nameText}}),
                   Json::array({"build-" + lowerCased(_buildingProps ? _buildingProps->name : ""),
                                KEYS::Get(streamTitleKey, Json{{"v1", level}}), KEYS::Get(streamBodyKey),
                                "quests/quake_tower.png"}));
}

void ASHDEEPQUAKETOWER::Upgraded() {
  BTOWER::Upgraded();
  brag("pop_tupgraded_body", "upgrade_quaketower_streamtitle", "upgrade_quaketower_streambody");
}

void ASHDEEPQUAKETOWER::Constructed() {
  BTOWER::Constructed();
  brag("pop_tbuild_body", "build_quaketower_streamtitle", "build_quaketower_streambody");
}

}  // namespace qf
