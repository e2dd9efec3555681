#pragma once
// A fresh game context for each monster test, and a plain monster with given health.
#include <memory>

#include "shell/hub_fixture.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/clock.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {

class MonsterTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    GLOBAL::setClock(clock);
    Targeting::init();
  }
  // A monster of the side at a screen point with health out of a maximum.
  static std::unique_ptr<MonsterBase> monster(double health = 100, double maximum = 100, bool friendly = false,
                                              Point at = {0, 0}) {
    auto m = std::make_unique<MonsterBase>();
    m->_friendly = friendly;
    m->setInitialFriendlyFlags(friendly);
    m->setDefenseFlags(m->defenseFlags() | Targeting::k_TARGETS_GROUND);
    m->maxHealthProperty->setValue(maximum);
    m->setHealth(health);
    moveTo(*m, at);
    return m;
  }
  static void moveTo(MonsterBase& m, Point at) {
    *m._tmpPoint = at;
    m._mc->setX(at.x);
    m._mc->setY(at.y);
    const std::string moved = Targeting::CreepCellMove(at, m._id, &m, m.node);
    if (!moved.empty()) m.node = moved;
  }
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1000);
};

}  // namespace qf::test
