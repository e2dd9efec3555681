#pragma once
// Strength in numbers: the owner's damage and armour grow with the monsters of one creature
// id around it (either side, the owner itself included), half a multiple for each, counting
// at most ten. A lone owner deals half damage, two deal full damage, ten five times.
#include <cstdint>
#include <memory>
#include <string>

#include "monsters/components/Component.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class ZergDamageModifier : public MultiplicationPropertyModifier {
 public:
  ZergDamageModifier() : MultiplicationPropertyModifier(0) {}
};

// An armour multiple is valid above 0 and up to 1; the bonus stops at 1, so more company
// never turns harm into healing.
class ZergArmorModifier : public ArmorPropertyModifier {
 public:
  ZergArmorModifier() : ArmorPropertyModifier(1) { multiple = 0; }
};

class AOEZergBonus : public Component {
 public:
  explicit AOEZergBonus(std::string creatureID, std::uint32_t radius = 200, double multiplePerMonster = 0.5,
                        std::uint32_t mostCounted = 10);

  std::string m_creatureID;
  std::uint32_t m_radius;
  double m_multiplePerMonster;
  std::uint32_t m_mostCounted;

  void tick(std::int32_t n = 1) override;
  void onUnregister() override;

  // The counted monsters' multiple while attached; none otherwise.
  const ZergDamageModifier* damageModifier() const { return damage_.get(); }
  const ZergArmorModifier* armorModifier() const { return armor_.get(); }

 private:
  std::uint32_t countAround();
  void attach();
  void detach();

  std::shared_ptr<ZergDamageModifier> damage_;
  std::shared_ptr<ZergArmorModifier> armor_;
  TargetsInRange found_;  // reused by every count
};

}  // namespace qf
