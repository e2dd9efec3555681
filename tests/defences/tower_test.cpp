// Towers against attacking monsters: the shot's damage, the fire cadence and the search
// after a kill, the priorities, the monsters each kind finds, the altitude range, a level past
// the stat rows, the jar on a tower, the cannon's splash, and the build-mode range ellipse and
// window lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "buildings/brag_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/sprite.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/SPRITES.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "siege/weapons/Jars.hpp"
#include "tower_fixture.hpp"

namespace qf {
namespace {

// The footprint centre of a tower whose clip stands at (0, 0), in screen units.
constexpr Point kTowerCentre{0, 35};
// A screen point `d` flat units east-south-east of the centre (screen (d, d / 2) is d away).
Point towerReach(double d, double across = 0) { return {kTowerCentre.x + d - across, kTowerCentre.y + d / 2 + across / 2}; }

// One entry in the log of a LoggedTower, pairing the time of a shot with what it left of the jar.
struct TowerShot {
  int step;
  long long jar;  // the jar's health after the shot; -1 without a jar
};

// A tower kind that notes the step and the jar's health of every shot it makes.
template <class Kind>
class LoggedTower : public Kind {
 public:
  // The real shot goes first, so the jar's health is read after the shot has worn it down. A shot
  // that leaves the tower without a jar is logged as -1.
  void Fire(IAttackable* target) override {
    Kind::Fire(target);
    shots.push_back({*clock, this->_jarHealth ? static_cast<long long>(this->_jarHealth->Get()) : -1});
  }
  // Points at the fixture's running step number. It has to be set before the first shot, because
  // Fire reads through it unchecked; logged() does so right after making the tower.
  const int* clock = nullptr;
  std::vector<TowerShot> shots;
};

// Adds a step counter and shot logging to the tower fixture. Tests that compare exact steps go
// through run(), which keeps the counter in line with the battle; the others call battle()
// directly, which leaves the counter alone.
class TowerCombatTest : public test::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    SPRITES::SetupSprite(Jars::JAR_GRAPHIC);
  }
  // The yard type is set before the property table, which is set up again for that yard. Towers
  // read their records while being made, so this has to come before the tower is created.
  static void useYard(std::uint32_t type) {
    BASE::yardType() = type;
    GLOBAL::SetBuildingProps();
  }
  template <class Kind>
  LoggedTower<Kind>& logged(int level) {
    auto& t = tower<LoggedTower<Kind>>(level);
    t.clock = &stepNumber;
    return t;
  }
  // Steps with their running number (1 for the first step of the test).
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      // Raised before the step runs, so a shot fired during the first step is logged as step 1 and
      // not 0.
      ++stepNumber;
      battle(1);
    }
  }
  static std::vector<int> stepsOf(const std::vector<TowerShot>& shots) {
    std::vector<int> out;
    for (const auto& s : shots) out.push_back(s.step);
    return out;
  }
  int stepNumber = 0;
};

// Half health gives three quarters of the damage and overdrive multiplies by 1.25. Both together
// give 100 x 0.75 x 1.25 = 93.75, which is cut to 93.
TEST_F(TowerCombatTest, AShotHitsWithTheDamageTimesTheHealthAndOverdriveFactors) {
  BTOWER& sniper = towerOfType(21, 1);  // damage 100
  ASSERT_EQ(sniper.damage(), 100);
  struct Case {
    const char* what;
    double health;
    bool overdrive;
    int hit;
  };
  const Case cases[] = {
      {"full health", 1000, false, 100},
      {"half health", 500, false, 75},
      {"full health under overdrive", 1000, true, 125},
      {"half health under overdrive", 500, true, 93},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sniper.setHealth(c.health);
    // Overdrive is a timestamp and not a flag: the current time counts as active and 0 as off.
    GLOBAL::_towerOverdrive().Set(c.overdrive ? static_cast<double>(GLOBAL::Timestamp()) : 0);
    EXPECT_EQ(sniper.shotDamage(), c.hit);
  }

  // The shell carries it to the monster: a tower at half health deals 75.
  sniper.setHealth(500);
  // The last case left overdrive on, which would turn the expected 75 into 93.
  GLOBAL::_towerOverdrive().Set(0);
  test::TowerPrey& m = prey(towerReach(100));
  battle(80 + 30);  // the first search after the rate, the shot 30 steps on
  EXPECT_EQ(m.dealt, 0) << "the shell is still in flight";
  battle(40);
  EXPECT_EQ(m.dealt, -75);
}

// At rate 40 the first search comes at step 40 and the shot 30 steps later, at 70, then one at
// 150. The target dies after step 150, which the tower notices only when the next shot is due, at
// 230; that search leads to shots at 260 and 340. With 160 attackers the delay after a search is
// 40 steps, giving 80, 160, 280 and 360.
TEST_F(TowerCombatTest, ATowerFiresEveryRateTimesTwoStepsAndSearchesAgainAtTheExpiryAfterAKill) {
  struct Case {
    const char* what;
    int attackers;
    int firstShot, shotAfterKill;
  };
  const Case cases[] = {
      {"a few attackers", 10, 40 + 30, 70 + 160 + 30},
      {"160 attackers: every search ten steps more", 160, 40 + 40, 80 + 160 + 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tower and monsters of the case before are removed, as they would go on fighting in this
    // one. The step number restarts too, because the expected steps count from the making of the
    // tower.
    towers.clear();
    monsters.clear();
    stepNumber = 0;
    // Only the counter is set; two real monsters are enough, since the longer delay depends on
    // this number.
    CREEPS::_creepCount() = c.attackers;
    auto& cannon = logged<BUILDING20>(1);  // rate 40
    ASSERT_EQ(cannon._rate, 40);
    EXPECT_EQ(cannon._fireTick, 40) << "the first search comes the rate's steps in";
    test::TowerPrey& first = prey(towerReach(100));
    test::TowerPrey& second = prey(towerReach(140));
    run(c.firstShot + 80);
    // The search, a shot after its delay, and one every 80 steps while the target lives.
    EXPECT_EQ(stepsOf(cannon.shots), (std::vector<int>{c.firstShot, c.firstShot + 80}));
    ASSERT_EQ(cannon._targetCreeps.size(), 1u);
    EXPECT_EQ(cannon._targetCreeps[0].creep.get(), &first);
    first.setHealth(0);
    // Runs from the current step to the expected shot and 80 steps past it, so that the regular
    // spacing after the new search is checked as well.
    run(c.shotAfterKill - stepNumber + 80);
    // The shot due 80 steps on finds its target dead: the search comes then, the shot after it.
    EXPECT_EQ(stepsOf(cannon.shots),
              (std::vector<int>{c.firstShot, c.firstShot + 80, c.shotAfterKill, c.shotAfterKill + 80}));
    EXPECT_EQ(cannon._targetCreeps[0].creep.get(), &second);
    // The second monster stands 40 from the first, beyond the splash of 30, so its damage comes
    // from shots aimed at it.
    EXPECT_LT(second.dealt, 0);
  }
  // The counter is global, so it is put back for whatever runs next.
  CREEPS::_creepCount() = 0;
}

TEST_F(TowerCombatTest, ASearchOrdersByItsPriorityAndOneThatFindsNothingKeepsTheOldList) {
  BUILDING21& sniper = tower<BUILDING21>(1);
  test::TowerPrey& fifty = prey(towerReach(100), 100);
  test::TowerPrey& twenty = prey(towerReach(200), 100);
  test::TowerPrey& eighty = prey(towerReach(50), 100);
  // Only the current health is lowered; the maximum stays 100 for all three.
  fifty.setHealth(50);
  twenty.setHealth(20);
  eighty.setHealth(80);
  struct Case {
    int priority;
    std::vector<const MonsterBase*> order;
  };
  const Case cases[] = {
      {1, {&eighty, &fifty, &twenty}},  // nearest first
      {2, {&twenty, &fifty, &eighty}},  // farthest first
      {3, {&eighty, &fifty, &twenty}},  // most health first
      {4, {&twenty, &fifty, &eighty}},  // least health first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.priority);
    // Room for three targets, so the whole order can be compared and nobody is cut off.
    sniper.FindTargets(3, c.priority);
    ASSERT_TRUE(sniper._hasTargets);
    std::vector<const MonsterBase*> order;
    for (const auto& t : sniper._targetCreeps) order.push_back(t.creep.get());
    EXPECT_EQ(order, c.order);
  }
  sniper.FindTargets(1, 4);
  ASSERT_EQ(sniper._targetCreeps.size(), 1u) << "the search keeps its maximum";

  // Everyone gone out of range: the list stays, the tower does not turn.
  sniper.Rotate();
  // The turret has just been turned to the one listed target, so this is the facing that must
  // survive the empty search.
  const int facing = sniper._animTick;
  // 400 is past the sniper's range of 300 and on the opposite side, so a turn toward the monsters
  // would change the frame.
  for (test::TowerPrey* m : {&fifty, &twenty, &eighty}) moveTo(*m, towerReach(-400));
  sniper.FindTargets(1, 1);
  // The flag, not the list's size, tells whether the last search found anybody: the list still
  // holds its old entry.
  EXPECT_FALSE(sniper._hasTargets);
  ASSERT_EQ(sniper._targetCreeps.size(), 1u);
  EXPECT_EQ(sniper._targetCreeps[0].creep.get(), &twenty);
  // Long enough for the tower's own searches at rate 80 to come round, and these must not turn it
  // either.
  battle(200);
  EXPECT_EQ(sniper._animTick, facing);
}

// One frame covers 360 / 32 = 11.25 degrees, and both the degrees and the frame are cut, not
// rounded. South is 89 / 11.25 = 7.9, so frame 7. South-east falls just short of 45 and is cut to
// 44, so frame 3 and not 4. At (100, -10) the angle of -5.7 is cut to -5, becomes 355 and gives
// frame 31.
TEST_F(TowerCombatTest, TheTurretTurnsToOneOf32FramesTowardItsFirstTarget) {
  struct Case {
    const char* what;
    Point flat;  // from the footprint's centre
    int frame;
  };
  // Radians become degrees by 57.2957795, a hair short: due south is 89.99... degrees, cut to 89.
  const Case cases[] = {
      {"east", {100, 0}, 0},
      {"south", {0, 100}, 7},
      {"west", {-100, 0}, 15},
      {"north: -89 degrees and 360", {0, -100}, 24},
      {"south-east", {100, 100}, 3},
      {"south-south-east", {50, 100}, 5},
      {"just north of east: the degrees are cut toward zero", {100, -1}, 0},
      {"north of east by five degrees and more", {100, -10}, 31},
  };
  BUILDING21& sniper = tower<BUILDING21>(1);
  test::TowerPrey& m = prey(towerReach(100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moveTo(m, towerReach(c.flat.x, c.flat.y));
    // The search comes before the turn because Rotate faces the first entry of the target list.
    sniper.FindTargets(1, 1);
    ASSERT_TRUE(sniper._hasTargets);
    sniper.Rotate();
    EXPECT_EQ(sniper._animTick, c.frame);
  }
}

TEST_F(TowerCombatTest, EachKindFindsOnlyTheMonstersItSearchesFor) {
  struct Case {
    int type;
    std::uint32_t yard;
    bool ground, flier;
  };
  const Case cases[] = {
      {20, EnumYardType::MAIN_YARD, true, false},      // cannon
      {21, EnumYardType::MAIN_YARD, true, true},       // sniper
      {130, EnumYardType::ASHDEEP_YARD, true, false},  // Ashdeep cannon
      {132, EnumYardType::MAIN_YARD, true, true},      // magma tower
  };
  test::TowerPrey& walker = prey(towerReach(60));
  test::TowerPrey& flier = prey(towerReach(70), 1000, Targeting::k_TARGETS_FLYING);
  // It counts as a ground monster too, so being invisible is the only thing that keeps it out of
  // the searches.
  test::TowerPrey& invisible = prey(towerReach(80), 1000, Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    useYard(c.yard);
    BTOWER& t = towerOfType(c.type, 1);
    // The limit of 10 is above the three monsters present, so one that is absent was refused for
    // its kind and not for lack of room.
    t.FindTargets(10, 1);
    std::vector<const MonsterBase*> found;
    for (const auto& r : t._targetCreeps) found.push_back(r.creep.get());
    const auto has = [&](const MonsterBase* m) { return std::find(found.begin(), found.end(), m) != found.end(); };
    EXPECT_EQ(has(&walker), c.ground);
    EXPECT_EQ(has(&flier), c.flier);
    EXPECT_FALSE(has(&invisible)) << "no tower search finds an invisible monster";
  }
}

// A height of 150 turns 300 into 360, a factor of 1.2, and a height of 90 leaves the range as it
// is instead of shrinking it. The main yard ignores the same high cell.
TEST_F(TowerCombatTest, OnASecondGenerationOutpostTheCellsHeightScalesTheRange) {
  struct Case {
    const char* what;
    std::uint32_t yard;
    double height;
    int range;
  };
  const Case cases[] = {
      {"an outpost on a high cell", EnumYardType::OUTPOST, 150, 360},
      {"an outpost on a cell below 100", EnumYardType::OUTPOST, 90, 300},
      {"the main yard", EnumYardType::MAIN_YARD, 150, 300},
  };
  MapRoomManager::instance().setMapRoomVersion(2);
  PlainMapRoomCell cell;
  // The global points at a local object, so it is cleared at the end of the test before the cell
  // goes away.
  GLOBAL::_currentCell() = &cell;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useYard(c.yard);
    cell._cellHeight = c.height;
    // Checked twice: once on the calculation alone, and once on a new tower, which shows that
    // making a tower applies it to the record's range.
    EXPECT_EQ(BTOWER::AdjustTowerRange(&cell, 300), c.range);
    EXPECT_EQ(towerOfType(21, 1)._range, c.range) << "the sniper's 300 of level 1";
  }
  GLOBAL::_currentCell() = nullptr;
}

TEST_F(TowerCombatTest, ALevelPastTheStatRowsReadsTheLastRowAndSaysSo) {
  std::vector<std::string> lines;
  // The sink is in place before the tower is made, because the line is written while the tower
  // reads its stats. It refers to a local vector and is therefore removed at the end.
  LOGGER::localSinks().file = [&](const std::string& line) { lines.push_back(line); };
  BTOWER& cannon = towerOfType(20, 12);  // ten rows
  // These are the values of the tenth row, the last one, although the tower stays at level 12.
  EXPECT_EQ(cannon._range, 250);
  EXPECT_EQ(cannon.damage(), 200);
  EXPECT_EQ(cannon._splash, 75);
  EXPECT_EQ(cannon._fireTick, 40);
  const bool said = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("ILLEGAL TOWER LEVEL Type: 20 Level: 12") != std::string::npos;
  });
  EXPECT_TRUE(said);
  LOGGER::localSinks().file = nullptr;
}

// --- the jar ---

TEST_F(TowerCombatTest, AJarredTowersShotsGoIntoItsJarByItsKindsShare) {
  // Damage 100 at full health; the monster comes once the jar has landed.
  const auto perShot = [&](auto& t) {
    // A round damage at full health lets the share be read straight from the jar: 600 is six times
    // the damage, 100 is once.
    t.damageProperty->setValue(100);
    t.ApplyJar(2000);
    run(80);  // the fall
    EXPECT_TRUE(t.isJard());
    // The monster arrives after the fall, so the shots that follow are fired with the jar already
    // in place.
    test::TowerPrey& m = prey(towerReach(100));
    const std::size_t before = t.shots.size();
    const double dealt = m.dealt;
    run(200);
    EXPECT_GT(t.shots.size(), before);
    std::vector<long long> taken;
    long long last = 2000;
    // Each shot's share is the drop from the jar's health after the shot before it, starting at
    // 2000. For the cannon, 2000 then 1400 then 800 gives 600 each time. An entry of -1 means that
    // the jar is gone, and the reading stops.
    for (std::size_t i = before; i < t.shots.size(); ++i) {
      if (t.shots[i].jar < 0) break;
      taken.push_back(last - t.shots[i].jar);
      last = t.shots[i].jar;
    }
    // The first part is what the jar lost per shot, the second the monster's change in health,
    // which is negative if it was hurt.
    return std::make_pair(taken, m.dealt - dealt);
  };
  {
    SCOPED_TRACE("cannon");
    auto [taken, dealt] = perShot(logged<BUILDING20>(1));
    ASSERT_FALSE(taken.empty());
    for (long long t : taken) EXPECT_EQ(t, 600);
    EXPECT_EQ(dealt, 0) << "no shell flies from a jarred cannon";
  }
  towers.clear();  // a broken jar would let the cannon shoot again
  monsters.clear();
  {
    SCOPED_TRACE("sniper");
    auto [taken, dealt] = perShot(logged<BUILDING21>(1));
    ASSERT_FALSE(taken.empty());
    for (long long t : taken) EXPECT_EQ(t, 100);
    EXPECT_EQ(dealt, 0);
  }
  towers.clear();
  monsters.clear();
  {
    SCOPED_TRACE("Ashdeep cannon");
    // The yard is switched before the tower is made, so that the tower reads its record from that
    // yard's table.
    useYard(EnumYardType::ASHDEEP_YARD);
    auto& ashdeep = logged<ASHDEEP_CANNON_TOWER>(1);
    auto [taken, dealt] = perShot(ashdeep);
    for (long long t : taken) EXPECT_EQ(t, 0);
    EXPECT_LT(dealt, 0) << "it keeps hurting monsters";
    EXPECT_TRUE(ashdeep.isJard()) << "and never wears its jar down";
  }
}

// The tower passes through three states: falling, when isJard is still false; jarred; and
// breaking, when isJard is false again but the animation remains. A check that relied on isJard
// alone would miss the first and the last.
TEST_F(TowerCombatTest, AJarredTowerIsUntargetableFromTheFallsStartToTheBreaksEnd) {
  auto& cannon = logged<BUILDING20>(1);
  cannon.damageProperty->setValue(100);
  prey(towerReach(100));
  ASSERT_TRUE(cannon.isTargetable());
  cannon.ApplyJar(2000);
  EXPECT_FALSE(cannon.isTargetable()) << "falling";
  EXPECT_FALSE(cannon.isJard());
  run(80);
  EXPECT_TRUE(cannon.isJard());
  EXPECT_FALSE(cannon.isTargetable());
  // 600 a shot: the fourth shot breaks the 2000 jar.
  while (cannon.isJard() && stepNumber < 1000) run(1);
  ASSERT_FALSE(cannon.isJard());
  ASSERT_TRUE(cannon._jarAnimation);
  int breakSteps = 0;
  // The bound keeps an animation that never ends from hanging the test.
  while (cannon._jarAnimation && breakSteps < 100) {
    EXPECT_FALSE(cannon.isTargetable()) << "the break is still playing";
    run(1);
    ++breakSteps;
  }
  EXPECT_TRUE(cannon.isTargetable());
  EXPECT_GT(breakSteps, 15) << "one break frame per step";
}

TEST_F(TowerCombatTest, ACannonsSplashHitsAnInvisibleMonsterItNeverAimedAt) {
  BUILDING20& cannon = tower<BUILDING20>(1);  // splash 30
  test::TowerPrey& seen = prey(towerReach(100));
  // Ten flat units from the visible monster, well inside the splash of 30.
  test::TowerPrey& unseen = prey(towerReach(100, 10), 100000, Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE);
  battle(70);  // the search and the first shot
  ASSERT_EQ(cannon._targetCreeps.size(), 1u);
  EXPECT_EQ(cannon._targetCreeps[0].creep.get(), &seen);
  // At rate 40 the first shot leaves at step 70 and the next not before step 150. The battle stops
  // at 140, so both monsters are hurt by a single shell.
  battle(70);
  EXPECT_LT(seen.dealt, 0);
  EXPECT_LT(unseen.dealt, 0);
}

// The magma tower's homing fireball flies to the monster it aimed at and hurts it.
TEST_F(TowerCombatTest, AMagmaTowersShotReachesTheMonsterItAimsAt) {
  // The returned reference is not needed: the fixture keeps the tower in its list, and battle()
  // ticks it from there.
  towerOfType(132, 1);
  test::TowerPrey& m = prey(towerReach(100));
  bool magmaInFlight = false;
  // Ends at the first damage; the 400 steps only bound a shot that never arrives.
  for (int i = 0; i < 400 && m.dealt == 0; ++i) {
    battle(1);
    // The live shots are looked at after every step, because a shot that has landed can no longer
    // be seen. Once a magma shot has been found, the flag stays set.
    FIREBALLS::state().pass([&](const FIREBALL& shot) { magmaInFlight = magmaInFlight || shot._type == FIREBALL::TYPE_MAGMA; });
  }
  EXPECT_TRUE(magmaInFlight) << "the tower fired its magma";
  EXPECT_LT(m.dealt, 0) << "the shot reached the monster";
}

// --- build mode ---

TEST_F(TowerCombatTest, HoveringShowsTheRangeEllipseInBuildModeOnly) {
  BTOWER& cannon = towerOfType(20, 1);  // range 160
  Event over(events::kMouseOver), out(events::kMouseOut);
  struct Case {
    const char* mode;
    bool shown;
  };
  for (const Case& c : {Case{"attack", false}, Case{"build", true}}) {
    SCOPED_TRACE(c.mode);
    GLOBAL::setMode(c.mode);
    cannon.Over(over);
    clock->advance(240);
    GLOBAL::timers().poll();
    EXPECT_FALSE(cannon.rangeGraphic()) << "a quarter second first";
    clock->advance(20);
    GLOBAL::timers().poll();
    ASSERT_EQ(static_cast<bool>(cannon.rangeGraphic()), c.shown);
    if (!c.shown) continue;
    const Rect drawn = cannon.rangeGraphic()->graphics().bounds();
    EXPECT_NEAR(drawn.width, 160 * 2.8, 2);
    EXPECT_NEAR(drawn.height, 160 * 1.2, 2);
    // Leaving the tower takes the ellipse away at once, without another poll.
    cannon.Out(out);
    EXPECT_FALSE(cannon.rangeGraphic());
  }
}

// Damage is listed per second, not per shot, which is why the sniper's 100 and 210 at rate 80
// appear as 50 and 105. A stat that the next level does not improve gets no line, so the sniper's
// text has no explosion line.
TEST_F(TowerCombatTest, TheWindowListsWhatTheNextLevelImproves) {
  test::useEnglish();
  KEYS::_setup() = true;
  BTOWER& cannon = towerOfType(20, 1);
  cannon.Description();
  // Every line ends in its own break, so the expected text is a plain joining of lines and their
  // order counts: range, damage, explosion.
  const auto line = [](const char* key, const char* from, const char* to) {
    return test::english(key, {{"v1", from}, {"v2", to}}) + "<br>";
  };
  EXPECT_EQ(cannon._upgradeDescription, line("bdg_tower_rangeupgrade", "160", "170") +
                                            line("bdg_tower_damageupgrade", "20", "40") +
                                            line("bdg_tower_explosionupgrade", "30", "35"));
  BTOWER& sniper = towerOfType(21, 1);  // damage 100 to 210 at rate 80: 50 to 105 a second
  sniper.Description();
  EXPECT_EQ(sniper._upgradeDescription,
            line("bdg_tower_rangeupgrade", "300", "308") + line("bdg_tower_damageupgrade", "50", "105"));
  // Level 10 is the last of the cannon's ten rows, so there is no next level to compare with.
  BTOWER& top = towerOfType(20, 10);
  top.Description();
  EXPECT_EQ(top._upgradeDescription, "");
}

TEST_F(TowerCombatTest, AnUpgradeInBuildModeBragsUnlessTheTowerBelongsToTheRealm) {
  auto page = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(page);
  test::useEnglish();
  KEYS::_setup() = true;
  struct Case {
    const char* what;
    const char* mode;
    int type;
    bool brags;
  };
  const Case cases[] = {
      {"a sniper at home", "build", 21, true},
      {"a sniper in an attack", "attack", 21, false},
      {"a magma tower on the surface", "build", 132, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::setMode(c.mode);
    BTOWER& t = towerOfType(c.type, 1);
    // The upgrade raises the level and reads the new row whatever the mode or the kind; only the
    // window depends on them. The level and range are therefore checked before the cases without a
    // window are skipped.
    t.Upgraded();
    EXPECT_EQ(t._lvl.Get(), 2);
    EXPECT_EQ(t._range, c.type == 21 ? 308 : 190) << "the new level's stats";
    std::vector<std::shared_ptr<YardWindow>> shown;
    for (const auto& d : test::popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) shown.push_back(w);
    // A fatal check, because the code below reads the first window and must not run when there is
    // none.
    ASSERT_EQ(shown.size(), c.brags ? 1u : 0u);
    if (!c.brags) continue;
    EXPECT_EQ(shown[0]->title, "<b>" + test::english("pop_tupgraded_title", {{"v1", "Sniper Tower"}, {"v2", "2"}}) + "</b>");
    test::pressBrag(*shown[0], *page, test::english("btn_brag"),
                    value::Json::array({"sendFeed", value::Json::array({"build-#b_snipertower#",
                                                                        test::english("pop_tupgraded_streamtitle",
                                                                                      {{"v1", "2"}, {"v2", "Sniper Tower"}}),
                                                                        test::english("pop_tupgraded_streambody"),
                                                                        "build-sniper.png"})}));
  }
}

TEST_F(TowerCombatTest, AMagmaTowerLoadsAsItsOwnTypeAndIsTheYardsTower) {
  BTOWER& magma = towerOfType(132, 1);
  // The record carries type 21, but the tower keeps 132 and takes the rate of its own kind, 20,
  // with the countdown starting from that rate.
  magma.Setup(value::Json{{"t", 21}, {"id", 7}, {"X", 0}, {"Y", 0}, {"l", 3}});
  EXPECT_EQ(magma._type, 132);
  EXPECT_EQ(magma._rate, 20);
  EXPECT_EQ(magma._fireTick, 20);
  EXPECT_EQ(GLOBAL::_bTower().get(), &magma);
  // Recycling the tower has to clear the yard's reference to it, or the yard would still name a
  // tower it no longer has.
  magma.RecycleC();
  EXPECT_FALSE(GLOBAL::_bTower());
}

}  // namespace
}  // namespace qf
