#pragma once
// The front page's built-in messages: build tips, news, recapture promotions, idle-feature
// reminders and the hex-map opt-in. Each kind is a small class over a shared rule; the
// library puts them into their categories in the order they are declared here.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/TownHallLevel.hpp"
#include "frontPage/messages/BuildTreeMessage.hpp"
#include "frontPage/messages/KeywordMessage.hpp"

namespace qf::frontPage {

// --- build tips ---

// A yard test of the tips: the town hall's level in a range, types the yard must not have
// (at any level, or at a level or more), counts it must reach, and a server-flag test.
struct YardRule {
  struct Count {
    int type = 0;
    int level = 0;  // 0: any level
    int atLeast = 1;
  };
  struct Absent {
    int type = 0;
    int level = 0;  // none of the type at this level or more
  };
  int hallMin = 1;
  int hallMax = INT_MAX;
  std::vector<Absent> none;
  std::vector<Count> counts;
  std::function<bool()> flags;  // empty: no flag test

  bool met() const;
};

// A build tip whose requirement is a yard rule and whose button opens the build information
// of its building.
class RuledBuildTip : public BuildTreeMessage {
 public:
  RuledBuildTip(const std::string& keyword, int buildingType, YardRule rule, const std::string& buttonKey = "btn_buildnow");
  bool areRequirementsMet() override { return _rule.met(); }
  void onButtonClick() override;

 protected:
  YardRule _rule;
};

// The two block tips: the store window on the block items, nothing reported afterwards.
class BlockUpgradeTip : public RuledBuildTip {
 public:
  BlockUpgradeTip(const std::string& keyword, YardRule rule, const std::string& buttonKey);
  void onButtonClick() override;
  static const std::vector<std::string>& blockItems();
};

struct BuildTree_01_SniperCannonTowers : RuledBuildTip {
  BuildTree_01_SniperCannonTowers();
  void onButtonClick() override;
};
struct BuildTree_02_RadioTower : RuledBuildTip { BuildTree_02_RadioTower(); };
struct BuildTree_03_MonsterLocker : RuledBuildTip { BuildTree_03_MonsterLocker(); };
struct BuildTree_04_BoobyTraps : RuledBuildTip { BuildTree_04_BoobyTraps(); };
struct BuildTree_05_Blocks : RuledBuildTip { BuildTree_05_Blocks(); };
struct BuildTree_06_Catapult : RuledBuildTip { BuildTree_06_Catapult(); };
struct BuildTree_07_StoneBlocks : BlockUpgradeTip { BuildTree_07_StoneBlocks(); };
struct BuildTree_08_MonsterAcademy : RuledBuildTip { BuildTree_08_MonsterAcademy(); };
struct BuildTree_09_HCC : RuledBuildTip { BuildTree_09_HCC(); };
struct BuildTree_10_YardPlanner : RuledBuildTip { BuildTree_10_YardPlanner(); };
struct BuildTree_11_MonsterJuicer : RuledBuildTip { BuildTree_11_MonsterJuicer(); };
struct BuildTree_12_MonsterBunker : RuledBuildTip { BuildTree_12_MonsterBunker(); };
struct BuildTree_13_MonsterBaiter : RuledBuildTip { BuildTree_13_MonsterBaiter(); };
struct BuildTree_14_TeslaTower : RuledBuildTip { BuildTree_14_TeslaTower(); };
struct BuildTree_15_LaserTower : RuledBuildTip { BuildTree_15_LaserTower(); };
struct BuildTree_16_AerialTower : RuledBuildTip { BuildTree_16_AerialTower(); };
struct BuildTree_18_MetalBlocks : BlockUpgradeTip { BuildTree_18_MetalBlocks(); };
struct BuildTree_19_ChampionChamber : RuledBuildTip { BuildTree_19_ChampionChamber(); };

// --- news ---

// The yard-planner template flag: 2 when the template planner is in use.
bool templatePlannerInUse();

struct News01MagmaTower : KeywordMessage {
  News01MagmaTower();
  bool areRequirementsMet() override;
  void onButtonClick() override;
};
struct News02AshdeepYardExpansion : KeywordMessage {
  News02AshdeepYardExpansion();
  bool areRequirementsMet() override;
  void onButtonClick() override;
};
// The news of an event prize creature handed out without the event: the locker on it.
class CreatureNews : public KeywordMessage {
 public:
  // `eventGives`: the event would hand its creature out without being played.
  CreatureNews(const std::string& keyword, std::string creatureId, std::function<bool()> eventGives);
  bool areRequirementsMet() override;
  void onButtonClick() override;

 private:
  std::string creatureId_;
  std::function<bool()> eventGives_;
};
struct News03Vorg : CreatureNews { News03Vorg(); };
struct News04Slimeattikus : CreatureNews { News04Slimeattikus(); };
struct News05YardPlanner2 : KeywordMessage {
  News05YardPlanner2();
  bool areRequirementsMet() override { return templatePlannerInUse(); }
  std::shared_ptr<Button> setupButton(const std::shared_ptr<Button>& button) override;

 private:
  ListenerId ownClick_;
  std::weak_ptr<Button> ownControl_;
};
struct News06TownHallLevel10 : KeywordMessage {
  News06TownHallLevel10();
  bool areRequirementsMet() override { return townHallLevel() == 9; }
  void onButtonClick() override;
};

// --- recapture promotions ---

class RecapturePromotion : public KeywordMessage {
 public:
  static constexpr std::int64_t TIME_UNTIL_RESET = 604800;
  RecapturePromotion(const std::string& name, const std::string& picture, int code);
  const std::string NAME;
  bool areRequirementsMet() override;
  void onButtonClick() override;
  void setup(const Json& saved) override;

 private:
  int code_;
};
struct Promo03RecapturedVedar : RecapturePromotion {
  static constexpr int k_POPUP_VEDAR = 1;
  Promo03RecapturedVedar();
};
struct Promo04RecapturedRurid : RecapturePromotion {
  static constexpr int k_POPUP_RURID = 2;
  Promo04RecapturedRurid();
};
struct Promo05RecapturedDudad : RecapturePromotion {
  static constexpr int k_POPUP_DUDAD = 3;
  Promo05RecapturedDudad();
};
struct Promo06RecapturedVavevi : RecapturePromotion {
  static constexpr int k_POPUP_VAVEVI = 4;
  Promo06RecapturedVavevi();
};

// --- idle-feature reminders ---

// A reminder gated by a per-player stat holding the time of the last one.
class IdleReminder : public KeywordMessage {
 public:
  static constexpr std::int64_t k_QUIET_SECONDS = 432000;
  IdleReminder(const std::string& keyword, const std::string& picture, std::string stat);
  void onView() override;

 protected:
  // More than the quiet time since the stat.
  bool quietLongEnough() const;
  std::string _stat;
};

class Underused01MonsterLocker : public IdleReminder {
 public:
  Underused01MonsterLocker();
  bool areRequirementsMet() override;
  void onButtonClick() override;
  // The first creature the locker could unlock next; empty for none.
  static std::string nextCreatureToUnlock();

 private:
  void refreshBody();
  std::string creature_;
};

class Underused02Academy : public IdleReminder {
 public:
  Underused02Academy();
  bool areRequirementsMet() override;
  void onButtonClick() override;
  // The name of the first creature the academy could train; empty for none.
  static std::string monsterToTrain();
};

// --- the hex-map opt-in, in no category ---

class Maproom3OptInPopup : public KeywordMessage {
 public:
  static constexpr const char* kKeyword = "nwm";
  static const std::vector<std::string>& pictures();
  Maproom3OptInPopup();
  void onButtonClick() override;
};

}  // namespace qf::frontPage
