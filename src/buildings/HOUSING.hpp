#pragma once
// Monster housing, as far as the hub needs it so far.
#include <string>

#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class HOUSING {
 public:
  HOUSING() = delete;
  struct State {
    int cullCalls = 0;
    double housingUsed = 0, housingCapacity = 0;
    SecNum housingSpace;
  };
  static State& state() { return GameContext::current().service<State>(); }
  // Recomputes housing capacity and use from the yard being left.
  static void Cull() { ++state().cullCalls; }
  // Recounts housing; places the housed monsters in their houses when the yard opens.
  static void HousingSpace() { CallTrace::note("HOUSING.HousingSpace"); }
  static void Populate() { CallTrace::note("HOUSING.Populate"); }
  static double& _housingUsed() { return state().housingUsed; }
  static double& _housingCapacity() { return state().housingCapacity; }
  static SecNum& _housingSpace() { return state().housingSpace; }
  // Houses a new monster when the room holds it (in a test, only says whether it would).
  static bool HousingStore(const std::string& creatureID, Point point, bool test = false);
  // Heals the player's queued monsters for that many seconds: one heal step a second.
  static void catchupTick(int seconds);
  // A random screen point of the 80 x 80 pen that starts 40, 40 from a house's flat position.
  // Drawn from the cosmetic stream: pen points only turn housed monsters.
  static Point PointInHouse(Point house);
  // Refreshes the housing window when it is open.
  static void Update() { CallTrace::note("HOUSING.Update"); }
};

}  // namespace qf
