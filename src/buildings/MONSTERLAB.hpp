#pragma once
// The monster lab: powers up ten main-yard monster kinds in three levels. The building runs
// one power-up at a time (saved in its record); the level reached is the player's, in the
// kind's academy record. Its statics hold the power-up catalogue and the lab window.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MONSTERLABPOPUP;

class MONSTERLAB : public BFOUNDATION {
  QF_REGISTRY_CLASS(MONSTERLAB, BFOUNDATION)

 public:
  struct PowerupRow {
    std::string name;
    int order = 0;
    std::string description, upgrade_description;
    std::string ability;
    std::array<std::string, 3> stream;
    std::string streampic;
    std::array<std::pair<std::int64_t, std::int64_t>, 3> costs;  // [putty, seconds] per level
    std::array<double, 3> effect{};
    bool blocked = false;  // not offered
  };
  using Catalogue = std::map<std::string, PowerupRow, std::less<>>;
  struct Statics {
    Catalogue powerupProps;  // empty until the first lab is set up
    bool open = false;
    std::shared_ptr<MONSTERLABPOPUP> window;
  };
  static Statics& statics() { return GameContext::current().service<Statics>(); }
  static Catalogue& _powerupProps() { return statics().powerupProps; }
  static bool& _open() { return statics().open; }
  static const std::shared_ptr<MONSTERLABPOPUP>& _mcPopup() { return statics().window; }
  // The yard's finished lab, or none (a lab of a previous yard reads as none).
  static MONSTERLAB* lab();

  struct PowerupCheck {
    bool error = false;
    std::string errorString;
  };

  MONSTERLAB();

  static std::int64_t GetPuttyCost(const std::string& id, int level);
  static std::int64_t GetTimeCost(const std::string& id, int level);
  static std::int64_t GetRadudCost(const std::string& id, int level);
  static void Hide();
  void Show();

  PowerupCheck CanPowerup(const std::string& id, int level) const;
  void StartMonsterPowerup(const std::string& id, int level);
  void FinishMonsterPowerup();
  // Asks first; the answer runs CancelMonsterPowerupB.
  void CancelMonsterPowerup();
  void CancelMonsterPowerupB();
  void InstantMonsterPowerup(const std::string& id, int level);
  bool powering() const { return !_upgrading.empty() && _upgradeFinishTime > 0; }

  void SetProps() override;
  void Click(Event* event = nullptr) override;
  int tickLimit() const override;
  void Tick(int seconds) override;
  void TickFast() override;
  void Constructed() override;
  bool Upgrade() override;
  void Recycle() override;
  void RecycleC() override;
  void Setup(const Json& record) override;
  std::optional<Json> Export() override;

  std::int64_t _upgradeFinishTime = 0;
  int _upgradeLevel = 0;
  std::string _streamUpgradeCache;
  int _frameCounter = 0;

 private:
  void showPowerupPopup(const std::string& id, int level);
};

}  // namespace qf
