// The flinger bucket: the capacity worked out at each load, champions outside it, the drop
// ring's size and its drop, and the fling: where the monsters land, what leaves the roster
// and the log line it writes.
#include <cmath>
#include <string>
#include <vector>

#include "support/alliances.hpp"
#include "ai/DROPZONE.hpp"
#include "alliances/POWERUPS.hpp"
#include "attack_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

// The tests set the attacker's flinger level and roster, load the bucket and compare ATTACK's
// counters before and after a fling. Loading moves creatures from _curCreaturesAvailable into
// _flingerBucket, and the drop ring is sized from what the bucket holds. Spawn, or a ring placed
// on clear ground, empties the bucket, puts the monsters into CREEPS and adds a log line. Tests
// that need a ring or a landing call showYard first. Those that fling several times run SetUp
// again for each case, so counters and roster start afresh.
class Bucket : public AttackTest {
 protected:
  static std::string flingLine(int n = 0) { return ATTACK::reports().lines["fling" + std::to_string(n)].text; }
  // The points are copied, so they outlive the monsters when a later SetUp rebuilds the yard.
  // Their order is that of the attacking list, where the first flung stands first.
  static std::vector<Point> flungPositions() {
    std::vector<Point> out;
    for (const MonsterBase* m : CREEPS::m_attackingCreeps()) out.push_back(*m->_tmpPoint);
    return out;
  }
};

TEST_F(Bucket, CapacityByFlingerLevelWithTheWarPower) {
  struct Case {
    int level;
    bool offense;
    std::int64_t capacity;
  };
  // The war power adds a quarter and drops the fraction: 1750 × 1.25 = 2187.5 gives 2187. Level 0
  // and a level beyond the known ones both give 0.
  for (const Case& c : {Case{0, false, 0}, Case{1, false, 500}, Case{3, false, 1750}, Case{3, true, 2187},
                        Case{4, false, 2250}, Case{40, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.level << (c.offense ? " offense" : ""));
    GLOBAL::_attackersFlinger() = c.level;
    POWERUPS::Clear();
    if (c.offense) test::holdPower(POWERUPS::state().attpowerups, POWERUPS::ALLIANCE_DECLAREWAR);
    EXPECT_EQ(ATTACK::FlingerCapacity(), c.capacity);
  }
}

TEST_F(Bucket, WithoutAFlingerOnlyAChampionLoads) {
  GLOBAL::_attackersFlinger() = 0;
  creatures("C1", 5);
  champion(1, 2);
  // load returns how many really went in, so 0 means the creature was refused, and the next line
  // shows that it stayed available.
  EXPECT_EQ(load("C1", 1), 0);
  EXPECT_EQ(value::toNumber(ATTACK::_curCreaturesAvailable()["C1"]), 5);
  // The result does not say whether the champion went in: it is false here, while the bucket does
  // hold one G1.
  EXPECT_FALSE(ATTACK::BucketAdd("G1"));
  EXPECT_EQ(ATTACK::_flingerBucket().get("G1"), 1);
}

TEST_F(Bucket, ACreatureFillingTheFreeSpaceExactlyLoadsAndTheNextDoesNot) {
  GLOBAL::_attackersFlinger() = 1;  // 500; a fink takes 20
  creatures("C4", 30);
  champion(1, 1);
  // 500 / 20 = 25, so the 25th creature fills the bucket to the last unit and five of the thirty
  // stay behind.
  EXPECT_EQ(load("C4", 30), 25);
  EXPECT_EQ(value::toNumber(ATTACK::_curCreaturesAvailable()["C4"]), 5);
  EXPECT_EQ(load("G1", 1), 1) << "a champion takes none of the capacity";
  EXPECT_TRUE(ATTACK::BucketRemove("C4"));
  EXPECT_EQ(load("C4", 1), 1) << "the champion left the room it freed";
  EXPECT_TRUE(ATTACK::BucketRemove("G1"));
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G1")) << "an unloaded champion's entry goes";
  EXPECT_FALSE(ATTACK::BucketRemove("G1"));
  EXPECT_FALSE(ATTACK::BucketRemove("C3"));
}

TEST_F(Bucket, TheRingIsAQuarterOfTheSpaceAndNeverUnder200) {
  // A quarter is cut to a whole number, so 1003 gives 250 and not 251. For 100 the quarter would
  // be 25, and the minimum of 200 takes over.
  for (const auto& [space, ring] : std::vector<std::pair<double, int>>{{100, 200}, {1000, 250}, {1003, 250}, {1200, 300}})
    EXPECT_EQ(ATTACK::BucketRingSize(space), ring) << space;

  showYard();
  GLOBAL::_attackersFlinger() = 2;
  creatures("C4", 60);  // a fink takes 20
  champion(1, 1);
  load("C4", 5);
  ASSERT_TRUE(ATTACK::_dropZone());
  EXPECT_EQ(ATTACK::_dropZone()->_size, 200);
  EXPECT_EQ(ATTACK::_dropZone()->_dropTarget, DROPZONE::GROUND);
  EXPECT_EQ(ATTACK::_dropZone()->parent(), MAP::_BUILDINGBASES().get());
  load("C4", 45);
  // Fifty creatures of 20 take 1000, and a quarter of that is 250.
  EXPECT_EQ(ATTACK::_dropZone()->_size, 250);
  load("G1", 1);  // 1000 + the champion's 240
  // 1240 / 4 = 310: the champion widens the ring although it takes none of the flinger's capacity.
  EXPECT_EQ(ATTACK::_dropZone()->_size, 310);

  // The fifty loaded creatures return to the available count. The champion's 240 alone would give
  // 60, so the ring falls back to 200.
  ATTACK::BucketEmptyCreatures();
  EXPECT_EQ(value::toNumber(ATTACK::_curCreaturesAvailable()["C4"]), 60);
  EXPECT_EQ(ATTACK::_flingerBucket().get("G1"), 1) << "the champion stays";
  EXPECT_EQ(ATTACK::_dropZone()->_size, 200);
  ATTACK::BucketRemove("G1");
  ATTACK::BucketUpdate();
  EXPECT_FALSE(ATTACK::_dropZone()) << "an empty bucket has no ring";
}

TEST_F(Bucket, OnTheThirdGenerationMapFlungSpaceStaysSpent) {
  showYard();
  GLOBAL::_attackersFlinger() = 4;  // 2250
  MapRoomManager::instance().setMapRoomVersion(3);
  creatures("C4", 120);  // a fink takes 20
  champion(1, 1);
  EXPECT_EQ(load("C4", 50), 50);
  ATTACK::Spawn(Point{-600, 300}, 100);
  EXPECT_EQ(ATTACK::_flungSpace().Get(), 1000);
  // Fifty creatures spent 1000 of the 2250, which leaves 1250.
  EXPECT_EQ(ATTACK::FlingerCapacity(), 1250);
  // 1250 / 20 = 62.5, so 62 fit and the 63rd is refused.
  EXPECT_EQ(load("C4", 63), 62);
  EXPECT_EQ(load("G1", 1), 1);
  ATTACK::Spawn(Point{-600, 300}, 100);
  // 1000 from the first fling and 62 × 20 = 1240 from the second; the champion's 240 is missing
  // from the sum.
  EXPECT_EQ(ATTACK::_flungSpace().Get(), 2240) << "the champion's space is not spent here";
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C4")->numCreeps(), 120) << "the roster keeps them, linked";
}

TEST_F(Bucket, ADropNeedsNoDragAClockNotBelowZeroAndClearGround) {
  struct Case {
    const char* name;
    bool dragged;
    std::int64_t countdown;
    bool onBuilding, flung;
  };
  // A countdown of 0 still lets the drop through, while -1 refuses it.
  for (const Case& c : {Case{"plain", false, 0, false, true}, Case{"after a map drag", true, 100, false, false},
                        Case{"time is up", false, -1, false, false},
                        Case{"a building under the ring", false, 100, true, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    showYard();
    GLOBAL::_attackersFlinger() = 1;
    creatures("C1", 2);
    const BFOUNDATION& hall = building(Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}});
    load("C1", 2);
    // This copy keeps the ring alive through Place, which clears ATTACK::_dropZone when the drop
    // succeeds.
    const std::shared_ptr<DROPZONE> ring = ATTACK::_dropZone();
    ASSERT_TRUE(ring);
    ring->setPosition(c.onBuilding ? hall.x() : hall.x() - 900, c.onBuilding ? hall.y() : hall.y() + 450);
    ATTACK::_countdown() = c.countdown;
    MAP::camera().dragged = c.dragged;
    ring->Place();
    EXPECT_EQ(ATTACK::_flingCount(), c.flung ? 1 : 0);
    EXPECT_EQ(CREEPS::_creepCount(), c.flung ? 2 : 0);
    EXPECT_EQ(ATTACK::_dropZone() != nullptr, !c.flung) << "a refused drop leaves the ring armed";
    MAP::Clear();
  }
}

TEST_F(Bucket, ASeedFixesWhereTheFlungLandAndTheyLeaveTheRoster) {
  const Point centre{-500, 250};
  const auto fling = [&](std::uint64_t seed) {
    SetUp();
    showYard();
    GLOBAL::_attackersFlinger() = 1;
    creatures("C1", 4);
    // Seeded after the yard is set up, so that draws made during the setup cannot shift the
    // landing points.
    resetRandomStreams(seed);
    load("C1", 3);
    ATTACK::Spawn(centre, 120);
    return flungPositions();
  };
  const std::vector<Point> first = fling(7);
  ASSERT_EQ(first.size(), 3u);
  // The first lands by the stream's first two draws: the angle, then the distance.
  resetRandomStreams(7);
  // The stream was reseeded just above, so the test draws the same two numbers as the first
  // monster did. This breaks if Spawn draws in another order or something draws before it.
  Random& stream = simulationRandom();
  const double angle = stream.nextDouble() * 360 * 0.0174532925;
  // Half of the size 120 is the radius, and the distance is cut to a whole number. No monster can
  // therefore land more than 60 from the centre.
  const double r = std::trunc(stream.nextDouble() * 120 / 2);
  EXPECT_NEAR(first[0].x, centre.x + std::sin(angle) * r, 1e-9);
  EXPECT_NEAR(first[0].y, centre.y + std::cos(angle) * r, 1e-9);
  for (const Point& p : first) EXPECT_LE(std::hypot(p.x - centre.x, p.y - centre.y), 60.0);
  for (const MonsterBase* m : CREEPS::m_attackingCreeps()) EXPECT_EQ(m->_hitLimit, 2147483647);
  // Four creatures less three flung. This and the checks after it must come before the next
  // flings, whose SetUp replaces the state they read.
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C1")->numCreeps(), 1) << "three left the roster at the fling";
  EXPECT_TRUE(ATTACK::_flingerBucket().empty());
  EXPECT_FALSE(ATTACK::_dropZone());
  EXPECT_EQ(ATTACK::_flingCount(), 1);

  const std::vector<Point> again = fling(7), other = fling(8);
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again[i].x, first[i].x);
    EXPECT_EQ(again[i].y, first[i].y);
  }
  EXPECT_NE(other[0].x, first[0].x);
}

TEST_F(Bucket, TheFlingLineIsSingularOnlyForOneItemOfOne) {
  struct Case {
    int pokeys;
    bool champion;
    std::string line;
  };
  const auto one = [](const char* what) { return english("attack_log_flungin", {{"v1", what}}); };
  const auto many = [](const char* what) { return english("attack_log_flungin_pl", {{"v1", what}}); };
  // The plural text is used as soon as there are two of a kind or two kinds, even when each of the
  // two counts is one.
  for (const Case& c : {Case{1, false, one("1 Pokey")}, Case{0, true, one("1 Level 2 Vedar")},
                        Case{2, false, many("2 Pokey")}, Case{1, true, many("1 Pokey and 1 Level 2 Vedar")}}) {
    SCOPED_TRACE(c.line);
    SetUp();
    showYard();
    GLOBAL::_attackersFlinger() = 1;
    creatures("C1", 3);
    champion(1, 2);
    load("C1", c.pokeys);
    if (c.champion) load("G1", 1);
    ATTACK::Spawn(Point{-500, 250}, 100);
    EXPECT_EQ(flingLine(), "<font color=\"#0000FF\">" + c.line + "</font>");
    // A pokey takes 7, so one pokey with the champion gives 247. Here the champion's space is
    // counted, unlike in the third-generation test.
    EXPECT_EQ(ATTACK::_flungSpace().Get(), 7 * c.pokeys + (c.champion ? 240 : 0));
    if (c.champion) {
      EXPECT_TRUE(CREEPS::_flungGuardian().at(0)) << "flung once: its button is off";
    }
    MAP::Clear();
  }
}

}  // namespace
}  // namespace qf::test
