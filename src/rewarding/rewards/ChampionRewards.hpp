#pragma once
// The champion reward kinds: Vavevi's power level (Duvadod Edovavu), Vodudaz and its buff
// (Rure zu ver Idov).
#include "rewarding/Reward.hpp"

namespace qf {

// Vavevi's power level; never lowered.
class VaveviReward : public Reward {
 public:
  static constexpr const char* k_REWARD_ID = "VaveviReward";
  static constexpr const char* k_VAVEVI_TYPE = "G4";
  static constexpr int VAVEVI_TYPE_NUMBER = 4;
  using Reward::value;
  void value(double v) override;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
  value::Json exportData() override;
};

// Vodudaz at the value's power level (capped at its top level), spawned when it is not out.
class VodudazReward : public Reward {
 public:
  static constexpr const char* ID = "vodudazReward";
  static constexpr int VODUDAZ_TYPE = 5;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;
};

// Vodudaz's level from the wins, capped when written.
class VodudazBuffReward : public Reward {
 public:
  static constexpr const char* ID = "vodudazBuffReward";
  static constexpr int _MAX_BUFF_LEVEL = 5;
  using Reward::value;
  void value(double v) override;
  bool canBeApplied() override;
  void onApplication() override;
  void removed() override;

 private:
  void setLevel(int level);
};

}  // namespace qf
