/*
 * Hits buildings through modifyHealth and checks everything a hit brings about: the health left,
 * the amount returned, the loot asked for, the damage number and the attack log line. The hut
 * helper makes a level-2 building whose Loot only records the requests, so the loot can be read
 * without any stock behind it. The log lines and numbers gather in ATTACK's shared reports, and a
 * test that counts them needs a clean context. Whether a hit has a source matters: without one it
 * hurts but takes no loot and shows no number.
 */
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "building_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

// A storage that hands out whatever it is asked for, and remembers what was asked.
class LootRecorder : public BFOUNDATION {
 public:
  // One entry for each request, in order; an empty list means that the hit asked for no loot at
  // all.
  std::vector<std::int32_t> asked;
  std::uint32_t Loot(std::int32_t amount) override {
    asked.push_back(amount);
    return static_cast<std::uint32_t>(amount);
  }
};

// An attacking monster as the damage sees it: a target with a loot multiplier.
class Looter : public MonsterBase {
 public:
  explicit Looter(double multiplier) : multiplier_(multiplier) {}
  double lootingMultiplier() const override { return multiplier_; }

 private:
  double multiplier_;
};

// The plainest source a hit can have. It has no looting multiplier, so loot is taken at the full
// damage done.
class PointTarget : public ITargetable {
 public:
  double x() const override { return 0; }
  double y() const override { return 0; }
  std::int32_t defenseFlags() const override { return 0; }
};

class DamageTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    test::useEnglish();
  }
  // A building of the silo's shape with the given health.
  LootRecorder& hut(double health, int fortification = 0, double armour = 0) {
    auto made = std::make_unique<LootRecorder>();
    made->_type = 6;
    made->_footprint = {Rect{-30, -30, 60, 60}};
    // SetProps comes after the type is set, as it sets the building up by it, and before the
    // health, so that the test's own values are the ones that last.
    made->SetProps();
    // The base takes over ownership here, and the reference stays good for as long as the base
    // keeps the building.
    LootRecorder& b = static_cast<LootRecorder&>(BASE::adopt(std::move(made)));
    InstanceManager::addInstance(b);
    // The id is the key of the log line, "b7", which logLine looks up; level 2 is the one the log
    // texts name.
    b._id = 7;
    b._lvl.Set(2);
    b.maxHealth = health;
    b.health = health;
    b._fortification.Set(fortification);
    b.armorProperty->setValue(armour);
    return b;
  }
  // Gives an empty text when the building has no line, so a test can check for silence. A building
  // has one line, which later hits replace.
  static std::string logLine(const BFOUNDATION& b) {
    auto& lines = ATTACK::reports().lines;
    auto it = lines.find("b" + std::to_string(b._id));
    return it == lines.end() ? "" : it->second.text;
  }
  static std::vector<ATTACK::DamageNumber>& numbers() { return ATTACK::reports().numbers; }
  PointTarget point;
};

TEST_F(DamageTest, FortificationAndArmourReduceTheHit) {
  struct Case {
    int fortification;
    double armour, hit, health, healthAfter, taken, looted, absorbed;
  };
  // Fortification 1 to 4 keeps off 20, 30, 40 and 50 percent, and armour then takes its share of
  // the rest. With level 2 and armour 0.25, a hit of 100 becomes 70 and then 52.5. The health of
  // 47.5 reads as 48, the hit returns 53, the loot request is cut to 52, and the number shows the
  // -47.5 kept off.
  const Case cases[] = {
      {0, 0, 100, 1000, 900, 100, 100, 0},      {1, 0, 100, 1000, 920, 80, 80, -20},
      {2, 0, 100, 1000, 930, 70, 70, -30},      {3, 0, 100, 1000, 940, 60, 60, -40},
      {4, 0, 100, 1000, 950, 50, 50, -50},      {2, 0.25, 100, 100, 48, 53, 52, -47.5},
      {4, 0, -100, 1000, 950, 50, 50, -50},  // the sign of the request is ignored
  };
  for (const Case& c : cases) {
    // Each case needs its own clean context, because the checks expect exactly one loot request
    // and one number.
    GameContext::reset();
    SetUp();
    LootRecorder& b = hut(c.health, c.fortification, c.armour);
    EXPECT_EQ(b.modifyHealth(c.hit, &point), c.taken) << c.fortification << " " << c.armour;
    EXPECT_EQ(b.health(), c.healthAfter) << c.fortification << " " << c.armour;
    ASSERT_EQ(b.asked.size(), 1u);
    EXPECT_EQ(b.asked[0], c.looted);
    ASSERT_EQ(numbers().size(), 1u);
    EXPECT_DOUBLE_EQ(numbers()[0].difference, c.absorbed);
    EXPECT_EQ(numbers()[0].target, &b);
  }
}

// The log line of a level-2 silo at the damage.
std::string damaged(const char* percent) {
  return test::english("attack_log_%damaged", {{"v1", "2"}, {"v2", "Storage Silo"}, {"v3", percent}});
}

TEST_F(DamageTest, AttackLogShowsTheDamagePercentage) {
  LootRecorder& b = hut(1000);
  b.modifyHealth(250, &point);
  EXPECT_EQ(logLine(b), "<font color=\"#990000\">" + damaged("25") + "</font>");
  // The percentage is the total lost, not that of the last hit: 250 and 150 of 1000 make 40.
  b.modifyHealth(150, &point);
  EXPECT_EQ(logLine(b), "<font color=\"#990000\">" + damaged("40") + "</font>");
}

TEST_F(DamageTest, FatalHitDestroysOnceWithoutLootOrNumber) {
  LootRecorder& b = hut(70);
  b._repairing = 1;
  // The whole hit of 100 is returned although only 70 health was left.
  EXPECT_EQ(b.modifyHealth(100, &point), 100);
  EXPECT_EQ(b.health(), 0);
  EXPECT_EQ(b._repairing, 0);
  EXPECT_TRUE(b._destroyed);
  EXPECT_EQ(logLine(b), "<font color=\"#FF0000\">" + test::english("attack_log_downed", {{"v1", "2"}, {"v2", "Storage Silo"}}) + "</font>");
  EXPECT_TRUE(b.asked.empty());
  EXPECT_TRUE(numbers().empty());

  // A ruin hit again stays at 0, logs nothing new and gives nothing away.
  ATTACK::reports().lines.clear();
  const int saves = BASE::_saveCounterA();
  // Even on a ruin the hit is returned rounded, 40.5 as 41, while the health stays at 0 and no
  // save is asked for.
  EXPECT_EQ(b.modifyHealth(40.5, &point), 41);
  EXPECT_EQ(b.health(), 0);
  EXPECT_EQ(logLine(b), "");
  EXPECT_EQ(BASE::_saveCounterA(), saves);
  EXPECT_TRUE(b.asked.empty());
  EXPECT_TRUE(numbers().empty());
}

TEST_F(DamageTest, HitWithoutSourceHurtsButTakesNothing) {
  LootRecorder& b = hut(1000);
  EXPECT_EQ(b.modifyHealth(300), 300);
  EXPECT_EQ(b.health(), 700);
  EXPECT_TRUE(b.asked.empty());
  EXPECT_TRUE(numbers().empty());
  EXPECT_NE(logLine(b), "");
}

TEST_F(DamageTest, MonsterLootingMultiplierScalesTheLoot) {
  LootRecorder& b = hut(1000);
  Looter monster(2);
  b.modifyHealth(33.3, &monster);
  ASSERT_EQ(b.asked.size(), 1u);
  // 33.3 times 2 is 66.6, and the fraction is dropped rather than rounded up.
  EXPECT_EQ(b.asked[0], 66);
}

TEST_F(DamageTest, WallsKeepNoLogLineUntilTheyFall) {
  BFOUNDATION& wall = make(17);
  wall._id = 9;
  wall.maxHealth = 500;
  wall.health = 500;
  // The silence in the log goes by the class, so the test first makes sure that type 17 is a wall.
  ASSERT_EQ(wall._class, "wall");
  wall.modifyHealth(100, &point);
  EXPECT_EQ(wall.health(), 400);
  EXPECT_EQ(logLine(wall), "");
  wall.modifyHealth(1000, &point);
  EXPECT_NE(logLine(wall), "");
}

TEST_F(DamageTest, UntargetableBuildingCannotBeHurt) {
  LootRecorder& b = hut(1000);
  // With this status the hit ends before it has any effect: it returns 0 and leaves health, loot
  // and log alone.
  b.targetableStatus = 1;
  EXPECT_EQ(b.modifyHealth(500, &point), 0);
  EXPECT_EQ(b.health(), 1000);
  EXPECT_TRUE(b.asked.empty());
  EXPECT_EQ(logLine(b), "");
}

TEST_F(DamageTest, BaseBuildingGivesUpTheWholeAmount) {
  BFOUNDATION& b = make(20);
  EXPECT_EQ(b.Loot(123), 123u);
}

}  // namespace
}  // namespace qf
