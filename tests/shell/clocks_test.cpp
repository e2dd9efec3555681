// The frame clock and the one-second clock on the fake clock: step banking, the order of
// the work in a step, a frame and a second, the tickable lists, the halt, the yard
// switches and the connection probe against the devserver.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/Bunker.hpp"
#include "hub_fixture.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "pathing/PATHING.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/Timekeeper.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/interfaces/ITickable.hpp"
#include "shell_net_fixture.hpp"
#include "siege/SiegeWeapons.hpp"
#include "support/loads_asked.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Calls = std::vector<std::string>;

// A tickable that runs an action on each tick.
struct ActionTickable : ITickable {
  // May be left empty when only the count matters. The clocks keep a plain pointer to the
  // tickable, so one that goes out of scope while ticking goes on must be removed first.
  std::function<void()> action;
  int ticks = 0;
  void tick(std::int32_t) override {
    ++ticks;
    if (action) action();
  }
};

// A tickable that notes its name in the trace.
struct NamedTickable : ITickable {
  std::string name;
  explicit NamedTickable(std::string n) : name(std::move(n)) {}
  void tick(std::int32_t) override { CallTrace::state().calls.push_back(name); }
};

// Stands in for a tower, trap or bunker. It registers itself with InstanceManager for its
// lifetime, which is how the battle step reaches it without the test handing it over, and its
// TickAttack only notes the call, so no real attack runs.
template <class Base>
struct TracedDefence : Base {
  std::string name;
  explicit TracedDefence(std::string n) : name(std::move(n)) { InstanceManager::addInstance(*this); }
  ~TracedDefence() override { InstanceManager::removeInstance(*this); }
  void TickAttack() override { CallTrace::state().calls.push_back(name + ".TickAttack"); }
};

// Registers itself like the defences above. The override doesn't call the base Tick, so it has to
// write the trace entry itself, and it keeps the seconds it was given.
struct TracedBuilding : BFOUNDATION {
  std::vector<int> ticks;
  TracedBuilding() { InstanceManager::addInstance(*this); }
  ~TracedBuilding() override { InstanceManager::removeInstance(*this); }
  void Tick(int seconds) override {
    ticks.push_back(seconds);
    CallTrace::state().calls.push_back("BFOUNDATION.Tick");
  }
};

// A champion that reports finished on the ticks listed.
struct ScriptedChampion : ChampionBase {
  std::string name;
  // The answer for tick i is at index i; ticks past the end of the list answer false, so an empty
  // list is a champion that stays.
  std::vector<bool> finishes;
  int ticks = 0, rasterClears = 0;
  ScriptedChampion(std::string n, std::vector<bool> f, const char* id = "G5") : name(std::move(n)), finishes(std::move(f)) {
    _creatureID = id;
  }
  bool tick(int) override {
    CallTrace::state().calls.push_back(name);
    const bool done = ticks < static_cast<int>(finishes.size()) && finishes[static_cast<std::size_t>(ticks)];
    ++ticks;
    return done;
  }
  void clearRasterData() override { ++rasterClears; }
};

class ClocksTest : public test::HubTest {
 protected:
  // Some tests call this again after GameContext::reset() to start each case afresh, so everything
  // a case relies on has to be set here. The tutorial starts finished, which keeps its per-frame
  // call out of the traces.
  void SetUp() override {
    HubTest::SetUp();
    clock = std::make_shared<FakeClock>(100000);
    GLOBAL::setClock(clock);
    TUTORIAL::_stage() = TUTORIAL::_endstage;
  }

  // A yard on show: the frame clock runs its steps.
  void showYard() { GLOBAL::_render() = true; }

  // Frames `gaps` milliseconds apart (the first at the current time); the steps of each.
  std::vector<int> frames(const std::vector<int>& gaps) {
    // Measures steps from outside, as the growth of a registered tickable's count over one
    // TickFast().
    std::vector<int> steps;
    ActionTickable counter;
    GLOBAL::addFastTickable(&counter);
    for (int gap : gaps) {
      clock->advance(gap);
      const int before = counter.ticks;
      GLOBAL::TickFast();
      steps.push_back(counter.ticks - before);
    }
    // The counter is a local, so it must leave the list before this function returns.
    GLOBAL::removeFastTickable(&counter);
    return steps;
  }

  // Turns tracing on and drops calls noted so far, so set-up work doesn't show in the expected
  // lists.
  static void trace() {
    CallTrace::state().on = true;
    CallTrace::state().calls.clear();
  }
  // Takes the calls noted so far and empties the trace but leaves tracing on, so a test can read
  // one frame after another.
  static Calls traced() {
    Calls c = CallTrace::state().calls;
    CallTrace::state().calls.clear();
    return c;
  }

  std::shared_ptr<FakeClock> clock;
};

// --- the frame clock ---

struct BankingCase {
  const char* name;
  std::vector<int> gaps;  // ms before each frame; the first frame is the first rendered one
  std::vector<int> steps;
};

// Two steps per 25 ms are 80 a second. 41 ms give 3.28, so 3 run; 12 ms give 0.96, so none run,
// and a second such frame runs none either because the fraction isn't carried. Whole steps are
// carried: 20000 ms bank 1600, 800 run, the next frame has 800 + 2 and runs 800, then 2 + 2 = 4,
// then 2.
TEST_F(ClocksTest, StepsAreBankedAtTwoTwentyFifthsPerMillisecond) {
  const BankingCase cases[] = {
      {"first rendered frame runs two", {0}, {2}},
      {"40 frames a second run two each", {0, 25, 25, 25, 25}, {2, 2, 2, 2, 2}},
      {"50 ms later runs four", {0, 50}, {2, 4}},
      {"41 ms later runs three, the fraction dropped", {0, 41}, {2, 3}},
      {"60 frames a second run one each", {0, 17, 17, 16, 17}, {2, 1, 1, 1, 1}},
      {"above 80 frames a second none", {0, 12, 12}, {2, 0, 0}},
      {"a stall runs 800 and carries the rest", {0, 20000, 25, 25, 25}, {2, 800, 800, 4, 2}},
  };
  for (const BankingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each case, so that its first frame is again the first rendered one.
    GameContext::reset();
    SetUp();
    showYard();
    EXPECT_EQ(frames(c.gaps), c.steps);
  }
}

TEST_F(ClocksTest, TheDrawingStepIsTheSecondOfEachPairOfTheRunningCount) {
  showYard();
  std::vector<bool> renderFlags;
  ActionTickable probe;
  // Records the render flag as a step sees it, which is not the value it has between frames.
  probe.action = [&] { renderFlags.push_back(GLOBAL::_render()); };
  GLOBAL::addFastTickable(&probe);
  GLOBAL::TickFast();
  clock->advance(50);
  GLOBAL::TickFast();
  // Two steps in the first frame and four in the second: the flag is on for steps 2, 4 and 6 only.
  EXPECT_EQ(renderFlags, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_TRUE(GLOBAL::_render()) << "between frames the yard is on show";
  // A frame of one step leaves the count odd: the next frame's first step draws.
  renderFlags.clear();
  // 13 ms bank 1.04, so one step runs, number 7. The next 25 ms run steps 8 and 9, and 8 is the
  // one that draws.
  clock->advance(13);
  GLOBAL::TickFast();
  clock->advance(25);
  GLOBAL::TickFast();
  EXPECT_EQ(renderFlags, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(GLOBAL::_render());
  GLOBAL::removeFastTickable(&probe);
}

TEST_F(ClocksTest, AFrameWhileTheYardLoadsRunsNoStepsAndKeepsTheBank) {
  showYard();
  frames({0, 25});
  GLOBAL::_render() = false;  // a yard load begins
  // The flag is off, so the two frames run nothing, yet they don't move the time the bank is
  // counted from.
  EXPECT_EQ(frames({25, 25}), (std::vector<int>{0, 0}));
  EXPECT_EQ(GLOBAL::_loops(), 4);
  // The first frame of the new yard banks the whole load time.
  showYard();
  // The time runs from the last frame that ran steps: 25 + 25 + 100 = 150 ms.
  EXPECT_EQ(frames({100}), (std::vector<int>{12}));  // (0 - 4 -> 0) + 150 x 2/25
}

TEST_F(ClocksTest, OneStepRunsTheBattleThenTheYardInOrder) {
  GLOBAL::setMode("build");  // a battle on the own yard, counted in its steps
  showYard();
  // Without a player the trace would have no Player.tick to check.
  GLOBAL::_player() = std::make_shared<Player>();
  TracedDefence<BTOWER> tower("BTOWER");
  TracedDefence<BTRAP> trap("BTRAP");
  TracedDefence<Bunker> bunker("Bunker");
  NamedTickable a("A"), b("B"), c("C");
  // The casts give the braced list one common type, which a range-for needs to deduce it.
  for (ITickable* t : {static_cast<ITickable*>(&a), static_cast<ITickable*>(&b), static_cast<ITickable*>(&c)})
    GLOBAL::addFastTickable(t);
  ScriptedChampion champion("champion", {});
  CREATURES::_guardianList().push_back(&champion);
  GLOBAL::TickFast();  // the first rendered frame: two steps
  clock->advance(13);
  // Leaves the running count at 3 on purpose. The battle then starts on count 4, which shows below
  // that its path finder pairs start at its own first step and not at an even count.
  GLOBAL::TickFast();  // one step: the count is odd

  trace();
  CREEPS::_creepCount() = 1;
  clock->advance(13);  // one step, the battle's first: its pairs are counted from it
  GLOBAL::TickFast();
  // The tickables come in reverse order of registration. PATHING.Tick is absent although the
  // running count is now even, because this is only the first step of the battle. The entries up
  // to FIREBALLS.Tick belong to the step, those from WORKERS.Tick on to the frame.
  const Calls withCreeps = {"MapRoomManager.TickFast",
                            "CREEPS.Tick",
                            "BTOWER.TickAttack",
                            "BTRAP.TickAttack",
                            "Bunker.TickAttack",
                            "CREATURES.Tick",
                            "C",
                            "B",
                            "A",
                            "champion",
                            "PROJECTILES.Tick",
                            "FIREBALLS.Tick",
                            "WORKERS.Tick",
                            "EFFECTS.Tick",
                            "WMATTACK.Tick",
                            "MAPROOM.Tick",
                            "Smoke.Tick",
                            "Fire.Tick",
                            "BASE.ShakeB",
                            "Player.tick"};
  EXPECT_EQ(traced(), withCreeps);
  // The battle's second step: the path finder's run follows it at once, before the frame's work.
  trace();
  clock->advance(13);
  GLOBAL::TickFast();
  const Calls second = traced();
  // A name not in the trace gives the position past the end, so a missing path finder run fails
  // the checks below instead of passing quietly.
  const auto at = [&](const char* name) { return std::find(second.begin(), second.end(), name) - second.begin(); };
  EXPECT_EQ(at("PATHING.Tick"), at("FIREBALLS.Tick") + 1);
  EXPECT_LT(at("PATHING.Tick"), at("WORKERS.Tick"));

  // Without attackers the battle work waits; a siege weapon in use brings it back.
  CREEPS::_creepCount() = 0;
  clock->advance(13);
  GLOBAL::TickFast();
  Calls calm = traced();
  // Entry 0 is the map room manager's frame call, so entry 1 is the first work of the step itself.
  EXPECT_EQ(calm[1], "CREATURES.Tick");
  EXPECT_EQ(std::count(calm.begin(), calm.end(), "CREEPS.Tick"), 0);

  // The creep count is still 0 here, so only the weapon in use can bring the battle work back.
  SiegeWeapons::state().activeWeaponID = "decoy";
  TUTORIAL::_stage() = 10;  // the tutorial runs once a frame until it has finished
  clock->advance(13);
  GLOBAL::TickFast();
  Calls siege = traced();
  EXPECT_EQ(siege[1], "CREEPS.Tick");
  EXPECT_EQ(siege.back(), "TUTORIAL.Tick");
}

TEST_F(ClocksTest, ThePathFinderRunsAfterEverySecondStepOfTheRunningCount) {
  showYard();
  // No attackers here, so the pairs follow the running count, unlike in the battle test above.
  PATHING::Setup();
  GLOBAL::TickFast();  // two steps: the count is 2
  // For each frame, the steps run before each of the path finder's runs.
  const auto runs = [&](int ms) {
    trace();
    clock->advance(ms);
    GLOBAL::TickFast();
    std::vector<int> at;
    int steps = 0;
    // FIREBALLS.Tick is the last call of a step, so counting it tells how many steps had run when
    // the path finder was called.
    for (const std::string& call : traced()) {
      if (call == "FIREBALLS.Tick") ++steps;
      if (call == "PATHING.Tick") at.push_back(steps);
    }
    return at;
  };
  EXPECT_EQ(runs(13), std::vector<int>{}) << "count 3";
  EXPECT_EQ(runs(13), std::vector<int>{1}) << "count 4, after the frame's steps";
  // 100 ms run 8 steps, counts 5 to 12, so the even counts fall after steps 2, 4, 6 and 8 of this
  // frame.
  EXPECT_EQ(runs(100), (std::vector<int>{2, 4, 6, 8})) << "counts 6, 8, 10 between steps, 12 after them";
  // 38 ms bank 3.04, so three steps run, counts 13 to 15, and only 14 is even.
  EXPECT_EQ(runs(38), (std::vector<int>{2})) << "count 15: the run of 14 between its steps";
  EXPECT_EQ(runs(13), (std::vector<int>{1})) << "count 16";
}

TEST_F(ClocksTest, FastTickablesRunLastRegisteredFirstAndMayRemoveThemselves) {
  showYard();
  trace();
  NamedTickable a("A"), c("C");
  ActionTickable b;
  // Removes itself in the middle of a pass. Going from the last to the first, the entries that
  // move down were already run, so A is neither skipped nor run twice.
  b.action = [&] {
    CallTrace::state().calls.push_back("B");
    GLOBAL::removeFastTickable(&b);
  };
  GLOBAL::addFastTickable(&a);
  GLOBAL::addFastTickable(&b);
  GLOBAL::addFastTickable(&c);
  GLOBAL::TickFast();  // two steps
  Calls fast;
  // Keeps the test's own one-letter names and drops the longer names of the regular work.
  for (const std::string& call : traced())
    if (call.size() == 1) fast.push_back(call);
  // The first step still runs B, which leaves during it; the second runs only C and A.
  EXPECT_EQ(fast, (Calls{"C", "B", "A", "C", "A"}));
  EXPECT_EQ(GLOBAL::fastTickables(), (hub::Tickables{&a, &c}));
}

TEST_F(ClocksTest, AFinishedChampionLeavesTheListTheCurrentOneThroughItsSlot) {
  showYard();
  // Answers true on its first tick. It is also the current guardian, so it must leave both the
  // list and the slot.
  ScriptedChampion current("current", {true, false}, "G3");
  ScriptedChampion other("other", {true}, "G5");
  ScriptedChampion last("last", {}, "G6");
  // Champions run first to last, unlike the fast tickables, so one that leaves must not make the
  // pass skip the one that moves into its place.
  CREATURES::_guardianList() = {&current, &other, &last};
  CREATURES::_guardian() = &current;
  trace();
  GLOBAL::TickFast();  // two steps
  Calls champions;
  for (const std::string& call : traced())
    if (call == "current" || call == "other" || call == "last") champions.push_back(call);
  // Step one: current finishes and leaves, then other in its place finishes and leaves,
  // then last. Step two: last.
  EXPECT_EQ(champions, (Calls{"current", "other", "last", "last"}));
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{&last}));
  // The slot has to be emptied together with the list, or it would still point at a champion that
  // is gone.
  EXPECT_EQ(CREATURES::_guardian(), nullptr);
  // One clear for each champion that left; a second would mean it was taken out twice.
  EXPECT_EQ(current.rasterClears, 1);
  EXPECT_EQ(other.rasterClears, 1);
}

TEST_F(ClocksTest, WhileTheWorldMapIsOpenStepsAreCountedButNotRun) {
  showYard();
  frames({0});
  MapRoomManager::instance().isOpen = true;
  // An unfinished tutorial, to show that its per-frame call still comes while the map is open.
  TUTORIAL::_stage() = 10;
  trace();
  ActionTickable counter;
  GLOBAL::addFastTickable(&counter);
  clock->advance(50);
  GLOBAL::TickFast();
  EXPECT_EQ(counter.ticks, 0);
  EXPECT_EQ(GLOBAL::_loops(), 4);
  // The whole trace: the map's own call and the tutorial, with no step work and none of the yard's
  // frame work between them.
  EXPECT_EQ(traced(), (Calls{"MapRoomManager.TickFast", "TUTORIAL.Tick"}));
  GLOBAL::removeFastTickable(&counter);
}

TEST_F(ClocksTest, AHaltedFrameDoesNothingAndTheNextStartsAFreshBank) {
  showYard();
  frames({0, 25});
  GLOBAL::_halt() = true;
  trace();
  // Outside a halt, 5000 ms would bank 400 steps. Here they are dropped and not saved up for
  // later.
  EXPECT_EQ(frames({25, 5000}), (std::vector<int>{0, 0}));
  EXPECT_TRUE(traced().empty());
  // With the last time back at 0, the next frame counts as a first one and runs two steps,
  // whatever time went by during the halt.
  EXPECT_EQ(GLOBAL::lastTime(), 0.0);
  GLOBAL::_halt() = false;
  EXPECT_EQ(frames({25, 25}), (std::vector<int>{2, 2}));
}

TEST_F(ClocksTest, TheFrameRateIsSampledEveryFortyFramesAndLoggedAtTwentyFourHundred) {
  showYard();
  GLOBAL::_flags() = {{"logfps", 1}};
  std::size_t firstEntryAt = 0;
  for (int frame = 0; frame < 2401; ++frame) {
    clock->advance(25);
    GLOBAL::TickFast();
    // Index 0 doubles as "not found yet", which works because the list is still empty after the
    // first frame.
    if (!firstEntryAt && !GLOBAL::_FPSarray().empty()) firstEntryAt = static_cast<std::size_t>(frame);
  }
  // The index counts from 0, so the first sample is stored on the 161st frame.
  EXPECT_EQ(firstEntryAt, 160u);
  EXPECT_EQ(GLOBAL::_fps(), 40);  // 40 frames in 1000 ms
  // That makes 56 samples, one per 40 frames.
  EXPECT_EQ(GLOBAL::_FPSarray().size(), (2400u - 160u) / 40u);
  EXPECT_EQ(GLOBAL::_FPSframecount(), 2401);
}

// --- the one-second clock ---

TEST_F(ClocksTest, TheTimekeeperPaysOneSecondPerTimerEventAfterAStall) {
  GLOBAL::_timekeeper() = std::make_shared<Timekeeper>();
  GLOBAL::_timekeeper()->startTicking();
  // One timer event: time moves on, the timers are polled once, and the game's time in seconds
  // comes back.
  auto event = [&](int ms) {
    clock->advance(ms);
    GLOBAL::timers().poll();
    return GLOBAL::Timestamp();
  };
  for (int i = 0; i < 20; ++i) event(50);  // exactly 1000 ms: not more than a second yet
  EXPECT_EQ(GLOBAL::Timestamp(), 0);
  // 1050 ms gathered is more than 1000, so one second is paid and 50 ms stay.
  EXPECT_EQ(event(50), 1);
  // Of the 3050 ms, 2050 stay. The next two events bring it to 2100 and then 1150, each paying one
  // second, which leaves 150; the last event only makes it 200.
  EXPECT_EQ(event(3000), 2);  // 3050 gathered: one second now...
  EXPECT_EQ(event(50), 3);    // ...and one per following event
  EXPECT_EQ(event(50), 4);
  EXPECT_EQ(event(50), 4);
  EXPECT_EQ(GLOBAL::_timekeeper()->regulatorAcc, 200);

  // Seconds gathered while not ticking are dropped.
  GLOBAL::_timekeeper()->stopTicking();
  // These 1500 ms would pay a second at the next event if they were kept; the timestamp staying at
  // 4 shows they are not.
  for (int i = 0; i < 30; ++i) event(50);
  GLOBAL::_timekeeper()->startTicking();
  EXPECT_EQ(event(50), 4);
}

TEST_F(ClocksTest, OnlyTheFirstTimekeeperStartsATimer) {
  Timekeeper first;
  // Read after the first timekeeper is made, so the count already includes its timer and the
  // second must add nothing.
  const std::size_t timers = GLOBAL::timers().size();
  Timekeeper second;
  EXPECT_EQ(GLOBAL::timers().size(), timers);
  EXPECT_EQ(Timekeeper::_instance(), &first);
}

TEST_F(ClocksTest, ASecondRunsTheYardWorkInOrder) {
  struct ModeCase {
    const char* mode;
    bool attack, wildMonsters;
  };
  const ModeCase cases[] = {
      {"build", false, false}, {"attack", true, false}, {"wmattack", true, true}, {"wmview", false, true}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    GameContext::reset();
    SetUp();
    GLOBAL::setMode(c.mode);
    // Made anew for each mode; its destructor takes it off the registry before the next round.
    TracedBuilding building;
    // An attack under way: a building standing, time left and a monster still to fling.
    building.maxHealth = 100;
    building.health = 100;
    ATTACK::_countdown() = 300;
    ATTACK::_curCreaturesAvailable() = value::Json{{"C1", 1}};
    NamedTickable pool("tickable");
    GLOBAL::addTickable(&pool);
    trace();
    GLOBAL::Tick();
    Calls expected = {"MapRoomManager.CheckForAndForceUpgradeFromMapRoom1",
                      "tickable",
                      "BFOUNDATION.Tick",
                      "HOUSING.catchupTick",
                      "UPDATES.Check",
                      "CREATURELOCKER.Tick",
                      "HATCHERY.Tick",
                      "HATCHERYCC.Tick",
                      "STORE.ProcessPurchases",
                      "BASE.Tick",
                      "HOUSING.Update",
                      "ACADEMY.Tick"};
    // Two entries depend on the mode: the attack's comes between the academy and the queue, the
    // wild monsters' at the very end. "wmattack" has both and "build" neither.
    if (c.attack) expected.push_back("ATTACK.Tick");
    for (const char* call :
         {"QUEUE.Tick", "UI2.Update", "MAILBOX.Tick", "MONSTERBAITER.Tick", "MONSTERBUNKER.Tick"})
      expected.push_back(call);
    if (c.wildMonsters) expected.push_back("WMBASE.Tick");
    EXPECT_EQ(traced(), expected);
    // A live second passes 1 to the building and makes exactly one call.
    EXPECT_EQ(building.ticks, (std::vector<int>{1}));
    EXPECT_EQ(GLOBAL::Timestamp(), 1);
    EXPECT_EQ(GLOBAL::_timePlayed(), 1);
    GLOBAL::removeTickable(&pool);
  }
}

TEST_F(ClocksTest, ASecondWhileTheWorldMapIsOpenTicksOnlyTheMapAndTheMailbox) {
  MapRoomManager::instance().isOpen = true;
  TracedBuilding building;
  trace();
  GLOBAL::Tick();
  EXPECT_EQ(traced(), (Calls{"MapRoomManager.Tick", "MAILBOX.Tick"}));
  // The yard stands still under the open map, but the timestamp goes on, so the yard's work is
  // behind the clock when the map closes.
  EXPECT_TRUE(building.ticks.empty());
  EXPECT_EQ(GLOBAL::Timestamp(), 1);
}

TEST_F(ClocksTest, SlowTickablesSurviveOneRemovingItselfMidPass) {
  ActionTickable first, pool, after;
  int poolSeconds = 2;
  // Leaves during its second tick. These tickables run in registration order, so `after` moves
  // into the freed place and must still be reached in that pass, hence its 3 ticks.
  pool.action = [&] {
    if (--poolSeconds == 0) GLOBAL::removeTickable(&pool);
  };
  for (ITickable* t :
       {static_cast<ITickable*>(&first), static_cast<ITickable*>(&pool), static_cast<ITickable*>(&after)})
    GLOBAL::addTickable(t);
  for (int i = 0; i < 3; ++i) GLOBAL::Tick();
  EXPECT_EQ(first.ticks, 3);
  EXPECT_EQ(pool.ticks, 2);
  EXPECT_EQ(after.ticks, 3);
  EXPECT_EQ(GLOBAL::tickables(), (hub::Tickables{&first, &after}));
  GLOBAL::removeTickable(&pool);  // not registered: nothing changes
  EXPECT_EQ(GLOBAL::tickables().size(), 2u);
}

TEST_F(ClocksTest, ATickableRemovedByAnEarlierOneIsNotReached) {
  ActionTickable first, second;
  // The pass has to work on the live list. Going over a copy taken at its start would still call
  // the second one, which in the game may already be destroyed.
  first.action = [&] { GLOBAL::removeTickable(&second); };
  GLOBAL::addTickable(&first);
  GLOBAL::addTickable(&second);
  GLOBAL::Tick();
  EXPECT_EQ(second.ticks, 0);
  EXPECT_EQ(GLOBAL::tickables(), (hub::Tickables{&first}));
}

TEST_F(ClocksTest, WhileCatchingUpOrHaltedTheSecondDoesNotAdvanceTheGame) {
  // The unary plus turns the lambdas into plain function pointers, so that both fit one list type.
  for (bool (*flag)() : {+[] { return GLOBAL::_catchup() = true; }, +[] { return GLOBAL::_halt() = true; }}) {
    GameContext::reset();
    SetUp();
    flag();
    ActionTickable pool;
    GLOBAL::addTickable(&pool);
    for (int i = 0; i < 4; ++i) GLOBAL::Tick();
    EXPECT_EQ(GLOBAL::Timestamp(), 0);
    EXPECT_EQ(pool.ticks, 0);
    // The connection counter runs on even when the game's seconds do not, so a halted game can
    // still probe. Four ticks stay below the fifth, on which a probe would go out.
    EXPECT_EQ(GLOBAL::connectionCounter(), 4);
    GLOBAL::removeTickable(&pool);
  }
}

// --- yard switches ---

struct SwitchCase {
  const char* name;
  // The three waiting requests going in. When several are set, the toggle comes before the next
  // outpost and that before the map.
  int toggle, nextOutpost, showMap;
  std::uint32_t yardType;
  int mapVersion;
  bool saveOutstanding, loading, mapReady;
  // What the second did.
  std::vector<test::LoadAsked> loads;
  // How many times BASE.LoadNext is expected in the trace.
  int loadNext;
  bool mapShown;
  int toggleAfter, nextOutpostAfter, showMapAfter;
};

TEST_F(ClocksTest, YardSwitchesWaitForTheSaveAndOnlyTheFirstRuns) {
  using Load = test::LoadAsked;
  // A request that has to wait keeps its flag for a later second, while one that runs clears those
  // behind it too: the toggle to Ashdeep starts with all three set and leaves 0, 0, 0. In the
  // first case the waiting toggle also holds back the outpost request behind it. The map
  // additionally waits for a running load and for the manager to be ready.
  const SwitchCase cases[] = {
      {"toggle waits for the save",
       1,
       1,
       0,
       EnumYardType::MAIN_YARD,
       1,
       true,
       false,
       true,
       {},
       0,
       false,
       1,
       1,
       0},
      {"toggle to Ashdeep",
       1,
       1,
       1,
       EnumYardType::MAIN_YARD,
       1,
       false,
       false,
       true,
       {Load{"ash/", 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD}},
       0,
       false,
       0,
       0,
       0},
      {"toggle home on the third-generation map",
       1,
       0,
       0,
       EnumYardType::ASHDEEP_OUTPOST,
       3,
       false,
       false,
       true,
       {Load{"", 0, 0, "build", false, EnumYardType::PLAYER}},
       0,
       false,
       0,
       0,
       0},
      {"toggle home",
       1,
       0,
       0,
       EnumYardType::ASHDEEP_YARD,
       1,
       false,
       false,
       true,
       {Load{"", 0, 0, "build", false, EnumYardType::MAIN_YARD}},
       0,
       false,
       0,
       0,
       0},
      {"next outpost", 0, 1, 1, EnumYardType::MAIN_YARD, 2, false, false, true, {}, 1, false, 0, 0, 0},
      {"next outpost waits", 0, 1, 0, EnumYardType::MAIN_YARD, 2, true, false, true, {}, 0, false, 0, 1, 0},
      {"map shows", 0, 0, 1, EnumYardType::MAIN_YARD, 2, false, false, true, {}, 0, true, 0, 0, 0},
      {"map waits for the load",
       0,
       0,
       1,
       EnumYardType::MAIN_YARD,
       2,
       false,
       true,
       true,
       {},
       0,
       false,
       0,
       0,
       1},
      {"map waits until ready",
       0,
       0,
       1,
       EnumYardType::MAIN_YARD,
       2,
       false,
       false,
       false,
       {},
       0,
       false,
       0,
       0,
       1},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext::reset();
    SetUp();
    GLOBAL::_ashBaseURL() = "ash/";
    GLOBAL::_toggleYardWaiting() = c.toggle;
    GLOBAL::_nextOutpostWaiting() = c.nextOutpost;
    GLOBAL::_showMapWaiting() = c.showMap;
    BASE::yardType() = c.yardType;
    MapRoomManager& maps = MapRoomManager::instance();
    maps.setMapRoomVersion(c.mapVersion);
    maps.currentIsMapRoom3 = c.mapVersion == 3;
    maps.readyToShow = c.mapReady;
    BASE::_saveCounterA() = 3;
    // A save is outstanding while the two counters differ, here 3 and 2.
    BASE::_saveCounterB() = c.saveOutstanding ? 2 : 3;
    BASE::_loading() = c.loading;
    // Starts open, so that a toggle can be seen to close it.
    MAPROOM::_open() = true;
    test::traceLoads();
    GLOBAL::Tick();
    const auto loads = test::loadsAsked();
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(loads.size(), c.loads.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
      EXPECT_EQ(loads[i].url, c.loads[i].url);
      EXPECT_EQ(loads[i].mode, c.loads[i].mode);
      EXPECT_EQ(loads[i].yardType, c.loads[i].yardType);
      EXPECT_FALSE(loads[i].reloadOnError);
    }
    if (!c.loads.empty()) {
      EXPECT_FALSE(MAPROOM::_open());
      // The cases that load use version 1 or 3, and each must keep its own.
      EXPECT_EQ(maps.mapRoomVersion(), c.mapVersion == 3 ? 3 : 1);
    }
    EXPECT_EQ(std::count(CallTrace::state().calls.begin(), CallTrace::state().calls.end(), "BASE.LoadNext"),
              c.loadNext);
    EXPECT_EQ(maps.isOpen, c.mapShown);
    EXPECT_EQ(GLOBAL::_toggleYardWaiting(), c.toggleAfter);
    EXPECT_EQ(GLOBAL::_nextOutpostWaiting(), c.nextOutpostAfter);
    EXPECT_EQ(GLOBAL::_showMapWaiting(), c.showMapAfter);
  }
}

TEST_F(ClocksTest, TheAwaitedCellOfTheNextOutpostIsLoaded) {
  PlainMapRoomCell cell;
  cell._baseID = 4321;
  cell._baseType = 3;
  MapRoomManager::instance().setMapRoomVersion(2);
  // Set while there is no current cell yet, so the first second must leave the request pending.
  BASE::_needCurrentCell() = true;
  test::traceLoads();
  GLOBAL::Tick();
  EXPECT_TRUE(test::loadsAsked().empty());  // the cell has not arrived
  // Once the cell is there, the next second starts the load with the cell's own base id, and its
  // base type 3 makes the yard type an outpost.
  GLOBAL::_currentCell() = &cell;
  GLOBAL::Tick();
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].baseid, 4321);
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::OUTPOST);
  // Cleared with the load, or the following second would ask for the same yard again.
  EXPECT_FALSE(BASE::_needCurrentCell());
}

// --- the map openers ---

TEST_F(ClocksTest, ShowMapOpensTheMapOfTheYard) {
  GLOBAL::setMode("build");
  BASE::_loading() = true;
  GLOBAL::ShowMap();
  EXPECT_FALSE(MAPROOM::bridge_obj()) << "nothing while a yard loads";
  BASE::_loading() = false;
  GLOBAL::ShowMap();
  EXPECT_TRUE(MAPROOM::bridge_obj()) << "the first-generation front was set up";

  GameContext::reset();
  SetUp();
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // Set beforehand to show that opening the map drops a pending outpost load.
  BASE::_needCurrentCell() = true;
  GLOBAL::setMode("build");
  GLOBAL::ShowMap();
  EXPECT_TRUE(MAPROOM_ASHDEEP::bridge_obj()) << "the realm's front was set up";
  EXPECT_FALSE(MAPROOM::bridge_obj());
  EXPECT_FALSE(BASE::_needCurrentCell());

  GameContext::reset();
  SetUp();
  MapRoomManager::instance().setMapRoomVersion(3);
  GLOBAL::_flags() = value::Json{{"maproom2", 1}};
  GLOBAL::setMode("view");
  GLOBAL::OpenMap(R"({"status":"open"})");
  // Opening goes through the manager once, but the map isn't up yet: it only raises the waiting
  // flag that the yard switches above read.
  EXPECT_EQ(MapRoomManager::instance().showCalls, 1);
  EXPECT_EQ(GLOBAL::_showMapWaiting(), 1) << "the one-second clock opens it once it may";
}

// --- the whole loop, the halt and the connection probe against the devserver ---

class ClocksServerTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    useServer(server);
    GLOBAL::serverUrl() = server.baseUrl();
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
    TUTORIAL::_stage() = TUTORIAL::_endstage;
  }
  // Counts requests that reached the server, so a test must drain first or it may count too few.
  std::size_t probes() { return requestsTo(server, "connection").size(); }
  // The halting windows on the top layer.
  static int haltingWindows() {
    // Needs the top layer to exist, so tests that call this make one first. Children that are not
    // library clips are passed over by the cast.
    int n = 0;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto w = std::dynamic_pointer_cast<clips::LibraryClip>(GLOBAL::_layerTop()->getChildAt(i)))
        n += w->artName() == "popup_timeout";
    return n;
  }

  // The client's loop on the fake clock, polled in the executable's order: each frame the timers
  // (the one-second clock and its probe), then HTTP, then the frame hooks.
  struct Loop {
    explicit Loop(FakeClock& clock) : presenter(*stage, clock), loop(presenter, clock), timers(clock, &loop.guard()) {
      GLOBAL::stage() = stage;
      // Has to come before the timekeeper is made: its constructor starts the timer, which must
      // land in the set the poll hook polls.
      GLOBAL::useTimers(timers);
      poll = loop.addPollHook([this] {
        timers.poll();
        GameContext::current().http().poll();
      });
      GLOBAL::_timekeeper() = std::make_shared<Timekeeper>();
      GLOBAL::_timekeeper()->startTicking();
    }
    // Runs before the members are destroyed, so the timekeeper goes while the timers it was
    // started on still exist.
    ~Loop() { GLOBAL::_timekeeper().reset(); }
    // Members are built in the order declared here: the presenter needs the stage, the loop needs
    // the presenter, and the timers need the loop's guard. Reordering them would hand out
    // references to objects not yet built.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    HeadlessPresenter presenter;
    MainLoop loop;
    Timers timers;
    // Declared last and so destroyed first, before the timers and the loop that its hook uses.
    HookHandle poll;
  };

  test::DevServer server;
  std::shared_ptr<FakeClock> clock;
};

TEST_F(ClocksServerTest, TheConnectionIsProbedEveryFifthSecond) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  // Eleven ticks reach the fifth and the tenth, so two probes go out and a third is not yet due.
  for (int i = 0; i < 11; ++i) GLOBAL::Tick();
  ASSERT_TRUE(drain());
  EXPECT_EQ(probes(), 2u);
  EXPECT_EQ(haltingWindows(), 0);
  EXPECT_FALSE(GLOBAL::_halt());
}

// A probe the server never answers halts the game under one no-connection window; the probes
// go on while halted and their failures add no second one.
TEST_F(ClocksServerTest, AFailedProbeHaltsUnderOneWindowThatLaterFailuresKeep) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  server.inject("connection", {.drop = true});
  for (int i = 0; i < 5; ++i) GLOBAL::Tick();
  ASSERT_TRUE(drain());
  EXPECT_EQ(haltingWindows(), 1);
  EXPECT_TRUE(GLOBAL::_halt());
  const std::int64_t frozen = GLOBAL::Timestamp();
  // Five more ticks bring the counter to ten and send the second probe, although the game is
  // halted.
  for (int i = 0; i < 5; ++i) GLOBAL::Tick();
  ASSERT_TRUE(drain());
  EXPECT_EQ(probes(), 2u);
  EXPECT_EQ(haltingWindows(), 1);
  EXPECT_EQ(GLOBAL::Timestamp(), frozen);
}

// An answer, even an error status, means the server is there.
TEST_F(ClocksServerTest, AnErrorStatusFromTheProbeChangesNothing) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  server.inject("connection", {.status = 500});
  for (int i = 0; i < 5; ++i) GLOBAL::Tick();
  ASSERT_TRUE(drain());
  EXPECT_EQ(probes(), 1u);
  EXPECT_EQ(haltingWindows(), 0);
  EXPECT_FALSE(GLOBAL::_halt());
}

// The clocks on the real loop: the frame clock from the stage's frame event, the timers
// and HTTP from the loop's poll; an error box stops both clocks and the probe goes on.
TEST_F(ClocksServerTest, AnErrorBoxStopsBothClocksWhileTimersAndHttpStillPoll) {
  Loop client(*clock);
  MainLoop& loop = client.loop;
  // The handle is kept in a variable for the whole test, so that the hook lasts as long as the
  // loop runs.
  HookHandle frame = loop.addFrameHook([&] { client.stage->enterFrame(); });
  client.stage->addEventListener(events::kEnterFrame, [](Event& e) { GLOBAL::TickFast(&e); });
  GLOBAL::_render() = true;
  ActionTickable steps;
  GLOBAL::addFastTickable(&steps);

  // 204 frames of 25 ms make 5100 ms. The fifth second is paid only once more than 5000 have
  // gathered, so exactly 200 frames would not be enough.
  loop.run(5 * 40 + 4);  // a little over five seconds at 40 frames a second
  EXPECT_EQ(GLOBAL::Timestamp(), 5);
  // A lower bound, 80 steps for each of the five seconds, since the few extra frames add steps of
  // their own.
  EXPECT_GE(steps.ticks, 5 * 80);

  GLOBAL::ErrorMessage("stopped");
  ASSERT_TRUE(GLOBAL::_halt());
  const int stepsAtHalt = steps.ticks;
  loop.run(10 * 40);
  EXPECT_EQ(GLOBAL::Timestamp(), 5);
  EXPECT_EQ(steps.ticks, stepsAtHalt);
  // 5 seconds before the halt and 10 after it, while the timestamp stays at 5. Probes at 5, 10 and
  // 15 make the three expected below.
  EXPECT_EQ(GLOBAL::connectionCounter(), 15);
  ASSERT_TRUE(drain());
  EXPECT_EQ(probes(), 3u);
  GLOBAL::removeFastTickable(&steps);
}

// The frame that sends the probe opens its connection, and the request goes out in the next
// frame, which on a loaded machine may come seconds later (a yard being built after a load):
// the server is there all along, so no box comes.
TEST_F(ClocksServerTest, AProbeWhoseFrameStallsIsAnsweredAndHaltsNothing) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  Loop client(*clock);
  bool stalled = false;
  HookHandle stall = client.loop.addFrameHook([&] {
    // Frame hooks come after the poll, so this stalls the very frame whose timers sent the probe
    // on the fifth second, and it does so once.
    if (stalled || GLOBAL::connectionCounter() < 5) return;
    stalled = true;
    // Sleeps in real time; the fake clock doesn't move meanwhile, so no further game second or
    // probe comes from the wait itself.
    std::this_thread::sleep_for(std::chrono::seconds(3));
  });
  client.loop.run(6 * 40);  // a little over six seconds at 40 frames a second
  // Without this check the test could pass with no stall at all and prove nothing.
  ASSERT_TRUE(stalled);
  ASSERT_TRUE(drain());
  EXPECT_EQ(probes(), 1u);
  EXPECT_EQ(haltingWindows(), 0);
  EXPECT_FALSE(GLOBAL::_halt());
}

}  // namespace
}  // namespace qf
