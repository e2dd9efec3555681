// The cell index, the range queries, the flags and linear area damage.
#include <memory>
#include <vector>

#include "ai/ATTACK.hpp"
#include "monster_fixture.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/GRID.hpp"
#include "shell/debug/Console.hpp"

namespace qf {
namespace {

using test::MonsterTest;
using T = Targeting;

// The screen point of a flat yard point (the inverse of PATHING.FromISO for whole points).
Point isoOf(double fx, double fy) { return {fx - fy, (fx + fy) / 2}; }

TEST_F(MonsterTest, CellsAreKeyedByTheFlatPointRoundedUpThenCutTowardZero) {
  // A cell is 100 flat units, and -99 / 100 cuts to 0, so cell 0 runs from -99 to 99 while -100 is
  // the first point of cell -1. In the same way 350 gives 3 and -250 gives -2.
  EXPECT_EQ(T::cellKey(isoOf(-99, 0)), "node0|0");
  EXPECT_EQ(T::cellKey(isoOf(-100, 0)), "node-1|0");
  EXPECT_EQ(T::cellKey(isoOf(350, -250)), "node3|-2");
  // Rounded up first: a screen point whose flat x is -99.5 files at -99, in cell 0.
  EXPECT_EQ(GRID::FromISO(-0.5, -99.25).x, -99);
  // The key alone would not show the rounding, because -99.5 / 100 also cuts to 0. The check of
  // FromISO before it is what pins the -99.
  EXPECT_EQ(T::cellKey({-0.5, -99.25}), "node0|0");
}

TEST_F(MonsterTest, AMonsterMovesBetweenCellsAndWithinACellChangesNothing) {
  auto m = monster(100, 100, false, isoOf(10, 10));
  EXPECT_EQ(m->node, "node0|0");
  // An empty string means the cell did not change, so a caller must keep the key it has and not
  // store the result blindly.
  EXPECT_EQ(T::CreepCellMove(isoOf(50, 20), m->_id, m.get(), m->node), "");
  const std::string moved = T::CreepCellMove(isoOf(150, 20), m->_id, m.get(), m->node);
  EXPECT_EQ(moved, "node1|0");
  // A cell that has lost its last monster stays in the index as an empty list, so the pointer is
  // valid here. Only a cell never filed into reads as null.
  EXPECT_TRUE(T::cellAt("node0|0")->empty());
  EXPECT_EQ(T::cellAt("node1|0")->size(), 1u);
  T::CreepCellDelete(m->_id, "node7|7");  // no such cell: nothing
  T::CreepCellDelete("nobody", "node1|0");
  EXPECT_EQ(T::cellAt("node1|0")->size(), 1u);
}

TEST_F(MonsterTest, TheScanFindsAMonsterInCellZeroFromAcrossTheOrigin) {
  auto far = monster(100, 100, false, isoOf(-99, 0));
  // The monster sits on the negative side of cell 0, and the scan starts in cell 1 with a range
  // that reaches past the origin. It must be listed once, not once for each side.
  const auto found = T::getCreepsInRange(300, isoOf(150, 0), T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  // The distance is measured on the flat plane: 150 - (-99) = 249. The position below is the flat
  // point too, not the screen point the monster was placed with.
  EXPECT_EQ((*found)[0].dist, 249);
  EXPECT_EQ((*found)[0].pos, (Point{-99, 0}));
  EXPECT_EQ((*found)[0].hp, 100);
  EXPECT_EQ((*found)[0].monster.get(), far.get());
}

TEST_F(MonsterTest, RangesAreStrictAndTheWholeSquaredDistanceGivesTheDistance) {
  auto edge = monster(100, 100, false, isoOf(100, 0));
  // 30 and 40 along the flat axes give a distance of 50, well inside the range of 100, while the
  // other monster stands at exactly 100.
  auto near = monster(100, 100, false, isoOf(30, 40));
  const int flags = T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND;
  TargetsInRange out;
  ASSERT_TRUE(T::getCreepsInRange(out, 100, isoOf(0, 0), flags));
  ASSERT_EQ(out.size(), 1u) << "a monster exactly at the range is not found";
  EXPECT_EQ(out[0].dist, 50);
  // The return value says that the query was valid, not that it found something. A range of 0
  // answers true, and the list left by the query before is emptied.
  EXPECT_TRUE(T::getCreepsInRange(out, 0, isoOf(0, 0), flags));
  EXPECT_TRUE(out.empty());
  // One more unit of range brings in the monster at 100, and the last argument drops the nearer
  // one, so the single result has changed from one to the other.
  EXPECT_TRUE(T::getCreepsInRange(out, 101, isoOf(0, 0), flags, near.get()));
  ASSERT_EQ(out.size(), 1u) << "the excluded monster is left out";
  EXPECT_EQ(out[0].monster.get(), edge.get());
}

TEST_F(MonsterTest, AQueryWithoutASideBitAnswersNullWithItsLine) {
  GLOBAL::_aiDesignMode() = true;
  auto m = monster();
  // The flags say ground but name no side. The answer is then null, which differs from the empty
  // list of a valid query that finds nothing, so callers have to test it before use.
  EXPECT_FALSE(T::getCreepsInRange(500, {0, 0}, T::k_TARGETS_GROUND));
  EXPECT_EQ(Console::lines().back().text.rfind("haha, you are a fool!", 0), 0u);
  TargetsInRange out;
  T::getTargetsInRange(out, 500, {0, 0}, T::k_TARGETS_GROUND);
  EXPECT_TRUE(out.empty());
}

struct FlagsCase {
  int attack, defence;
  bool hit;
};

TEST(TargetingFlags, EveryDefenceBitMustBeInTheAttackFlags) {
  // A hit needs (attack & defence) == defence. Flags 6 are 2 | 4 and 22 are 2 | 4 | 16, so 6
  // misses 22 for want of the 16. A defence of 0 asks for nothing and is hit by any attack, and
  // old style 5 gives only 2, which lacks the 4 in 6.
  const FlagsCase cases[] = {{6, 22, false}, {22, 22, true}, {6, 6, true}, {2, 0, true}, {T::k_TARGETS_ALL, 30, true},
                             {T::getOldStyleTargets(5), 6, false}};
  for (const FlagsCase& c : cases) EXPECT_EQ(T::canHitCreep(c.attack, c.defence), c.hit) << c.attack << " vs " << c.defence;
  EXPECT_EQ(T::getOldStyleTargets(-1), 2 | 4 | 16);
  EXPECT_EQ(T::getOldStyleTargets(0), 2 | 4);
  EXPECT_EQ(T::getOldStyleTargets(1), 2 | 4 | 8);
  EXPECT_EQ(T::getOldStyleTargets(2), 2 | 8);
  EXPECT_EQ(T::getOldStyleTargets(5), 2);
}

TEST_F(MonsterTest, AnInvisibleWalkerIsMissedByFlagsWithoutTheInvisibleBit) {
  auto walker = monster(100, 100, false, isoOf(20, 0));
  // The monster was filed while still visible. The queries below see its new flags without the
  // test filing it again.
  walker->setInvisible(true);
  ASSERT_EQ(walker->defenseFlags(), 22);
  EXPECT_TRUE(T::getCreepsInRange(200, {0, 0}, 6)->empty());
  EXPECT_EQ(T::getCreepsInRange(200, {0, 0}, 22)->size(), 1u);
}

TEST_F(MonsterTest, TheScanGoesXOuterYInnerAndACellsEntriesInFilingOrder) {
  // b is filed before a in their one cell.
  auto b = monster(100, 100, false, isoOf(10, 10));
  auto a = monster(100, 100, false, isoOf(20, 20));
  auto lowY = monster(100, 100, false, isoOf(110, -150));
  auto lowX = monster(100, 100, false, isoOf(-150, 150));
  // The cells are lowX at -1|1, a and b at 0|0, and lowY at 1|-1. With x in the outer loop that
  // gives lowX first and lowY last; with y outside, the two would change places. The list is not
  // sorted by distance either, since b is far nearer than lowX.
  const auto found = T::getCreepsInRange(400, isoOf(0, 0), T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND);
  ASSERT_EQ(found->size(), 4u);
  std::vector<MonsterBase*> order;
  for (const TargetInRange& r : *found) order.push_back(r.monster.get());
  EXPECT_EQ(order, (std::vector<MonsterBase*>{lowX.get(), b.get(), a.get(), lowY.get()}));
}

TEST_F(MonsterTest, DeadQueriesTakeOnlyVisibleCorpsesAndLivingOnesSkipTheDead) {
  auto corpse = monster(10, 100, false, isoOf(10, 0));
  auto hidden = monster(10, 100, false, isoOf(20, 0));
  corpse->modifyHealth(-10);
  corpse->die();
  hidden->modifyHealth(-10);
  hidden->die();
  // The two corpses differ in range only by 10 units and both lie well within 200, so this flag
  // alone decides which is returned.
  hidden->_visible = false;
  auto alive = monster(100, 100, false, isoOf(30, 0));
  const int flags = T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND;
  TargetsInRange out;
  T::getDeadCreeps(out, {0, 0}, 200, flags);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].monster.get(), corpse.get());
  // The same list is passed again, and the corpse from the query before must not remain in it.
  T::getCreepsInRange(out, 200, {0, 0}, flags);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].monster.get(), alive.get());
}

TEST_F(MonsterTest, AKeptResultSurvivesTheNextQueryAndAGoneMonsterReadsAsNone) {
  auto first = monster(100, 100, false, isoOf(10, 0));
  const int flags = T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND;
  TargetsInRange reused;
  T::getCreepsInRange(reused, 100, {0, 0}, flags);
  MonsterBase defender;
  // The handles are copied out of the reused list, so the next query may overwrite that list
  // without touching what the defender keeps.
  for (const TargetInRange& r : reused) defender._targetCreeps.push_back(r.monster);
  auto other = monster(100, 100, false, isoOf(500, 0));
  T::getCreepsInRange(reused, 100, isoOf(500, 0), flags);
  ASSERT_EQ(reused.size(), 1u);
  ASSERT_EQ(defender._targetCreeps.size(), 1u);
  EXPECT_EQ(defender._targetCreeps[0].get(), first.get());
  first.reset();
  // The handle does not own the monster. Once the monster is destroyed it reads as null instead of
  // dangling, so whoever keeps one must check it before each use.
  EXPECT_EQ(defender._targetCreeps[0].get(), nullptr);
  EXPECT_TRUE(T::getCreepsInRange(100, isoOf(10, 0), flags)->empty()) << "a destroyed monster leaves its cell";
}

struct AreaCase {
  double d;
  double fullRadius;
  double taken;
};

TEST_F(MonsterTest, LinearAreaDamageFallsOffToAFifthAndStopsPastTheRadius) {
  // With damage 100 and radius 100 the hit is 100 less the distance, but at least a fifth: 50
  // leaves 50, while 90 would leave 10 and is raised to 20. At exactly 100 the fifth still
  // applies, and at 101 nothing does. A full radius of 150 keeps the whole 100 at distance 98, yet
  // 99 already gets the fifth.
  const AreaCase cases[] = {{0, 0, 100}, {50, 0, 50}, {90, 0, 20}, {100, 0, 20}, {101, 0, 0}, {98, 150, 100},
                            {99, 150, 20}, {49.9, 0, 51}};
  for (const AreaCase& c : cases) {
    auto m = monster(1000, 1000);
    TargetInRange r;
    r.creep = m.get();
    r.monster = m.get();
    // The distance is taken from this record, not worked out from where the monster stands, so the
    // cases need not move it.
    r.dist = c.d;
    const TargetsInRange list{r};
    EXPECT_EQ(T::DealLinearAEDamage({0, 0}, 100, 100, list, c.fullRadius), c.taken) << "d " << c.d;
    EXPECT_EQ(m->health(), 1000 - c.taken) << "d " << c.d;
  }
}

TEST_F(MonsterTest, AreaDamageTakesTheDamageMultiplierAndAZeroRadiusGivesTheFifth) {
  auto m = monster(1000, 1000);
  m->_damageMult = 1.5;
  auto centre = monster(1000, 1000);
  // A bare list carries no distances, so they are measured from the display positions set below:
  // 30 and 40 make 50.
  std::vector<IAttackable*> bare{m.get()};
  m->_mc->setX(30);  // 30 from the centre on screen
  m->_mc->setY(40);
  EXPECT_EQ(T::DealLinearAEDamage({0, 0}, 100, 33, bare), 24) << "int(33/100*50)=16, then int(16*1.5)";
  EXPECT_EQ(m->health(), 976);
  std::vector<IAttackable*> atCentre{centre.get()};
  centre->_mc->setX(0);
  centre->_mc->setY(0);
  // A distance of 0 is not past a radius of 0, so the target is still hit, but with the fifth of
  // 100 and not the full damage.
  EXPECT_EQ(T::DealLinearAEDamage({0, 0}, 0, 100, atCentre), 20);
  ASSERT_FALSE(ATTACK::reports().areaDamage.empty());
  EXPECT_EQ(ATTACK::reports().areaDamage.back().total, 20);
  EXPECT_EQ(T::DealLinearAEDamage({0, 0}, 100, 100, std::vector<IAttackable*>{}), 0);
}

// Cells about the yard and cells far off it are kept apart inside the index; either side of
// the seam a monster is filed, moved and found the same.
TEST_F(MonsterTest, MonstersFarOffTheYardAreFiledMovedAndFoundLikeThoseOnIt) {
  const int flags = T::k_TARGETS_ATTACKERS | T::k_TARGETS_GROUND;
  struct Case {
    Point flat;
    const char* key;
  };
  // Several cases lie in neighbouring cells, such as -32 and -33. The step of 100 made below takes
  // the monster from -33 to -32, or from 31 to 32, while the points near the origin and the very
  // distant one stay on their own side.
  const Case cases[] = {{{10, 10}, "node0|0"},          {{-3250, 40}, "node-32|0"}, {{-3350, 40}, "node-33|0"},
                        {{3150, -3150}, "node31|-31"},  {{3250, 3250}, "node32|32"}, {{40, -3350}, "node0|-33"},
                        {{250000, -90000}, "node2500|-900"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Targeting::init();
    auto m = monster(100, 100, false, isoOf(c.flat.x, c.flat.y));
    EXPECT_EQ(m->node, c.key);
    ASSERT_NE(T::cellAt(c.key), nullptr);
    EXPECT_EQ(T::cellAt(c.key)->size(), 1u);
    TargetsInRange out;
    ASSERT_TRUE(T::getCreepsInRange(out, 50, isoOf(c.flat.x + 30, c.flat.y), flags));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].monster.get(), m.get());
    // Across the seam and back: the old cell empties, the new one holds it.
    const std::string before = m->node;
    moveTo(*m, isoOf(c.flat.x + 100, c.flat.y));
    EXPECT_NE(m->node, before);
    EXPECT_TRUE(T::cellAt(before)->empty());
    EXPECT_EQ(T::cellAt(m->node)->size(), 1u);
    // The query point is 30 from the new place and 130 from the old one, so with a range of 50
    // only the moved position can answer.
    ASSERT_TRUE(T::getCreepsInRange(out, 50, isoOf(c.flat.x + 130, c.flat.y), flags));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].monster.get(), m.get());
    EXPECT_EQ(T::cellAt("node7000|7000"), nullptr) << "a cell never filed into is none";
  }
}

}  // namespace
}  // namespace qf
