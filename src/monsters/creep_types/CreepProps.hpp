/*
 * Holds the numbers of a creature level and of the training step that leads to it. Both classes
 * are plain storage with getters and setters, which their type tables bind to property names. An
 * upgrade owns its level's stats through a shared pointer, and CreepType flattens base and
 * upgrades into per-level lists.
 */
#pragma once
// The stats of one level of a data-defined creature type.
#include <cstdint>

#include "utils/exposed/ExposedStructure.hpp"

namespace qf {

class CreepProps : public ExposedStructure {
 public:
  static const ExposedType& Type();
  // Lets code that holds only a base reference reach the table of the actual class.
  const ExposedType& exposedType() const override { return Type(); }

  double speed() const { return speed_; }
  void setSpeed(double v) { speed_ = v; }
  std::uint32_t health() const { return health_; }
  void setHealth(std::uint32_t v) { health_ = v; }
  std::uint32_t damage() const { return damage_; }
  void setDamage(std::uint32_t v) { damage_ = v; }
  std::uint32_t buildTime() const { return buildTime_; }
  void setBuildTime(std::uint32_t v) { buildTime_ = v; }
  // Enters the creature table as "cResource"; the build time becomes "cTime" and the storage cost
  // "cStorage".
  std::uint32_t gooCost() const { return gooCost_; }
  void setGooCost(std::uint32_t v) { gooCost_ = v; }
  std::uint32_t storageCost() const { return storageCost_; }
  void setStorageCost(std::uint32_t v) { storageCost_ = v; }
  std::uint32_t bucket() const { return bucket_; }
  void setBucket(std::uint32_t v) { bucket_ = v; }
  std::uint32_t targetGroup() const { return targetGroup_; }
  void setTargetGroup(std::uint32_t v) { targetGroup_ = v; }

 private:
  double speed_ = 0;
  std::uint32_t health_ = 0, damage_ = 0, buildTime_ = 0, gooCost_ = 0, storageCost_ = 0, bucket_ = 0,
                targetGroup_ = 0;
};

// One academy step: its training price and seconds, and the stats of the level it reaches.
class CreepUpgrade : public ExposedStructure {
 public:
  static const ExposedType& Type();
  const ExposedType& exposedType() const override { return Type(); }

  std::uint32_t upgradePuttyCost() const { return upgradePuttyCost_; }
  void setUpgradePuttyCost(std::uint32_t v) { upgradePuttyCost_ = v; }
  std::uint32_t upgradeTime() const { return upgradeTime_; }
  void setUpgradeTime(std::uint32_t v) { upgradeTime_ = v; }
  // Hands out the shared object itself, so changes made through it show in this upgrade.
  std::shared_ptr<CreepProps> upgradeProps() const { return upgradeProps_; }
  void setUpgradeProps(std::shared_ptr<CreepProps> v) { upgradeProps_ = std::move(v); }

 private:
  std::uint32_t upgradePuttyCost_ = 0, upgradeTime_ = 0;
  // Starts as a zeroed object, but the setter accepts null, which CreepType turns into a level of
  // zeros.
  std::shared_ptr<CreepProps> upgradeProps_ = std::make_shared<CreepProps>();
};

}  // namespace qf
