#pragma once
// The vacuum: a hose comes down onto the yard's core building and sucks loot out of the yard
// at the weapon's rate, one randomly chosen resource at a time, until its time is up, the
// defences have shot its health away, the building falls or the attack ends. On a resource
// outpost it takes about a tenth of what the outpost holds. Its loot clock counts battle
// steps and its tick runs on the battle's two-step cadence, so its take is the same at any
// frame rate.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/interfaces/IAttackable.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "shell/utils/SecNum.hpp"
#include "siege/IDurable.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

class BFOUNDATION;

class VacuumHose : public IAttackable, public ITickable {
 public:
  static constexpr double MR3_MAX_LOOT_MULTIPLIER = 0.1;
  static constexpr int END_NUM_FRAMES = 15, END_WIDTH = 52, END_HEIGHT = 52;
  static constexpr int PIPE_NUM_FRAMES = 15, PIPE_WIDTH = 26, PIPE_HEIGHT = 97;
  static constexpr const char* kEndSprite = "vacuum_end";
  static constexpr const char* kPipeSprite = "vacuum_pipe";
  static constexpr std::uint32_t kNoCap = 4294967295u;
  static constexpr double kRiseHeight = 400, kMoveSeconds = 2;

  VacuumHose() = default;  // an empty hose (shots aimed at a stand-in)
  // Loads the two sheets, keeps the target and puts the hose out over it.
  VacuumHose(BFOUNDATION* target, int health, int lootRate);
  ~VacuumHose() override;
  VacuumHose(const VacuumHose&) = delete;
  VacuumHose& operator=(const VacuumHose&) = delete;

  void ApplyVacuum(int health, int rate);
  // Once a cadence run: the target's fall ends the weapon; else animate and loot.
  void tick(std::int32_t n = 1) override;
  void VacuumLoot(std::int64_t amount);
  bool hasMaxedAmountToLoot() const { return _amountLooted > _totalPossibleLoot; }
  // Takes the sprite away with its rising animation; health and maximum drop to 0.
  void RemoveVacuum();

  // --- as a target of the towers ---
  double x() const override;
  double y() const override;
  std::int32_t defenseFlags() const override { return 0; }
  std::int32_t attackFlags() const override { return 0; }
  std::vector<std::int32_t> attackPriorityFlags() const override { return {}; }
  double health() const override { return static_cast<double>(_vacuumHealth.Get()); }
  double maxHealth() const override { return _vacuumMaxHealth; }
  // No clamp and no death: the next tick sees the health at 0 or below.
  double modifyHealth(double delta, ITargetable* source = nullptr) override;

  SpritePtr _vacuum;
  SoundChannel _vacuumSound;
  SecNum _vacuumHealth;
  int _vacuumMaxHealth = 0;
  SecNum _vacuumLootRate;
  int _vacuumFrame = 0;
  // Battle-step milliseconds (12.5 a step), so the take follows the battle, not the wall.
  double _vacuumStartTime = 0, _vacuumCurrTime = 0;
  BitmapDataPtr _vacuumPipeSource, _vacuumEndSource;
  BuildingHandle _target;
  std::uint32_t _totalPossibleLoot = kNoCap;
  std::uint32_t _amountLooted = 0;
  BitmapDataPtr _vacuumHealthBar;

 private:
  void stackPipe();
  // The start sound has ended: the loop follows.
  void playLoopWhenStarted();
  bool loopStarted_ = false;
};

class Vacuum : public SiegeWeapon, public IDurable {
 public:
  static constexpr const char* ID = "vacuum";
  static constexpr const char* LOOT_BONUS = "siegeWeaponLootBonus";
  static constexpr int kDropTarget = 4;  // never used: the vacuum opens no drop ring
  static constexpr std::array<const char*, 2> k_BUILDINGS_THAT_CAN_BE_SUCKED = {"BUILDING14", "ResourceOutpost"};
  Vacuum();
  ~Vacuum() override;

  bool canFire() const override;
  // Refused without an intact target or while a hose is out.
  bool activate(double x, double y) override;
  void onActivation(double x, double y) override;
  void onDeactivation() override;
  void cadence() override;

  int lootBonus() const { return static_cast<int>(valueOf(LOOT_BONUS)); }
  int durability() const override { return static_cast<int>(valueOf(DURABILITY)); }
  double activeDurability() const override;
  VacuumHose* hose() const { return hose_.get(); }

  // The yard's core building when it is a town hall or a resource outpost's core, else none.
  static BFOUNDATION* target();

  struct HoseState {
    VacuumHose* hose = nullptr;  // the hose of the active vacuum
  };
  static HoseState& hoseState() { return GameContext::current().service<HoseState>(); }
  // The hose of the active weapon when that weapon is the vacuum, else none: the vacuum is
  // active exactly while its hose is out.
  static VacuumHose* getHose() {
    const HoseState* s = GameContext::current().find<HoseState>();
    return s ? s->hose : nullptr;
  }

 private:
  std::unique_ptr<VacuumHose> hose_;
  // A hose whose weapon ended inside its own tick goes at the next run.
  std::unique_ptr<VacuumHose> retired_;
};

}  // namespace qf
