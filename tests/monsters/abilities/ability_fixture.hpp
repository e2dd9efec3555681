#pragma once
// Monsters carrying abilities in a fresh game context: an attacking or defending monster of a
// creature id whose lab power-up the test sets, and the step clock's helpers.
#include <memory>
#include <string>

#include "monsters/MonsterBase.hpp"
#include "monsters/monster_fixture.hpp"
#include "platform/display/sprite.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"

namespace qf::test {

class AbilityTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    GLOBAL::t() = 1000;
    GLOBAL::setMode("attack");
    owner = std::make_shared<Player>();
    attacker = std::make_shared<Player>();
    GLOBAL::player() = owner;
    GLOBAL::setAttackingPlayer(attacker);
  }

  // A monster of the id on the side, with a picture, powered up to the level by its side's lab.
  std::unique_ptr<MonsterBase> kind(const std::string& id, int powerLevel = 0, bool friendly = false,
                                    Point at = {0, 0}) {
    auto m = monster(300, 300, friendly, at);
    m->_creatureID = id;
    m->_graphicMC = std::make_shared<Bitmap>();
    (friendly ? owner : attacker)->m_upgrades[id].powerup = powerLevel;
    return m;
  }

  static void steps(int n) {
    for (int i = 0; i < n; ++i) StepClock::step();
  }

  std::shared_ptr<Player> owner, attacker;
};

}  // namespace qf::test
