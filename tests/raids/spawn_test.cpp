// Raid spawning on the own yard: rows become groups on the ring around the yard (threes under
// a swarm), a group's layout follows from its centre alone, the strength from the yard's
// worth, full-strength groups and wild champions, the enrage, and invasion waves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/components/abilities/Enrage.hpp"
#include "monsters/components/abilities/TemporaryComponent.hpp"
#include "s56_fixture.hpp"
#include "shell/hub_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Row = RaidSpawnRow;

// Calls the raid spawning functions on an opened yard and checks where the monsters stand, how
// strong they are and what the camera did. Positions are compared on the grid: RingPoint gives a
// screen point, and GRID::FromISO turns it back before a distance is taken. The spawn calls read
// shared state such as the raid type, the yard's worth, the rage time and the power-ups, so each
// test sets what it needs before it spawns. Most layouts are checked against a centre of 800 plus
// half the row's distance.
class RaidSpawnTest : public test::HubTest {
 protected:
  // The yard is opened with the fixture's own clock and camera list, so each camera move a spawn
  // makes can be counted in that list.
  void SetUp() override {
    HubTest::SetUp();
    test::openRaidedYard(clock, camera);
  }
  // Focus is 0 unless a test asks for it, so ordinary rows leave the camera list alone.
  static Row row(const std::string& id, int count, double distance, double direction, int focus = 0) {
    return Row{id, "bounce", count, distance, direction, 0, focus};
  }
  // Every monster of the group stands on the ring point of the direction at the radius.
  static void expectAtRing(const SpawnGroup& group, int degrees, double radius) {
    // Monster and ring point both come from the same screen point, so its rounding cancels out and
    // the tolerance can be as small as 1e-6.
    const Point ring = GRID::FromISO(WMATTACK::RingPoint(degrees, radius).x, WMATTACK::RingPoint(degrees, radius).y);
    for (const MonsterHandle& h : group) {
      const MonsterBase* m = h.get();
      EXPECT_LT(test::gridDistance(test::gridPlace(*m), ring), 1e-6) << degrees;
    }
  }
  // The full-strength health of a kind at the player's level.
  static double fullHealth(const std::string& id) {
    // Reads the value from a monster it really spawns, not from a table, so a call leaves an extra
    // monster behind. Keep it out of tests that count creeps.
    MonsterBase* m = CREEPS::Spawn(id, nullptr, "bounce", {0, 0}, 0);
    return m->maxHealth();
  }

  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1000);
  std::vector<test::CameraMove> camera;
};

// Degrees run on the grid, not on the screen: 0 points along positive x and 90 along positive y.
// Going to the screen and back may lose up to about one unit, because the screen point is whole.
TEST_F(RaidSpawnTest, TheRingPointIsTheScreenPointOfTheGridPointInTheDirection) {
  const struct {
    int degrees;
    double x, y;
  } rows[] = {{0, 800, 0}, {90, 0, 800}, {180, -800, 0}, {270, 0, -800}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.degrees);
    const Point ring = WMATTACK::RingPoint(r.degrees, 800);
    const Point grid = GRID::FromISO(ring.x, ring.y);
    EXPECT_NEAR(grid.x, r.x, 1.01) << "the screen point is kept whole";
    EXPECT_NEAR(grid.y, r.y, 1.01);
  }
}

TEST_F(RaidSpawnTest, SwarmRowsComeInThreesEachTurnedEightDegreesAndTheRestFollowsTheLast) {
  struct Group {
    std::size_t size;
    int degrees;
  };
  // In a swarm the direction grows by 8 before each three, so ten at 0 give threes at 8, 16 and
  // 24, and the one left over stays at 24. Two make no full three and keep 0. From 22.5 the turned
  // directions are cut to 30 and 38. A count of 0 gives no group in a swarm but one empty group
  // otherwise, so code that takes a group's first monster must check for both.
  const struct {
    const char* what;
    int type, count;
    double direction;
    std::vector<Group> groups;
  } cases[] = {
      {"ten at 0 in a swarm", WMATTACK::TYPE_SWARM, 10, 0, {{3, 8}, {3, 16}, {3, 24}, {1, 24}}},
      {"two in a swarm keep the row's direction", WMATTACK::TYPE_SWARM, 2, 0, {{2, 0}}},
      {"six at 22.5 in a swarm, no rest", WMATTACK::TYPE_SWARM, 6, 22.5, {{3, 30}, {3, 38}}},
      {"none in a swarm: no group at all", WMATTACK::TYPE_SWARM, 0, 90, {}},
      {"ten at 22.5 otherwise: one group at 22", WMATTACK::TYPE_TOWERS, 10, 22.5, {{10, 22}}},
      {"none otherwise: one empty group", WMATTACK::TYPE_TOWERS, 0, 90, {{0, 90}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SpawnA takes the raid type from this shared value, not from the row, so it has to be set
    // before the call.
    WMATTACK::_type() = c.type;
    // A spread of 0 puts every monster of a group on its ring point.
    const auto groups = WMATTACK::SpawnA({row("C1", c.count, 0, c.direction)});
    // Stops the case on a wrong count, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(groups.size(), c.groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].size(), c.groups[i].size) << "group " << i;
      expectAtRing(groups[i], c.groups[i].degrees, 800);
    }
  }
}

TEST_F(RaidSpawnTest, AnyRowSpawnsBouncingGoEasyMonstersWhateverItsBehaviour) {
  // Asks for another behaviour than the usual one, to show that the monsters come out bouncing
  // regardless of the row.
  Row penRow = row("C2", 4, 100, 180);
  penRow.behaviour = "pen";
  const auto groups = WMATTACK::SpawnA({penRow, row("C1", 2, 100, 0)});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].size(), 4u);
  EXPECT_EQ(groups[1].size(), 2u);
  EXPECT_EQ(CREEPS::_creepCount(), 6) << "attacking monsters, in the raid's end test";
  for (const auto& group : groups)
    for (const MonsterHandle& h : group) {
      const MonsterBase* m = h.get();
      // A ground raider lands first, on the battle's steps, drawn or not.
      EXPECT_EQ(m->_behaviour, Behaviour::Bounce);
      // This flag and the limit of 50 set these monsters apart from the full-strength ones of
      // SpawnCreep, which have the flag off and the largest int as their limit.
      EXPECT_TRUE(m->_goeasy);
      EXPECT_EQ(m->_hitLimit, 50) << "the scheduler sets its own hit limit afterwards";
    }
  EXPECT_EQ(groups[0][0]->_creatureID, "C2");
}

// The row's distance works as a diameter: half of 400 is added to 800 for the centre, and the same
// 200 is the radius of the scatter.
TEST_F(RaidSpawnTest, ADistanceOf400CentresTheGroup1000OutAndScattersItWithin200) {
  const auto groups = WMATTACK::SpawnA({row("C1", 30, 400, 90)});
  ASSERT_EQ(groups.size(), 1u);
  const Point ring = WMATTACK::RingPoint(90, 1000);
  const Point centre = GRID::FromISO(ring.x, ring.y);
  // Much tighter than the 1.01 allowed for ring points in general, so at this direction and radius
  // the way to the screen and back must lose almost nothing.
  EXPECT_NEAR(centre.y, 1000, 1e-3);
  double farthest = 0;
  for (const MonsterHandle& h : groups[0]) {
    const MonsterBase* m = h.get();
    const double d = test::gridDistance(test::gridPlace(*m), centre);
    // The extra 1.5 covers the rounding of positions to whole screen points.
    EXPECT_LE(d, 200 + 1.5);
    farthest = std::max(farthest, d);
  }
  // The layout depends on the centre alone, so this result is the same on every run and not a
  // matter of luck.
  EXPECT_GT(farthest, 100) << "scattered over the disc, not heaped on its centre";
}

TEST_F(RaidSpawnTest, TheCameraJumpsToTheRowsLastDirectionAt900OnlyWhenAskedAndNotInCatchUp) {
  WMATTACK::_type() = WMATTACK::TYPE_SWARM;
  // Ten at 0 in a swarm end at 24 degrees, which is where the camera must look. It looks at radius
  // 900 although a distance of 0 puts the group itself at 800.
  WMATTACK::SpawnA({row("C1", 10, 0, 0, 1)});
  ASSERT_EQ(camera.size(), 1u);
  const Point at = WMATTACK::RingPoint(24, 900);
  EXPECT_DOUBLE_EQ(camera[0].x, at.x);
  EXPECT_DOUBLE_EQ(camera[0].y, at.y);
  EXPECT_EQ(MAP::state().focusToCalls, 0) << "at once, no glide";

  WMATTACK::SpawnA({row("C1", 2, 0, 0, 0)});
  EXPECT_EQ(camera.size(), 1u) << "focus 0 leaves the camera";
  // The row below asks for the camera again, so the unchanged count is due to the catch-up flag.
  GLOBAL::_catchup() = true;
  WMATTACK::SpawnA({row("C1", 2, 0, 0, 1)});
  EXPECT_EQ(camera.size(), 1u) << "the catch-up moves no camera";
}

TEST_F(RaidSpawnTest, TheSameCentreLaysAGroupOutTheSameWayWhateverTheStreamsHold) {
  const Point centre = WMATTACK::RingPoint(45, 1000);
  const auto first = WMATTACK::SpawnB(centre, 400, "C1", 8, "bounce");
  // Both shared streams are moved on between two equal calls; a layout that drew from either of
  // them would come out different the second time.
  simulationRandom().nextUint64();  // the game's own streams play no part
  cosmeticRandom().nextUint64();
  const auto second = WMATTACK::SpawnB(centre, 400, "C1", 8, "bounce");
  // One degree further round at the same radius, with the same kind and count, so the centre is
  // the one input that differs.
  const auto elsewhere = WMATTACK::SpawnB(WMATTACK::RingPoint(46, 1000), 400, "C1", 8, "bounce");
  ASSERT_EQ(first.size(), 8u);
  ASSERT_EQ(second.size(), 8u);
  int moved = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(*first[i]->_tmpPoint, *second[i]->_tmpPoint) << i;
    EXPECT_EQ(first[i]->m_rotation, second[i]->m_rotation) << i;
    // Offsets from each group's own centre.
    const Point a = GRID::FromISO(centre.x, centre.y), pa = test::gridPlace(*first[i].get());
    const Point bRing = WMATTACK::RingPoint(46, 1000);
    const Point b = GRID::FromISO(bRing.x, bRing.y), pb = test::gridPlace(*elsewhere[i].get());
    // Adds 1 for each monster whose offset from its centre differs by more than one unit, which is
    // more than rounding explains. More than half of the eight must differ, which leaves room for
    // a few that happen to fall alike.
    moved += test::gridDistance({pa.x - a.x, pa.y - a.y}, {pb.x - b.x, pb.y - b.y}) > 1;
  }
  EXPECT_GT(moved, 4) << "another centre seeds another layout";
}

TEST_F(RaidSpawnTest, TheStrengthFollowsTheHighestWorthThresholdExceededTakenAsWholeUnsignedNumbers) {
  // A threshold must be exceeded, not just reached: 1000000 still gives 0.4 and 1000001 gives 0.5.
  // Two halves of 500000.9 are cut to 500000 each and add up to exactly 1000000, so they stay at
  // 0.4, while adding first would give 1000001.8 and 0.5.
  const struct {
    double points, value, factor;
  } rows[] = {
      {0, 0, 0.4},
      {1000000, 0, 0.4},
      {1000001, 0, 0.5},
      {500000.9, 500000.9, 0.4},  // each cut to a whole number before adding
      {2000000, 1000001, 0.6},
      {6000000, 1, 0.7},
      {15000001, 0, 0.8},
      {50000000, 0, 0.8},
      {50000001, 0, 0.9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.points << " + " << r.value);
    EXPECT_DOUBLE_EQ(WMATTACK::RaidStrength(r.points, r.value), r.factor);
  }

  const double full = fullHealth("C3");
  // One point over the first threshold halves the health, and the exact threshold below gives 0.4
  // of it. Both hold as long as the yard's value adds nothing to the points.
  BASE::_basePoints() = 1000001;
  const auto group = WMATTACK::SpawnB(WMATTACK::RingPoint(0, 900), 0, "C3", 1, "bounce");
  ASSERT_EQ(group.size(), 1u);
  // Health is cut to a whole number after scaling, so a full 1001 at 0.5 would be 500.
  EXPECT_DOUBLE_EQ(group[0]->maxHealth(), std::trunc(full * 0.5));
  BASE::_basePoints() = 1000000;
  EXPECT_DOUBLE_EQ(WMATTACK::SpawnB(WMATTACK::RingPoint(0, 900), 0, "C3", 1, "bounce")[0]->maxHealth(), std::trunc(full * 0.4));
}

TEST_F(RaidSpawnTest, FullStrengthGroupsIgnoreTheWorthAndNeverStopForHits) {
  // A worth of 0 would scale the health to 0.4, so finding full health shows that the strength was
  // left out.
  BASE::_basePoints() = 0;
  const double full = fullHealth("C3");
  const auto group = WMATTACK::SpawnCreep(WMATTACK::RingPoint(90, 925), 250, "C3", 3, "pen");
  ASSERT_EQ(group.size(), 3u);
  for (const MonsterHandle& h : group) {
    const MonsterBase* m = h.get();
    EXPECT_DOUBLE_EQ(m->maxHealth(), full);
    EXPECT_FALSE(m->_goeasy);
    // The largest 32-bit int, a limit that hits in a battle do not reach.
    EXPECT_EQ(m->_hitLimit, 2147483647);
    EXPECT_EQ(m->_behaviour, Behaviour::Bounce) << "landing, as every ground raider does";
  }
  // Laid out as a group at strength is: only the centre decides.
  const auto same = WMATTACK::SpawnB(WMATTACK::RingPoint(90, 925), 250, "C3", 3, "bounce");
  // Centre, spread, kind and count match, so the target points must be equal to the last digit
  // although one group is at full strength and the other is not.
  for (std::size_t i = 0; i < group.size(); ++i) EXPECT_EQ(*group[i]->_tmpPoint, *same[i]->_tmpPoint);
  EXPECT_TRUE(WMATTACK::SpawnCreep(WMATTACK::RingPoint(90, 925), 250, "C999", 2, "bounce").empty()) << "no such kind";
}

TEST_F(RaidSpawnTest, AGIdBringsAWildChampionAtFullHealthAndPowerLevelThreeBelongingToNoPlayer) {
  // The last argument is the champion's level. The power level of 3 checked below is not passed
  // in, so the spawn sets it itself.
  const auto group = WMATTACK::SpawnCreep(WMATTACK::RingPoint(0, 925), 250, "G1", 2, "bounce", 4);
  ASSERT_EQ(group.size(), 2u) << "no champion of the player's is needed";
  for (const MonsterHandle& h : group) {
    // The group holds plain monster handles, and the cast gives null if the kind did not come as a
    // champion.
    auto* champion = dynamic_cast<ChampionBase*>(h.get());
    ASSERT_TRUE(champion);
    EXPECT_EQ(champion->_level.Get(), 4);
    EXPECT_EQ(champion->_powerLevel.Get(), 3);
    EXPECT_GT(champion->maxHealth(), 0);
    EXPECT_DOUBLE_EQ(champion->health(), champion->maxHealth());
    EXPECT_EQ(champion->_hitLimit, 2147483647);
  }
  EXPECT_EQ(CREEPS::_guardian(), nullptr) << "not the player's attacking champion";
  // Champions brought this way count as creeps even though the guardian slot stays empty.
  EXPECT_EQ(CREEPS::_creepCount(), 2);
}

TEST_F(RaidSpawnTest, WhileRageIsSetEverySpawnedMonsterIsEnragedForThatLong) {
  WMATTACK::_rage() = 30;
  SpawnGroup spawned = WMATTACK::SpawnB(WMATTACK::RingPoint(0, 900), 100, "C1", 2, "bounce");
  // Groups from both spawn functions go into one list, so the same checks cover monsters at
  // strength and at full strength.
  for (const MonsterHandle& h : WMATTACK::SpawnCreep(WMATTACK::RingPoint(0, 900), 100, "C2", 2, "bounce"))
    spawned.push_back(h);
  ASSERT_EQ(spawned.size(), 4u);
  for (const MonsterHandle& h : spawned) {
    const MonsterBase* m = h.get();
    auto* temporary = m->getComponentByType<TemporaryComponent>();
    ASSERT_TRUE(temporary);
    // The removal time is a moment on the game's clock, not a time left: the current timestamp
    // plus the 30 seconds of rage.
    EXPECT_DOUBLE_EQ(temporary->m_timeToRemove, GLOBAL::Timestamp() + 30.0);
    const auto* rage = m->getComponentByType<Enrage>();
    ASSERT_TRUE(rage) << "the wrapped rage is attached with it";
    // The monster's rage and the one held by the temporary component must be the same object, so
    // that removing one ends the other.
    EXPECT_EQ(rage, temporary->m_temporaryComponent.get());
  }
  // Affects later spawns only: a monster created after this gets no rage.
  WMATTACK::_rage() = 0;
  const auto calm = WMATTACK::SpawnB(WMATTACK::RingPoint(0, 900), 100, "C1", 1, "bounce");
  EXPECT_FALSE(calm[0]->getComponentByType<Enrage>());
}

// The second argument turns the wave: 270 plus 10 gives 280. The radius 925 is 800 plus half of a
// spread of 250, which is why the monsters lie within 125 of the centre.
TEST_F(RaidSpawnTest, AWaveComesAt925FromItsTurnedDirectionAndSetsItsKindsPowerUp) {
  GLOBAL::_wmCreaturePowerups() = Json{{"C4", 1}};
  WaveObj wave;
  wave.creatureID = "C4";
  wave.numCreep = 5;
  wave.direction = 270;
  wave.powerLevel = 0;
  wave.cameraFocus = true;
  const auto groups = WMATTACK::SpawnWave(wave, 10);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].size(), 5u);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(GLOBAL::_wmCreaturePowerups(), (Json{{"C4", 1}})) << "power level 0 keeps the kind's power-up";
  const Point ring = WMATTACK::RingPoint(280, 925);
  const Point centre = GRID::FromISO(ring.x, ring.y);
  for (const MonsterHandle& h : groups[0]) {
    const MonsterBase* m = h.get();
    EXPECT_LE(test::gridDistance(test::gridPlace(*m), centre), 125 + 1.5);
    EXPECT_EQ(m->_hitLimit, 2147483647);
  }
  ASSERT_EQ(camera.size(), 1u);
  // The camera looks at radius 900, a little inside the 925 where the wave's centre lies.
  const Point look = WMATTACK::RingPoint(280, 900);
  EXPECT_DOUBLE_EQ(camera[0].x, look.x);
  EXPECT_DOUBLE_EQ(camera[0].y, look.y);
  EXPECT_EQ(camera[0].time, 1) << "a one-second glide";

  // A level above 0 replaces the kind's stored 1, and with the focus off the camera list must stay
  // at one entry.
  wave.powerLevel = 2;
  wave.cameraFocus = false;
  const auto second = WMATTACK::SpawnWave(wave, 0);
  EXPECT_EQ(GLOBAL::_wmCreaturePowerups()["C4"], 2);
  EXPECT_EQ(second[0][0]->powerUpLevel(), 2) << "the wave's monsters take it";
  EXPECT_EQ(camera.size(), 1u);
  // The empty array has no place for a named entry, so the wave must turn it into an object. The
  // whole value is compared, which also rules out leftovers of the earlier kind.
  GLOBAL::_wmCreaturePowerups() = Json::array();  // as it starts
  wave.creatureID = "C5";
  WMATTACK::SpawnWave(wave, 0);
  EXPECT_EQ(GLOBAL::_wmCreaturePowerups(), (Json{{"C5", 2}}));
}

}  // namespace
}  // namespace qf
