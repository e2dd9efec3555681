#pragma once
// The building information window, as far as the yard model needs it so far: which
// building it shows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;

class BUILDINGINFO {
 public:
  BUILDINGINFO() = delete;
  // A button of the selected building's panel: its label key and what it does.
  struct ContextButton {
    std::string label;
    std::function<void()> action;
  };
  struct State {
    BFOUNDATION* building = nullptr;  // the building shown, none while closed
    int showCalls = 0, hideCalls = 0;
    std::vector<ContextButton> buttons;  // of the building shown
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void Show(BFOUNDATION& building) {
    ++state().showCalls;
    state().building = &building;
    state().buttons = contextButtons(building);
  }
  // The buttons the panel offers for a building (those its windows have so far).
  static std::vector<ContextButton> contextButtons(const BFOUNDATION& building);
  // Nothing while closed.
  static void Hide() {
    if (!state().building) return;
    ++state().hideCalls;
    state().building = nullptr;
    state().buttons.clear();
  }
  static bool isOpen() { return state().building != nullptr; }
  // Refreshes the open panel; the panel's contents come with the building windows.
  static void Update() {}
};

}  // namespace qf
