#pragma once
// The portal emergence's windows, as far as its raid and the defence windows need them so
// far: the raid's warning (at most one open) and the stage-passed window, kept as the portal
// levels it was asked for until the event is built.
#include <vector>

#include "platform/display/display_object.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_POPUPS {
 public:
  ASHDEEP_EMERGENCE_POPUPS() = delete;
  struct State {
    std::vector<int> stagesPassed;
    std::vector<int> rsvps;  // the portal levels the start dialogue was asked for
    DisplayObjectPtr warning;  // the open raid warning
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Opens the raid's warning with the portal's rows on the window layer, unless one is open,
  // and saves the yard.
  static void ShowWarning(int level);
  // Takes the warning off the screen and forgets it.
  static void HideWarning();
  static void ShowStagePassed(int portalLevel) { state().stagesPassed.push_back(portalLevel); }
  // The emergence's dialogue for a portal not yet risen; recorded until the event's windows exist.
  static void ShowRSVP(int portalLevel) { state().rsvps.push_back(portalLevel); }
};

}  // namespace qf
