#pragma once
// The academy: trains an unlocked monster kind one level at a time. `ACADEMY` runs the
// trainings (the end times live in the player's academy records, so they finish in whatever
// yard is loaded) and the academy window; `BUILDING26` is the building that holds the kind
// in training.
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingHandle.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ACADEMYPOPUP;
struct AcademyRecord;

class ACADEMY {
 public:
  ACADEMY() = delete;
  static constexpr int ID = 26;

  struct WindowState {
    bool open = false;
    BuildingHandle building;  // the academy the window works with
    std::string monsterID;    // the kind a store speed-up of the selected academy acts on
    std::shared_ptr<ACADEMYPOPUP> window;
  };
  static WindowState& state() { return GameContext::current().service<WindowState>(); }
  static bool& _open() { return state().open; }
  // Open, and its window still on the current screen layers: a yard load that took the window
  // away clears the flag.
  static bool shown();
  static BuildingHandle& _building() { return state().building; }
  static std::string& _monsterID() { return state().monsterID; }
  static const std::shared_ptr<ACADEMYPOPUP>& _mc() { return state().window; }

  struct UpgradeResult {
    bool error = false;
    std::string errorMessage;
    std::string status;
  };
  // Checks a training step of the kind and, unless `testOnly`, starts it. A kind without a
  // record gets one at level 1 either way.
  static UpgradeResult StartMonsterUpgrade(const std::string& id, bool testOnly = false);
  // Stops the kind's training; the step's price goes back up to the cap.
  static void CancelMonsterUpgrade(const std::string& id);
  // Level plus one; the yard is not saved here (the next save carries it).
  static void FinishMonsterUpgrade(const std::string& id);
  // In build mode: the training-complete popup with its feed post of the kind's new level.
  static void PushCompletePopup(const std::string& id);
  // Finishes every training whose end has come, then refreshes the window.
  static void Tick();
  static void Show(BFOUNDATION* building);
  static void Hide();
  static void Update();

  // The seconds until the first training end, or none running.
  static std::int64_t secondsToNextFinish();
};

class BUILDING26 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING26, BFOUNDATION)

 public:
  // The path costs of a 100 square, its footprint only 80 on Ashdeep yards.
  BUILDING26();

  int tickLimit() const override;
  void Click(Event* event = nullptr) override;
  void TickFast() override;
  void Constructed() override;
  bool Upgrade() override;
  void Recycle() override;
  void RecycleC() override;
  void Setup(const Json& record) override;
  std::optional<Json> Export() override;

  int _frameCounter = 0;
};

}  // namespace qf
