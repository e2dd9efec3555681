#pragma once
// Alliance power-ups, as far as the hub needs them so far: the player's own held names.
#include <set>
#include <string>

#include "shell/GameContext.hpp"

namespace qf {

class POWERUPS {
 public:
  POWERUPS() = delete;
  static inline const std::string ALLIANCE_DECLAREWAR = "ap_declarewar";

  struct State {
    std::set<std::string> own;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // 1 when the side's power-ups hold the name ("NORMAL": the player's own), else 0.
  static int CheckPowers(const std::string& name, const std::string& side) {
    return side == "NORMAL" && state().own.count(name) ? 1 : 0;
  }
};

}  // namespace qf
