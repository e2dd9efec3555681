#pragma once
// The three monster overdrives the store sells. Each modifier is one object shared by every
// monster that has the overdrive; a monster's chain holds it at most once.
#include <cstdint>
#include <memory>

#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

struct MonsterDust {  // damage overdrive
  static constexpr const char* k_storeKey = "MOD";
  static constexpr const char* k_titleKey = "str_code_mod_title";
  static constexpr const char* k_descriptionKey = "str_code_mod_body";
  static constexpr double k_value = 1.25;
  static constexpr std::uint32_t k_color = 0xCCCC00;
  static const std::shared_ptr<MultiplicationPropertyModifier>& k_damageModifier() {
    static const auto m = std::make_shared<MultiplicationPropertyModifier>(k_value);
    return m;
  }
};

struct BeastMode {  // defence overdrive
  static constexpr double k_value = 0.3;
  static constexpr std::uint32_t k_color = 0x0000FF;
  static const std::shared_ptr<ArmorPropertyModifier>& k_armorModifier() {
    static const auto m = std::make_shared<ArmorPropertyModifier>(k_value);
    return m;
  }
};

struct HyperSpeed {  // speed overdrive
  static constexpr double k_value = 1.5;
  static constexpr std::uint32_t k_color = 0xFF0000;
  static const std::shared_ptr<DivisionModifier>& k_attackSpeedModifier() {
    static const auto m = std::make_shared<DivisionModifier>(k_value);
    return m;
  }
  static const std::shared_ptr<MultiplicationPropertyModifier>& k_moveSpeedModifier() {
    static const auto m = std::make_shared<MultiplicationPropertyModifier>(k_value);
    return m;
  }
};

}  // namespace qf
