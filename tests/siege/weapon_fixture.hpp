#pragma once
// An attack on a yard whose buildings and defenders the test places, with a siege weapon in
// stock, and battle steps that run the weapons' once-a-frame work on the two-step cadence
// as the frame clock does.
#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/creep_fixture.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "siege/SiegeWeapons.hpp"

namespace qf::test {

class WeaponTest : public CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    // Sturdy plain defenders that stand where they are put: the pull alone moves them.
    row("C2", {{"health", 100000}, {"damage", 10}, {"speed", 0}, {"targetGroup", 1}});
  }
  void TearDown() override {
    SiegeWeapons::deactivateWeapon();
    CreepTest::TearDown();
  }

  // One weapon of the kind in stock at the level, registered as the home load would.
  static void stock(const std::string& id, int level) {
    SiegeWeapons::importWeapons(value::Json{{id, {{"level", level}, {"quantity", 1}}}});
  }
  // Battle steps; after every second one of the running count, the weapons' cadence.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) {
      StepClock::step();
      if (StepClock::steps() % 2 == 0) SiegeWeapons::cadence();
    }
  }
  // A defender of the yard, spawned by its registry in the behaviour.
  static CreepBase& defender(Point at, const std::string& behaviour = "defend", const std::string& id = "C2") {
    auto* m = dynamic_cast<CreepBase*>(CREATURES::Spawn(id, nullptr, behaviour, at, 0));
    EXPECT_NE(m, nullptr);
    moveTo(*m, at);
    return *m;
  }
  // A building of the class, filed where the battle code finds it.
  template <class T = BFOUNDATION>
  T& yardBuilding(Point at, int type, double health = 100000, const std::string& cls = "resource") {
    T& b = building<T>(BASE::_buildingsAll(), cls, at, type, health);
    InstanceManager::addInstance(b);
    return b;
  }
};

}  // namespace qf::test
