#pragma once
// What a monster raised by a Rezghul carries for the rest of its life: slower, with health and
// damage scaled, drawn in grey with green sparks, and disposable (it leaves no corpse and
// reads power level 0).
#include <cstdint>
#include <memory>

#include "monsters/components/Component.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class Zombiefy : public Component {
 public:
  static constexpr std::uint32_t k_SPARK_COLOUR = 0x00FF00;
  static constexpr double k_FADE_SECONDS = 1;
  static constexpr double k_SPARK_CHANCE = 0.9;  // a spark when a random number exceeds it

  // Speed, health and damage multipliers; the attack delay is divided by the speed one.
  Zombiefy(double speedMultiplier, double healthMultiplier, double damageMultiplier);

  std::shared_ptr<DivisionModifier> m_attackDelayModifier;
  std::shared_ptr<MultiplicationPropertyModifier> m_moveSpeedModifier;
  std::shared_ptr<MultiplicationPropertyModifier> m_maxHealthModifier;
  std::shared_ptr<MultiplicationPropertyModifier> m_damageModifier;

  void onRegister() override;
  void onUnregister() override;
  void tick(std::int32_t n = 1) override;
  std::shared_ptr<Component> clone() const override;

  // The colour saturation the picture is drawn with: 1 full colour, 0 grey.
  double saturation() const { return saturation_; }

 private:
  void fadeTo(double target);
  void applySaturation();
  void spark();

  double saturation_ = 1;
  std::weak_ptr<Bitmap> picture_;
  fx::TweenScope fades_;
};

}  // namespace qf
