#pragma once
// The first-generation world map, as far as the clocks and the map room need it so far:
// whether it is open, opening and closing it, its per-frame step and its set-up flag.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MAPROOM {
 public:
  MAPROOM() = delete;
  struct State {
    bool open = false;
    bool initMaproomSetup = false;
    bool visitingFriend = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _open() { return state().open; }
  // Set by the map room once it can function; the map opens only after that.
  static bool& initMaproomSetup() { return state().initMaproomSetup; }
  // The yard being visited or attacked belongs to a friend of the player.
  static bool& _visitingFriend() { return state().visitingFriend; }
  static void Setup() { CallTrace::note("MAPROOM.Setup"); }
  static void Show() {
    CallTrace::note("MAPROOM.Show");
    _open() = true;
  }
  static void Hide() {
    CallTrace::note("MAPROOM.Hide");
    _open() = false;
  }
  static void Tick() { CallTrace::note("MAPROOM.Tick"); }
};

}  // namespace qf
