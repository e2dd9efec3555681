#pragma once
// A loot bonus: raises the owner's loot property by the multiplier while attached, shown by
// a green glow. A monster without a loot property is left as it was.
#include <memory>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/CModifiableProperty.hpp"
#include "monsters/components/Component.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

// Adds the multiplier to the loot property.
class LootingModifier : public AdditionPropertyModifier {
 public:
  using AdditionPropertyModifier::AdditionPropertyModifier;
};

class LootingMultiplier : public Component {
 public:
  explicit LootingMultiplier(double multiplier);

  void onRegister() override;
  void onUnregister() override;

  double m_multiplier;
  CModifiableProperty* m_lootingProperty = nullptr;  // the owner's, while registered
  std::shared_ptr<LootingModifier> m_modifier;
  DisplayFilterPtr m_filter;
};

}  // namespace qf
