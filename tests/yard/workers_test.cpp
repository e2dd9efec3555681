// The worker figures: assignment during play and catch-up, the walk with its speed ramp and
// arrival, hops, path answers, speech bubbles, release and drawing, and the path requests.
#include <cmath>
#include <vector>

#include "pathing/PATHING.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "worker_fixture.hpp"
#include "yard/WORKER.hpp"

namespace qf {
namespace {

using test::WorkerTest;

// The tests drive two clocks by hand: PATHING::Tick answers waiting path requests and
// WORKERS::Tick moves the figures, so a test can look at the state between a request, its answer
// and the walk. Bubbles and hops run on real time instead and need passMs.
class WorkersTest : public WorkerTest {
 protected:
  // Real time passes for the bubble timers and the hop tweens.
  void passMs(std::int64_t ms) {
    // Time goes forward in steps of 10 ms, so timers and tweens run at moments in between and not
    // just at the end. A length that is no multiple of 10 is rounded up: 495 would pass 500 ms.
    for (std::int64_t done = 0; done < ms; done += 10) {
      clock->advance(10);
      GLOBAL::timers().poll();
      GLOBAL::tweener().update();
    }
  }
  // Needs an open bubble, since the pointer is followed unchecked; fetch the field again after
  // each Say, because a new saying builds a new bubble.
  static TextField& bubbleText(const WORKER& w) {
    return static_cast<TextField&>(*w.bubble()->getChildByName("txt"));
  }
};

TEST_F(WorkersTest, DuringTheCatchUpTheWorkerIsAtTheBuildingAtOnceAndSaysNothing) {
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {240, 120});
  GLOBAL::_catchup() = true;
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  const WORKER& w = figure(0);
  EXPECT_EQ(w.x(), 240);
  EXPECT_EQ(w.y(), 120);
  const Point stand = WORKERS::workPoint(b);
  // The work point lies a quarter of the footprint's width plus height below the building's own
  // point. A 70 by 70 footprint would give 120 + 140 / 4 = 155.
  EXPECT_EQ(stand.y, 120 + (b._footprint[0].width + b._footprint[0].height) / 4);
  // The figure is put on the building's own point, yet it keeps one waypoint, 5 units above the
  // work point.
  ASSERT_EQ(w._waypoints.size(), 1u);
  EXPECT_EQ(w._waypoints[0], (Point{stand.x, stand.y - 5}));
  EXPECT_TRUE(b._hasWorker);
  EXPECT_EQ(QUEUE::_stack()[0].say, "");
  EXPECT_EQ(w.bubble(), nullptr);
  // Nothing may be left waiting here, or a later answer would send the worker walking to a place
  // it has already reached.
  EXPECT_EQ(PATHING::waitingRequests(), 0);
}

TEST_F(WorkersTest, AWorkerWalksItsPathWithASpeedRampAndTellsTheBuildingOnArrival) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {300, 0});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  WORKER& w = figure(0);
  // QUEUE::Add just files the path request. Until PATHING::Tick answers it, ticking the figure
  // must not build up speed.
  EXPECT_FALSE(w._hasPath);  // the answer comes on a later frame
  WORKERS::Tick();
  EXPECT_EQ(w._speed, 0);

  PATHING::Tick();
  ASSERT_TRUE(w._hasPath);
  // From the corner of its own node to the node beside the building's footprint.
  ASSERT_GE(w._waypoints.size(), 2u);
  EXPECT_EQ(w._waypoints.front(), (Point{0, 0}));
  const Point last = w._waypoints.back();
  // The distance is measured in flat coordinates because the path nodes are squares of 10 units
  // there. The limit of 15 allows one and a half nodes between the path's end and the building's
  // corner.
  const Point lastFlat = PATHING::FromISO(last), corner = PATHING::FromISO({300, 0});
  EXPECT_LE(std::abs(lastFlat.x - corner.x), 15);
  EXPECT_LE(std::abs(lastFlat.y - corner.y), 15);
  std::vector<double> speeds;
  for (int i = 0; i < 4; ++i) {
    WORKERS::Tick();
    speeds.push_back(w._speed);
  }
  // The first waypoint is where it stands: taken at once, before any acceleration.
  EXPECT_NEAR(speeds[0], 0, 1e-9);
  EXPECT_NEAR(speeds[1], 0.05, 1e-9);
  // Then 0.05 more on every frame it walks (one that takes a waypoint keeps its speed).
  for (std::size_t i = 2; i < speeds.size(); ++i) {
    // A frame either adds a full 0.05 or, when it takes a waypoint, adds nothing; any other rise
    // would mean the ramp is broken.
    const double rise = speeds[i] - speeds[i - 1];
    EXPECT_TRUE(std::abs(rise) < 1e-9 || std::abs(rise - 0.05) < 1e-9) << "frame " << i << ": " << rise;
  }
  // Four frames give 0, 0.05, 0.1 and 0.15 at best. The bound of 0.1 leaves room for one of them
  // to be spent on taking a waypoint.
  EXPECT_GE(speeds[3], 0.1 - 1e-9);
  double fastest = 0;
  int frames = 0;
  // The frame limit turns a worker that does not arrive into a failed assertion below instead of
  // an endless loop.
  while (!b._hasWorker && frames++ < 3000) {
    WORKERS::Tick();
    fastest = std::max(fastest, w._speed);
  }
  ASSERT_TRUE(b._hasWorker);
  EXPECT_GT(fastest, 1.9);
  // A worker with a job speeds up to about 2, and one ramp step of 0.05 may carry it past that.
  // The 2.1 in the distance check below covers a step at this top speed.
  EXPECT_LE(fastest, 2.05 + 1e-9);
  EXPECT_LT(std::hypot(w.x() - last.x, w.y() - last.y), WORKER::kArriveDistance + 2.1);  // one more step
  EXPECT_TRUE(w._waypoints.empty());
}

TEST_F(WorkersTest, ARestoredUpgradeCountsDownOnlyOnceItsWorkerHasWalkedThere) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  std::unique_ptr<BFOUNDATION> made = createBuilding(1);
  ASSERT_TRUE(made);
  BFOUNDATION& b = BASE::adopt(std::move(made));
  InstanceManager::addInstance(b);
  // Setup restores an upgrade with 100 seconds left ("cU") and hands the job to the queue by
  // itself. The worker therefore has to be spawned first, so that slot 0 is there to take it.
  b.Setup({{"t", 1}, {"id", 1}, {"X", 60}, {"Y", 40}, {"l", 2}, {"cU", 100}});
  ASSERT_EQ(b._countdownUpgrade.Get(), 100);
  ASSERT_TRUE(QUEUE::_stack()[0].active);
  b.Tick(5);
  EXPECT_EQ(b._countdownUpgrade.Get(), 100);  // the worker is still on its way

  PATHING::Tick();
  for (int frame = 0; frame < 3000 && !b._hasWorker; ++frame) WORKERS::Tick();
  ASSERT_TRUE(b._hasWorker);
  b.Tick(5);
  // Just the second Tick(5) counts, 100 - 5 = 95: the seconds that passed while the worker was
  // walking are not made up later.
  EXPECT_EQ(b._countdownUpgrade.Get(), 95);
}

TEST_F(WorkersTest, AWorkerWhoseJobLiesBehindABuildingWalksAroundItsCore) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  // A 70-square tower between the worker at (0, 0) and the job, on the flat x axis.
  std::unique_ptr<BFOUNDATION> made = createBuilding(20);
  BFOUNDATION& tower = BASE::adopt(std::move(made));
  InstanceManager::addInstance(tower);
  tower.Setup({{"t", 20}, {"id", 900}, {"X", 60}, {"Y", -35}, {"l", 1}});  // records hold flat points
  PATHING::Tick();  // the placement's cost rebuild
  // The straight line from (0, 0) to this flat point crosses the tower, which covers x 60 to 130
  // and y -35 to 35: at x = 60 the line is at y = -8.4, at x = 130 at y = -18.2.
  BFOUNDATION& b = building(1, PATHING::ToISO({250, -35}));
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  WORKER& w = figure(0);
  PATHING::Tick();
  ASSERT_TRUE(w._hasPath);
  // A direct walk needs no more than a start and an end, so a third waypoint shows that the path
  // bends.
  EXPECT_GT(w._waypoints.size(), 2u);
  for (const Point& p : w._waypoints) {
    // Waypoints sit on node corners give or take 2 units: the nearest corner names the node.
    const Point f = PATHING::FromISO(p);
    // Rounding to the nearest corner absorbs the small offset: f.x = 68 gives 7 + 82 = 89, where
    // cutting off the fraction would give 88. The nodes refused below have their corners at flat x
    // 70 to 110 and y -30 to 10, so waypoints on the tower's rim still pass.
    const long nx = std::lround(f.x / 10) + 82, ny = std::lround(f.y / 10) + 66;
    EXPECT_FALSE(nx >= 89 && nx <= 93 && ny >= 63 && ny <= 67) << f.x << "," << f.y;  // the tower's core
  }
}

TEST_F(WorkersTest, AnIdleWorkerOnAPathCruisesAtSpeedOne) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  // Without a building the worker counts as idle. The waypoint is 2000 units away so that 200
  // frames at about one unit each cannot reach it and end the walk early.
  w.setWaypoints({{2000, 0}}, nullptr);
  double fastest = 0;
  for (int i = 0; i < 200; ++i) {
    WORKERS::Tick();
    fastest = std::max(fastest, w._speed);
  }
  EXPECT_GT(fastest, 0.95);
  EXPECT_LE(fastest, 1.05 + 1e-9);
}

TEST_F(WorkersTest, FiguresTickOnlyWhileTheYardIsDrawn) {
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  w.setWaypoints({{2000, 0}}, nullptr);
  const double frame = w._frameNumber;
  // Drawing is still off after the fixture's reset, so this tick must leave both the animation
  // frame and the speed alone, although the figure has a waypoint to walk to.
  WORKERS::Tick();
  EXPECT_EQ(w._frameNumber, frame);
  EXPECT_EQ(w._speed, 0);
}

TEST_F(WorkersTest, AnAbortedPathAnswerLeavesTheFigureWithoutAPathUntilItsNewRequestIsAnswered) {
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {300, 0});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  WORKER& w = figure(0);
  PATHING::Clear();
  EXPECT_FALSE(w._hasPath);
  EXPECT_TRUE(w._waypoints.empty());
  // The last argument marks the answer as aborted: its waypoint (5, 5) is thrown away and the
  // figure, which still has its job, files a new request.
  w.setWaypoints({{5, 5}}, nullptr, 1);
  EXPECT_FALSE(w._hasPath);
  EXPECT_TRUE(w._waypoints.empty());
  EXPECT_EQ(PATHING::waitingRequests(), 1);  // it asked again
  PATHING::Tick();
  EXPECT_TRUE(w._hasPath);
}

TEST_F(WorkersTest, PathRequestsAreAnsweredOnTheNextTickAndDroppedRequestsAreAborted) {
  std::vector<std::pair<PATHING::Waypoints, bool>> answers;
  // The first entry in the list triggers a nested request, which shows that asking from inside an
  // answer does not disturb the tick in progress. Clearing the list arms this again for the next
  // part of the test.
  auto record = [&](const PATHING::Waypoints& w, BFOUNDATION*, bool aborted) {
    answers.push_back({w, aborted});
    // A request from inside an answer waits for the next tick.
    if (answers.size() == 1)
      PATHING::GetPath({1, 1}, {9, 9, 10, 10}, [&](auto&&...) { answers.push_back({}); });
  };
  EXPECT_TRUE(PATHING::GetPath({10.7, -3.2}, {50, 60, 10, 10}, record).empty());
  EXPECT_TRUE(answers.empty());
  PATHING::Tick();
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_GE(answers[0].first.size(), 2u);
  EXPECT_EQ(answers[0].first.back(), (Point{50, 60}));  // no building named: ends at the target point
  EXPECT_FALSE(answers[0].second);
  PATHING::Tick();
  EXPECT_EQ(answers.size(), 2u);

  answers.clear();
  PATHING::GetPath({0, 0}, {5, 5, 10, 10}, record);
  // Resetting the costs ends a waiting request with an empty path and the aborted flag, so the
  // asker hears of it and can ask again. PATHING::Cleanup, used further down, drops requests
  // without a call.
  PATHING::ResetCosts();
  PATHING::Tick();
  // The count is a lower bound because the nested request from record may have been answered by
  // now as well; the aborted answer is the first entry.
  ASSERT_GE(answers.size(), 1u);
  EXPECT_TRUE(answers[0].first.empty());
  EXPECT_TRUE(answers[0].second);

  answers.clear();
  PATHING::GetPath({0, 0}, {5, 5, 10, 10}, record);
  PATHING::Cleanup();  // the yard went: nobody is called back
  PATHING::Tick();
  EXPECT_TRUE(answers.empty());
}

TEST_F(WorkersTest, AWorkerHopsOverALivingBuildingOnItsPath) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  BFOUNDATION& wall = building(17, {100, 0});
  wall._health.Set(50);
  // The path grid must name the wall at the first waypoint, or there would be no building for the
  // figure to hop over.
  PATHING::RegisterBuilding({100, 0, 20, 20}, &wall, true);
  ASSERT_EQ(PATHING::GetBuildingFromISO({100, 0}), &wall);
  // Speed and facing are set by hand so that the whole first step goes along x. The speed steps
  // down from 1 to 0.95 and is tripled while rising, which gives 2.85.
  w._speed = 1;
  w.setFacing(0);
  w.setWaypoints({{100, 0}, {400, 0}}, nullptr);
  w.Move();
  EXPECT_TRUE(w._jumping);
  EXPECT_TRUE(w._jumpingUp);
  EXPECT_NEAR(w._speed, 0.95, 1e-9);   // idle: eases toward 1
  EXPECT_NEAR(w.x(), 0.95 * 3, 1e-9);  // rising: three times its speed
  // 420 ms is enough to end the rise but not the whole hop; the second 420 ms further down ends
  // the fall too.
  passMs(420);
  EXPECT_FALSE(w._jumpingUp);
  EXPECT_TRUE(w._jumping);
  const double before = w.x();
  w.Move();
  EXPECT_NEAR(w.x() - before, 2 * w._speed, 1e-6);  // falling: twice
  passMs(420);
  EXPECT_FALSE(w._jumping);
  EXPECT_NEAR(w._hopOffset, 0, 1e-9);

  wall._health.Set(0);  // a destroyed building is walked through
  w.setWaypoints({{100, 0}}, nullptr);
  w.Move();
  EXPECT_FALSE(w._jumping);
}

struct BubbleCase {
  const char* text;
  double textWidth, backgroundWidth;
};

TEST_F(WorkersTest, BubbleWidthFollowsTheLengthOfTheText) {
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  // The widths go in steps by character count: 11 letters still get 70 and 12 get 90. An empty
  // text gets the smallest width, and the background is 10 wider than the text in each case.
  const BubbleCase cases[] = {
      {"abcd", 40, 50}, {"abcdefghijk", 70, 80}, {"abcdefghijkl", 90, 100}, {"", 40, 50}};
  for (const BubbleCase& c : cases) {
    SCOPED_TRACE(c.text);
    w.Say(c.text);
    ASSERT_TRUE(w.bubble());
    TextField& txt = bubbleText(w);
    const DisplayObject& bg = *w.bubble()->getChildByName("mcBG");
    EXPECT_EQ(txt.boxWidth(), c.textWidth);
    EXPECT_NEAR(bg.width(), c.backgroundWidth, 1e-9);
    EXPECT_NEAR(bg.height(), txt.boxHeight() + 17, 1e-9);
    // The text starts 5 below the background's top edge, so a taller text makes the bubble grow
    // upward. A text box 20 high gives a background of 37 and a text at y = -32.
    EXPECT_NEAR(txt.y(), 5 - bg.height(), 1e-9);
  }
}

TEST_F(WorkersTest, ASayingShowsAfterHalfASecondStaysItsTimeAndFades) {
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  w.Say("Hello there", 1000);
  ASSERT_TRUE(w.bubble());
  EXPECT_FALSE(w.bubble()->visible());
  // The bubble appears at 500 ms, between the checks at 490 and 510. Its 1000 ms count from there,
  // so it is still solid at 1490, fading at 1530 and gone at 2030.
  passMs(490);
  EXPECT_FALSE(w.bubble()->visible());
  passMs(20);
  EXPECT_TRUE(w.bubble()->visible());
  EXPECT_EQ(bubbleText(w).text(), "Hello there");
  passMs(980);
  ASSERT_TRUE(w.bubble());
  EXPECT_EQ(w.bubble()->alpha(), 1);
  passMs(40);
  ASSERT_TRUE(w.bubble());
  EXPECT_LT(w.bubble()->alpha(), 1);  // fading
  passMs(500);
  EXPECT_EQ(w.bubble(), nullptr);

  // A new saying replaces the open bubble at once.
  w.Say("one");
  auto first = w.bubble();
  w.Say("two");
  EXPECT_NE(w.bubble(), first);
  EXPECT_EQ(bubbleText(w).text(), "two");
}

TEST_F(WorkersTest, FiguresStandOnTheBuildingTopsAndSpeakOnTheProjectilesLayer) {
  MAP::Build("grass");
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  EXPECT_EQ(w.mc()->parent(), MAP::_BUILDINGTOPS().get());
  w.Say("hi");
  EXPECT_EQ(w.bubble()->parent(), MAP::_PROJECTILES().get());
  w.setPosition({70, 80});
  // Move carries the bubble along even when the figure has no path: from (70, 80) it is put at
  // (65, 65).
  w.Move();
  EXPECT_EQ(w.bubble()->x(), w.x() - 5);
  EXPECT_EQ(w.bubble()->y(), w.y() - 15);
  auto first = w.bubble();
  w.Say("there");
  EXPECT_EQ(first->parent(), nullptr);
  // A new yard takes every figure off the old one.
  WORKERS::Setup();
  EXPECT_EQ(w.mc()->parent(), nullptr);
  EXPECT_EQ(w.bubble(), nullptr);
  EXPECT_TRUE(w.rasterData()->cleared());
}

TEST_F(WorkersTest, ReleasingAWorkerWhileDrawnSpeaksOfTheOutcomeAndElsePutsItAside) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {100, 50});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  b.HasWorker();
  std::shared_ptr<WORKER> w = QUEUE::Remove(job(b), true);
  ASSERT_TRUE(w);
  EXPECT_FALSE(b._hasWorker);
  EXPECT_FALSE(w->_targetTask);
  // A saying is one of several numbered keys, so the test compares just the beginning: rfind with
  // position 0 returns 0 when the text starts with the prefix.
  EXPECT_EQ(bubbleText(*w).text().rfind("ui_worker_doneconstruct", 0), 0u);

  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  EXPECT_EQ(bubbleText(*w).text().rfind("ui_worker_assign", 0), 0u);
  EXPECT_EQ(QUEUE::Remove(job(b), false), w);
  EXPECT_EQ(bubbleText(*w).text().rfind("ui_worker_remove", 0), 0u);

  // With drawing off the released worker is moved at once, 20 right of and 80 below the building
  // at (100, 50). The two waypoints are planted to show that the release clears them.
  GLOBAL::_render() = false;
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  w->_waypoints = {{1, 1}, {2, 2}};
  EXPECT_EQ(QUEUE::Remove(job(b), true), w);
  EXPECT_EQ(w->x(), 120);
  EXPECT_EQ(w->y(), 130);
  EXPECT_EQ(w->_targetPosition, (Point{120, 130}));
  EXPECT_TRUE(w->_waypoints.empty());
}

TEST_F(WorkersTest, SayingsAndPictureSizeFollowTheRealm) {
  const std::vector<std::string> ashdeepAssign = {"ai_worker_comment1", "ai_worker_comment2",
                                                  "ai_worker_comment3", "ai_worker_comment5",
                                                  "ai_worker_comment6", "ai_worker_comment7"};
  BASE::yardType() = EnumYardType::ASHDEEP_OUTPOST;
  // The sayings are chosen when Setup runs, so it has to be called again after each change of the
  // yard type.
  WORKERS::Setup();
  EXPECT_EQ(WORKERS::_sayings().assign, ashdeepAssign);
  EXPECT_EQ(WORKERS::_sayings().remove.back(), "ai_worker_cancel4");
  EXPECT_EQ(WORKERS::_sayings().doneConstruct.size(), 4u);
  EXPECT_EQ(WORKERS::Spawn().mc->graphic()->width(), 64);

  BASE::yardType() = EnumYardType::MAIN_YARD;
  WORKERS::Setup();
  EXPECT_EQ(WORKERS::_sayings().assign.size(), 6u);
  EXPECT_EQ(WORKERS::_sayings().assign.back(), "ui_worker_assign6");
  EXPECT_EQ(WORKERS::_sayings().remove.size(), 4u);
  EXPECT_EQ(WORKERS::_sayings().doneConstruct.back(), "ui_worker_doneconstruct8");
  const BitmapDataPtr& picture = WORKERS::Spawn().mc->graphic();
  EXPECT_EQ(picture->width(), 52);
  EXPECT_EQ(picture->height(), 50);
}

TEST_F(WorkersTest, WorkersStartAtTheCornerInTheEarlyTutorialElseAnywhereInTheYard) {
  EXPECT_EQ(WORKERS::Spawn().mc->x(), 0);
  TUTORIAL::_stage() = 10;
  GLOBAL::_mapWidth() = 1000;
  GLOBAL::_mapHeight() = 800;
  for (int i = 0; i < 20; ++i) {
    std::shared_ptr<WORKER> w = WORKERS::Spawn().mc;
    // The yard is centred on (0, 0), so a width of 1000 allows x from -500 to 500 and a height of
    // 800 allows y from -400 to 400.
    EXPECT_LE(std::abs(w->x()), 500);
    EXPECT_LE(std::abs(w->y()), 400);
    EXPECT_GE(w->_frameNumber, 0);
    EXPECT_LT(w->_frameNumber, 200);
  }
  // One worker spawned in the early tutorial and 20 in the loop: each spawn adds to the quest
  // counter.
  EXPECT_EQ(QUESTS::counter("worder_count"), 21);
  EXPECT_NE(WORKERS::_workers()[1].mc->_id, WORKERS::_workers()[2].mc->_id);
}

TEST_F(WorkersTest, SayingWithoutAFigureStepsTheFirstWorkerAside) {
  WORKERS::Say("nobody to say it");  // no worker: nothing happens
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  w.setPosition({10, 20});
  WORKERS::Say("Over here", nullptr, 3000);
  // The first worker is sent 20 right and 150 down from (10, 20). That walk has no building as its
  // goal, so the request waiting below names none.
  EXPECT_EQ(w._targetPosition, (Point{30, 170}));
  ASSERT_TRUE(w.bubble());
  EXPECT_EQ(bubbleText(w).text(), "Over here");
  ASSERT_EQ(PATHING::waitingEntries().size(), 1u);
  EXPECT_EQ(PATHING::waitingEntries()[0]->building.get(), nullptr);
}

TEST_F(WorkersTest, TheDrawingSitsAboveThePositionAndSortsByDepth) {
  GLOBAL::_render() = true;
  QUEUE::Spawn(0);
  WORKER& w = figure(0);
  w.setPosition({40, 30});
  w.Tick();
  const Point off{MAP::kOffsetX, MAP::kOffsetY};
  EXPECT_EQ(*w.rasterData()->pt(), (Point{40 - 26 - off.x, 30 - 36 - off.y}));
  // Depth is ordered by y first: one unit further down adds 1000, which outweighs a difference in
  // x of less than 1000.
  EXPECT_EQ(w.rasterData()->depth(), (30 - off.y + 5) * 1000 + (40 - off.x));
  // The picture is redrawn only when the facing moves into another 12-degree bucket.
  w.setFacing(25);
  w.Update();
  EXPECT_EQ(w._lastRotation, 2);
  w.setFacing(-13);
  w.Update();
  // The division by 12 drops the fraction toward zero: 25 falls in bucket 2 and -13 in bucket -1,
  // not -2.
  EXPECT_EQ(w._lastRotation, -1);
}

}  // namespace
}  // namespace qf
