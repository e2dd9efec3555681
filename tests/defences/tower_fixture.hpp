#pragma once
// Towers of the yard's table against attacking monsters that stand where the test puts them:
// towers made by the building factory at a level (the record's stats read), monsters that
// record the damage they are dealt, and battle steps that tick the towers and the shots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/creep_fixture.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "shell/YardArena.hpp"

namespace qf::test {

// An attacker that records the health changes it is dealt.
class TowerPrey : public MonsterBase {
 public:
  double modifyHealth(double amount, ITargetable* source = nullptr) override {
    dealt += amount;
    return MonsterBase::modifyHealth(amount, source);
  }
  double dealt = 0;
};

class TowerTest : public CreepTest {
 protected:
  static constexpr double kTowerHealth = 1000;

  void SetUp() override {
    CreepTest::SetUp();
    GLOBAL::SetBuildingProps();
  }
  void TearDown() override {
    PROJECTILES::Clear();
    FIREBALLS::Clear();
    YardArena::instance().clear();
    CreepTest::TearDown();
  }

  // A tower of the class at a level, its clip at a screen point, at full health.
  template <class T>
  T& tower(int level, Point at = {0, 0}) {
    auto made = std::make_unique<T>();
    made->SetProps();
    return setUpTower(std::move(made), level, at);
  }
  // A tower of the type as the factory makes it.
  BTOWER& towerOfType(int type, int level, Point at = {0, 0}) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    auto* t = dynamic_cast<BTOWER*>(made.get());
    EXPECT_NE(t, nullptr) << "type " << type;
    made.release();
    return setUpTower(std::unique_ptr<BTOWER>(t), level, at);
  }

  // An attacking monster at a screen point; flat distances: screen (d, d / 2) is d away.
  TowerPrey& prey(Point at, double health = 100000, std::int32_t kindFlags = Targeting::k_TARGETS_GROUND) {
    auto m = std::make_unique<TowerPrey>();
    m->_creatureID = "C1";
    m->setInitialFriendlyFlags(false);
    m->setDefenseFlags(m->defenseFlags() | kindFlags);
    m->maxHealthProperty->setValue(health);
    m->setHealth(health);
    if (kindFlags & Targeting::k_TARGETS_INVISIBLE) m->setInvisible(true);
    moveTo(*m, at);
    TowerPrey& out = *m;
    monsters.push_back(std::move(m));
    return out;
  }

  // Battle steps: every tower's step, then the shots' flight, then the step count.
  void battle(int steps) {
    for (int i = 0; i < steps; ++i) {
      for (auto& t : towers) t->TickAttack();
      PROJECTILES::Tick();
      FIREBALLS::Tick();
      StepClock::step();
    }
  }

  std::vector<std::unique_ptr<BTOWER>> towers;
  std::vector<std::unique_ptr<TowerPrey>> monsters;

 private:
  template <class T>
  T& setUpTower(std::unique_ptr<T> made, int level, Point at) {
    made->_id = static_cast<std::uint32_t>(towers.size() + 1);
    made->_lvl.Set(level);
    made->_position = at;
    made->_mc->setX(at.x);
    made->_mc->setY(at.y);
    made->maxHealthProperty->setValue(kTowerHealth);
    made->setHealth(kTowerHealth);
    made->Props();
    T& out = *made;
    towers.push_back(std::move(made));
    return out;
  }
};

}  // namespace qf::test
