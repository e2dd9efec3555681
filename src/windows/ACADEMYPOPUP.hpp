#pragma once
// The academy window: pages through the yard's monster kinds one at a time and shows the kind
// on screen (portrait, name, training status, description), its six stats now and after its
// next level, and the putty price and duration of that step. It starts, cancels and speeds up
// a training through the academy controller and the store, and buys the next level at once.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "buildings/ACADEMY.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class Event;
class TextField;

class ACADEMYPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "ACADEMYPOPUP_CLIP";
  static constexpr int kMainPages = 19;     // the main yard's kinds, "C1" to "C19"
  static constexpr int kAshdeepPages = 9;   // the realm's, "IC1" to "IC9"
  static constexpr int kGuidePages = 5;     // the window and four guide pages
  static constexpr int kScaleLevel = 10;    // the level the bar maxima are read at

  // What survives closing: a new window is made at each opening.
  struct Statics {
    std::string monsterID;
    int page = 1;
    std::string monsterString = "C";
    int maxMonsters = kMainPages;
    double maxSpeed = 0, maxHealth = 0, maxDamage = 0, maxTime = 0, maxResource = 0, maxStorage = 0;
    std::int64_t instantUpgradeCost = 0;
  };
  static Statics& statics() { return GameContext::current().service<Statics>(); }
  static std::string& _monsterID() { return statics().monsterID; }
  static int& _page() { return statics().page; }
  static std::int64_t& _instantUpgradeCost() { return statics().instantUpgradeCost; }

  // The window as the panels show it.
  enum class State { Training, Trainable, ShortOfPutty, Refused };

  // Builds the art and shows the opening page.
  static std::shared_ptr<ACADEMYPOPUP> create();

  // Shows the kind, creating its academy record at level 1 when it has none.
  void Setup(const std::string& id);
  // Refreshes the whole window from the current state.
  void Update();

  void StartMonsterUpgrade(Event* event = nullptr);
  void InstantMonsterUpgrade(Event* event = nullptr);
  void CancelMonsterUpgrade(Event* event = nullptr);
  void CancelMonsterUpgradeB();
  void SpeedUp(Event* event = nullptr);
  void Previous(Event* event = nullptr);
  void Next(Event* event = nullptr);
  // True for a kind that is not offered: blocked, or no row in the creature table.
  static bool CheckMonsterLock(const std::string& id);
  // The step's Radud price from the kind's current level; 0 past the top level.
  static std::int64_t CalculateInstantCost(const std::string& id);

  bool offersHide() const override { return true; }
  void Hide() override;
  bool offersHelp() const override { return true; }
  void Help() override;
  void Center();
  void ScaleUp();

  State state() const { return state_; }
  int _guidePage = 1;
  // The window's own parts (frame 1), by dotted path.
  template <class T>
  std::shared_ptr<T> part(std::string_view path) const {
    return page_->path<T>(path);
  }
  std::shared_ptr<Button> instantButton() const;
  std::shared_ptr<Button> trainingButton() const;

 private:
  void build();
  void setUpBoxes(bool ashdeep);
  static void raiseMaxima();
  void showPortrait(const std::string& id);
  void showState(const std::string& id, const ACADEMY::UpgradeResult& answer);
  void showStats(const std::string& id, int level);
  void showArrows(bool shown);

  clips::LibraryClipPtr page_;
  std::function<void()> instantAction_, trainingAction_;
  State state_ = State::Refused;
};

}  // namespace qf
