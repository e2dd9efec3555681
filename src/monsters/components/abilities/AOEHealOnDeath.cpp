#include "monsters/components/abilities/AOEHealOnDeath.hpp"

#include <memory>

#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/random.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "projectiles/ProjectileUtils.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

constexpr int kSparkFrame = 2;  // the fireball art's healing ball
constexpr double kSparkSpread = 200;

}  // namespace

AOEHealOnDeath::AOEHealOnDeath(std::uint32_t radius, double amount, std::uint32_t maxTargets)
    : AOEDamageOnDeath(radius, Targeting::k_TARGETS_ALL, maxTargets), m_amount(amount) {}

void AOEHealOnDeath::ownerDied() {
  if (!owner) return;
  AOEDamageOnDeath::ownerDied();
  showSparks();
}

// Each spark drifts sideways by a random share of the spread and rises the more, the less it
// drifts to the right; it leaves the layer when it has flown.
void AOEHealOnDeath::showSparks() {
  const SpritePtr layer = MAP::inited() ? MAP::_FIREBALLS() : nullptr;
  const clips::ClipLibrary& library = clips::ClipLibrary::shared();
  if (!layer || !library.has(ProjectileUtils::k_FIREBALL_ART)) return;
  Random& random = cosmeticRandom();  // the sparks change nothing in the battle
  for (int i = 0; i < k_SPARKS; ++i) {
    const double r = random.nextDouble() * 2 - 1;
    clips::LibraryClipPtr spark = library.build(ProjectileUtils::k_FIREBALL_ART);
    spark->gotoAndStop(kSparkFrame);
    spark->setX(owner->x());
    spark->setY(owner->y());
    layer->addChild(spark);
    fx::TweenOptions options;
    options.ease = fx::ease::sineOut;
    options.overwrite = fx::Overwrite::None;
    // The tweener outlives the ability; the spark knows its own way off.
    options.onComplete = [weak = std::weak_ptr<DisplayObject>(spark)] {
      if (auto live = weak.lock())
        if (DisplayObjectContainer* parent = live->parent()) parent->removeChild(live.get());
    };
    GLOBAL::tweener().to(spark, k_SPARK_SECONDS,
                         {fx::prop(spark, "x", &DisplayObject::x, &DisplayObject::setX, owner->x() + r * kSparkSpread),
                          fx::prop(spark, "y", &DisplayObject::y, &DisplayObject::setY,
                                   owner->y() - (1.5 - r) * kSparkSpread)},
                         options);
  }
}

}  // namespace qf
