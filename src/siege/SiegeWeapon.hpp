#pragma once
// The base of the three siege weapons: texts and pictures from the id, the per-level tables,
// the stock (level and quantity) and the costs of the next upgrade and of one build.
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/utils/SecNum.hpp"
#include "siege/SiegeWeaponProperty.hpp"

namespace qf {

class SiegeBuilding;

class SiegeWeapon {
 public:
  static constexpr const char* RANGE = "siegeWeaponRange";
  static constexpr const char* UPGRADE_COSTS = "siegeWeaponUpgradeCosts";
  static constexpr const char* BUILD_COSTS = "siegeWeaponBuildCosts";
  static constexpr const char* DURATION = "siegeWeaponDuration";
  static constexpr const char* DURABILITY = "siegeWeaponDurability";
  static constexpr int MAX_LEVEL = 10;

  // The id comes first: the texts and pictures derive from it; the tables from our data file.
  SiegeWeapon(std::string id, int dropTarget);
  virtual ~SiegeWeapon() = default;
  SiegeWeapon(const SiegeWeapon&) = delete;
  SiegeWeapon& operator=(const SiegeWeapon&) = delete;

  std::string weaponID, name, icon, image, video, videopreview, description, tooltip, warnPopupImage,
      rewardImage;
  int dropTarget = 0;
  bool canUseInOutposts = true;

  // --- the overridable steps ---
  virtual bool canFire() const;
  virtual std::string logMessage() const;
  virtual void onActivation(double x, double y);
  virtual void onDeactivation();
  virtual bool activate(double x, double y);
  virtual void deactivate();

  // --- stock ---
  int level() const;
  void setLevel(double value);
  int quantity() const { return static_cast<int>(quantity_.Get()); }
  void setQuantity(double value) { quantity_.Set(value); }
  void importVariables(const value::Json& record);
  value::Json exportVariables() const;

  // --- tables ---
  void addProperty(const std::string& key, SiegeWeaponProperty property);
  const SiegeWeaponProperty* getProperty(const std::string& key) const;
  // The displayed properties, by order.
  std::vector<const SiegeWeaponProperty*> getProperties() const;
  // A numeric property at the current level; 0 where it has no value.
  double valueOf(const std::string& key) const;
  int range() const;
  int duration() const;

  // --- costs (the Ashdeep resource set) ---
  SiegeCostSet buildCosts() const;
  SiegeCostSet upgradeCosts() const;  // of level + 1; the level-10 row at level 10
  std::int64_t instantUpgradeCost() const;
  std::int64_t instantBuildCost() const;
  bool hasCapacityToUpgrade() const { return hasCapacityFor(upgradeCosts()); }
  bool hasCapacityToBuild() const { return hasCapacityFor(buildCosts()); }
  std::int64_t numResourcesToUpgradeNeeded() const { return resourcesNeeded(upgradeCosts()); }
  std::int64_t numResourcesToBuildNeeded() const { return resourcesNeeded(buildCosts()); }
  bool hasResourcesToUpgrade() const { return numResourcesToUpgradeNeeded() <= 0; }
  bool hasResourcesToBuild() const { return numResourcesToBuildNeeded() <= 0; }
  std::int64_t instantUpgradeResourceCost() const;
  std::int64_t instantBuildResourceCost() const;
  void buyResourcesAndUpgrade();
  void buyResourcesAndBuild();

  // What the Ashdeep stock lacks of a cost set, r1 to r4, with no time part.
  static SiegeCostSet shortfall(const SiegeCostSet& costs);
  static std::int64_t instantBuyCost(const SiegeCostSet& costs);

 private:
  static bool hasCapacityFor(const SiegeCostSet& costs);
  static std::int64_t resourcesNeeded(const SiegeCostSet& costs);
  void buyShortfallAndStart(const SiegeCostSet& costs, SiegeBuilding* building, const std::string& itemCode);

  std::map<std::string, SiegeWeaponProperty> properties_;
  SecNum quantity_, level_;
};

}  // namespace qf
