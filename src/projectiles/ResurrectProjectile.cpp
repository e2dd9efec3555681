/*
 * Flies a shot with its own picture and speed while the point it is drawn at circles the flight
 * position. setup() starts the flight and then the glow; render() advances the orbit, copies a
 * changed glow to the drawable, now and then throws a spark and moves the raster point. The glow
 * is two chained tweens on the filter's alpha, both held in one scope that startGlow() and
 * destroy() clear.
 */
#include "projectiles/ResurrectProjectile.hpp"

#include <cmath>
#include <string_view>

#include "display/GameObject.hpp"
#include "effects/EFFECTS.hpp"
#include "platform/core/random.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

ResurrectProjectile::ResurrectProjectile() {
  m_filter.color = 0xFFFFFF;
  m_filter.alpha = 0;
  m_filter.blurX = m_filter.blurY = 9;
  m_filter.strength = 1;
}

ResurrectProjectile::~ResurrectProjectile() = default;

void ResurrectProjectile::setup(BitmapDataPtr, double x, double y, ITargetable* target, double, double damage,
                                IAttackable* source, std::initializer_list<ComponentPtr>) {
  BitmapDataPtr picture;
  if (SpriteData* sheet = SPRITES::GetSpriteDescriptor(k_resurecctProjectile); sheet && sheet->image)
    picture = sheet->image->clone();
  else
    picture = ProjectileUtils::getFireballBitmapData();  // until the sheet has arrived
  Projectilev2::setup(std::move(picture), x, y, target, k_PROJECTILE_SPEED, damage, source);
  m_orbitAngle = 0;
  startGlow();
}

Point ResurrectProjectile::launchSize() const {
  // The string_view makes this a comparison of characters, where two plain char pointers would
  // compare by address. With no matching record the answer is an empty Point.
  for (const SPRITES::Sheet& sheet : SPRITES::sheets(false))
    if (std::string_view(sheet.code) == k_resurecctProjectile) return {sheet.width, sheet.height};
  return {};
}

void ResurrectProjectile::startGlow() {
  m_glowTweens.clear();
  m_filter.alpha = 0;
  // The alpha runs between 0 and 0.8, so -1 differs from any real value and the next drawn
  // render() sets the filter even while the alpha is still 0.
  m_glowShown = -1;
  if (!m_rasterData) return;
  fx::TweenOptions up;
  up.scope = &m_glowTweens;
  up.ease = fx::ease::sineOut;
  // Runs when the rise to 0.8 is done and starts the fall back to 0, so the glow shows once per
  // setup(). The second tween joins the same scope, so one clear() covers whichever half is
  // running.
  up.onComplete = [this] {
    fx::TweenOptions down;
    down.scope = &m_glowTweens;
    down.ease = fx::ease::sineIn;
    GLOBAL::tweener().to(fx::TweenTarget::key(&m_filter), k_GLOW_SECONDS, {fx::prop(m_filter.alpha, "alpha", 0)},
                         down);
  };
  GLOBAL::tweener().to(fx::TweenTarget::key(&m_filter), k_GLOW_SECONDS,
                       {fx::prop(m_filter.alpha, "alpha", k_GLOW_PEAK)}, up);
}

// At angle 0 the point lies 10 to the right of the flight position. At 0.05 radians per render() a
// full turn takes about 126 calls.
Point ResurrectProjectile::orbitPoint() const {
  return {m_x + std::cos(m_orbitAngle) * k_ORBIT_RADIUS, m_y + std::sin(m_orbitAngle) * k_ORBIT_RADIUS};
}

void ResurrectProjectile::render() {
  // The orbit turns whether or not the shot is drawn, so it does not depend on drawing.
  m_orbitAngle += k_ORBIT_SPEED;
  if (!m_rasterData) return;
  // The filter is set again only when the opacity has moved, so a finished glow costs nothing more
  // per frame.
  if (m_filter.alpha != m_glowShown) {
    m_rasterData->setFilter(fx::BitmapFilter(m_filter));
    m_glowShown = m_filter.alpha;
  }
  const Point orbit = orbitPoint();
  // Throws a spark on roughly one drawn frame in four.
  if (cosmeticRandom().nextDouble() > 0.75) spark(orbit);
  *m_rasterPt = {orbit.x - MAP::kOffsetX, orbit.y - MAP::kOffsetY};
}

void ResurrectProjectile::spark(Point from) {
  Random& r = cosmeticRandom();
  const double width = m_picture ? m_picture->width() : 0, height = m_picture ? m_picture->height() : 0;
  // Both ends start as random points within the picture's size from the orbit corner; the second
  // is replaced below if the spark reaches a target.
  const Point start{from.x + r.nextDouble() * width, from.y + r.nextDouble() * height};
  Point end{from.x + r.nextDouble() * width, from.y + r.nextDouble() * height};
  m_near.clear();
  Targeting::getTargetsInRange(m_near, k_MAX_DISTANCE_TO_LIGHTNING_TARGET, from, Targeting::k_TARGETS_ALL);
  const TargetInRange* closest = nullptr;
  for (const TargetInRange& t : m_near)
    if (!closest || t.dist < closest->dist) closest = &t;
  // The nearer the target, the likelier the spark jumps to it. The extra random number is drawn
  // only when there is a target to test.
  if (closest && closest->creep && r.nextDouble() > closest->dist / k_MAX_DISTANCE_TO_LIGHTNING_TARGET) {
    end = {closest->creep->x(), closest->creep->y()};
    // A point on its picture, drawn from the cosmetic stream like the rest of the spark.
    if (const auto* object = dynamic_cast<const GameObject*>(closest->creep)) {
      // The end moves by up to a quarter of the object's size either way: a width of 40 shifts x
      // by at most 10.
      const double w = object->width() / 4, h = object->height() / 4;
      end.x += r.rangeReal(-w, w);
      end.y += r.rangeReal(-h, h);
    }
  }
  EFFECTS::Lightning(start.x, start.y, end.x, end.y, MAP::_PROJECTILES(), k_SPARK_COLOUR);
}

void ResurrectProjectile::destroy() {
  // A shot that is not in flight is left alone, so the base class's destroy() is not reached for
  // it.
  if (!inFlight()) return;
  m_glowTweens.clear();
  Projectilev2::destroy();
}

}  // namespace qf
