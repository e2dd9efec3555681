// The catch-up of the offline time: step lengths, countdowns ending at their exact second,
// minute boundaries of the store, fights in one-second steps and the champions' ticks.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "open_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

// A general store that records the steps it is ticked with and may run one countdown.
class CountdownStore : public BUILDING12 {
 public:
  // One entry per Tick call, in order, so a test can compare the whole split of a span.
  std::vector<int> steps;
  std::int64_t countdown = 0;  // seconds left; 0 when nothing runs
  std::int64_t endedAt = -1;   // game second the countdown reached 0
  // The seconds left are the limit while a countdown runs, so no step may pass its end. With
  // nothing running the store falls back to TICK_LIMIT, the 3000 the tests see as the longest
  // step.
  int tickLimit() const override { return countdown > 0 ? static_cast<int>(countdown) : TICK_LIMIT; }
  void Tick(int seconds) override {
    steps.push_back(seconds);
    // The check for a running countdown comes first, so an idle store neither subtracts nor
    // overwrites endedAt.
    if (countdown > 0 && (countdown -= seconds) <= 0) {
      countdown = 0;
      // The clock still shows the step's start while buildings tick, so the end is that plus the
      // step: 50000 + 100 gives 50100.
      endedAt = GLOBAL::Timestamp() + seconds;
    }
  }
};

// Builds on the open-yard fixture, whose offline() sets the span and whose framesUntilOpen() plays
// frames and returns how many it took, or -1 if the yard stayed closed.
class CatchupTest : public test::OpenYardTest {
 protected:
  // The type and its props are set before the store is handed to BASE, then it is registered so
  // the yard's loops find it, and Setup comes last. BASE owns the object; the returned reference
  // ends with the yard's buildings.
  CountdownStore& store(int id = 0, double x = 0) {
    auto made = std::make_unique<CountdownStore>();
    made->_type = 12;
    made->SetProps();
    BFOUNDATION& b = BASE::adopt(std::move(made));
    InstanceManager::addInstance(b);
    b.Setup(Json{{"id", id}, {"t", 12}, {"X", x}, {"Y", 0}});
    return static_cast<CountdownStore&>(b);
  }
  // Store, expired sign, store: the sign recycles itself in its first tick.
  struct SignBetween {
    CountdownStore* first;
    CountdownStore* last;
  };
  SignBetween signBetweenTwoStores(std::int64_t now) {
    CountdownStore& first = store(0, -200);
    // Ten seconds past two days old, so the sign has already expired at `now`. Its id lies between
    // those of the stores, which puts it in the middle of the list when it removes itself.
    place(Json{{"id", 1}, {"t", 52}, {"X", 0}, {"Y", 0}, {"cT", now - 172800 - 10}});
    CountdownStore& last = store(2, 200);
    return {&first, &last};
  }
  // Counts exact name matches. The trace must have been switched on and emptied first, as
  // CallTrace::state() = {true, {}} does.
  static int traced(const std::string& name) {
    const auto& calls = CallTrace::state().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
};

TEST_F(CatchupTest, TenThousandSecondsGoInStepsOfAtMostThreeThousand) {
  CountdownStore& s = store();
  offline(50000, 60000);
  BASE::Process();
  EXPECT_EQ(BASE::_catchupTime(), 10000);
  EXPECT_GT(framesUntilOpen(), 0);
  // Three full steps and the rest: 3 x 3000 + 1000 = 10000, nothing lost or counted twice.
  EXPECT_EQ(s.steps, (std::vector<int>{3000, 3000, 3000, 1000}));
  EXPECT_EQ(BASE::_lastProcessed(), 60000);
  EXPECT_EQ(GLOBAL::Timestamp(), BASE::_currentTime());
  EXPECT_TRUE(GLOBAL::_render());
}

TEST_F(CatchupTest, ACountdownEndsInTheStepThatReachesIt) {
  CountdownStore& s = store();
  s.countdown = 100;
  offline(50000, 55000);
  BASE::Process();
  EXPECT_GT(framesUntilOpen(), 0);
  ASSERT_FALSE(s.steps.empty());
  EXPECT_EQ(s.steps.front(), 100);
  EXPECT_EQ(s.endedAt, 50100);
  // The first step is cut to the countdown's 100 seconds. The other 4900 go at the full limit
  // again, as 3000 and 1900.
  EXPECT_EQ(s.steps, (std::vector<int>{100, 3000, 1900}));
}

TEST_F(CatchupTest, ABuildingLeavingInItsTickLeavesEveryOtherTickedOnceLiveAndInCatchup) {
  for (const bool live : {true, false}) {
    SCOPED_TRACE(live ? "live second" : "catch-up second");
    // Drops the buildings of the previous pass, or the count of three below would fail.
    BASE::Cleanup();
    offline(50000, 50001);
    // Removing an entry while the list is walked can skip its successor or tick it twice. The last
    // store's steps would show either: it must hold exactly one 1.
    SignBetween yard = signBetweenTwoStores(50000);
    ASSERT_EQ(InstanceManager::getInstancesByClass<BFOUNDATION>().size(), 3u);
    if (live) {
      GLOBAL::_catchup() = false;
      BASE::_loading() = false;  // the yard on show, its load over
      GLOBAL::Tick();
    } else {
      BASE::ProcessC(50001);
    }
    EXPECT_EQ(yard.first->steps, (std::vector<int>{1}));
    EXPECT_EQ(yard.last->steps, (std::vector<int>{1}));
    EXPECT_EQ(InstanceManager::getInstancesByClass<BFOUNDATION>().size(), 2u);  // the sign left
    // The live pass cleared the flag; put back, it lets the next pass start as a yard that is
    // catching up.
    GLOBAL::_catchup() = true;
  }
}

TEST_F(CatchupTest, NoOfflineTimeOpensOnTheFirstFrameWithoutASingleStep) {
  CountdownStore& s = store();
  offline(50000, 50000);
  BASE::Process();
  // Even with nothing to catch up, the opening waits for a frame instead of happening inside
  // Process().
  EXPECT_EQ(framesUntilOpen(), 1);
  EXPECT_TRUE(s.steps.empty());
  EXPECT_EQ(GLOBAL::Timestamp(), 50000);
}

TEST_F(CatchupTest, TheCatchupFrameHandlerStopsWhenTheYardOpens) {
  CountdownStore& s = store();
  offline(50000, 50010);
  BASE::Process();
  ASSERT_GT(framesUntilOpen(), 0);
  const std::size_t steps = s.steps.size();
  // Setting the flag by hand makes a leftover handler visible: it would clear the flag again or
  // add a step during the broadcast below.
  GLOBAL::_catchup() = true;  // a handler still registered would open the yard again
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_TRUE(GLOBAL::_catchup());
  EXPECT_EQ(s.steps.size(), steps);
}

TEST_F(CatchupTest, ANewYardLoadEndsTheRunningCatchupWithoutOpening) {
  store();
  // At 3000 seconds at most per step this takes at least 58 steps, so the catch-up is still
  // running after the single frame below.
  offline(10000, 10000 + 172800);  // two days: far more steps than one frame takes
  BASE::Process();
  EventDispatcher::broadcast(events::kEnterFrame);
  ASSERT_TRUE(GLOBAL::_catchup());
  const std::int64_t reached = BASE::_lastProcessed();
  BASE::Cleanup();
  EXPECT_EQ(framesUntilOpen(5), -1);
  EXPECT_TRUE(GLOBAL::_catchup());
  // The mark stays where the broken-off catch-up left it, so none of the five frames processed
  // further time.
  EXPECT_EQ(BASE::_lastProcessed(), reached);
}

TEST_F(CatchupTest, TheWaitBoxShowsHowFarTheCatchupHasCome) {
  store();
  PLEASEWAIT::Show("Loading");
  auto text = [] { return PLEASEWAIT::_mc()->child<TextField>("tMessage")->text(); };
  // The percentage is measured from this start of the span, while _lastProcessed moves on with
  // each step. Both begin at 1000 here, so the first call has a span of zero and must show 0%
  // without dividing by it.
  BASE::_lastProcessedB() = 1000;
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(1000);
  EXPECT_EQ(text(), test::english("msg_rendering") + "0% ");  // an empty span
  BASE::ProcessC(5000);
  EXPECT_EQ(text(), test::english("msg_rendering") + "75% ");  // 3000 of 4000 seconds
  // While monsters fight, the box only shows that work goes on: half a percent per call.
  CREEPS::_creepCount() = 1;
  BASE::ProcessC(5000);
  BASE::ProcessC(5000);
  // Two calls at half a percent each make 1%, whatever share of the span has passed.
  EXPECT_EQ(text(), test::english("msg_crunching") + "1%");
}

TEST_F(CatchupTest, StorePurchasesRunOncePerMinuteBoundaryCrossedPlusOne) {
  // Each case is from, to and expected runs. 59 to 61 crosses 60, so 1 + 1 = 2; 0 to 59 crosses
  // nothing, so 1; 0 to 180 crosses 60, 120 and 180, so 4, as a boundary at the very end counts.
  const std::vector<std::tuple<std::int64_t, std::int64_t, int>> cases = {
      {59, 61, 2}, {0, 59, 1}, {0, 180, 4}};
  for (const auto& [from, to, runs] : cases) {
    SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
    // Switches tracing on and empties the list, so runs of the previous case are not counted.
    CallTrace::state() = {true, {}};
    BASE::_lastProcessed() = from;
    BASE::ProcessC(to);
    EXPECT_EQ(BASE::_lastProcessed(), to);
    EXPECT_EQ(traced("STORE.ProcessPurchases"), runs);
  }
}

TEST_F(CatchupTest, AttackingMonstersTurnEveryStepIntoOneFoughtSecond) {
  CountdownStore& s = store();
  CREEPS::_creepCount() = 2;
  CallTrace::state() = {true, {}};
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(4000);
  // The catch-up's own second, then the battle's at its 80th step: its seconds are its own.
  EXPECT_EQ(s.steps, (std::vector<int>{1, 1}));
  // Although 3000 seconds were waiting, the call moves the mark by one second only.
  EXPECT_EQ(BASE::_lastProcessed(), 1001);
  EXPECT_EQ(traced("CREEPS.Tick"), 80);
  EXPECT_EQ(traced("PROJECTILES.Tick"), 80);
  EXPECT_TRUE(GLOBAL::_render());
}

TEST_F(CatchupTest, ARaidInProgressMakesOneSecondSteps) {
  CountdownStore& s = store();
  WMATTACK::_inProgress() = true;
  // Replaces the raid's end with an empty function, so _inProgress stays set through both calls.
  WMATTACK::setEnd([] {});  // the raid is not over while the yard catches up
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(4000);
  // As with the attacking monsters, the first call ticks the store twice but moves the mark by one
  // second.
  EXPECT_EQ(s.steps, (std::vector<int>{1, 1}));
  EXPECT_EQ(BASE::_lastProcessed(), 1001);
  // The next second is the battle's alone: 80 steps, then the yard's second.
  BASE::ProcessC(4000);
  EXPECT_EQ(s.steps, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(BASE::_lastProcessed(), 1002);
  EXPECT_EQ(GLOBAL::Timestamp(), 1002);
}

TEST_F(CatchupTest, TheLootOfTheLastAttackAddsPointsAndIsShownInTheOwnersYard) {
  struct Case {
    std::string mode;
    std::uint32_t yard;
    bool ashdeepLoot, shown;
  };
  // The points are added in all four cases. The window also needs build mode and loot from the
  // kind of yard now loaded: main-yard loot in the main yard or Ashdeep loot in the Ashdeep yard.
  for (const Case& c : std::vector<Case>{{"build", EnumYardType::MAIN_YARD, false, true},
                                         {"build", EnumYardType::MAIN_YARD, true, false},
                                         {"build", EnumYardType::ASHDEEP_YARD, true, true},
                                         {"view", EnumYardType::MAIN_YARD, false, false}}) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.yard) + (c.ashdeepLoot ? " ashdeep loot" : ""));
    // Each case needs a fresh context, since points, queued windows and the loot would carry over.
    GameContext::reset();
    SetUp();
    GLOBAL::setMode(c.mode);
    useYardType(c.yard);
    BASE::_basePoints() = 10;
    BASE::_tempLoot() =
        Json{{"r1", 300}, {"r2", 0}, {"r3", 20}, {"name", "Oda"}, {"isAshdeep", c.ashdeepLoot}};
    offline(5000, 5000);
    BASE::Process();
    // 10 + 300 + 0 + 20 = 330: the resource amounts count one point each, the name and the flag
    // none.
    EXPECT_EQ(BASE::_basePoints(), 330);
    EXPECT_EQ(queued("loot").size(), c.shown ? 1u : 0u);
  }
}

TEST_F(CatchupTest, TheLootWindowNamesTheResourcesInWords) {
  GLOBAL::setMode("build");
  useYardType(EnumYardType::MAIN_YARD);
  // Names go by position: r1 takes the first and r3 the third, hence Twigs and Putty. They are
  // text keys that must be turned into words before the player sees them.
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  BASE::_tempLoot() = Json{{"r1", 300}, {"r3", 20}, {"name", "Oda"}};
  offline(5000, 5000);
  BASE::Process();
  const auto shown = queued("loot");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, test::english("pop_youlooted", {{"v1", "Oda"}, {"v2", "300 Twigs and 20 Putty"}}));
}

// A champion that reports it has finished on its first tick.
class Champion : public ChampionBase {
 public:
  explicit Champion(bool finishes, const char* id = "G1") : finishes_(finishes) { _creatureID = id; }
  // Counts the calls, so a test can tell a champion ticked once from one skipped or ticked twice,
  // and see whether its raster data was cleared on leaving.
  int ticks = 0, cleared = 0;
  bool tick(int) override {
    ++ticks;
    return finishes_;
  }
  void clearRasterData() override { ++cleared; }

 private:
  bool finishes_;
};

TEST_F(CatchupTest, AChampionThatFinishesLeavesTheListAndTheNextIsStillTicked) {
  Champion done(true, "G5"), next(false, "G6"), current(true, "G2");
  // The finishing champion stands right before `next`, so taking it out during the walk would skip
  // `next` if the loop moved on carelessly. The current champion is in the list and in its own
  // slot, yet may be ticked only once.
  CREATURES::_guardianList() = {&done, &next, &current};
  CREATURES::_guardian() = &current;
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(1001);
  EXPECT_EQ(done.ticks, 1);
  EXPECT_EQ(done.cleared, 1);
  EXPECT_EQ(next.ticks, 1);
  EXPECT_EQ(current.ticks, 1);
  // Both finished ones leave the list, the current one through its slot.
  EXPECT_EQ(current.cleared, 1);
  EXPECT_EQ(CREATURES::_guardian(), nullptr);
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{&next}));
}

TEST_F(CatchupTest, TheCurrentChampionBoundsTheStep) {
  CountdownStore& s = store();
  Champion roaming(false);
  CREATURES::_guardianList() = {&roaming};
  CREATURES::_guardian() = &roaming;
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(5000);
  // 4000 seconds were waiting and the store alone would allow 3000, but with a current champion
  // the call takes a single second.
  EXPECT_EQ(s.steps, (std::vector<int>{1}));
}

}  // namespace
}  // namespace qf
