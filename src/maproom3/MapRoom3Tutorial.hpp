#pragma once
// The hex map's stretch of the game tutorial: open the map, pick the wild-monster fortification
// beside home, scout it, attack it, and afterwards look at it on the map. It has no window of
// its own: each step shows the game tutorial's bubble and arrow and leaves it a condition to
// poll that moves this tutorial on. While it points at the map it stops drag-scrolling and
// keeps clicks to its one target cell. Nothing of it is read from a yard load; only its id is
// saved (as the stat "updateid_mr3").
#include <memory>

#include "progression/TUTORIAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/configs/SingletonLock.hpp"

namespace qf {

class MapRoom3Cell;

class MapRoom3Tutorial {
 public:
  static constexpr unsigned k_STEP_OPENMAP = 0;
  static constexpr unsigned k_STEP_CLICKWM = 1;
  static constexpr unsigned k_STEP_SCOUTWM = 2;
  static constexpr unsigned k_STEP_ATTACKWM = 3;
  static constexpr unsigned k_STEP_HOLD = 4;
  static constexpr unsigned k_STEP_COUNQURED = 5;
  static constexpr unsigned k_STEP_FORTIFICATION_ARM = 6;
  static constexpr unsigned k_STEP_FINISHED = 7;
  static constexpr unsigned k_ID_START = 0;
  static constexpr unsigned k_ID_FINISHED = 2;
  // The arrow fades in over this long, after the delay (the longer one in the taken steps).
  static constexpr double ARROW_FADE_SECONDS = 0.75;
  static constexpr double ARROW_FADE_DELAY = 0.5, ARROW_FADE_DELAY_TAKEN = 1;

  explicit MapRoom3Tutorial(SingletonLock<MapRoom3Tutorial>) {}
  static MapRoom3Tutorial& instance() {
    return GameContext::current().service<MapRoom3Tutorial>(
        [] { return std::make_unique<MapRoom3Tutorial>(SingletonLock<MapRoom3Tutorial>{}); });
  }

  bool isHolding() const { return tutorialStep == k_STEP_HOLD; }
  // The map may be dragged, except in the steps that point at one cell.
  bool allowScrolling() const { return !isStarted || tutorialStep < 1 || tutorialStep > 3; }
  // Only the cell the tutorial points at takes clicks until the game tutorial is over.
  bool isClickableCell(const MapRoom3Cell* cell) const {
    return target == nullptr || cell == target || TUTORIAL::hasFinished();
  }
  // A yard load's reply: nothing of the tutorial comes back from the server.
  void importData(const value::Json&) {}

  // Off the hex map, or once finished, nothing; else started and the step shown.
  void start();
  // Shows the current step.
  void update();
  // On to the next step (no upper bound: past the last nothing is shown).
  void advance();
  // Cleared, then the game tutorial moves on past the attack lesson.
  void finish();
  void clear();

  unsigned tutorialId = k_ID_START;
  unsigned tutorialStep = k_STEP_OPENMAP;
  bool isStarted = false;
  MapRoom3Cell* target = nullptr;

 private:
  void rewind();
  void showOpenMap();
  void showClickFortification();
  void showScout();
  void showAttack();
  void showTaken(bool closedMapRewinds);
  // The fortification beside home of the lowest level (the first of equal ones), or none.
  static MapRoom3Cell* fortificationPick();
  static void fadeInArrow(double delay);

  bool m_finishing = false;
};

}  // namespace qf
