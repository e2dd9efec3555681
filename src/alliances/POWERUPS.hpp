#pragma once
// Alliance power-ups, as far as the hub needs them so far: the player's own held names.
#include <set>
#include <string>

#include "platform/core/value.hpp"

#include "shell/GameContext.hpp"

namespace qf {

class POWERUPS {
 public:
  POWERUPS() = delete;
  static inline const std::string ALLIANCE_DECLAREWAR = "ap_declarewar";

  struct State {
    std::set<std::string> own;
    // The powers held in their war forms (the alliance wars fill them; none until then).
    std::set<std::string> offense, defense;
    value::Json yardSide = value::Json::array(), attackerSide = value::Json::array();
    int validations = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // 1 when the side's power-ups hold the name ("NORMAL": the player's own), else 0.
  // The power-up lists {id, endtime} of the yard's side and of the attacker's side.
  static void Setup(const value::Json* yardSide, const value::Json* attackerSide) {
    if (yardSide) state().yardSide = *yardSide;
    if (attackerSide) state().attackerSide = *attackerSide;
  }
  static void Validate() { ++state().validations; }
  // A value raised by a held power-up; the power-up values come with the alliances.
  static double Apply(const std::string& name, double value) {
    (void)name;
    return value;
  }
  static int CheckPowers(const std::string& name, const std::string& side) {
    const State& s = state();
    const std::set<std::string>* held = side == "NORMAL"    ? &s.own
                                        : side == "OFFENSE" ? &s.offense
                                        : side == "DEFENSE" ? &s.defense
                                                            : nullptr;
    return held && held->count(name) ? 1 : 0;
  }
};

}  // namespace qf
