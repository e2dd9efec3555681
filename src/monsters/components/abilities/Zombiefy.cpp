/*
 * Alters a monster's stats through modifiers in its property chains and greys its picture with a
 * timed fade. Registration adds the modifiers, remembers the picture and starts the fade to grey;
 * unregistration takes the same modifier objects out again and fades back to full colour. Each
 * fade writes the saturation member and redraws the filter from it. Sparks are separate, drawn by
 * chance from the tick.
 */
#include "monsters/components/abilities/Zombiefy.hpp"

#include "effects/EFFECTS.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/random.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/filters.hpp"
#include "rendering/MAP.hpp"
#include "shell/StepClock.hpp"

namespace qf {

namespace {

// A point on the monster's picture: its position plus up to a quarter of its size each way,
// from the cosmetic stream (sparks must not move the battle's own stream).
Point sparkPoint(const MonsterBase& m) {
  Random& r = cosmeticRandom();
  // A quarter each way keeps points in the middle half: a width of 40 gives offsets from -10 to
  // 10.
  const double w = m.width() / 4, h = m.height() / 4;
  return {m.x() + r.rangeReal(-w, w), m.y() + r.rangeReal(-h, h)};
}

}  // namespace

// One speed multiplier feeds two modifiers: 0.5 halves the move speed and, by division, doubles
// the attack delay.
Zombiefy::Zombiefy(double speedMultiplier, double healthMultiplier, double damageMultiplier)
    : m_attackDelayModifier(std::make_shared<DivisionModifier>(speedMultiplier)),
      m_moveSpeedModifier(std::make_shared<MultiplicationPropertyModifier>(speedMultiplier)),
      m_maxHealthModifier(std::make_shared<MultiplicationPropertyModifier>(healthMultiplier)),
      m_damageModifier(std::make_shared<MultiplicationPropertyModifier>(damageMultiplier)) {}

void Zombiefy::onRegister() {
  if (owner->attackDelayProperty) owner->attackDelayProperty->addModifier(m_attackDelayModifier);
  if (owner->moveSpeedProperty) owner->moveSpeedProperty->addModifier(m_moveSpeedModifier);
  if (owner->maxHealthProperty) {
    // A freshly raised monster stays at full health under its new maximum.
    owner->maxHealthProperty->store();
    // The order matters: store() runs while the old maximum still holds, updateHealth() once the
    // new one is in force.
    owner->maxHealthProperty->addModifier(m_maxHealthModifier);
    owner->maxHealthProperty->updateHealth();
  }
  if (owner->damageProperty) owner->damageProperty->addModifier(m_damageModifier);
  // Set before the fade starts, because each fade step reaches the picture through this weak
  // pointer and does nothing without it.
  picture_ = owner->_graphicMC;
  fadeTo(0);
  owner->isDisposable = true;
}

void Zombiefy::onUnregister() {
  // A monster that died is cleared: its properties are gone with their chains.
  if (owner->attackDelayProperty) owner->attackDelayProperty->removeModifier(m_attackDelayModifier);
  if (owner->moveSpeedProperty) owner->moveSpeedProperty->removeModifier(m_moveSpeedModifier);
  if (owner->maxHealthProperty) owner->maxHealthProperty->removeModifier(m_maxHealthModifier);
  if (owner->damageProperty) owner->damageProperty->removeModifier(m_damageModifier);
  fadeTo(1);
}

void Zombiefy::tick(std::int32_t n) {
  (void)n;
  // Steps that are not drawn skip the spark and its random draw, which is harmless to the battle
  // as the draw is from the cosmetic stream.
  if (!owner || !StepClock::drawing()) return;
  if (cosmeticRandom().nextDouble() > k_SPARK_CHANCE) spark();
}

void Zombiefy::spark() {
  const Point from = sparkPoint(*owner), to = sparkPoint(*owner);
  EFFECTS::Lightning(from.x, from.y, to.x, to.y, MAP::_PROJECTILES(), k_SPARK_COLOUR);
}

std::shared_ptr<Component> Zombiefy::clone() const {
  // The multipliers are read back from the modifiers, so a clone takes their present values but
  // gets modifier objects of its own. The speed one comes from the move speed modifier and also
  // sets the clone's attack delay divisor.
  return std::make_shared<Zombiefy>(m_moveSpeedModifier->multiple, m_maxHealthModifier->multiple,
                                    m_damageModifier->multiple);
}

void Zombiefy::fadeTo(double target) {
  // The callbacks hold only a weak pointer, so a running fade does not keep the component alive
  // through them; once it is gone they read 1 and write nothing.
  std::weak_ptr<Component> self = weak_from_this();
  fx::TweenProp level{"saturation",
                      [self] {
                        auto z = std::static_pointer_cast<Zombiefy>(self.lock());
                        return z ? z->saturation_ : 1.0;
                      },
                      [self](double v) {
                        if (auto z = std::static_pointer_cast<Zombiefy>(self.lock())) {
                          z->saturation_ = v;
                          z->applySaturation();
                        }
                      },
                      target};
  fx::TweenOptions options;
  options.scope = &fades_;
  options.ease = fx::ease::linear;
  StepClock::tweener().to(fx::TweenTarget(self.lock()), k_FADE_SECONDS, {std::move(level)}, options);
}

void Zombiefy::applySaturation() {
  BitmapPtr picture = picture_.lock();
  if (!picture) return;
  if (saturation_ >= 1) {
    fx::setFilters(*picture, {});
    return;
  }
  // Maps saturation 0 to 1 onto -100 to 0 for the matrix: 0.25 gives -75 and full grey gives -100.
  fx::setFilters(*picture, {fx::ColorMatrixFilter{fx::colorMatrix::saturation((saturation_ - 1) * 100)}});
}

}  // namespace qf
