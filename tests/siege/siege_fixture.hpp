#pragma once
// A yard at home in build mode with the siege registry fresh, and helpers that run battle
// steps on the step clock and set a weapon's stock.
#include <string>

#include "ai/ATTACK.hpp"
#include "shell/StepClock.hpp"
#include "siege/SiegeWeapons.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

// Battle steps on the step clock, as the frame clock and the catch-up run them.
inline void battleSteps(int n) {
  for (int i = 0; i < n; ++i) StepClock::step();
}

class SiegeTest : public YardTest {
 protected:
  static SiegeWeapon& weapon(const std::string& id) {
    SiegeWeapon* w = SiegeWeapons::getWeapon(id);
    EXPECT_NE(w, nullptr) << id;
    return *w;
  }
  // Registers the stock as the home load would.
  static void stock(const value::Json& saved) { SiegeWeapons::importWeapons(saved); }
  static void steps(int n) { battleSteps(n); }
  static const std::string& logLine() { return ATTACK::reports().lines[SiegeWeapons::kLogID].text; }
};

}  // namespace qf::test
