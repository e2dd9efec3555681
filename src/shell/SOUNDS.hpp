#pragma once
// Sound and music, as far as the hub needs it so far: the music asked for.
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class SOUNDS {
 public:
  SOUNDS() = delete;
  struct State {
    std::string queuedMusic;
    int musicRequests = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Asks for a music track; the switch happens on a later tick.
  static void PlayMusic(const std::string& id = "") {
    state().queuedMusic = id;
    ++state().musicRequests;
  }
};

}  // namespace qf
