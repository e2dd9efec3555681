#pragma once
// The alliance conquest buff: while it lasts, attacking beyond reach on the hex map costs
// three quarters.
#include <memory>

#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

class AllianceConquestBuff {
 public:
  static constexpr double ATTACK_COST_MULTIPLIER = 0.75;
  void apply() {
    if (modifier_) return;
    modifier_ = std::make_shared<MultiplicationPropertyModifier>(ATTACK_COST_MULTIPLIER);
    MapRoomManager::instance().attackCostMultiplier().addModifier(modifier_);
  }
  void clear() {
    if (!modifier_) return;
    MapRoomManager::instance().attackCostMultiplier().removeModifier(modifier_);
    modifier_.reset();
  }

 private:
  std::shared_ptr<MultiplicationPropertyModifier> modifier_;
};

}  // namespace qf
