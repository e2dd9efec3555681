// Live monsters of the yard's own registry and the roster records that stand behind them.
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "monsters/registry_fixture.hpp"

namespace qf {
namespace {

class RosterLinksTest : public test::RegistryTest {};

TEST_F(RosterLinksTest, AnOwnMonsterThatDiesHandsItsLastHealthToItsRecord) {
  owner->addMonster("C1");
  owner->addMonster("C1");
  MonsterData& entry = *owner->monsterListByID("C1");
  MonsterBase* dying = CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  MonsterBase* living = CREATURES::Spawn("C1", nullptr, "pen", {9, 9}, 0);
  ASSERT_TRUE(dying && living);
  entry.linkCreepToData(dying);
  entry.linkCreepToData(living);
  ASSERT_EQ(entry.m_creeps[0].self.get(), dying);
  dying->die();
  CREATURES::Tick();
  EXPECT_FALSE(entry.m_creeps[0].self);
  EXPECT_EQ(entry.m_creeps[0].health(), dying->health());
  EXPECT_EQ(entry.m_creeps[1].self.get(), living);
  EXPECT_EQ(entry.m_creeps[1].health(), CreepInfo::k_UNTOUCHED);
}

// On the third map a defender counted off its bunker leaves the roster the same way.
TEST_F(RosterLinksTest, ACreepLeavingItsBunkerHandsItsHealthToItsRecord) {
  owner->addMonster("C1");
  MonsterData& entry = *owner->monsterListByID("C1");
  auto* leaving = dynamic_cast<CreepBase*>(CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0));
  ASSERT_TRUE(leaving);
  entry.linkCreepToData(leaving);
  leaving->setHealth(leaving->health() / 2);
  leaving->unlinkFromRoster();
  EXPECT_FALSE(entry.m_creeps[0].self);
  EXPECT_EQ(entry.m_creeps[0].health(), leaving->health());
}

}  // namespace
}  // namespace qf
