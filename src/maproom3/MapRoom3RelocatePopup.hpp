#pragma once
// The third-generation map's yard relocation window, as far as the town hall's panel needs it
// so far: its button key and the opening (counted until the window is built).
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3RelocatePopup {
 public:
  static constexpr const char* k_RELOCATE_BUTTONINFO = "btn_relocateYard";
  struct State {
    int shown = 0;
  };
  static MapRoom3RelocatePopup& instance() {
    static MapRoom3RelocatePopup one;
    return one;
  }
  static State& state() { return GameContext::current().service<State>(); }
  void Show() { ++state().shown; }

 private:
  MapRoom3RelocatePopup() = default;
};

}  // namespace qf
