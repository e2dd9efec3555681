#pragma once
// The big healer's parting burst: where it dies, everything within the radius, monsters of
// either side and buildings alike, takes a fixed amount falling off with distance, and ten
// healing sparks fly up from the spot.
#include <cstdint>

#include "monsters/components/abilities/AOEDamageOnDeath.hpp"

namespace qf {

class AOEHealOnDeath : public AOEDamageOnDeath {
 public:
  static constexpr int k_SPARKS = 10;
  static constexpr double k_SPARK_SECONDS = 0.8;

  explicit AOEHealOnDeath(std::uint32_t radius = 200, double amount = 100, std::uint32_t maxTargets = kNoTargetLimit);

  double m_amount;

 protected:
  double deathAmount() const override { return m_amount; }
  void ownerDied() override;

 private:
  void showSparks();
};

}  // namespace qf
