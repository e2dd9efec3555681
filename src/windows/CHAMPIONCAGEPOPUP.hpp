#pragma once
// The champion cage window: the yard's basic champion on two tabs (its stats with healing;
// its feeding and evolution, the daily feed at the top level) and, while king of the hill
// runs, a third tab for Vodudaz and the round's progress. It changes nothing itself: the
// cage, the champion and the yard do, and the next save carries it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "windows/ChampionWindowStats.hpp"

namespace qf {

class ChampionBase;
class bubblepopupDownBuff;

class CHAMPIONCAGEPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "GUARDIANCAGEPOPUP_CLIP";
  static constexpr int kChampionTab = 0, kEvolutionTab = 1, kKothTab = 2;
  static constexpr int _maxLevel = 6;
  static constexpr std::int64_t kTimerMs = 1000;
  // The feed timer block's width below and at the top level.
  static constexpr double kTimerBlockWidth = 170, kTimerBlockWidthTop = 315;
  // The DNA bar's mask: its place when no feed is done, and how far the feeds move it.
  static constexpr double kDnaMaskStart = -517, kDnaMaskTravel = 222;
  // The king-of-the-hill progress fills at their ends.
  static constexpr double kRoundBarWidth = 400;
  static constexpr const char* kKothPreview = "monsters/G5_L6-150.png";

  struct Statics {
    int page = 0;
    bool kothEnabled = false;
  };
  static Statics& statics();
  static int& _page() { return statics().page; }
  // Set by the king-of-the-hill handler while the feature runs for this player.
  static bool& _kothEnabled() { return statics().kothEnabled; }

  // Builds the window on tab 0 (nothing but the title outside build mode).
  static std::shared_ptr<CHAMPIONCAGEPOPUP> create();
  ~CHAMPIONCAGEPOPUP() override;

  // Labels the tab buttons, starts the one-second timer and shows the tab; refused with
  // "cage_notbuilt" without a cage.
  void Setup(int tab = 0);
  void Switch(int tab);
  // The cage's once-a-game-second refresh.
  void Tick();
  // The window's one-second timer: the king-of-the-hill tab.
  void update();
  void UpdateVars();
  void UpdateStats();
  void UpdateDNA();
  // The window is gone: its timer stops and its bubbles go.
  void closed();

  void HealClick(Event* e = nullptr);
  void FeedClick(Event* e = nullptr);
  void CantFeedClick(Event* e = nullptr);
  void InstantClick(Event* e = nullptr);
  void EvolveClick(Event* e = nullptr);
  void CantInstantClick(Event* e = nullptr);
  void kothHealClick(Event* e = nullptr);
  void onOverKothTooltip(Event* e = nullptr);
  void onOutKothTooltip(Event* e = nullptr);
  void onKothAbilityOver(Event* e = nullptr);
  void onKothAbilityOut(Event* e = nullptr);

  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

  std::shared_ptr<Button> b(int tab) const { return child<Button>("b" + std::to_string(tab + 1)); }
  std::shared_ptr<Button> bHeal() const { return child<Button>("bHeal"); }
  std::shared_ptr<Button> bEvolve() const { return child<Button>("bEvolve"); }
  std::shared_ptr<Button> radudButton() const { return path<Button>("mcInstant.bAction"); }
  std::shared_ptr<Button> kothHeal() const { return child<Button>("p3_bHeal"); }
  std::shared_ptr<TextField> text(const std::string& name) const { return child<TextField>(name); }
  // The width last asked of a stat bar's fill, by the bar's name.
  double barTarget(const std::string& name) const { return bars_.target(name); }
  // The Radud price the tab-1 button offers.
  std::int64_t radudPrice() const { return radudPrice_; }
  // The one-second timer runs.
  bool timerRunning() const { return timerRunning_; }
  // The king-of-the-hill bubbles shown, by mark (1, 2) and 3 for the ability icon.
  bool bubbleShown(int mark) const;
  double lootQuota(int n) const { return n == 1 ? kothQuota1_ : kothQuota2_; }

  // The champion the window shows (the yard's basic one), or none.
  ChampionBase* guardian() const;

 private:
  enum class Click { None, Heal, Feed, CantFeed, Instant, Evolve, CantInstant };
  void build();
  void wire(const std::shared_ptr<Button>& button, Click action);
  void onClick(Click which);
  void showGroup(const std::vector<std::string>& names, bool on) const;
  void fillChampionTab();
  void fillEvolutionTab();
  void fillDailyFeedTable();
  void showFeedList();
  void setFeedTimerTexts(bool hungry);
  void setFeedTimerBar(bool hungry);
  bool hungry() const;
  // The king-of-the-hill tab (CHAMPIONCAGEPOPUP_koth.cpp).
  void prepareKoth();
  void fillKothTab();
  void refreshKoth();
  void showKothPreview();
  void refreshVodudazStats();
  void addKothListeners();
  void removeKothListeners();
  void addKothTooltip(int mark);
  void removeKothTooltip(int mark = 0);
  void addKothAbilityTooltip();
  void removeKothAbilityTooltip();
  bool hasVodudazRecord() const;
  static const std::vector<std::string>& kothGroup();

  // UpdateVars
  int type_ = 0, level_ = 0, foodBonus_ = 0;
  std::string id_;
  std::int64_t feedsNeeded_ = 0, feedsDone_ = 0;
  std::int64_t radudPrice_ = 0;
  // King of the hill, taken once.
  double kothQuota1_ = 0, kothQuota2_ = 0, kothLootMax_ = 0;
  double kothTimeStart_ = 0, kothTimeEnd_ = 0, kothTimePerRound_ = 0;
  int vodudazLevel_ = 0, vodudazPowerLevel_ = 0, wins_ = 0;
  std::string kothPreview_;
  bool kothWired_ = false, mark2Wired_ = false;
  std::array<std::shared_ptr<bubblepopupDownBuff>, 4> bubbles_{};

  std::array<Click, 3> wired_{Click::None, Click::None, Click::None};  // heal, feed, Radud
  champion_window::BarGlides bars_;
  TimerScope timers_;
  TimerHandle timer_;
  bool timerRunning_ = false;
  bool built_ = false;

 public:
  CHAMPIONCAGEPOPUP();
};

}  // namespace qf
