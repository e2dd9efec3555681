#pragma once
// Creeps built from creature rows the test writes into the table, in a yard whose buildings
// the test places in the yard's lists, with the path finder set up and the frame clock's
// helpers.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monster_fixture.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/PATHING.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class CreepTest : public MonsterTest {
 protected:
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

  void SetUp() override {
    MonsterTest::SetUp();
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    GLOBAL::t() = 1000;  // no store overdrive runs
    GLOBAL::setMode("attack");
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::setAttackingPlayer(GLOBAL::player());
    BASE::yardType() = EnumYardType::MAIN_YARD;
    PATHING::Setup();
    PATHING::seam().wavesPerRun = 400;  // a flood covers the yard in one run
  }

  // A creature row: stats by name (one value for every level), and how it moves.
  static void row(const std::string& id, std::map<std::string, double> stats, const std::string& movement = "") {
    CreatureRow r;
    r.id = id;
    r.movement = movement;
    for (const auto& [name, v] : stats) r.props[name] = {v};
    CREATURELOCKER::_mainCreatures().put(id, r);
  }

  static std::unique_ptr<CreepBase> creep(const std::string& id, const std::string& behaviour = "attack",
                                          Point at = {0, 0}, int level = 1, std::int32_t cap = CreepBase::kNoHealthCap,
                                          double strength = 1) {
    return std::make_unique<CreepBase>(id, behaviour, at, 0, level, cap, std::nullopt, false, nullptr, strength);
  }

  // A building of a class in one of the yard's lists, at a screen point, with full health.
  template <class T = BFOUNDATION>
  T& building(base::BuildingMap& list, const std::string& cls, Point at, int type = 1, double health = 100) {
    auto b = std::make_unique<T>();
    b->_class = cls;
    b->_type = type;
    b->_id = static_cast<std::uint32_t>(buildings.size() + 1);
    b->_position = at;
    b->_mc->setX(at.x);
    b->_mc->setY(at.y);
    b->_footprint = {Rect{0, 0, 40, 40}};
    b->maxHealthProperty->setValue(health);
    b->setHealth(health);
    T& out = *b;
    list["b" + std::to_string(b->_id)] = b.get();
    buildings.push_back(std::move(b));
    return out;
  }

  // Path-finder runs until nothing waits.
  static void answerPaths() {
    for (int i = 0; i < 20 && PATHING::waitingRequests() > 0; ++i) PATHING::Tick();
  }

  std::vector<std::unique_ptr<BFOUNDATION>> buildings;
};

}  // namespace qf::test
