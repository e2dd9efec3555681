#pragma once
// Towers whose work runs on the battle cadence as well as in the battle steps: the steps of
// the tower fixture, and after every second step of the running count what the hub's cadence
// run does for them (the beams first, then each tower's own cadence work).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/LASERS.hpp"
#include "rendering/MAP.hpp"
#include "tower_fixture.hpp"

namespace qf::test {

class CadenceTowerTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    MAP::Build("grass");
  }
  void TearDown() override {
    LASERS::Clear();
    TowerTest::TearDown();
    MAP::Clear();
  }

  // Steps as the frame clock runs them, with a cadence run after every even count; `each`
  // (when given) is called after every cadence run.
  template <class Each>
  void fight(int steps, Each each) {
    for (int i = 0; i < steps; ++i) {
      battle(1);
      if (StepClock::steps() % 2 != 0) continue;
      LASERS::Tick(LASERS::kCadenceSteps);
      for (auto& t : towers) t->CadenceTick();
      each();
    }
  }
  void fight(int steps) {
    fight(steps, [] {});
  }
};

// A tower kind that notes each shot's step (the steps counted from the kind's making) and
// target.
template <class Kind>
class ShotLog : public Kind {
 public:
  struct Shot {
    std::int64_t step;
    const IAttackable* target;
  };
  void Fire(IAttackable* target) override {
    Kind::Fire(target);
    shots.push_back({StepClock::steps(), target});
  }
  std::vector<Shot> shots;
};

}  // namespace qf::test
