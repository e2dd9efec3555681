// The guard tower of strongholds (its sub-guns, their placement by damage, its half-speed
// animation) and the outpost defender's relationship light.
#include "buildings/GuardTower.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "buildings/BuildingClasses.hpp"
#include "effects/EFFECTS.hpp"
#include "platform/core/random.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kSubGunDegreesPerRadian = 57.2957795;
constexpr double kFireVolume = 0.8;

// Nearest first, stable and without scratch memory.
void nearestFirst(TargetsInRange& list) {
  // The item is lifted out before the shift, because its slot is overwritten by the farther ones.
  // The strict comparison stops at an equal distance: with 5, 9, 5 the last item passes the 9 and
  // halts behind the first 5, so ties keep the order the search gave them.
  for (std::size_t i = 1; i < list.size(); ++i) {
    TargetInRange moving = std::move(list[i]);
    std::size_t j = i;
    for (; j > 0 && moving.dist < list[j - 1].dist; --j) list[j] = std::move(list[j - 1]);
    list[j] = std::move(moving);
  }
}

constexpr std::int32_t kSubGunTargets =
    Targeting::k_TARGETS_FLYING | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_ATTACKERS;

}  // namespace

// --- a sub-gun ---

bool GuardTowerTesla::AngleRange::contains(double degrees) const {
  // Both ends belong to the range. With `absolute` set, the range 90 to 180 takes 170 as well as
  // -170, which a plain min and max could not cover across the jump from 180 to -180. Neighbouring
  // sectors in kTeslas overlap: -45 lies in both the upper and the right one, so two sub-guns may
  // pick the same monster.
  const double a = absolute ? std::abs(degrees) : degrees;
  return a >= min && a <= max;
}

GuardTowerTesla::GuardTowerTesla(std::weak_ptr<DisplayObjectContainer> container, double damage, double range,
                                 double attackSpeed, AngleRange sector)
    : parent(std::move(container)), m_damage(damage), m_range(range), m_attackSpeed(attackSpeed), m_angleRange(sector) {}

double GuardTowerTesla::angleTo(double px, double py) const {
  // Screen y grows downwards, so a target straight below gives 90, one straight above -90 and one
  // to the right 0. Results stay within -180 to 180, and sectors have to be written in that range.
  return std::atan2(py - position.y, px - position.x) * kSubGunDegreesPerRadian;
}

void GuardTowerTesla::findTarget() {
  // Cleared first, so a search that finds nobody in the sector leaves the sub-gun without a
  // target. As the list is sorted by distance, the first monster that passes the sector test is
  // the nearest one there.
  m_target = nullptr;
  Targeting::getCreepsInRange(found_, m_range, position, kSubGunTargets);
  nearestFirst(found_);
  for (const TargetInRange& r : found_) {
    const MonsterBase* m = r.monster.get();
    if (m && m_angleRange.contains(angleTo(m->x(), m->y()))) {
      m_target = r.monster;
      break;
    }
  }
  // Emptied once the choice is made, so the member holds no monster entries between searches.
  found_.clear();
}

void GuardTowerTesla::lightning(const MonsterBase& target) const {
  // A picture only: none while the battle is not drawn.
  if (GLOBAL::_catchup() || !GLOBAL::_render()) return;
  EFFECTS::Lightning(position.x, position.y, target.x(), target.getDisplayY(), parent.lock());
}

void GuardTowerTesla::tick(std::int32_t) {
  const MonsterBase* held = m_target.get();
  // The target is kept while it lives and can be hit, even out of range or sector.
  if (!held || held->health() <= 0 || !held->isTargetable()) findTarget();
  // Fetched again, since findTarget may have replaced or cleared m_target and `held` would then be
  // out of date.
  MonsterBase* target = m_target.get();
  if (!target) return;
  // The draw comes from cosmeticRandom and decides only a picture: on about half the steps a bolt
  // shows without doing damage.
  if (cosmeticRandom().nextDouble() > 0.5) lightning(*target);
  const double now = static_cast<double>(GLOBAL::Timestamp());
  // m_attackSpeed is a delay, so a larger value fires more slowly. With a delay of 1, a shot at
  // second 1000 blocks all further steps until 1001. The wait counts from the actual shot, so time
  // spent without a target earns no extra shots.
  if (now < m_timeAbleToFire) return;
  SOUNDS::Play("lightningfire", kFireVolume);
  lightning(*target);
  target->modifyHealth(-m_damage);
  m_timeAbleToFire = now + m_attackSpeed;
}

// --- the guard tower ---

const GuardTower::TeslaData GuardTower::kTeslas[4] = {
    {{-0.5, -68}, {-0.5, -68}, {-180, 0}},  // up the screen
    {{58, -37}, {58, -26}, {-90, 90}},      // right
    {{-0.5, -7}, {-6, -7}, {0, 180}},       // down
    {{-59, -40}, {-67, -53}, k_SPECIAL_ANGLE},  // left
};

GuardTower::GuardTower() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 130, 130}};
  _gridCost = squareGridCost(130);
  _animRandomStart = false;
  _top = 0;
  _listeners.enterFrame =
      _mc->addEventListener(events::kEnterFrame, throughHandle([](BFOUNDATION& b, Event& e) { b.onEnterFrame(e); }));
}

void GuardTower::placeTeslas() {
  // Any loss of health counts as damaged. For a tower at (500, 300) the right sub-gun stands at
  // (558, 263) when whole and at (558, 274) when damaged. Before Setup the list is empty and only
  // the remembered state changes.
  const bool damaged = health() < maxHealth();
  for (std::size_t i = 0; i < m_teslas.size() && i < 4; ++i) {
    const Point& offset = damaged ? kTeslas[i].damagedOffset : kTeslas[i].offset;
    m_teslas[i].position = {x() + offset.x, y() + offset.y};
  }
  m_lastDamagedState = damaged;
}

void GuardTower::Setup(const Json& record) {
  BTOWER::Setup(record);
  // Clearing keeps a repeated Setup at four sub-guns. Each takes its own copy of damage, range and
  // rate, so a later change of the tower's figures does not reach them by itself.
  m_teslas.clear();
  for (std::size_t i = 0; i < 4; ++i) {
    const SpritePtr layer = i == 0 ? MAP::_CREEPSMC() : MAP::_PROJECTILES();
    m_teslas.emplace_back(layer, damage(), _range, _rate, kTeslas[i].sector);
  }
  placeTeslas();
  GLOBAL::setTownHall(this);
}

void GuardTower::Cancel() {
  GLOBAL::setTownHall(nullptr);
  BTOWER::Cancel();
}

void GuardTower::Constructed() {
  BTOWER::Constructed();
  GLOBAL::setTownHall(this);
}

void GuardTower::Tick(int seconds) {
  BTOWER::Tick(seconds);
  // Sub-guns move only when the state flips, on the first damage or on return to full health.
  if ((health() < maxHealth()) != m_lastDamagedState) placeTeslas();
}

void GuardTower::onMove() {
  BTOWER::onMove();
  // Sub-gun positions are absolute screen points, so they have to be worked out anew whenever the
  // tower moves.
  placeTeslas();
}

void GuardTower::TickAttack() {
  BTOWER::TickAttack();
  if (m_teslas.empty() || !canAttack()) return;
  m_isAttacking = false;
  for (GuardTowerTesla& tesla : m_teslas) {
    tesla.tick();
    // Holding a target is enough, even between shots; onEnterFrame shows the second animation by
    // this flag.
    if (tesla.m_target.get()) m_isAttacking = true;
  }
}

void GuardTower::onEnterFrame(Event&) {
  if (!_mcHit || !_mcHit->onStage()) return;
  if (anim2Container) anim2Container->setVisible(false);
  // On even counts the step AnimFrame has just made is taken back. Adding frames - 1 before the
  // modulo keeps the result from going negative: with 30 frames, tick 0 becomes 29.
  ++m_tick;
  AnimFrame(true);
  // The main animation runs at half speed.
  if (m_tick % 2 == 0 && _anims[0].frames > 0) _anims[0].tick = (_anims[0].tick + _anims[0].frames - 1) % _anims[0].frames;
  if (anim2Container) anim2Container->setVisible(m_isAttacking);
}

// --- the outpost defender ---

OutpostDefender::OutpostDefender() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 130, 130}};
  _gridCost = squareGridCost(130);
  _animRandomStart = false;
}

void OutpostDefender::SetProps() {
  BFOUNDATION::SetProps();
  // Hidden until the light for the visitor is there.
  if (animContainer) animContainer->setVisible(false);
}

std::string OutpostDefender::lightImage(std::int32_t relationship) {
  switch (relationship) {
    case EnumBaseRelationship::k_RELATIONSHIP_SELF: return std::string(kLightPath) + "self.light.png";
    case EnumBaseRelationship::k_RELATIONSHIP_ENEMY: return std::string(kLightPath) + "enemy.light.png";
    case EnumBaseRelationship::k_RELATIONSHIP_ALLY: return std::string(kLightPath) + "ally.light.png";
    case EnumBaseRelationship::k_RELATIONSHIP_NEUTRAL: return std::string(kLightPath) + "neutral.light.png";
    default: return "";
  }
}

void OutpostDefender::setLightFromRelationship(std::int32_t relationship) {
  const std::string key = lightImage(relationship);
  if (key.empty()) return;
  // The picture may arrive after the building has gone, so the callback holds a handle and checks
  // it instead of keeping `this`.
  BuildingHandle self(this);
  ImageCache::GetImageWithCallBack(key, ImageCache::Plain([self](const std::string&, const Picture& light) {
    auto* defender = dynamic_cast<OutpostDefender*>(self.get());
    if (!defender || !light) return;
    // The strip is in place before the container is shown; AnimFrame(false) then draws it without
    // advancing.
    defender->_anims[0].strip = light;
    if (defender->animContainer) defender->animContainer->setVisible(true);
    defender->AnimFrame(false);
  }));
}

bool OutpostDefender::lightShown() const { return _animLoaded && animContainer && animContainer->visible(); }

void OutpostDefender::TickFast() {
  // Visibility doubles as the "light has arrived" mark: while hidden, each fast tick asks for the
  // picture again, and the callback ends this by showing the container.
  if (_animLoaded && animContainer && !animContainer->visible()) {
    const value::Json& reply = BASE::loadObject();
    const auto it = reply.is_object() ? reply.find("relationship") : reply.end();
    std::int32_t relationship = EnumBaseRelationship::k_RELATIONSHIP_NONE;
    if (it != reply.end() && it->is_number()) {
      const double n = it->get<double>();
      // Checked before the cast, so 1.5, -1 or an oversized number leaves the relationship at
      // NONE, for which no picture is requested.
      if (n == std::trunc(n) && n >= 0 && n <= EnumBaseRelationship::k_RELATIONSHIP_NONE)
        relationship = static_cast<std::int32_t>(n);
    }
    setLightFromRelationship(relationship);
  }
  BFOUNDATION::TickFast();
  AnimFrame();
}

}  // namespace qf
