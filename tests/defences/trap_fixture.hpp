#pragma once
// Traps and attackers in an open yard: traps made and set up from their records as the yard
// model does, plain monsters of a kind placed at flat points around them, and battle steps
// that tick every trap of the registry as the battle clock does.
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BTRAP.hpp"
#include "pathing/Targeting.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/open_fixture.hpp"

namespace qf::test {

class TrapTest : public OpenYardTest {
 protected:
  static constexpr std::int32_t kGround = Targeting::k_TARGETS_GROUND;
  static constexpr std::int32_t kFlying = Targeting::k_TARGETS_FLYING;

  void SetUp() override {
    OpenYardTest::SetUp();
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::setMode("attack");
    GLOBAL::_loadmode() = "attack";
    Targeting::init();
  }
  void TearDown() override {
    monsters.clear();
    OpenYardTest::TearDown();
  }

  // A trap of the type whose corner stands at the flat point, built unless told otherwise.
  BTRAP& trap(int type = 24, Point flat = {0, 0}, const value::Json& more = value::Json::object()) {
    value::Json record{{"t", type}, {"id", ++lastId}, {"X", flat.x}, {"Y", flat.y}};
    record.update(more);
    auto* t = dynamic_cast<BTRAP*>(&place(record));
    EXPECT_NE(t, nullptr) << type;
    return *t;
  }
  // The screen point of a flat point, unrounded, so the range queries read the flat point back.
  static Point screenOf(Point flat) { return {flat.x - flat.y, (flat.x + flat.y) / 2}; }
  static void moveTo(MonsterBase& m, Point flat) {
    const Point at = screenOf(flat);
    *m._tmpPoint = at;
    m._mc->setX(at.x);
    m._mc->setY(at.y);
    const std::string moved = Targeting::CreepCellMove(at, m._id, &m, m.node);
    if (!moved.empty()) m.node = moved;
  }
  // An attacking monster of the kind at a flat point.
  MonsterBase& attacker(Point flat, const std::string& id = "C1", std::int32_t kind = kGround,
                        double health = 100000) {
    auto m = std::make_unique<MonsterBase>();
    m->_creatureID = id;
    m->setInitialFriendlyFlags(false);
    m->setDefenseFlags(m->defenseFlags() | kind);
    m->maxHealthProperty->setValue(health);
    m->setHealth(health);
    moveTo(*m, flat);
    monsters.push_back(std::move(m));
    return *monsters.back();
  }
  // Battle steps: every trap still in the yard takes its attack tick.
  static void steps(int n) {
    for (int i = 0; i < n; ++i)
      for (BTRAP* t : InstanceManager::snapshotOf<BTRAP>()) t->TickAttack();
  }
  static bool inYard(const BTRAP* t) {
    for (BTRAP* present : InstanceManager::snapshotOf<BTRAP>())
      if (present == t) return true;
    return false;
  }
  static std::string logOf(const std::string& id) {
    auto& lines = ATTACK::reports().lines;
    auto it = lines.find(id);
    return it == lines.end() ? "" : it->second.text;
  }

  std::vector<std::unique_ptr<MonsterBase>> monsters;
  int lastId = 500;
};

}  // namespace qf::test
