#pragma once
// Alliance power-ups, as far as the hub and the HUD need them so far: the player's own held
// names and the power lists {id, endtime} of the yard's side and of the attacker's side.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

#include "shell/GameContext.hpp"

namespace qf {

class POWERUPS {
 public:
  POWERUPS() = delete;
  static inline const std::string ALLIANCE_DECLAREWAR = "ap_declarewar";
  static inline const std::string ALLIANCE_ARMAMENT = "ap_armament";
  static inline const std::string ALLIANCE_CONQUEST = "ap_conquest";

  // One held power and the game time it ends at.
  struct Power {
    std::string name;
    double endTime = 0;
  };

  struct State {
    std::set<std::string> own;
    // The powers held in their war forms (the alliance wars fill them; none until then).
    std::set<std::string> offense, defense;
    value::Json yardSide = value::Json::array(), attackerSide = value::Json::array();
    // The player's own list as its yard's load gave it.
    value::Json ownSide = value::Json::array();
    int validations = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // 1 when the side's power-ups hold the name ("NORMAL": the player's own), else 0.
  // The power-up lists {id, endtime} of the yard's side and of the attacker's side.
  // Then adds the buffs of the powers held in the current mode's list.
  static void Setup(const value::Json* yardSide, const value::Json* attackerSide) {
    if (yardSide) state().yardSide = *yardSide;
    if (attackerSide) state().attackerSide = *attackerSide;
    addPowerBuffs();
  }
  // The armament buff (build mode only), the conquest and the declare-war buffs for the
  // powers held, each unless a buff of its id is active.
  static void addPowerBuffs();
  static void Validate() { ++state().validations; }
  // The value through the power's transform when the current mode's list holds the power
  // ("ap_declarewar" adds 2 rings, "ap_conquest" takes a quarter off, rounded up); otherwise
  // the value unchanged.
  static double Apply(const std::string& name, double value);
  // Without a name, the number of powers the side holds.
  static int CheckPowers(const std::string& name, const std::string& side) {
    const State& s = state();
    const std::set<std::string>* held = side == "NORMAL"    ? &s.own
                                        : side == "OFFENSE" ? &s.offense
                                        : side == "DEFENSE" ? &s.defense
                                                            : nullptr;
    if (!held) return 0;
    if (name.empty()) return static_cast<int>(held->size());
    return held->count(name) ? 1 : 0;
  }
  // The powers of the current mode's list, in the server's order: the attacker's in the
  // attack modes, the yard's in build mode, else the player's own.
  static std::vector<Power> GetPowerups();
  // Seconds until the named power ends in the current mode's list; 0 when it is not held.
  static double Timeleft(const std::string& name) {
    const std::vector<Power> list = GetPowerups();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Power& p) { return p.name == name; });
    if (it == list.end()) return 0;
    return std::max(0.0, it->endTime - now());
  }

 private:
  static double now();
};

}  // namespace qf
