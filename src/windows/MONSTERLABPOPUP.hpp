#pragma once
// The monster lab window: a scrolling list of the kinds whose ability the lab powers up, and
// for the chosen one its name and description, a three-step level bar with the effect of the
// level on offer, what is still missing, the putty price and research time, and the start and
// instant buttons. While the lab researches, the status area shows the research with its
// progress and a speed-up, and the window stays on the researched kind with a cancel button.
// Every rule and action is the lab's; the window shows what its CanPowerup answers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"
#include "ui/frame.hpp"

namespace qf {

class Button;
class Event;
class ScrollSet;

class MONSTERLABPOPUP : public clips::LibraryClip, public FramedWindow {
 public:
  static constexpr const char* kArt = "MONSTERLABPOPUP_CLIP";
  static constexpr const char* kItemArt = "MONSTERLABITEM_CLIP";
  static constexpr const char* kFirstKind = "C3";
  static constexpr double kRowSpacing = 60;
  static constexpr int kMaxLevel = 3;

  struct Statics {
    std::string creatureID = kFirstKind;
    BuildingHandle bMonsterLab;
    int unlockLevel = 1;
    std::int64_t instantUnlockCost = 0;
    std::map<std::string, std::weak_ptr<clips::LibraryClip>> labItems;  // picture key to row
  };
  static Statics& statics() { return GameContext::current().service<Statics>(); }
  static std::string& _creatureID() { return statics().creatureID; }
  static int& _unlockLevel() { return statics().unlockLevel; }
  static std::int64_t& _instantUnlockCost() { return statics().instantUnlockCost; }

  enum class State { Working, Ready, ShortOfPutty, FullyPowered, Locked };

  // Builds the art and shows the kind under research, or the first kind.
  static std::shared_ptr<MONSTERLABPOPUP> create();

  void Setup(const std::string& id);
  // Refreshes for the kind without rebuilding the list; a running research keeps its kind.
  void Update(const std::string& id = kFirstKind, bool flag = false);
  // The once-a-second refresh of the status area and the scroll bar.
  void Tick();
  void List();
  // The mouse-down action of the row of the kind.
  std::function<void(Event&)> Show(const std::string& id);
  const std::shared_ptr<ScrollSet>& Scrollbar() const { return scroll_; }
  void StatusChange(const std::string& state);

  void StartMonsterPowerup(Event* event = nullptr);
  void InstantMonsterPowerup(Event* event = nullptr);
  void CancelMonsterPowerup(Event* event = nullptr);
  void SpeedUp(Event* event = nullptr);

  bool offersHide() const override { return true; }
  void Hide() override;
  void Center();
  void ScaleUp();

  // The effect text of a power-up level (1 to 3).
  static std::string EffectText(const std::string& id, int level);

  State state() const { return state_; }
  // The list's rows in their order, each named by its kind.
  const std::vector<clips::LibraryClipPtr>& rows() const { return rows_; }
  std::shared_ptr<Button> instantButton() const;
  std::shared_ptr<Button> startButton() const;
  std::shared_ptr<Button> speedUpButton() const;

 private:
  void build();
  MONSTERLAB* lab() const;
  void showPictures(const std::string& id);
  void showState(const std::string& id, int level, const MONSTERLAB::PowerupCheck& check);
  void showWarning(const std::string& id, int level);
  void setProgress(double width);
  std::int64_t secondsLeft() const;

  std::shared_ptr<ScrollSet> scroll_;
  std::vector<clips::LibraryClipPtr> rows_;
  std::function<void()> instantAction_, startAction_, speedUpAction_;
  State state_ = State::Locked;
};

}  // namespace qf
