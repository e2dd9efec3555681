// The behaviours of a creep that are not straight fighting: the healer's search and tick, the
// decoy tick, the walk back into a bunker, the walks out of the yard, housing and the pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/BUILDING15.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/HOUSING.hpp"
#include "creep_fixture.hpp"
#include "effects/GIBLETS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {
namespace {

// A juicer that notes each blend.
class RecordingJuicer : public BUILDING9 {
 public:
  // Keeps the three arguments of one call together, so a test can check the amount, the id and the
  // factor apart.
  struct Blended {
    double amount;
    std::string id;
    double factor;
  };
  // The base is not called, so no goo reaches the resources while this juicer stands in. The
  // payment itself is tested further down on a plain BUILDING9.
  void Blend(double amount, const std::string& id, double factor) override { blends.push_back({amount, id, factor}); }
  void Prep(const std::string& id) override { preps.push_back(id); }
  std::vector<Blended> blends;
  std::vector<std::string> preps;
};

// A healer whose blows are counted, with what the hook after each blow was given.
class CountingHealer : public CreepBase {
 public:
  using CreepBase::CreepBase;
  // Notes the target and returns null in place of a projectile, so this override puts no shot in
  // flight.
  ITargetable* rangedAttack(ITargetable* target) override {
    shots.push_back(target);
    return nullptr;
  }
  // The entry is written before the base hook runs, so the record holds the amount as the tick
  // handed it over.
  void attacked(ITargetable* target, double amount, ITargetable* projectile) override {
    (void)projectile;
    hooked.push_back({target, amount});
    CreepBase::attacked(target, amount, projectile);
  }
  std::vector<ITargetable*> shots;
  std::vector<std::pair<ITargetable*, double>> hooked;
};

// A creep that notes the frames its defence search runs on.
class DefenceSearchCounter : public CreepBase {
 public:
  using CreepBase::CreepBase;
  // Takes the place of the real search, so no target is found and the behaviour a test has set is
  // not changed by a search result.
  void findDefenseTargets() override { searches.push_back(_frameNumber); }
  std::vector<int> searches;
};

// Gives each test a small creature table and one standing building. Distances are written in flat
// yard units and turned to screen points by screen(), while ally() and healer() file their creeps
// so that a search can find them.
class CreepBehavioursTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    // Healers heal (negative damage) from 150 every 20 steps; neither may be healed.
    for (const char* id : {"C15", "C16"}) {
      row(id, {{"health", 500}, {"damage", -30}, {"range", 150}, {"attackDelay", 20}, {"speed", 2}, {"targetGroup", 5}});
      markAntiHeal(id);
    }
    row("C1", {{"health", 1000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}, {"cResource", 1000}});
    row("C9", {{"health", 1000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}, {"cResource", 1000}}, "fly");
    // The flag is read for "C" ids only: an Ashdeep creature that carries it is still healed.
    row("IC1", {{"health", 1000}, {"damage", 10}, {"speed", 2}, {"targetGroup", 1}});
    markAntiHeal("IC1");
    // Stands far from the creeps. Without a standing main building a healer's search turns
    // straight to retreat, which would upset the healing tests.
    building(BASE::_buildingsMain(), "resource", screen(2000, 2000));
  }

  // The row must already be in the table, because the result of the lookup is used directly. A
  // changed copy is put back under the same id.
  static void markAntiHeal(const std::string& id) {
    CreatureRow r = *CREATURELOCKER::_creatures().find(id);
    r.antiHeal = true;
    CREATURELOCKER::_mainCreatures().put(id, r);
  }
  // Creeps hold screen points, so a flat distance such as 50 has to pass through here before it is
  // used as a position.
  static Point screen(double flatX, double flatY) { return PATHING::ToISO({flatX, flatY}); }

  // An attacker at a flat point, filed in the cell index, with health taken off.
  std::unique_ptr<CreepBase> ally(const std::string& id, Point flat, double wound = 0) {
    auto c = creep(id, "attack", screen(flat.x, flat.y));
    c->setHealth(c->health() - wound);
    // Moving the creep to the point where it already stands changes no position; it is done for
    // the filing in the index.
    moveTo(*c, *c->_tmpPoint);
    return c;
  }
  // T lets a test put in a recording subclass, which is why the healer is built here and not
  // through creep(). It starts unwounded, in the heal behaviour, with no target set.
  template <class T = CreepBase>
  std::unique_ptr<T> healer(Point flat = {0, 0}) {
    auto h = std::make_unique<T>("C15", "attack", screen(flat.x, flat.y), 0, 1);
    // The healer kind aims at its own side.
    h->setAttackFlags(Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_FLYING);
    h->_behaviour = Behaviour::Heal;
    moveTo(*h, *h->_tmpPoint);
    return h;
  }
  // Type 128 needs the housing bunker class, and other types get the plain one. Both are returned
  // as a Bunker, so the same test code can drive either. The reference is to a building the yard
  // holds.
  Bunker& bunker(int type = 22) {
    Bunker& b = type == 128 ? building<HOUSINGBUNKER>(BASE::_buildingsAll(), "tower", screen(300, 300), type)
                            : building<Bunker>(BASE::_buildingsAll(), "tower", screen(300, 300), type);
    b._countdownBuild.Set(0);
    return b;
  }
  // Turns seconds into whole clock steps. A step is 0.0125 s, so 0.4 s is 32 steps and 1.2 s is
  // 96.
  static void stepFor(double seconds) {
    for (std::int64_t i = 0; i < StepClock::stepsFor(seconds); ++i) StepClock::step();
  }
};

// --- healing ---

TEST_F(CreepBehavioursTest, AHealerWithNoWoundedAllyFollowsTheNearestAllyItMayHeal) {
  auto vorg = ally("C16", {40, 0});  // nearer, but never healed
  auto nearest = ally("C1", {100, 0});
  auto further = ally("C1", {200, 0});
  auto h = healer();
  // With nobody wounded the search still gives the healer somewhere to go: the ally becomes its
  // target and the single waypoint, so no path has to be asked for.
  h->findHealingTargets();
  EXPECT_EQ(h->_targetCreep.get(), nearest.get());
  ASSERT_EQ(h->_waypoints.size(), 1u);
  EXPECT_EQ(h->_waypoints.front(), *nearest->_tmpPoint);
  EXPECT_TRUE(h->_hasTarget);
  EXPECT_TRUE(h->_hasPath);
  // The count starts at 800, so one search that finds no patient leaves 799.
  EXPECT_EQ(h->_healerGiveUpTimer, 799) << "a search without a patient counts";
}

TEST_F(CreepBehavioursTest, HealersPassOverTheAntiHealKindsButHealAshdeepCreepsAndChampions) {
  struct Case {
    const char* what;
    const char* id;  // "" a champion
    bool healed;
  };
  const Case cases[] = {{"zafreeti", "C15", false},
                        {"vorg", "C16", false},
                        {"a plain monster", "C1", true},
                        {"an Ashdeep creature whose row says anti-heal", "IC1", true},
                        {"a champion", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<MonsterBase> patient;
    if (*c.id) {
      // Each creep is 100 short of full health, so only its kind can make the healer pass it over.
      patient = ally(c.id, {50, 0}, 100);
    } else {
      patient = monster(400, 1000, false, screen(50, 0));
      patient->_creatureID = "G1";
    }
    auto h = healer();
    h->findHealingTargets();
    // A refused kind is not even followed. With no other ally about, the healer ends without this
    // target and the search costs one from the count, while a found patient leaves it at 800.
    EXPECT_EQ(h->_targetCreep.get() == patient.get(), c.healed);
    EXPECT_EQ(h->_healerGiveUpTimer, c.healed ? 800 : 799);
    patient.reset();  // leaves the index before the next case
  }
}

TEST_F(CreepBehavioursTest, AHealerTakesTheNearestWoundedAllyThatIsNotRetreating) {
  // The nearest and the worst hurt of the three, so only its retreat can rule it out.
  auto retreating = ally("C1", {30, 0}, 500);
  retreating->_behaviour = Behaviour::Retreat;
  auto healthy = ally("C1", {40, 0});
  // Missing just 10 of 1000 health and standing beyond the healer's range of 150. It is still
  // chosen, so a small wound counts and the search reaches further than a shot.
  auto wounded = ally("C1", {300, 0}, 10);
  auto h = healer();
  // Starts in another behaviour, so the last check shows that finding a patient sets Heal again.
  h->_behaviour = Behaviour::Attack;
  h->findHealingTargets();
  EXPECT_EQ(h->_targetCreep.get(), wounded.get());
  // This compares the pointers, not the coordinates. Healer and patient share one point object, so
  // the target moves along with the patient without a new search.
  EXPECT_EQ(h->_targetPosition, wounded->_tmpPoint) << "the target position follows the patient";
  EXPECT_EQ(h->_behaviour, Behaviour::Heal);
}

TEST_F(CreepBehavioursTest, AHealerRetreatsWhenNoBuildingStandsOrAfterEightHundredFruitlessSearches) {
  {
    SCOPED_TRACE("no building stands");
    // Zero health is enough for a building not to count as standing; it stays in the map.
    for (auto& [key, b] : BASE::_buildingsMain()) b->setHealth(0);
    auto h = healer();
    h->findHealingTargets();
    EXPECT_EQ(h->_behaviour, Behaviour::Retreat);
    // The check for standing buildings comes before the count, so this retreat costs nothing from
    // it.
    EXPECT_EQ(h->_healerGiveUpTimer, 800);
    // Puts the buildings back on their feet, or the second half would retreat for the first half's
    // reason.
    for (auto& [key, b] : BASE::_buildingsMain()) b->setHealth(100);
  }
  SCOPED_TRACE("nobody to heal");
  auto h = healer();
  // Each search takes one off, from 800 down to 0, and the healer is still healing at 0. It is the
  // 801st search, finding the count already spent, that turns it to retreat.
  for (int i = 1; i <= 800; ++i) h->findHealingTargets();
  EXPECT_EQ(h->_behaviour, Behaviour::Heal);
  EXPECT_EQ(h->_healerGiveUpTimer, 0);
  h->findHealingTargets();
  EXPECT_EQ(h->_behaviour, Behaviour::Retreat);
  // The count is never refilled: a wounded ally found later does not bring it back.
  auto wounded = ally("C1", {50, 0}, 10);
  // Turning to heal runs a search by itself, which is why the patient is set straight afterwards.
  h->changeModeHeal();
  EXPECT_EQ(h->_targetCreep.get(), wounded.get());
  h->_targetCreep = nullptr;
  // With the only patient whole again the next search is fruitless, and the count still stands at
  // 0, so a single search is enough to send the healer off.
  wounded->setHealth(wounded->maxHealth());
  h->findHealingTargets();
  EXPECT_EQ(h->_behaviour, Behaviour::Retreat);
}

TEST_F(CreepBehavioursTest, AHealerKeepsAPatientAtFullHealthUntilAFrameThatIsAMultipleOfAHundred) {
  auto patient = ally("C1", {50, 0});  // full, within reach
  auto wounded = ally("C1", {400, 0}, 10);
  auto h = healer();
  h->_targetCreep = patient.get();
  // The at-target flag is left alone on purpose: the tick itself has to set it, as the patient
  // stands 50 away and the range is 150.
  h->_hasTarget = h->_attacking = true;
  h->attackCooldown = 1000;  // no blow meanwhile
  // Frames 101 to 199 hold no multiple of 100, so the full patient must be kept through all 99
  // ticks although a wounded ally is waiting.
  for (int frame = 101; frame < 200; ++frame) {
    h->_frameNumber = frame;
    h->tickBHeal();
    ASSERT_EQ(h->_targetCreep.get(), patient.get()) << "frame " << frame;
  }
  EXPECT_TRUE(h->_atTarget);
  h->_frameNumber = 200;
  h->tickBHeal();
  // On frame 200 the search runs again and prefers the wounded ally at 400 to the healthy one at
  // 50.
  EXPECT_EQ(h->_targetCreep.get(), wounded.get());
}

TEST_F(CreepBehavioursTest, AHealerAtItsWoundedPatientShootsEveryAttackDelayAndHandsItsDamageToTheHook) {
  auto patient = ally("C1", {50, 0}, 300);
  auto h = healer<CountingHealer>();
  h->_targetCreep = patient.get();
  h->_hasTarget = true;
  // 43 frames leave room for three blows 20 steps apart, for example at 1, 21 and 41, but not for
  // a fourth. Each of these ticks returns false, so shooting does not remove the healer.
  for (int frame = 1; frame <= 43; ++frame) {
    h->_frameNumber = frame;
    EXPECT_FALSE(h->tickBHeal());
  }
  // Blows on the first at-target tick, then 20 steps apart.
  ASSERT_EQ(h->shots.size(), 3u);
  EXPECT_EQ(h->shots.front(), patient.get());
  ASSERT_EQ(h->hooked.size(), 3u);
  // The hook gets the row's damage with its sign, so healing stays a negative amount.
  EXPECT_EQ(h->hooked.front().second, -30);
  EXPECT_TRUE(h->_attacking);
  // Healed full, it stops shooting.
  patient->setHealth(patient->maxHealth());
  // These 47 frames are more than two attack delays, so a healer that went on shooting would show
  // it. They end before frame 100, which keeps the periodic new search out of the way.
  for (int frame = 44; frame <= 90; ++frame) {
    h->_frameNumber = frame;
    h->tickBHeal();
  }
  EXPECT_EQ(h->shots.size(), 3u);
  EXPECT_FALSE(h->_attacking);
}

TEST_F(CreepBehavioursTest, AFallenHealerIsRemoved) {
  auto h = healer();
  h->setHealth(0);
  // A true result tells the caller to remove the creep, and health at 0 is enough for it, target
  // or not.
  EXPECT_TRUE(h->tickBHeal());
}

// --- the decoy and the bunker ---

TEST_F(CreepBehavioursTest, ACreepAtZeroInDecoyStaysCountedOffOnceUntilTheDefenceSearchHandsItOn) {
  Bunker& home = bunker();
  // Three creeps belong to the bunker and two of them are out. The death must take one from each
  // count, giving 2 and 1, and the total has to follow the count by id.
  home._monsters["C1"] = 3;
  home._monstersDispatched["C1"] = 2;
  home._monstersDispatchedTotal = 2;
  // The last argument puts the creep on the yard's own side, as a bunker creep has to be.
  auto c = std::make_unique<CreepBase>("C1", "attack", screen(0, 0), 0, 1, CreepBase::kNoHealthCap, std::nullopt, true);
  c->_homeBunker = &home;
  c->_behaviour = Behaviour::Decoy;
  c->setHealth(0);
  EXPECT_FALSE(c->tickBDecoy());
  // Health is still 0 on the second tick. Without a mark that the death was already counted, the
  // counts would fall again to 1 and 0.
  EXPECT_FALSE(c->tickBDecoy());
  EXPECT_EQ(home._monsters["C1"], 2);
  EXPECT_EQ(home._monstersDispatched["C1"], 1);
  EXPECT_EQ(home._monstersDispatchedTotal, 1);
  // No decoy holds it: the search sends it home, and that tick removes it.
  EXPECT_EQ(c->_behaviour, Behaviour::Bunker);
  // The bunker behaviour does remove a creep at zero health, and it too must leave the bunker's
  // counts alone.
  EXPECT_TRUE(c->tickState());
  EXPECT_EQ(home._monsters["C1"], 2) << "counted off once";
}

TEST_F(CreepBehavioursTest, TheBunkerWalkSearchesOnEveryTickButOneInTwoHundred) {
  DefenceSearchCounter c("C1", "attack", screen(0, 0), 0, 1, CreepBase::kNoHealthCap, std::nullopt, true);
  c._behaviour = Behaviour::Bunker;
  // Of the 400 frames, 200 and 400 are left out, which gives 398 searches.
  for (int frame = 1; frame <= 400; ++frame) {
    c._frameNumber = frame;
    c.tickBBunker();
  }
  EXPECT_EQ(c.searches.size(), 398u);
  EXPECT_EQ(std::count(c.searches.begin(), c.searches.end(), 200), 0);
  EXPECT_EQ(std::count(c.searches.begin(), c.searches.end(), 400), 0);
}

// Only an Ashdeep creep on an Ashdeep yard stays outside as a standing creep. For it the arrival
// code runs again on each tick, so the floor at 0 matters most there.
TEST_F(CreepBehavioursTest, ACreepReachingItsBunkerGoesInAndLowersTheOutCountsNotBelowZero) {
  struct Case {
    const char* what;
    const char* id;
    bool ashdeepYard;
    int type;
    int out;
    bool removed;
    int outAfter;
  };
  const Case cases[] = {
      {"a surface creep goes in", "C1", false, 22, 1, true, 0},
      {"the counts never go below 0", "C1", false, 22, 0, true, 0},
      {"an Ashdeep creep on a surface yard goes in", "IC1", false, 22, 2, true, 1},
      {"an Ashdeep creep at its Ashdeep bunker stays, lowering the counts each tick", "IC1", true, 22, 2, false, 0},
      {"an Ashdeep creep at its housing bunker leaves the counts at 0", "IC1", true, 128, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The yard type is global and would carry over from the case before, so each case sets it.
    BASE::yardType() = c.ashdeepYard ? EnumYardType::ASHDEEP_YARD : EnumYardType::MAIN_YARD;
    Bunker& home = bunker(c.type);
    // The count by id and the total start equal, because both are lowered together and compared
    // with the same number below.
    home._monstersDispatched[c.id] = c.out;
    home._monstersDispatchedTotal = c.out;
    // The counting subclass keeps the defence search from finding anything, so the behaviour stays
    // Bunker and the arrival is what gets tested.
    DefenceSearchCounter walker(c.id, "attack", screen(0, 0), 0, 1, CreepBase::kNoHealthCap, std::nullopt, true);
    walker._homeBunker = &home;
    walker._behaviour = Behaviour::Bunker;
    // Marks the walk as finished, so no path or movement is needed.
    walker._atTarget = true;
    const bool gone = walker.tickBBunker();
    EXPECT_EQ(gone, c.removed);
    // A creep that stays gets a second tick: two out become 1 and then 0, and none out must still
    // be 0 after both.
    if (!gone) walker.tickBBunker();
    EXPECT_EQ(home._monstersDispatched[c.id], c.outAfter);
    EXPECT_EQ(home._monstersDispatchedTotal, c.outAfter);
  }
}

// --- leaving the yard ---

TEST_F(CreepBehavioursTest, TheWalksOutEndInRemovalOnlyAtTheirEndOrAtDeath) {
  struct Case {
    Behaviour behaviour;
    bool atTarget;
    double health;
    bool removed;
  };
  const Case cases[] = {
      {Behaviour::Retreat, false, 100, false}, {Behaviour::Retreat, true, 100, true},
      {Behaviour::Retreat, false, 0, true},    {Behaviour::Feed, false, 100, false},
      {Behaviour::Feed, true, 100, true},      {Behaviour::Juice, true, 100, true},
      {Behaviour::Juice, false, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(behaviourText(c.behaviour)) + (c.atTarget ? " at its end" : " on its way") +
                 (c.health > 0 ? "" : ", dead"));
    auto m = creep("C1", "attack", screen(0, 0));
    m->_behaviour = c.behaviour;
    m->_atTarget = c.atTarget;
    m->setHealth(c.health);
    EXPECT_EQ(m->tickBDeathRun(), c.removed);
  }
}

TEST_F(CreepBehavioursTest, ARetreatingRaiderWalksBackToWhereItCameFromAndLeavesTheYard) {
  auto raider = creep("C1", "attack", {250, 370});
  raider->_goeasy = true;
  // A copy taken before the walk, to compare with where the raider ends up.
  const Point home = raider->_spawnPoint;
  raider->changeModeRetreat();
  // Path requests wait until they are answered here. Without this call, and the one after each
  // tick, the raider would have no path to walk.
  answerPaths();
  bool removed = false;
  // The limit ends the loop if the raider is never removed, so the test fails rather than hangs.
  for (int tick = 0; tick < 4000 && !removed; ++tick) {
    removed = raider->tick();
    answerPaths();
  }
  EXPECT_TRUE(removed);
  // Arrival is judged with some slack, since a walker takes a waypoint as reached before it stands
  // exactly on it.
  EXPECT_LT(std::hypot(raider->_tmpPoint->x - home.x, raider->_tmpPoint->y - home.y), 20);
}

TEST_F(CreepBehavioursTest, ARetreatOnTheThirdMapLetsGoOfTheAttackersRosterRecord) {
  MapRoomManager::instance().setMapRoomVersion(3);
  auto attacker = std::make_shared<Player>();
  GLOBAL::setAttackingPlayer(attacker);
  auto m = creep("C1", "attack", screen(0, 0));
  attacker->addMonster("C1", m.get());
  MonsterData* entry = attacker->monsterListByID("C1");
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->m_creeps.size(), 1u);
  // The roster record points back at the live creep. The check makes sure the link exists before
  // the retreat is asked to cut it.
  ASSERT_EQ(entry->m_creeps.front().self.get(), m.get());
  m->_behaviour = Behaviour::Retreat;
  m->_atTarget = true;
  EXPECT_TRUE(m->tickBDeathRun());
  // Only the link is cleared; the record itself stays in the list. A record still pointing at the
  // creep would dangle once the creep is destroyed.
  EXPECT_EQ(entry->m_creeps.front().self.get(), nullptr);
}

TEST_F(CreepBehavioursTest, TurningToJuiceHasTheJuicerCountTheMonsterOnce) {
  RecordingJuicer& juicer = building<RecordingJuicer>(BASE::_buildingsAll(), "juicer", screen(100, 100), 9);
  GLOBAL::_bJuicer() = &juicer;
  auto m = creep("C1", "attack", screen(0, 0));
  m->changeModeJuice();
  // One entry means one call: changing the behaviour twice over or preparing again would add a
  // second.
  EXPECT_EQ(juicer.preps, std::vector<std::string>{"C1"});
  EXPECT_TRUE(juicer.blends.empty()) << "paid only on arrival";
}

TEST_F(CreepBehavioursTest, AJuicedWalkerIsBlendedAtOnceAndAFlierOnlyAfterItsDescent) {
  RecordingJuicer& juicer = building<RecordingJuicer>(BASE::_buildingsAll(), "juicer", screen(100, 100), 9);
  GLOBAL::_bJuicer() = &juicer;
  {
    SCOPED_TRACE("a walker");
    auto walker = creep("C1", "attack", screen(0, 0));
    walker->_behaviour = Behaviour::Juice;
    walker->_atTarget = true;
    // 250 of 1000 health is the quarter that has to arrive as the factor below.
    walker->setHealth(250);
    EXPECT_TRUE(walker->tickBDeathRun());
    ASSERT_EQ(juicer.blends.size(), 1u);
    EXPECT_EQ(juicer.blends[0].amount, 3) << "ceil(1000 / 400)";
    EXPECT_EQ(juicer.blends[0].id, "C1");
    EXPECT_EQ(juicer.blends[0].factor, 0.25) << "its health share";
  }
  SCOPED_TRACE("a flier");
  auto flier = creep("C9", "attack", screen(0, 0));
  flier->_behaviour = Behaviour::Juice;
  flier->_atTarget = true;
  flier->_altitude = 100;
  const double rest = flier->_graphicMC->y();
  // The first tick at the target only starts the descent. The flier is marked as dying but kept,
  // because the blend has to wait for the landing.
  EXPECT_FALSE(flier->tickBDeathRun());
  EXPECT_TRUE(flier->_dying);
  // Runs one step short of the 0.4 s, that is 31 of 32. Ticking after each step also shows that
  // later ticks do not start the descent afresh.
  for (std::int64_t i = 1; i < StepClock::stepsFor(0.4); ++i) {
    StepClock::step();
    ASSERT_FALSE(flier->tickBDeathRun()) << "step " << i;
  }
  // Still just the walker's blend from the first half, as both halves share one juicer.
  EXPECT_EQ(juicer.blends.size(), 1u);
  StepClock::step();
  // Screen y grows downward, so coming down from altitude 100 adds 100 to the sprite's y.
  EXPECT_DOUBLE_EQ(flier->_graphicMC->y(), rest + 100);
  EXPECT_TRUE(flier->juiceReady());
  EXPECT_TRUE(flier->tickBDeathRun());
  EXPECT_EQ(juicer.blends.size(), 2u);
}

TEST_F(CreepBehavioursTest, TheJuicerPaysTheMonstersGooAtItsLevelsRateTimesTheHealthShare) {
  struct Case {
    int level;
    double factor;
    std::int64_t goo;
  };
  // cResource 1000: 0.6, 0.8, 1.0 of it by level, rounded up.
  for (const Case& c : {Case{1, 1, 600}, Case{2, 0.5, 400}, Case{3, 0.3333, 334}}) {
    SCOPED_TRACE(c.level);
    BASE::_resources().amount(4).Set(0);
    // A high cap, so that the payment cannot be cut short, and a stock of 0 above, so that the
    // stock afterwards is the payment itself.
    BASE::_resources().cap(4) = 100000;
    BUILDING9 juicer;
    juicer._lvl.Set(c.level);
    // The two results come from different arguments: the 3 goes into the blend count, while the
    // goo comes from the creature's cResource. At level 3 that is 1000 * 1.0 * 0.3333 = 333.3,
    // rounded up to 334.
    juicer.Blend(3, "C1", c.factor);
    EXPECT_EQ(juicer._blend, 3);
    EXPECT_EQ(BASE::_resources().get(4), c.goo);
    EXPECT_EQ(juicer._stored.Get(), 0) << "a juicer is no harvester";
  }
}

TEST_F(CreepBehavioursTest, AFedCreepThrowsABitOfGoreForEachFourHundredGoo) {
  struct Case {
    double goo;
    int bits;
  };
  for (const Case& c : {Case{1000, 2}, Case{399, 0}, Case{1200, 3}}) {
    SCOPED_TRACE(c.goo);
    GIBLETS::Clear();
    auto m = creep("C1", "attack", screen(0, 0));
    // Set by hand, in place of the row's 1000. The division by 400 rounds down here, so 1000 gives
    // 2 bits and 399 gives none, whereas the juicer's amount for 1000 is rounded up to 3.
    m->_goo = static_cast<std::int32_t>(c.goo);
    m->_behaviour = Behaviour::Feed;
    m->_atTarget = true;
    const int before = GIBLETS::_tmpGibCount();
    EXPECT_TRUE(m->tickBDeathRun());
    EXPECT_EQ(GIBLETS::_tmpGibCount() - before, c.bits);
  }
}

// --- housing and the pen ---

TEST_F(CreepBehavioursTest, PenPointsLieInTheHousesPen) {
  const Point house{200, 300};
  for (int i = 0; i < 200; ++i) {
    const Point p = HOUSING::PointInHouse(house);
    // The pen point comes back as a screen point, so it is turned into flat units before it is
    // held against the house. For x from 200 the allowed span is 239 to 321.
    const Point back = GRID::FromISO(p.x, p.y);
    EXPECT_GE(back.x, house.x + 39);
    EXPECT_LE(back.x, house.x + 121);
    EXPECT_GE(back.y, house.y + 39);
    EXPECT_LE(back.y, house.y + 121);
  }
}

TEST_F(CreepBehavioursTest, APenCreepPicksNewPointsOnlyAfterFrame240AndWhileTheFrameRateIsAbove25) {
  struct Case {
    int fps;
    bool turns;
  };
  for (const Case& c : {Case{30, true}, Case{25, false}}) {
    SCOPED_TRACE(c.fps);
    GLOBAL::_fps() = c.fps;
    auto m = creep("C1", "pen", screen(0, 0));
    m->_targetCenter = {500, 500};
    int changes = 0, early = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
      m->_frameNumber = frame;
      // Holding the old pointer keeps its point alive, so a newly made point cannot get the same
      // address and pass for the old one.
      const PointPtr before = m->_targetPosition;
      EXPECT_FALSE(m->tickBPen());
      if (m->_targetPosition != before) (frame <= 240 ? early : changes)++;
    }
    EXPECT_EQ(early, 0);
    // Only whether the creep turned at all is checked, not how often. At exactly 25 frames a
    // second it must not turn, since the rate has to be above 25.
    EXPECT_EQ(changes > 0, c.turns) << changes;
    if (c.turns) {
      const Point back = GRID::FromISO(m->_targetPosition->x, m->_targetPosition->y);
      // The pen is placed from the target centre: 500 + 39 = 539 and 500 + 121 = 621.
      EXPECT_GE(back.x, 539);
      EXPECT_LE(back.x, 621);
      EXPECT_TRUE(m->_hasPath);
    }
  }
}

TEST_F(CreepBehavioursTest, AHousedCreepTurnsTowardItsPenPointsWithoutWalking) {
  auto m = creep("C1", "housing", screen(0, 0));
  answerPaths();
  m->_targetCenter = {500, 500};
  m->_waypoints.clear();
  // A copy of the creep's own position, so the movement code finds it already standing at its
  // target.
  m->_targetPosition = std::make_shared<Point>(*m->_tmpPoint);
  m->_atTarget = true;
  EXPECT_FALSE(m->tickBHousing());
  EXPECT_EQ(m->_behaviour, Behaviour::Pen);
  // Arriving in the housing turns the creep to the pen and queues a pen point at once, without
  // waiting for frame 240.
  ASSERT_EQ(m->_waypoints.size(), 1u) << "the pen point heads the waypoints";
  const Point at = *m->_tmpPoint;
  // Above 25, so the pen tick is free to pick new points during the loop.
  GLOBAL::_fps() = 40;
  // The first step drops the pen point; a new pen point chosen before that (a path flag with
  // a waypoint left) would rightly send it walking, so the pen ticks start after it.
  m->move();
  // Starts at the first frame on which a new point may be picked, and ticks and moves in turn, so
  // a point that caused a walk would show up in the position.
  for (int frame = 241; frame < 3000; ++frame) {
    m->_frameNumber = frame;
    m->tickBPen();
    m->move();
  }
  EXPECT_TRUE(m->_waypoints.empty()) << "dropped at once: it already stands at its target";
  EXPECT_EQ(*m->_tmpPoint, at);
}

TEST_F(CreepBehavioursTest, AHousedFlierLandsOverOnePointTwoSeconds) {
  auto m = creep("C9", "housing", screen(0, 0));
  m->_atTarget = true;
  m->_altitude = 100;
  const double rest = m->_graphicMC->y();
  m->tickBHousing();
  stepFor(1.2 - 0.0125);
  // The altitude is not lowered bit by bit: it still reads 100 one step before the end and drops
  // to 0 on the last step.
  EXPECT_EQ(m->_altitude, 100);
  StepClock::step();
  EXPECT_EQ(m->_altitude, 0);
  EXPECT_DOUBLE_EQ(m->_graphicMC->y(), rest + 100);
}

}  // namespace
}  // namespace qf
