#pragma once
// Monsters of the kinds the real creature table names, built as the registries build them,
// with the academy records that decide their level and lab power-up.
#include <memory>
#include <optional>
#include <string>

#include "creep_fixture.hpp"
#include "monsters/CreepClasses.hpp"

namespace qf::test {

class KindsTest : public CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    CREATURELOCKER::Setup();  // the real table, with its classes
  }

  // The academy record of an id: its level and lab power-up (0 for none).
  static void academy(const std::string& id, int level, int powerup) {
    AcademyRecord& r = GLOBAL::player()->m_upgrades[id];
    r.level = level;
    r.powerup = powerup != 0 ? std::optional<int>(powerup) : std::nullopt;
  }

  // Construction arguments at level 1.
  static CreepArgs args(const std::string& id, const std::string& behaviour = "attack", Point at = {0, 0},
                        bool friendly = false) {
    CreepArgs a;
    a.id = id;
    a.behaviour = behaviour;
    a.position = at;
    a.level = 1;
    a.friendly = friendly;
    return a;
  }

  // A monster of the id's class, built as the registries build it.
  static std::unique_ptr<MonsterBase> kind(const std::string& id, bool friendly = false, Point at = {0, 0},
                                           const std::string& behaviour = "attack") {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    EXPECT_NE(row, nullptr) << id;
    if (!row) return nullptr;
    auto m = makeCreep(*row, args(id, behaviour, at, friendly));
    moveTo(*m, at);
    return m;
  }
};

}  // namespace qf::test
