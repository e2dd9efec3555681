#pragma once
// The siege lab (type 134) and the siege factory (type 133): weapon jobs counted down in game
// seconds on the yard's one-second tick (so the catch-up finishes them too), saved with the
// building record, paid from the Ashdeep resource set. The lab unlocks a weapon and raises its
// level; the factory builds one weapon at its current level. Both open the one siege window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "platform/display/display_object.hpp"
#include "siege/SiegeWeaponProperty.hpp"

namespace qf {

class SiegeWeapon;
class SiegeLab;
class SiegeFactory;

class SiegeBuilding : public BFOUNDATION {
  QF_REGISTRY_CLASS(SiegeBuilding, BFOUNDATION)

 public:
  static constexpr const char* k_TAB_LAB = "lab";
  static constexpr const char* k_TAB_FACTORY = "factory";

  // One weapon job: the seconds left and, while this run lasts, the weapon level its start
  // charged (a factory build's weapon may gain a level under it; a cancel refunds what was
  // charged). The level is not saved: after a reload the current level's costs are refunded.
  struct Job {
    std::string weapon;
    SecNum left;
    std::optional<int> chargedLevel;
  };

  SiegeBuilding();

  // The jobs, in record order; the window lets at most one run.
  std::vector<Job> unlockingWeapons;

  // --- the open siege window (one for both buildings) ---
  struct WindowState {
    DisplayObjectPtr window;
    std::string tab;
  };
  static WindowState& windowState() { return GameContext::current().service<WindowState>(); }
  // Opens the window on the tab ("lab" or "factory") with the weapon selected, unless one is
  // open already.
  static void Show(const std::string& tab, const std::optional<std::string>& weaponID = std::nullopt);
  static void Hide();
  static bool isOpen() { return windowState().window != nullptr; }

  // The yard's lab and factory (GLOBAL's handles), or none.
  static SiegeLab* lab();
  static SiegeFactory* factory();

  // --- job queries ---
  // The weapon of the running job, or none.
  virtual std::optional<std::string> upgradingWeapon() const;
  virtual bool IsUpgrading(const std::string& weaponID) const;
  // Seconds left on the weapon's job; -1 when none runs.
  virtual int UpgradeTimeLeft(const std::string& weaponID) const;
  // The whole job's seconds at the weapon's current level.
  virtual int UpgradeTimeTotal(const std::string& weaponID) const;
  // Radud to finish now: the time price of what is left of a running job, else the whole job's
  // instant price.
  virtual std::int64_t getInstantUpgradeCost(const std::string& weaponID) const;
  virtual bool HasEnoughRadudToUpgrade(const std::string& weaponID) const;
  // The cost set a job of the weapon takes at its current level (the window's cost panel).
  virtual SiegeCostSet jobCosts(const std::string& weaponID) const;

  // --- job operations (the caller checks the one-job rule and the stock first) ---
  virtual void StartUpgradingWeapon(const std::string& weaponID);
  virtual void CancelUpgradingWeapon(const std::string& weaponID);
  virtual void FinishUpgradingWeapon(const std::string& weaponID);
  virtual void InstantUpgrade(const std::string& weaponID);
  virtual void CompleteUpgradingWeapon(const std::string& weaponID, bool showPopup = true);

  // --- building overrides ---
  int tickLimit() const override;
  void Tick(int seconds) override;
  void TickFast() override;
  void Setup(const Json& record) override;
  std::optional<Json> Export() override;

 protected:
  virtual void UpgradeWeapon(const std::string& weaponID);
  virtual void ShowBragPopup(const std::string& weaponID);
  // The cost set of a job of the weapon taken at `level` (the lab's next level's, the
  // factory's build at that level); empty in the base.
  virtual SiegeCostSet costsAtLevel(const SiegeWeapon& weapon, int level) const;
  // The whole job's instant price of the weapon now.
  virtual std::int64_t wholeInstantCost(const SiegeWeapon& weapon) const;
  // The statistic code of a job event with the weapon at its level now.
  virtual int statCode(const SiegeWeapon& weapon) const;

  // Jobs advance: the building stands (not destroyed).
  bool works() const;
  Job* jobOf(const std::string& weaponID);
  const Job* jobOf(const std::string& weaponID) const;
  void endJob(const std::string& weaponID);
  // The animation back to its first frame.
  void resetAnimation();
  // [code, id, level, event] and anything appended.
  void stat(const std::string& weaponID, const std::string& event, std::optional<std::int64_t> price = {}) const;
};

class SiegeLab : public SiegeBuilding {
  QF_REGISTRY_CLASS(SiegeLab, SiegeBuilding)

 public:
  static constexpr int ID = 134;
  static constexpr const char* SIEGE_BUTTON = "btn_siegelab";
  static constexpr int k_STAT_UNLOCK = 90;
  static constexpr int k_STAT_UPGRADE = 91;

  // The window on the lab tab, or the damaged message below half health.
  static void Show();

  bool Upgrade() override;
  void Recycle() override;
  void RecycleC() override;
  void Setup(const Json& record) override;
  void Constructed() override;

 protected:
  void UpgradeWeapon(const std::string& weaponID) override;
  SiegeCostSet costsAtLevel(const SiegeWeapon& weapon, int level) const override;
  std::int64_t wholeInstantCost(const SiegeWeapon& weapon) const override;
  int statCode(const SiegeWeapon& weapon) const override;

 private:
  // The guard message of a running job ("...1" unlocking, "...2" upgrading), or none.
  std::optional<std::string> busyMessage(const char* action) const;
};

class SiegeFactory : public SiegeBuilding {
  QF_REGISTRY_CLASS(SiegeFactory, SiegeBuilding)

 public:
  static constexpr int ID = 133;
  static constexpr const char* SIEGE_BUTTON = "btn_siegefactory";
  static constexpr int k_STAT_BUILD = 92;

  SiegeFactory();

  // The window on the factory tab, or the damaged message below half health.
  static void Show();
  // Some registered weapon is in stock.
  static bool hasBuiltWeapon();

  bool Upgrade() override;
  void Recycle() override;
  void RecycleC() override;
  void Setup(const Json& record) override;

 protected:
  void UpgradeWeapon(const std::string& weaponID) override;
  void ShowBragPopup(const std::string& weaponID) override;
  SiegeCostSet costsAtLevel(const SiegeWeapon& weapon, int level) const override;
  std::int64_t wholeInstantCost(const SiegeWeapon& weapon) const override;
  int statCode(const SiegeWeapon& weapon) const override;

 private:
  std::optional<std::string> busyMessage(const char* action) const;
};

// The siege window's maker, defined by the window's own code. SiegeBuilding::Show puts what it
// returns on the windows layer.
DisplayObjectPtr makeSiegeWindow(const std::string& tab, const std::optional<std::string>& weaponID);

}  // namespace qf
