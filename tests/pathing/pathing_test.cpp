// Path finding: flood depths, the request and answer rules, walls, pens and the frame budget.
#include <cmath>
#include <functional>
#include <string>

#include "pathing_fixture.hpp"
#include "rendering/GRID.hpp"

namespace qf {
namespace {

using test::PathAnswer;
using test::PathingTest;

// Added to a flood's key when walls are ignored, so the two modes for one target never share
// depths.
constexpr int kIgnore = 1000000;

// A building to register on nodes; kept out of the yard's registry.
std::unique_ptr<BFOUNDATION> looseWall(int type = 17, double health = 100, int level = 1) {
  // The grid is given a plain pointer to this building, so the caller has to hold on to the
  // returned owner for as long as the grid is used.
  std::unique_ptr<BFOUNDATION> b = createBuilding(type);
  b->_health.Set(health);
  b->_lvl.Set(level);
  return b;
}

// Depths around a 10 x 10 target at flat (10, 10), node (83, 67), on an empty grid.
TEST_F(PathingTest, FloodDepthsAroundATargetCountStepsDiagonalsAndWalls) {
  struct Row {
    const char* what;
    int costX, costY;  // a node made a wall core (cost 230, a wall registered), or -1
    bool ignoreWalls;
    int probeX, probeY;
    int depth;
  };
  // An empty node costs 10 and a diagonal step half as much again, so 15. A wall core costs 10 +
  // 220 = 230, or 345 diagonally. When walls are ignored the 230 is replaced by 20, which gives 20
  // and 30.
  const Row rows[] = {
      {"orthogonal neighbour", -1, -1, false, 84, 67, 10},
      {"diagonal neighbour", -1, -1, false, 84, 68, 15},
      {"two nodes straight", -1, -1, false, 85, 67, 20},
      {"wall core straight", 84, 67, false, 84, 67, 230},
      {"wall core diagonal", 84, 68, false, 84, 68, 345},
      {"wall straight, walls ignored", 84, 67, true, 84, 67, 20},
      {"wall diagonal, walls ignored", 84, 68, true, 84, 68, 30},
  };
  std::unique_ptr<BFOUNDATION> wall = looseWall();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Costs add up on a node, so without a new grid the second wall row would start from the first
    // row's 230.
    PATHING::Setup();
    if (r.costX >= 0) {
      // This is the inverse of the node formula: node 84 gives flat (84 - 82) * 10 = 20.
      const Point corner{(r.costX - 82) * 10.0, (r.costY - 66) * 10.0};
      PATHING::Cost(screen(corner.x, corner.y), {0, 0, 10, 10}, 220);
      PATHING::RegisterBuilding(box(corner.x, corner.y), wall.get(), true);
      ASSERT_EQ(PATHING::nodeCost(r.costX, r.costY), 230);
    }
    // The start is far away on purpose. A flood grows only while a request waits, and this one
    // must still be waiting after three waves.
    PATHING::GetPath(screen(700, 500), box(10, 10), recorder(), r.ignoreWalls);
    for (int i = 0; i < 3; ++i) PATHING::Tick();
    const int floodKey = 83067 + (r.ignoreWalls ? kIgnore : 0);
    EXPECT_EQ(PATHING::floodDepth(floodKey, 83067), 0);
    EXPECT_EQ(PATHING::floodDepth(floodKey, r.probeX * 1000 + r.probeY), r.depth);
  }
}

// The cases are a table of small functions that receive the fixture as an argument. Each gets a
// new grid and an empty answer list from the loop at the end, so a case can count its answers from
// zero.
TEST_F(PathingTest, TheRequestRulesHoldForEveryEdgeCase) {
  struct Case {
    const char* what;
    std::function<void(PathingTest&)> check;
  };
  const Case cases[] = {
      {"a target off the grid is answered inside the call with the straight pair",
       [](PathingTest& t) {
         std::unique_ptr<BFOUNDATION> named = looseWall(20);
         const Point s{10.7, 20.2};
         // The answer comes through the callback before GetPath returns, so no Tick is needed. Its
         // first point is the start cut to whole numbers, (10, 20), and it still names the
         // building.
         EXPECT_TRUE(PATHING::GetPath(s, box(5000, 0), t.recorder(), false, named.get()).empty());
         ASSERT_EQ(t.answers.size(), 1u);
         const Point target = screen(5000, 0);
         EXPECT_EQ(t.answers[0], (PathAnswer{{{10, 20}, target}, named.get(), false}));
         EXPECT_TRUE(PATHING::state()._floods.empty());
       }},
      {"a start 3000 units out walks in and the path begins at the first node reached",
       [](PathingTest& t) {
         // The grid's edge is at flat x = -820, so -3820 lies 3000 units outside it.
         PATHING::GetPath(screen(-3820, 10), box(10, 10), t.recorder());
         t.tickUntil(1);
         ASSERT_EQ(t.answers.size(), 1u);
         const Point first = flat(t.answers[0].waypoints.front());
         EXPECT_GE(first.x, -820);
         EXPECT_LT(first.x, -820 + 50);  // within one 5-node step of the edge
         EXPECT_NEAR(first.y, 0, 10);
         EXPECT_EQ(t.answers[0].waypoints.back(), screen(10, 10));
       }},
      {"two requests for one target share a flood; a covered start is answered after one wave",
       [](PathingTest& t) {
         PATHING::GetPath(screen(300, 0), box(10, 10), t.recorder());
         t.tickUntil(1);
         ASSERT_EQ(t.answers.size(), 1u);
         // The flood of the first request is still there, already grown out to x = 300, so it
         // covers this start at 100. The larger box does not make a second flood, since the key
         // holds only the corner and the wall mode.
         PATHING::GetPath(screen(100, 0), box(10, 10, 30, 30), t.recorder());
         EXPECT_EQ(PATHING::state()._floods.size(), 1u);
         PATHING::Tick();
         EXPECT_EQ(t.answers.size(), 2u);
       }},
      {"two wall modes make two floods, keys 1000000 apart",
       [](PathingTest& t) {
         PATHING::GetPath(screen(300, 0), box(10, 10), t.recorder(), false);
         PATHING::GetPath(screen(300, 0), box(10, 10), t.recorder(), true);
         ASSERT_EQ(PATHING::state()._floods.size(), 2u);
         // The floods are ordered by key, so the one that respects walls comes first and the one
         // that ignores them last.
         EXPECT_EQ(PATHING::state()._floods.begin()->first, 83067);
         EXPECT_EQ(PATHING::state()._floods.rbegin()->first, 83067 + kIgnore);
       }},
      {"a start inside the target: after the first wave, its corner and the target point",
       [](PathingTest& t) {
         // Flat (25, 25) falls in node (84, 68), whose corner is (20, 20). That corner and the
         // target's own corner are the whole path, because a depth of 0 leaves nowhere lower to
         // walk.
         PATHING::GetPath(screen(25, 25), box(10, 10, 30, 30), t.recorder());
         EXPECT_TRUE(t.answers.empty());
         PATHING::Tick();
         ASSERT_EQ(t.answers.size(), 1u);
         EXPECT_EQ(t.answers[0].waypoints, (PATHING::Waypoints{screen(20, 20), screen(10, 10)}));
         EXPECT_EQ(t.answers[0].building, nullptr);
       }},
      {"a reset aborts the three waiting requests before the costs are rebuilt",
       [](PathingTest& t) {
         place(20, 100, 100);  // loaded, its costs not applied yet
         for (double x : {300.0, 400.0, 500.0})
           PATHING::GetPath(screen(x, 0), box(10, 10), [&t](const PATHING::Waypoints& w, BFOUNDATION* b, bool a) {
             EXPECT_EQ(PATHING::nodeCost(93, 77), 10);  // the tower's core, not rebuilt yet
             t.answers.push_back({w, b, a});
           });
         PATHING::ResetCosts();
         // Within this one Tick the waiting requests are called first, with no waypoints and the
         // aborted flag set, and only then do the tower's costs go in. A callback that reads costs
         // during an abort therefore sees the old ones.
         PATHING::Tick();
         ASSERT_EQ(t.answers.size(), 3u);
         for (const PathAnswer& a : t.answers) EXPECT_EQ(a, (PathAnswer{{}, nullptr, true}));
         EXPECT_EQ(PATHING::nodeCost(92, 76), 20);
         EXPECT_EQ(PATHING::nodeCost(93, 77), 220);
       }},
      {"a cost of -20 on a node of 10 leaves 2; fractional sizes round up",
       [](PathingTest&) {
         // A width of 11 covers two nodes, 82 and 83, while a height of 10 covers one. 10 - 20
         // would be -10, and the cost is held at 2 so that each step of a flood still adds depth.
         PATHING::Cost(screen(0, 0), {0, 0, 11, 10}, -20);
         EXPECT_EQ(PATHING::nodeCost(82, 66), 2);
         EXPECT_EQ(PATHING::nodeCost(83, 66), 2);
         EXPECT_EQ(PATHING::nodeCost(84, 66), 10);
         EXPECT_EQ(PATHING::nodeCost(82, 67), 10);
       }},
      {"line of sight: off the grid is clear at once; living wooden walls block, others only when asked",
       [](PathingTest&) {
         std::unique_ptr<BFOUNDATION> wood = looseWall(17), stone = looseWall(18), dead = looseWall(17, 0);
         PATHING::RegisterBuilding(box(100, 0, 20, 20), wood.get(), true);
         PATHING::RegisterBuilding(box(200, 0, 20, 20), stone.get(), true);
         PATHING::RegisterBuilding(box(300, 0, 20, 20), dead.get(), true);
         // The line runs at flat y = 5, through the middle of the lower half of each 20-unit
         // block, so only the x range decides which wall it meets.
         auto sight = [](double from, double to, BFOUNDATION* ignored = nullptr, bool any = false) {
           const Point a = screen(from, 5), b = screen(to, 5);
           return PATHING::LineOfSight(a.x, a.y, b.x, b.y, ignored, any);
         };
         EXPECT_FALSE(sight(0, 150));
         EXPECT_TRUE(sight(0, 150, wood.get()));
         // The stone wall at 200 lies between these points but does not block by default. With the
         // last argument set it does, while the wall without health at 300 is passed even then.
         EXPECT_TRUE(sight(150, 250));
         EXPECT_FALSE(sight(150, 250, nullptr, true));
         EXPECT_TRUE(sight(250, 350, nullptr, true));
         EXPECT_TRUE(sight(-2000, 150));  // starts off the grid
         EXPECT_TRUE(sight(150, 5000));   // runs off the grid past no wall
       }},
      {"ToISO(100, 40) is (60, 70) and back",
       [](PathingTest&) {
         EXPECT_EQ(PATHING::ToISO({100, 40}), (Point{60, 70}));
         EXPECT_EQ(PATHING::FromISO({60, 70}), (Point{100, 40}));
         // -15.5 is cut to -15 and half of it, -7.75, to -7. Rounding down would give -16 and -8.
         EXPECT_EQ(PATHING::ToISO({-15.5, 0}), (Point{-15, -7}));  // whole parts toward zero
         Point node{80, 70};
         EXPECT_EQ(PATHING::LocalGlobal(node), (Point{-20, 40}));
       }},
      {"a request without a callback is never answered and does no harm",
       [](PathingTest& t) {
         PATHING::GetPath(screen(300, 0), box(10, 10));
         PATHING::GetPath(screen(-300, 0), box(5000, 0));
         // Nothing is recorded, so this cannot stop early and runs all 400 ticks. By then the
         // reachable request must have left the queue, and the one off the grid must never have
         // entered it.
         t.tickUntil(1, 400);
         EXPECT_EQ(PATHING::waitingRequests(), 0);
       }},
      {"a request made while answers go out, on the same start, is answered at a later check",
       [](PathingTest& t) {
         const Point start = screen(300, 0);
         PATHING::GetPath(start, box(10, 10), [&t, start](const PATHING::Waypoints& w, BFOUNDATION* b, bool a) {
           t.answers.push_back({w, b, a});
           // The size test keeps the callback from asking again without end. The new request has
           // the same start node as the one being answered, so it must not disturb the list being
           // worked through.
           if (t.answers.size() == 1) PATHING::GetPath(start, box(10, 10), t.recorder());
         });
         t.tickUntil(1);
         ASSERT_EQ(t.answers.size(), 1u);
         EXPECT_EQ(PATHING::waitingRequests(), 1);
         PATHING::Tick();
         EXPECT_EQ(t.answers.size(), 2u);
       }},
      {"after Cleanup nothing is on the grid and waiting requests hear nothing",
       [](PathingTest& t) {
         PATHING::GetPath(screen(300, 0), box(10, 10), t.recorder());
         // No Tick has run yet, so the request is still waiting when it is dropped. Unlike a
         // reset, this does not call it back as aborted.
         PATHING::Cleanup();
         PATHING::Tick();
         EXPECT_TRUE(t.answers.empty());
         EXPECT_EQ(PATHING::GetBuildingFromISO(screen(0, 0)), nullptr);
         PATHING::GetPath(screen(300, 0), box(10, 10), t.recorder());
         EXPECT_EQ(t.answers.size(), 1u);  // off the (gone) grid: answered at once
       }},
      {"hex numbers", [](PathingTest&) {
         EXPECT_EQ(PATHING::getNumberAsHexString(255), "0xFF");
         EXPECT_EQ(PATHING::getNumberAsHexString(10, 4), "0x000A");
         EXPECT_EQ(PATHING::getNumberAsHexString(0, 1, false), "0");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PATHING::Setup();
    answers.clear();
    c.check(*this);
  }
}

// A closed ring of wooden walls around a tower: blocks from flat -40 to 100 in steps of 20.
std::vector<BFOUNDATION*> wallRing(int level) {
  // The two rows at y = -40 and y = 100 hold 8 blocks each and include the corners; the sides then
  // add 6 each, which makes 28. The block at (-40, -40) is placed first, and the test below relies
  // on finding it at the front.
  std::vector<BFOUNDATION*> walls;
  for (double x = -40; x <= 100; x += 20)
    for (double y : {-40.0, 100.0}) walls.push_back(&test::PathingTest::place(17, x, y, level));
  // The sides run from -20 to 80, because the corners already stand and a second block there would
  // overlap them.
  for (double y = -20; y < 100; y += 20)
    for (double x : {-40.0, 100.0}) walls.push_back(&test::PathingTest::place(17, x, y, level));
  return walls;
}

TEST_F(PathingTest, BehindWoodenWallsAPathNamesAWallUnlessItIgnoresThem) {
  BFOUNDATION& tower = place(20, 10, 10);
  const std::vector<BFOUNDATION*> walls = wallRing(1);
  // The costs must be in before the paths are asked for, since a rebuild aborts all waiting
  // requests.
  applyCosts();
  ASSERT_EQ(PATHING::GetBuildingFromISO(screen(-40, -40)), walls.front());
  const Rect target{tower.x(), tower.y(), 70, 70};
  PATHING::GetPath(screen(-300, 40), target, recorder(), false, &tower);
  // Start and target are the same as above, so the wall mode is the only difference between the
  // two answers.
  PATHING::GetPath(screen(-300, 40), target, recorder(), true, &tower);
  tickUntil(2);
  ASSERT_EQ(answers.size(), 2u);
  // The two floods may finish in either order, so the answers are told apart by the building they
  // name and not by their place in the list.
  const PathAnswer& stopped = answers[0].building == &tower ? answers[1] : answers[0];
  const PathAnswer& through = answers[0].building == &tower ? answers[0] : answers[1];

  ASSERT_NE(stopped.building, nullptr);
  EXPECT_EQ(stopped.building->_type, 17);
  const std::size_t n = stopped.waypoints.size();
  const std::size_t copies = (1 ^ 2) + 1;  // level 1: four more copies of the last point
  // Beyond the copies there must be a point to copy and at least one before it, as a path never
  // stops at a wall on its very first step.
  ASSERT_GT(n, copies + 1);
  // Each of the last four points is compared with the one just before them, the last real step of
  // the walk.
  for (std::size_t i = n - copies; i < n; ++i) EXPECT_EQ(stopped.waypoints[i], stopped.waypoints[n - copies - 1]);
  EXPECT_LT(flat(stopped.waypoints.back()).x, -40);  // still outside the ring

  EXPECT_EQ(through.building, &tower);
  EXPECT_FALSE(through.aborted);
  const Point end = flat(through.waypoints.back());
  EXPECT_GT(end.x, -30);  // inside the ring, beside the tower
  EXPECT_LT(end.x, 100);
}

TEST_F(PathingTest, APathIntoAHousingPenPassesItsGate) {
  place(15, 0, 0);
  applyCosts();
  ASSERT_EQ(PATHING::nodeCost(82 + 4, 66 + 13), 410);  // bottom fence
  ASSERT_EQ(PATHING::nodeCost(82 + 7, 66 + 13), 10);   // the gate
  // The target is inside the pen, and the start lies on the far side from the gate. The path has
  // to go round to the bottom, since a fence node costs 410 against 10 for open ground.
  PATHING::GetPath(screen(-200, -150), box(75, 75), recorder());
  tickUntil(1);
  ASSERT_EQ(answers.size(), 1u);
  bool throughGate = false;
  for (const Point& s : answers[0].waypoints) {
    const Point p = flat(s);
    // The bottom fence's rows, between the side fences' outer edges (10 to 150).
    if (p.y >= 127 && p.y < 146 && p.x > 5 && p.x < 147) {
      // The bounds allow 2 units beyond 60 and 100, which is as far as the random shift of 0.2 of
      // a node can move a waypoint.
      EXPECT_GE(p.x, 58) << p.x << "," << p.y;
      EXPECT_LE(p.x, 102) << p.x << "," << p.y;
      throughGate = true;
    }
  }
  // Without this the loop would also pass for a path that has no waypoint in the fence rows at
  // all.
  EXPECT_TRUE(throughGate);
  EXPECT_EQ(answers[0].waypoints.back(), screen(75, 75));
}

// Without the wave seam a run grows each waiting flood by its share of a fixed count of node
// expansions, never by time: 25 ms' worth shared by the floods, 5 ms' worth at least each.
// A clock that runs on during the waves changes nothing.
TEST_F(PathingTest, EachRunGrowsTheFloodsByAFixedCountOfExpansionsWhateverTheClock) {
  // The share is 25 ms divided by the number of floods, but not less than 5 ms: one flood gets 25,
  // five get 5 each, and forty would get less than 1 but are raised to 5.
  EXPECT_EQ(PATHING::expansionBudget(1), 25 * PATHING::kExpansionsPerMs);
  EXPECT_EQ(PATHING::expansionBudget(5), 5 * PATHING::kExpansionsPerMs);
  EXPECT_EQ(PATHING::expansionBudget(40), 5 * PATHING::kExpansionsPerMs);

  struct Run {
    std::vector<std::int64_t> expanded;  // each flood's nodes after every run
    std::vector<PathAnswer> answers;
    std::size_t answeredFirst = 0;
  };
  // Runs three ticks with the clock moved on after every wave and returns what was expanded and
  // answered. The grid and the random streams start over each time, so two runs can differ only
  // through the clock or the number of floods.
  const auto grow = [this](std::int64_t clockPerWave, int floods) {
    PATHING::Setup();
    resetRandomStreams(11);
    answers.clear();
    // The fixture fixes one wave a run, and that setting has to be cleared or the expansion budget
    // would not be used.
    PATHING::seam().wavesPerRun.reset();
    PATHING::seam().afterWave = [this, clockPerWave] { clock->advance(clockPerWave); };
    // Starts across the yard from the targets.
    for (int i = 0; i < floods; ++i) PATHING::GetPath(screen(800, 600), box(-800 + 40 * i, -600), recorder());
    Run run;
    for (int tick = 0; tick < 3; ++tick) {
      PATHING::Tick();
      // Only the first tick counts here, because the test expects every request to be answered in
      // it.
      if (tick == 0) run.answeredFirst = answers.size();
      for (int i = 0; i < floods; ++i) run.expanded.push_back(PATHING::floodExpanded(flatKey(-800 + 40 * i, -600)));
    }
    run.answers = answers;
    // The hook would otherwise go on moving the clock in whatever runs next.
    PATHING::seam().afterWave = nullptr;
    return run;
  };
  for (int floods : {1, 6}) {
    SCOPED_TRACE(std::to_string(floods) + " floods");
    // The run with a standing clock is the measure for the others, which pass 1, 10 or 100 ms
    // after each wave.
    const Run still = grow(0, floods);
    for (std::int64_t ms : {1, 10, 100}) {
      const Run fast = grow(ms, floods);
      EXPECT_EQ(fast.expanded, still.expanded) << ms << " ms a wave";
      EXPECT_EQ(fast.answers, still.answers) << ms << " ms a wave";
    }
    // A flood's share is more than the whole grid: each is answered in the run it is grown.
    EXPECT_GT(PATHING::expansionBudget(floods), pathing::kNodes);
    EXPECT_EQ(still.answeredFirst, static_cast<std::size_t>(floods));
  }
}

TEST_F(PathingTest, TheWaveSeamGivesEachRunAFixedNumberOfWaves) {
  PATHING::seam().wavesPerRun = 3;
  PATHING::GetPath(screen(800, 600), box(10, 10), recorder());
  PATHING::Tick();
  // Three waves from the seed: straight neighbours at 10, diagonals 15, two straight 20.
  EXPECT_EQ(PATHING::floodDepth(83067, 85067), 20);
  // This node is three straight steps out. It could only be found by expanding the 20s, and that
  // is the fourth wave, because the third is spent on the 15s.
  EXPECT_EQ(PATHING::floodDepth(83067, 86067), -1);
}

TEST_F(PathingTest, WanderAsksForAPathToAFreePointOnTheSquare) {
  GRID::CreateGrid();
  PATHING::Wander(screen(0, 0), 50, recorder());
  ASSERT_EQ(PATHING::waitingRequests(), 1);
  tickUntil(1);
  ASSERT_EQ(answers.size(), 1u);
  const Point end = answers[0].waypoints.back();
  const Point p{end.x - screen(0, 0).x, end.y - screen(0, 0).y};
  // One coordinate must be exactly 50 from the centre, so the point is on the square's edge and
  // not inside it. Both are measured in screen units.
  EXPECT_TRUE(std::abs(p.x) == 50 || std::abs(p.y) == 50) << p.x << "," << p.y;
  PATHING::PlotRandom();
  // The earlier request has been answered, so the one now waiting is the one PlotRandom made.
  EXPECT_EQ(PATHING::waitingRequests(), 1);
}

}  // namespace
}  // namespace qf
