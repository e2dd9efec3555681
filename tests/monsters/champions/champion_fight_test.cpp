// A champion defending its yard (the search and its cadence, interception, provoking the
// attackers around a blow, the walk home) and attacking another (the building search, the
// flier's hover, a beaten attacker), and the walk to the juicer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "buildings/BUILDING9.hpp"
#include "shell/interfaces/ILootable.hpp"
#include "champion_fixture.hpp"
#include "shell/LOGIN.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using test::ChampionTest;

// Places champions, creeps and buildings at chosen points, runs champion steps and then checks
// behaviour, target, health, log and page events. Yard tests take their champion from
// yardChampion, attack tests from flung, and in both the fixture's vector owns it. Routes are
// asked for and answered apart, so a test that needs waypoints calls answerPaths between the
// search and the steps. Yard lists, mode, names and log are shared statics, so the mode and the
// buildings have to be in place before the champion that depends on them is made.
double screenDistance(const MonsterBase& a, const Point& b) { return std::hypot(a._tmpPoint->x - b.x, a._tmpPoint->y - b.y); }

class ChampionFightTest : public ChampionTest {
 protected:
  // A cage at a screen point, the yard's.
  CHAMPIONCAGE& cage(Point at) {
    CHAMPIONCAGE& c = building<CHAMPIONCAGE>(BASE::_buildingsMain(), "special", at, 114);
    // The footprint is set by hand to a 160 by 160 square at the cage's own origin; the walk home
    // is later checked against a point inside the cage's area, not against its corner.
    c._footprint = {Rect{0, 0, 160, 160}};
    GLOBAL::_bCage() = &c;
    return c;
  }
  // Champion steps (and the path finder between them) until the test holds, at most `most`.
  template <class Test>
  static int stepUntil(ChampionBase& g, Test&& done, int most) {
    // Returns the 1-based step at which the test first held, or -1 if it never did, so callers
    // assert a result above 0. The path finder runs on even steps, before the test is asked: a
    // limit of 20000 gives it at most 10000 turns.
    for (int i = 1; i <= most; ++i) {
      g.tick(1);
      if (i % 2 == 0) PATHING::Tick();
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(ChampionFightTest, TheCageSearchesOnItsTwoHundredthFrameAndInterceptsTheNearer) {
  const Point home{0, 0};
  ChampionBase& vedar = yardChampion(1, 1, "pen", home);
  // The farther attacker is added first, so a search that simply took the first creep of the list
  // would pick the wrong one and fail below.
  CreepBase& far = attacker("C1", flatRight(home, 900));
  CreepBase& near = attacker("C1", flatRight(home, 500));
  (void)far;
  // Counting starts from 0 here: the loop covers steps 1 to 199, which must leave the champion in
  // its pen, and the single step after the loop is the 200th.
  vedar._frameNumber = 0;
  for (int i = 1; i < 200; ++i) {
    vedar.tickState(1);
    ASSERT_EQ(vedar._behaviour, Behaviour::Pen) << "frame " << i;
  }
  vedar.tickState(1);
  EXPECT_EQ(vedar._behaviour, Behaviour::Defend);
  EXPECT_EQ(vedar._targetCreep.get(), &near);
  EXPECT_TRUE(vedar._hasTarget);
  ASSERT_EQ(vedar._targetCreeps.size(), 1u) << "800 units is as far as it looks";
}

TEST_F(ChampionFightTest, AWalkingDefenderIgnoresFliersAndSkipsAnEyeOnlyAtTheHead) {
  const Point home{0, 0};
  ChampionBase& vedar = yardChampion(1, 1, "pen", home);
  // From the champion outwards stand a flier at 100, an eye at 200, a walker at 300 and another
  // eye at 400. The flier is never listed, the first eye is dropped from the head, and the walker
  // and the last eye remain, which makes the two entries expected.
  attacker("C9", flatRight(home, 100));  // flies
  CreepBase& eye = attacker("C5", flatRight(home, 200));
  CreepBase& walker = attacker("C1", flatRight(home, 300));
  CreepBase& backEye = attacker("C5", flatRight(home, 400));
  vedar.FindDefenseTargets();
  EXPECT_EQ(vedar._targetCreep.get(), &walker);
  ASSERT_EQ(vedar._targetCreeps.size(), 2u);
  EXPECT_EQ(vedar._targetCreeps[1].get(), &backEye) << "an eye behind a nearer monster stays";
  (void)eye;

  // A retreating head is dropped too.
  walker._behaviour = Behaviour::Retreat;
  // The list now reads eye, walker, eye. The first eye goes, then the retreating walker, and the
  // eye left at the head is not skipped in turn, so the search ends without a target. The old
  // target is cleared first so that the null below speaks for this search alone.
  vedar._targetCreep = nullptr;
  vedar.FindDefenseTargets();
  EXPECT_EQ(vedar._targetCreep.get(), nullptr) << "the next head is an eye";
}

TEST_F(ChampionFightTest, AfterABlowAtMostFiveNeighboursTurnOnTheChampion) {
  const Point at{0, 0};
  ChampionBase& vedar = yardChampion(1, 6, "defend", at);  // range 70
  // The target: within reach and 45 px off on screen, but more than 50 flat units away.
  CreepBase& target = attacker("C1", {0, 45});
  std::vector<CreepBase*> around;
  // Seven neighbours stand at x from -30 to 30 in steps of 10, more than the limit, so a count of
  // exactly five shows the limit and not the size of the crowd.
  for (int i = 0; i < 7; ++i) around.push_back(&attacker("C1", {-30.0 + 10 * i, 0}));
  // Only monsters whose attack flags hold the ground bit can hit a walking champion.
  for (CreepBase* c : around) c->setAttackFlags(c->attackFlags() | Targeting::k_TARGETS_GROUND);
  vedar._targetCreep = &target;
  vedar._hasTarget = true;
  // A cooldown of zero makes the very next defend step a blow; the target is set by hand, so no
  // search has to run first.
  vedar.attackCooldown = 0;
  vedar.tickBDefend();
  EXPECT_TRUE(vedar._atTarget);
  EXPECT_TRUE(vedar._attacking);
  // 1000 is the health the fixture's C1 row gives, so anything lower can only come from the blow.
  EXPECT_LT(target.health(), 1000) << "the blow landed";
  EXPECT_EQ(target._targetCreep.get(), &vedar);
  // Counts the neighbours only. The struck target turns as well and is checked on its own above,
  // so it takes none of the five places.
  const auto turned = std::count_if(around.begin(), around.end(),
                                    [&](CreepBase* c) { return c->_targetCreep.get() == &vedar; });
  EXPECT_EQ(turned, 5);
  for (CreepBase* c : around)
    if (c->_targetCreep.get() == &vedar) EXPECT_TRUE(c->_atTarget) << "within 50 px: it stops to fight";

  // Between blows the countdown runs down.
  const double after = target.health();
  // The second call must not strike: health stays where the blow left it and the cooldown, reset
  // by that blow, is still well above zero.
  vedar.tickBDefend();
  EXPECT_EQ(target.health(), after);
  EXPECT_EQ(vedar.attackCooldown, 55);
}

TEST_F(ChampionFightTest, WithNobodyLeftTheDefenderWalksBackToTheCageAndSettlesInThePen) {
  CHAMPIONCAGE& home = cage({300, 0});
  ChampionBase& vedar = yardChampion(1, 1, "defend", {0, 0});
  // yardChampion does not tie the champion to a cage, so the house is set here, before the step
  // that sends it home.
  vedar._house = &home;
  CreepBase& target = attacker("C1", {10, 0});
  vedar._targetCreep = &target;
  vedar._hasTarget = true;
  // The only attacker dies before the step, so the defender holds a dead target and has no other
  // to turn to; that is what switches it to Cage.
  target.setHealth(0);
  vedar.tickBDefend();
  ASSERT_EQ(vedar._behaviour, Behaviour::Cage);
  // The walk's goal is kept in flat yard coordinates while the cage's position is a screen point,
  // hence the conversion before comparing.
  EXPECT_EQ(vedar._targetCenter, PATHING::FromISO(home._position));
  // The route home has only been asked for so far; without this the waypoints would not be there
  // to walk along.
  answerPaths();
  EXPECT_FALSE(vedar._waypoints.empty());
  const int steps = stepUntil(vedar, [&] { return vedar._behaviour == Behaviour::Pen; }, 20000);
  ASSERT_GT(steps, 0) << "it reached its cage";
  // The resting place lies 55 right of and 65 below the cage's position, so a cage at (300, 0)
  // gives (355, 65). The 20 px of slack allow for a walk that stops near the point and not exactly
  // on it.
  EXPECT_LT(screenDistance(vedar, {home._position.x + 55, home._position.y + 65}), 20);
}

TEST_F(ChampionFightTest, ABeatenDefenderLogsEscapedRetreatsAndSaves) {
  BASE::_ownerName() = "<b>Ann</b>";
  // The fixture starts in build mode, so the mode is changed before the champion is made. The log
  // line names the yard's owner, since it is the defender that falls.
  GLOBAL::setMode("attack");
  ChampionBase& vedar = yardChampion(1, 2, "defend", {0, 0});
  vedar.setHealth(0);
  // Only a change of the counter is tested, not its size, so the test does not depend on how many
  // saves one defeat asks for.
  const int savesBefore = BASE::_saveCounterA();
  vedar.tickState(1);
  EXPECT_EQ(vedar._behaviour, Behaviour::Retreat);
  EXPECT_NE(BASE::_saveCounterA(), savesBefore);
  const std::string log = ATTACK::LogRead();
  EXPECT_NE(log.find("&lt;b&gt;Ann&lt;/b&gt;'s Level 2 Vedar was beaten and retreated."), std::string::npos) << log;
  const auto stats = championStats();
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back()[0], "defense_lose");
}

// --- attacking another yard ---

class ChampionAttackTest : public ChampionFightTest {
 protected:
  // The base setup puts the game in build mode, so attack mode has to be set after it, and before
  // any champion is made.
  void SetUp() override {
    ChampionFightTest::SetUp();
    GLOBAL::setMode("attack");
  }
  // Makes an unfriendly champion and starts its attack, which already searches for a target.
  // Buildings must therefore be placed before this call: the flier test reads the chosen target as
  // soon as it returns. The reference stays good when more champions are added, because the vector
  // holds pointers.
  ChampionBase& flung(int type, int level, Point at) {
    ChampionArgs a;
    a.behaviour = "attack";
    a.position = at;
    a.type = type;
    a.level = level;
    champions.push_back(std::make_unique<ChampionBase>(a));
    champions.back()->changeModeAttack();
    return *champions.back();
  }
};

TEST_F(ChampionAttackTest, TargetsTheNearestPreferredBuildingThenTheRestButNeverDecorations) {
  // By distance the yard holds a decoration at 50, a mushroom at 60, a jarred tower at 70, an
  // ordinary building at 100, a resource at 300 and a storage at 400. The resource has to win
  // although four buildings are nearer, so preference goes before distance.
  const Point start{0, 0};
  BFOUNDATION& wallish = building(BASE::_buildingsMain(), "special", flatRight(start, 100), 20);
  BFOUNDATION& decoration = building(BASE::_buildingsMain(), "decoration", flatRight(start, 50), 30);
  BFOUNDATION& mushroom = building(BASE::_buildingsMain(), "special", flatRight(start, 60), 7);
  BFOUNDATION& jarred = building(BASE::_buildingsTowers(), "tower", flatRight(start, 70), 21);
  // The tower was put in the tower list; this enters it in the main list too, so a search through
  // either list meets it and must pass it over.
  BASE::_buildingsMain()["jar"] = &jarred;
  jarred._jarred = true;
  BFOUNDATION& storage = building(BASE::_buildingsMain(), "special", flatRight(start, 400), 6);
  BFOUNDATION& resource = building(BASE::_buildingsMain(), "resource", flatRight(start, 300), 1);

  ChampionBase& vedar = flung(1, 1, start);
  answerPaths();
  EXPECT_EQ(vedar._targetBuilding.get(), &resource) << "the preferred ones first";

  // With both preferred buildings at zero health the second search falls through to the ordinary
  // one at 100, still past the three nearer ones that do not count.
  resource.setHealth(0);
  storage.setHealth(0);
  vedar.findTarget();
  answerPaths();
  EXPECT_EQ(vedar._targetBuilding.get(), &wallish) << "then the nearest ordinary one";
  (void)decoration;
  (void)mushroom;

  wallish.setHealth(0);
  // No paths are answered this time: with nothing left to go for, the retreat is decided inside
  // the search itself.
  vedar.findTarget();
  EXPECT_EQ(vedar._behaviour, Behaviour::Retreat) << "decorations, mushrooms and jarred towers are never targets";
}

TEST_F(ChampionAttackTest, AFlierHoversOneHundredTwentyToOneHundredThirtyOffStretchedSideways) {
  BFOUNDATION& store = building(BASE::_buildingsMain(), "special", {600, 0}, 6);
  // The hover point differs from flier to flier within a band, so twenty fresh ones are tried and
  // each must fall inside it.
  for (int i = 0; i < 20; ++i) {
    ChampionBase& dudad = flung(3, 3, {0, 0});
    ASSERT_EQ(dudad._targetBuilding.get(), &store);
    // A flier's route is one straight leg, there at once without answerPaths.
    ASSERT_EQ(dudad._waypoints.size(), 1u);
    const Point w = dudad._waypoints.front();
    // Dividing by 1.7 undoes the sideways stretch, so the distance can be measured on a plain
    // circle. A point 204 px left of the store gives dx = -120 and, at the same height, a radius
    // of 120.
    const double dx = (w.x - store._position.x) / 1.7, dy = w.y - store._position.y;
    const double r = std::hypot(dx, dy);
    EXPECT_GE(r, 120 - 1e-9);
    EXPECT_LE(r, 130 + 1e-9);
    // The flier comes from the left, which is 180 degrees as seen from the store. The remainder
    // folds the difference into -180 to 180, so an angle of -175 counts as 5 degrees off and not
    // as 355.
    EXPECT_LE(std::abs(std::remainder(std::atan2(dy, dx) * 57.2957795 - 180, 360)), 20 + 1e-6) << "on the side it comes from";
  }
  // From x 500 the store at 600 is only 100 px away, inside the striking distance, so no approach
  // is needed.
  ChampionBase& close = flung(3, 3, {500, 0});
  EXPECT_TRUE(close._atTarget) << "within 170 px it strikes from where it is";
}

TEST_F(ChampionAttackTest, ABeatenAttackerLogsRetreatsCountsAndSaves) {
  LOGIN::_playerName() = "Bo & Co";
  // A standing building gives the champion something to attack, so the retreat below comes from
  // its defeat and not from an empty yard.
  building(BASE::_buildingsMain(), "resource", {300, 0}, 1);
  ChampionBase& vedar = flung(1, 4, {0, 0});
  vedar.setHealth(0);
  const int savesBefore = BASE::_saveCounterA();
  vedar.tickState(1);
  EXPECT_EQ(vedar._behaviour, Behaviour::Retreat);
  EXPECT_NE(BASE::_saveCounterA(), savesBefore);
  EXPECT_NE(ATTACK::LogRead().find("Bo &amp; Co's Level 4 Vedar retreated."), std::string::npos) << ATTACK::LogRead();
  const auto stats = championStats();
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back()[0], "attack_lose");
}

// The line and statistic of each beaten champion are its own, a longer one before a shorter
// one leaving nothing behind.
TEST_F(ChampionAttackTest, BeatenChampionsOneAfterAnotherEachReportTheirOwnLineAndStatistic) {
  building(BASE::_buildingsMain(), "resource", {300, 0}, 1);
  LOGIN::_playerName() = "A rather long player name & friends, who attack together";
  ChampionBase& vedar = flung(1, 4, {0, 0});
  vedar.setHealth(0);
  vedar.tickState(1);
  // The text is searched for together with the markup on both sides, so anything left over before
  // or after the line would make the match fail.
  const std::string longLine = "A rather long player name &amp; friends, who attack together's Level 4 Vedar retreated.";
  EXPECT_NE(ATTACK::LogRead().find("</font>: " + longLine + "</li>"), std::string::npos) << ATTACK::LogRead();

  LOGIN::_playerName() = "Bo";
  ChampionBase& second = flung(2, 2, {0, 0});
  second.setHealth(0);
  second.tickState(1);
  BASE::_ownerName() = "Ann";
  // The mode is still attack, but this champion is friendly, so its defeat is written as a
  // defender's, under the owner's name.
  ChampionBase& defender = yardChampion(1, 5, "defend", {0, 0});
  defender.setHealth(0);
  defender.tickState(1);

  const std::string log = ATTACK::LogRead();
  EXPECT_NE(log.find("</font>: Bo's Level 2 " + second.tableName() + " retreated.</li>"), std::string::npos) << log;
  EXPECT_NE(log.find("</font>: Ann's Level 5 Vedar was beaten and retreated.</li>"), std::string::npos) << log;
  // The first attacker's line is gone once the defender's is written, while the second attacker's
  // stays. That is why the long line is checked earlier, before the others fall.
  EXPECT_EQ(log.find("A rather long"), std::string::npos) << "the defender's line replaced the first one's: " << log;

  std::vector<Json> events;
  // Other page calls are passed over; the size is tested before the parts are read. Each event
  // kept holds the level text first and the st fields second, in the order the champions fell.
  for (const Json& call : page->callsTo("callFunc"))
    if (call.size() >= 2 && call[0] == "kq.recordEvent" && call[1][1].value("st1", "") == "champion") events.push_back(call[1]);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0][0], "level4");
  EXPECT_EQ(events[1][0], "level2");
  EXPECT_EQ(events[2][0], "level5");
  EXPECT_EQ(events[0][1]["st2"], "attack_lose");
  EXPECT_EQ(events[1][1]["st2"], "attack_lose");
  EXPECT_EQ(events[2][1]["st2"], "defense_lose");
  EXPECT_EQ(events[0][1]["st3"], events[2][1]["st3"]) << "both Vedar";
  EXPECT_NE(events[0][1]["st3"], events[1][1]["st3"]);
}

TEST_F(ChampionAttackTest, AtItsTargetItStrikesEveryFiftySixSteps) {
  // 100000 health keeps the building standing through all the blows, so the champion has no reason
  // to move on during the count.
  BFOUNDATION& res = building(BASE::_buildingsMain(), "resource", {20, 0}, 1, 100000);
  ChampionBase& vedar = flung(1, 1, {0, 0});
  answerPaths();
  int blows = 0;
  double last = res.health();
  // Blows are counted as steps on which health fell. At 57 steps a cycle the fifth would come near
  // step 229, beyond the 200 run here.
  for (int i = 0; i < 200; ++i) {
    vedar.tick(1);
    if (res.health() < last) ++blows;
    last = res.health();
  }
  EXPECT_TRUE(vedar._attacking);
  EXPECT_EQ(blows, 4);  // steps 1, 58, 115, 172 or thereabouts: one per 57-step cycle
}

TEST_F(ChampionAttackTest, APathIsTakenWhenShorterAndNotEndingAtAWallOrAlwaysInDefence) {
  BFOUNDATION& wall = building(BASE::_buildingsWalls(), "wall", {900, 900}, 17);
  BFOUNDATION& other = building(BASE::_buildingsMain(), "resource", {950, 900}, 1);
  ChampionBase& g = flung(1, 1, {0, 0});
  // Only the lengths matter to the choice; the differing points just keep the two paths apart.
  const std::vector<Point> four(4, Point{1, 1}), two(2, Point{2, 2});
  g._hasTarget = true;
  g._waypoints = four;
  // Two waypoints against four would win on length, so it is the wall at the end that gets this
  // path refused.
  g.setWaypoints(two, &wall);
  EXPECT_EQ(g._waypoints.size(), 4u) << "never a shorter path to a wall";
  g.setWaypoints(two, &other);
  EXPECT_EQ(g._waypoints.size(), 2u);
  EXPECT_EQ(g._targetBuilding.get(), &other);
  EXPECT_FALSE(g._looking);
  g.setWaypoints(four, &other);
  EXPECT_EQ(g._waypoints.size(), 2u) << "a longer one is dropped";
  g._behaviour = Behaviour::Defend;
  // The path is longer than the one held and names no building, yet a defender takes it: neither
  // the length nor the end is weighed in this behaviour.
  g.setWaypoints(four, nullptr);
  EXPECT_EQ(g._waypoints.size(), 4u) << "in defence every answer is taken";
}

TEST_F(ChampionAttackTest, AFailedPathIsRetriedByBehaviour) {
  building(BASE::_buildingsMain(), "resource", {300, 0}, 1);
  ChampionBase& g = flung(1, 1, {0, 0});
  // Cleared first, so that a true value afterwards can only have been set by the failed answer.
  g._looking = false;
  g.setWaypoints({}, nullptr, true);
  EXPECT_TRUE(g._looking) << "attack: searches again";
  g._behaviour = Behaviour::Pen;
  g._looking = false;
  g.setWaypoints({}, nullptr, true);
  EXPECT_FALSE(g._looking) << "other behaviours drop it";
  EXPECT_EQ(g._behaviour, Behaviour::Pen);
}

TEST_F(ChampionFightTest, OnTheWayHomeOrInThePenNoTargetStopsItsWalk) {
  const Point at{0, 0};
  ChampionBase& vedar = yardChampion(1, 1, "pen", at);
  CreepBase& near = attacker("C1", {10, 0});
  for (Behaviour b : {Behaviour::Pen, Behaviour::Cage, Behaviour::Juice}) {
    vedar._behaviour = b;
    vedar._atTarget = false;
    // The creep stands 10 px away, well within reach, so nothing but the behaviour keeps the
    // champion from stopping.
    vedar._targetCreep = &near;
    vedar.move();
    EXPECT_FALSE(vedar._atTarget) << behaviourText(b);
  }
  // The counterpart of the loop: same champion, same creep, only the behaviour differs, and now it
  // stops.
  vedar._behaviour = Behaviour::Defend;
  vedar.move();
  EXPECT_TRUE(vedar._atTarget) << "a defender stops where it can strike";
}

TEST_F(ChampionFightTest, AWalkerCannotStrikeAFlierNorThroughAWall) {
  ChampionBase& vedar = yardChampion(1, 6, "defend", {0, 0});
  // At 20 px the flier is nearer than the walker that can be struck at 60, so the refusal is due
  // to its flying. The last creep, at 200, is past the range of 70.
  CreepBase& flier = attacker("C9", {20, 0});
  vedar._targetCreep = &flier;
  EXPECT_FALSE(vedar.canShootCreep());
  CreepBase& walker = attacker("C1", {60, 0});
  vedar._targetCreep = &walker;
  EXPECT_TRUE(vedar.canShootCreep());
  CreepBase& far = attacker("C1", {200, 0});
  vedar._targetCreep = &far;
  EXPECT_FALSE(vedar.canShootCreep()) << "out of range";
}

TEST_F(ChampionAttackTest, VodudazLeavesALootedBuildingAtOnce) {
  // A building that also offers the loot interface but yields nothing, so its emptied state
  // depends only on the flag the test sets.
  struct Store : BFOUNDATION, ILootable {
    std::uint32_t Loot(std::int32_t) override { return 0; }
  };
  Store& looted = building<Store>(BASE::_buildingsMain(), "resource", {20, 0}, 1, 100000);
  building(BASE::_buildingsMain(), "resource", {600, 0}, 1);
  // This is a plain ChampionBase of type 5, so leaving a looted building is shown to be the base
  // class's doing, keyed on the type.
  ChampionBase& vodudaz = flung(5, 1, {0, 0});
  vodudaz._targetBuilding = &looted;
  looted._looted = true;
  vodudaz._looking = false;
  vodudaz.doAttackDamage();
  EXPECT_TRUE(vodudaz._looking) << "it looks for the next building";
}

TEST_F(ChampionFightTest, FreezingWalksIntoTheChamberAndEndsThere) {
  BFOUNDATION& chamber = building(BASE::_buildingsMain(), "special", {60, 0}, 100);
  GLOBAL::_bChamber() = &chamber;
  ChampionBase& vedar = yardChampion(1, 1, "pen", {0, 0});
  CREATURES::removeGuardianType(1);  // the chamber takes it off the list
  vedar.changeModeFreeze();
  EXPECT_EQ(vedar._behaviour, Behaviour::Freeze);
  // The largest signed 32-bit value, which in practice sets no limit on the ticks.
  EXPECT_EQ(vedar.tickLimit(), 2147483647);
  EXPECT_EQ(CREATURES::_creatureCount(), 1);
  answerPaths();
  bool ended = false;
  // The registry is ticked, not the champion, because it is the registry that drops a creature
  // once its walk has ended. The bound of 4000 keeps a champion that never arrives from hanging
  // the test.
  for (int i = 0; i < 4000 && !ended; ++i) {
    CREATURES::Tick();
    ended = CREATURES::_creatureCount() == 0;
  }
  EXPECT_TRUE(ended);
}

// --- the juicer ---

class ChampionJuicer : public BUILDING9 {
 public:
  // Notes the amount before handing it on, so the real blending still runs and the test can see
  // both when and how often the juicer was fed.
  void BlendGuardian(double amount) override {
    amounts.push_back(amount);
    BUILDING9::BlendGuardian(amount);
  }
  std::vector<double> amounts;
};

TEST_F(ChampionFightTest, AFlyingDudadFeedsTheJuicerOnlyAfterItsSink) {
  ChampionJuicer& juicer = building<ChampionJuicer>(BASE::_buildingsMain(), "special", {40, 0}, 9);
  GLOBAL::_bJuicer() = &juicer;
  ChampionBase& dudad = yardChampion(3, 3, "pen", {0, 0});
  ASSERT_TRUE(isFlier(dudad._movement));
  dudad.changeModeJuice();
  EXPECT_EQ(dudad._behaviour, Behaviour::Juice);
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr) << "off the champion list";
  EXPECT_EQ(CREATURES::_creatureCount(), 1) << "into the monster registry";
  answerPaths();
  int arrived = -1, fed = -1;
  for (int i = 0; i < 4000 && fed < 0; ++i) {
    CREATURES::Tick();
    StepClock::step();
    // Keeps only the first step at the target; the loop ends at the first feeding, so the
    // difference of the two is the length of the sink.
    if (arrived < 0 && dudad._atTarget) arrived = i;
    if (!juicer.amounts.empty()) fed = i;
  }
  ASSERT_GE(arrived, 0);
  ASSERT_GE(fed, 0);
  // Comparing the whole list also proves that there was a single feeding.
  EXPECT_EQ(juicer.amounts, std::vector<double>{1001});
  EXPECT_GE(fed - arrived, 72);
  EXPECT_LE(fed - arrived, 74);
  EXPECT_EQ(CREATURES::_creatureCount(), 0) << "the registry let it go";
}

}  // namespace
}  // namespace qf
