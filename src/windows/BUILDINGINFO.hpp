#pragma once
// The building information window, as far as the yard model needs it so far: which
// building it shows.
#include <cstdint>

#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;

class BUILDINGINFO {
 public:
  BUILDINGINFO() = delete;
  struct State {
    BFOUNDATION* building = nullptr;  // the building shown, none while closed
    int showCalls = 0, hideCalls = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Show(BFOUNDATION& building) {
    ++state().showCalls;
    state().building = &building;
  }
  // Nothing while closed.
  static void Hide() {
    if (!state().building) return;
    ++state().hideCalls;
    state().building = nullptr;
  }
  static bool isOpen() { return state().building != nullptr; }
  // Refreshes the open panel; the panel's contents come with the building windows.
  static void Update() {}
};

}  // namespace qf
