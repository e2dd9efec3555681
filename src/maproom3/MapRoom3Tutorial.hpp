#pragma once
// The third-generation map tutorial, as far as the yard save and the map window need it so
// far: its id, its step and the cell it points at.
#include "progression/TUTORIAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3Cell;

class MapRoom3Tutorial {
 public:
  static constexpr int k_STEP_FINISHED = 7;
  static MapRoom3Tutorial& instance() { return GameContext::current().service<MapRoom3Tutorial>(); }

  // The map may be dragged, except in the steps that point at one cell.
  bool allowScrolling() const { return !isStarted || tutorialStep < 1 || tutorialStep > 3; }
  // Only the cell the tutorial points at takes clicks until the game tutorial is over.
  bool isClickableCell(const MapRoom3Cell* cell) const {
    return target == nullptr || cell == target || TUTORIAL::hasFinished();
  }

  int tutorialId = 0;
  int tutorialStep = 0;
  bool isStarted = false;
  const MapRoom3Cell* target = nullptr;
};

}  // namespace qf
