#pragma once
// The looting contest's player handler "vodudaz": the game server keeps the period's loot,
// tier and wins and hands them over with every home load; the handler turns them into the
// front-page windows of the period, the two Vodudaz rewards, the cage window's Vodudaz tab
// and the top bar's Vodudaz icon. It adds nothing to the save record: it only moves the stats
// the next load compares with.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class AttackEvent;
class KOTHHUDGraphic;

class KOTHHandler : public IHandler {
 public:
  using Json = value::Json;
  static constexpr std::uint32_t k_CONSECUTIVE_WINS_TO_PERMAVODUDAZ = 5;
  static constexpr std::uint32_t _WARNING_DURATION = 86400;
  static constexpr std::uint32_t kDefaultRound = 604800;  // a week, until a record says
  static constexpr const char* _LAST_LOOT_SCORE_LABEL = "lastKOTHScore";
  static constexpr const char* _LAST_TIER_LABEL = "lastKOTHTier";
  static constexpr const char* kFlag = "vodudaz";
  static constexpr const char* kTier1Flag = "vodudaz_award_threshold";
  static constexpr const char* kTier2Flag = "vodudaz_special1_award_threshold";
  static constexpr const char* kDurationFlag = "vodudaz_duration";
  static constexpr const char* kVodudazRewardId = "vodudazReward";
  static constexpr const char* kBuffRewardId = "vodudazBuffReward";

  static KOTHHandler& instance() { return GameContext::current().service<KOTHHandler>(); }
  KOTHHandler() = default;
  ~KOTHHandler() override;
  KOTHHandler(const KOTHHandler&) = delete;
  KOTHHandler& operator=(const KOTHHandler&) = delete;

  std::string name() const override { return "vodudaz"; }
  // At every yard load with the load reply's "vodudaz" (null when it has none).
  void initialize(const Json& record = nullptr) override;
  void importData(const Json& record) override;
  // Moves the stats "lastKOTHScore" and "lastKOTHTier" on (without asking for a save); the
  // save record gets nothing from here.
  Json exportData() override;

  // 0 to 2: how many thresholds the loot reaches above the last; 0 for a loot not a number.
  std::uint32_t getTier(double loot) const;
  // The tier-1 threshold; 4294967295 while fewer than two thresholds exist.
  std::uint32_t minimumLootRequiredToUnlockVodudaz() const;
  bool hasWonPermanantly() const { return wins >= k_CONSECUTIVE_WINS_TO_PERMAVODUDAZ; }
  // The tutorial over and a town hall of level 6 or more.
  static bool doesQualify();

  void endedAttack(const AttackEvent& event);
  void clickedHUDGraphic();
  const std::shared_ptr<KOTHHUDGraphic>& hudGraphic() const { return _hudGraphic; }
  bool listeningForAttacks() const { return attackOver_.active(); }

  // The period as the server last told it (the cage window's tab reads these).
  std::uint32_t tier = 0;
  std::uint32_t wins = 0;  // periods won in a row
  double totalLoot = std::numeric_limits<double>::quiet_NaN();  // not a number until imported
  double timeToReset = 0;                                       // seconds left in the period
  double timePerRound = kDefaultRound;                          // the period's length
  std::vector<double> lootThresholds;                           // highest first, ending with 0

 private:
  void checkWarnings();
  void checkEventReset();
  void checkQuotaPopups();
  void updateRewards();
  void updateReward(const std::string& id, std::uint32_t value);
  void addHUDGraphic();

  std::shared_ptr<KOTHHUDGraphic> _hudGraphic;
  ListenerHandle attackOver_;
};

}  // namespace qf
