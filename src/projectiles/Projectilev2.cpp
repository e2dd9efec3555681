/*
 * Flies a picture in a straight line at a target and settles the hit. setup arms the shot and
 * registers it with the fast tick; each tick then checks the target, moves, runs the components,
 * tests for arrival and draws or destroys. Having no target is what ends a flight: hit clears the
 * target unless a component or listener has chosen another, and tick destroys a shot left without
 * one. destroy unregisters the shot and hands it back to its pool, ready for another setup.
 */
#include "projectiles/Projectilev2.hpp"

#include <cmath>
#include <limits>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/CreepBase.hpp"
#include "projectiles/projectileComponents/ProjectileComponent.hpp"
#include "rendering/MAP.hpp"
#include "shell/GameContext.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/events/ProjectileEvent.hpp"

namespace qf {

Projectilev2::Projectilev2() = default;

Projectilev2::~Projectilev2() {
  // Shots live in the yard's arena; at program exit the services may be gone before it.
  if (!GameContext::live()) return;
  // Still registered means it was deleted in mid-flight; the tick list must not keep a pointer to
  // it.
  if (m_registered) GLOBAL::removeFastTickable(this);
  if (m_rasterData) m_rasterData->clear();
}

Projectilev2* Projectilev2::lendFrom(Pool& pool) {
  Projectilev2* shot = pool.lend();
  // Remembered for destroy, which returns the shot through it. A shot made outside a pool keeps an
  // empty lender.
  if (shot) shot->m_lender = pool.lender();
  return shot;
}

void Projectilev2::setup(BitmapDataPtr picture, double x, double y, ITargetable* target, double speed, double damage,
                         IAttackable* source, std::initializer_list<ComponentPtr> extra) {
  // Must come before launchSize, which reads the stored picture.
  m_picture = std::move(picture);
  const Point size = launchSize();
  const double width = size.x, height = size.y;
  if (m_rasterData) m_rasterData->clear();
  m_rasterData = nullptr;
  // A catch-up draws nothing, so its shots make no pictures.
  if (m_picture && !GLOBAL::_catchup()) {
    *m_rasterPt = {x, y};
    m_rasterData = RasterData::create(m_picture, m_rasterPt, std::numeric_limits<std::int32_t>::max());
  }
  // From here on the position is the picture's top left corner: a 20 by 10 picture launched at
  // (100, 50) starts at (90, 45).
  m_x = x - width * 0.5;
  m_y = y - height * 0.5;
  setTarget(target);
  m_speed = speed;
  m_damage = damage;
  m_source = source;
  // A shot set up again while in flight is already registered and must not be ticked twice a step.
  if (!m_registered) GLOBAL::addFastTickable(this);
  m_registered = true;
  m_inFlight = true;
  targetOffset.reset();
  if (auto* object = dynamic_cast<GameObject*>(target)) targetOffset = object->getRandomPointOnGraphic();
  for (const ComponentPtr& c : extra)
    if (auto component = std::dynamic_pointer_cast<ProjectileComponent>(c)) addComponent(std::move(component));
}

Point Projectilev2::launchSize() const {
  return m_picture ? Point{static_cast<double>(m_picture->width()), static_cast<double>(m_picture->height())} : Point{};
}

void Projectilev2::addComponent(ProjectileComponentPtr component) {
  if (component) m_components.push_back(std::move(component));
}

// A monster or building handle can come back empty while the kind still names it. validateTarget
// relies on that difference to tell a target that has gone from one never set.
ITargetable* Projectilev2::target() const {
  switch (m_targetKind) {
    case TargetKind::Monster: return m_targetMonster.get();
    case TargetKind::Building: return m_targetBuilding.get();
    case TargetKind::FixedPoint: return const_cast<DummyTarget*>(&m_fixedPoint);
    case TargetKind::Other: return m_targetOther;
    case TargetKind::None: break;
  }
  return nullptr;
}

void Projectilev2::setTarget(ITargetable* target) {
  m_targetMonster = nullptr;
  m_targetBuilding = nullptr;
  m_targetOther = nullptr;
  if (!target) {
    m_targetKind = TargetKind::None;
    return;
  }
  m_lastTargetPosition = {target->x(), target->y()};
  // Tested by address before the casts, so that the shot's own point keeps its kind instead of
  // being filed under Other.
  if (target == &m_fixedPoint) {
    m_targetKind = TargetKind::FixedPoint;
  } else if (auto* monster = dynamic_cast<MonsterBase*>(target)) {
    m_targetKind = TargetKind::Monster;
    m_targetMonster = monster;
    m_targetIsCreep = dynamic_cast<CreepBase*>(monster) != nullptr;
  } else if (auto* building = dynamic_cast<BFOUNDATION*>(target)) {
    m_targetKind = TargetKind::Building;
    m_targetBuilding = building;
  } else {
    m_targetKind = TargetKind::Other;
    m_targetOther = target;
  }
}

// The aim offset is left alone, so a shot that loses its target keeps heading for the same spot.
void Projectilev2::fixTargetAt(Point at) {
  m_fixedPoint = DummyTarget(at.x, at.y);
  m_targetMonster = nullptr;
  m_targetBuilding = nullptr;
  m_targetOther = nullptr;
  m_targetKind = TargetKind::FixedPoint;
  m_lastTargetPosition = at;
}

Point Projectilev2::targetPoint() const {
  ITargetable* t = target();
  Point p = t ? Point{t->x(), t->y()} : m_lastTargetPosition;
  if (targetOffset) p = {p.x + targetOffset->x, p.y + targetOffset->y};
  return p;
}

void Projectilev2::validateTarget() {
  ITargetable* t = target();
  if (!t) {
    // Gone from the yard: it flies on to where the target was last seen.
    if (m_targetKind == TargetKind::Monster || m_targetKind == TargetKind::Building) fixTargetAt(m_lastTargetPosition);
    return;
  }
  m_lastTargetPosition = {t->x(), t->y()};
  bool lost = false;
  switch (m_targetKind) {
    case TargetKind::Monster: {
      MonsterBase* monster = m_targetMonster.get();
      // Invisibility counts only for a target that setTarget found to be a CreepBase; other
      // monsters are lost only when not targetable.
      lost = !monster->isTargetable() || (m_targetIsCreep && monster->invisible());
      break;
    }
    case TargetKind::Building: lost = !m_targetBuilding.get()->isTargetable(); break;
    case TargetKind::Other:
      if (auto* object = dynamic_cast<GameObject*>(t)) lost = !object->isTargetable();
      break;
    case TargetKind::FixedPoint:
    case TargetKind::None: break;
  }
  if (lost) fixTargetAt(m_lastTargetPosition);
}

// The distance is the one before the step, and tick's arrival test depends on that. At speed 5, a
// shot 7 away has 2 left and flies on; one 3 away hits, although the full step carries it 2 past
// the aim.
void Projectilev2::move() {
  const Point aim = targetPoint();
  const double dx = aim.x - m_x, dy = aim.y - m_y;
  m_distanceToTarget = std::sqrt(dx * dx + dy * dy);
  m_angleToTargetPoint = std::atan2(dy, dx);
  m_x += std::cos(m_angleToTargetPoint) * m_speed;
  m_y += std::sin(m_angleToTargetPoint) * m_speed;
}

void Projectilev2::tick(std::int32_t) {
  if (!m_inFlight) return;
  if (m_targetKind == TargetKind::None) {
    destroy();
    return;
  }
  validateTarget();
  move();
  // Goes by index and reads the size afresh, so a component may add others or end the flight,
  // which empties the list, during the loop.
  for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->tick(1);
  // Within one step at the start of this one.
  if (m_distanceToTarget - m_speed <= 0) hit();
  if (!m_inFlight) return;  // a hit listener ended the flight
  if (target())
    render();
  else
    destroy();
}

// The struck target is read after the event, so a listener may still change it. The damage is
// passed on with the sign it was set up with, and each component's answer becomes the damage the
// next one receives. If the target is still the struck one at the end, it is cleared and tick
// destroys the shot; a component that set a new target keeps it flying.
void Projectilev2::hit() {
  dispatchEvent(ProjectileEvent(ProjectileEvent::k_hit, target()));
  if (!m_inFlight) return;
  ITargetable* struck = target();
  if (auto* attackable = dynamic_cast<IAttackable*>(struck)) {
    attackable->modifyHealth(m_damage, this);
    for (std::size_t i = 0; i < m_components.size() && m_inFlight; ++i)
      m_damage = m_components[i]->onAttack(attackable, m_damage, this);
  }
  if (m_inFlight && target() == struck) setTarget(nullptr);
}

void Projectilev2::render() {
  if (!m_rasterData) return;
  *m_rasterPt = {m_x - MAP::kOffsetX, m_y - MAP::kOffsetY};
}

// The flag drops first, so a second call returns at once and the shot is not given back twice. The
// lender is moved to a local and used last, because after giveBack the shot belongs to the pool
// and must not be touched.
void Projectilev2::destroy() {
  if (!m_inFlight) return;
  m_inFlight = false;
  m_damage = m_speed = 0;
  m_x = m_y = 0;
  m_source = nullptr;
  setTarget(nullptr);
  targetOffset.reset();
  if (m_rasterData) m_rasterData->clear();
  m_rasterData = nullptr;
  if (m_registered) GLOBAL::removeFastTickable(this);
  m_registered = false;
  m_components.clear();
  removeAllEventListeners();
  Pool::Lender lender = std::move(m_lender);
  m_lender = {};
  lender.giveBack(this);
}

// setup also starts the copy flying. It would hold a fixed point as a pointer into this shot,
// hence the replacement after it, and it picks a fresh random offset, which is why the offset is
// copied last.
Projectilev2& Projectilev2::copy(Projectilev2& into) const {
  // The corner is handed over as the centre, as the shot always did.
  into.setup(m_picture, m_x, m_y, target(), m_speed, m_damage, m_source);
  // A fixed point is the shot's own: the copy gets one of its own at the same place.
  if (m_targetKind == TargetKind::FixedPoint) into.fixTargetAt({m_fixedPoint.x(), m_fixedPoint.y()});
  into.targetOffset = targetOffset;
  return into;
}

// The caller owns the result, which has no lender, so destroying it returns it to no pool.
std::unique_ptr<Projectilev2> Projectilev2::copy() const {
  std::unique_ptr<Projectilev2> into = makeSameKind();
  copy(*into);
  return into;
}

}  // namespace qf
