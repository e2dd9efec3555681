// The catapult bombs on a yard without a server: the drop (wait, payment, the family used,
// the log, the running keys), the reach at launch, the shares each kind of building takes
// as the particles land on the battle-step clock, and putty's rage on the flung monsters.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ai/ResourceBomb.hpp"
#include "ai/ResourceBombs.hpp"
#include "attack/attack_fixture.hpp"
#include "buildings/BTOWER.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "shell/StepClock.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "yard/OpenNeighbours.hpp"

namespace qf::test {
namespace {

// Bombs are either armed and released with BombDrop, which charges the attacker, or launched
// without payment through Trigger or a ResourceBomb built by hand. Targets are gathered at launch;
// after that StepClock::step moves the battle on and ResourceBombs::Tick does the frame's work,
// until the bomb leaves _activeBombs. The stock is shared with GLOBAL::_attackersResources, so
// tests can both change and read what the attacker owns. SetUp seeds the random streams and
// rebuilds the bomb table, since a drop marks its whole family as used.
class CatapultBombs : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    showYard();
    BASE::_blockSave() = true;
    resetRandomStreams(11);
    GLOBAL::_attackersCatapult() = 3;
    // Twenty million of each covers even the 10,000,000 that pb3 costs, so a drop fails for want
    // of payment only where a test lowers the stock.
    stock = std::make_shared<HolderSet>(HolderSet{{"r1", 20000000.0}, {"r2", 20000000.0}, {"r3", 20000000.0}});
    GLOBAL::_attackersResources() = stock;
    ResourceBombs::Data();
  }
  void TearDown() override {
    // A test may end with bombs in flight, and this list is static, so they would otherwise carry
    // over into the next test.
    ResourceBombs::_activeBombs().clear();
    MAP::Clear();
    AttackTest::TearDown();
  }

  // A building of the type with plenty of health (it outlives every bomb).
  static BFOUNDATION& standing(int type, int level = 1) {
    BFOUNDATION& b = building(Json{{"t", type}, {"id", 100 + type}, {"X", 0}, {"Y", 0}, {"l", level}});
    // The health is far above the largest damage expected here, so the loss can be read as an
    // exact difference and is never cut off at zero.
    b.maxHealth = 1000000;
    b.health = 1000000;
    return b;
  }
  // Bombs are aimed at the building's middle, which lies _middle below its position on the screen.
  static Point centreOf(const BFOUNDATION& b) { return {b.x, b.y + b._middle}; }
  // Battle steps with the frame's work after every `perFrame` of them.
  static void steps(int n, int perFrame = 2) {
    // Counting from 1 puts a Tick after each full group of steps: 100 steps at the default of two
    // give 50 ticks.
    for (int i = 1; i <= n; ++i) {
      StepClock::step();
      if (i % perFrame == 0) ResourceBombs::Tick();
    }
  }
  // Long enough for the last twig or pebble particle (5.8 s) and its landing frames.
  static constexpr int kWholeFall = 500;

  std::shared_ptr<HolderSet> stock;
};

TEST_F(CatapultBombs, TheTableIsBuiltAfreshWithNothingUsed) {
  // Marks one entry by hand, so the rebuild has something to undo.
  ResourceBombs::_bombs()["tw1"].used = true;
  ResourceBombs::Data();
  ASSERT_EQ(ResourceBombs::_bombs().size(), 11u);
  for (const auto& [id, bomb] : ResourceBombs::_bombs()) EXPECT_FALSE(bomb.used) << id;
  const CatapultBomb& pu3 = ResourceBombs::_bombs()["pu3"];
  EXPECT_EQ(pu3.particles, 50);
  EXPECT_EQ(pu3.radius, 500);
  EXPECT_EQ(pu3.dropTarget, 3);
  EXPECT_EQ(pu3.speedlength, 40);
  EXPECT_EQ(pu3.description, "bomb_pu_description");
  const CatapultBomb& pb3 = ResourceBombs::_bombs()["pb3"];
  EXPECT_EQ(pb3.damage, 75000);
  EXPECT_EQ(pb3.cost, 10000000);
  EXPECT_EQ(pb3.col, 3);
  EXPECT_EQ(pb3.image, "bombbuttons/pebbles4.png");
  EXPECT_TRUE(pb3.description.empty());
}

TEST_F(CatapultBombs, ADropWaitsForTheNextGameSecondPaysOnceAndUsesUpTheFamily) {
  auto window = CATAPULTPOPUP::create();
  window->Setup(false);
  ResourceBombs::_bombid() = "tw0";
  ATTACK::reports().lines.clear();
  // Loot already pending for twigs stays pending beside the price.
  GLOBAL::_attackersDeltaResources().holders["r1"].Add(500);
  window->Fire();
  ASSERT_EQ(ResourceBombs::_state(), 1);
  ASSERT_TRUE(ATTACK::_dropZone());

  // The game clock has not moved since Fire, so this release is ignored: the ring stays up, no
  // bomb exists and the aim goes on.
  ResourceBombs::BombDrop();
  EXPECT_EQ(ResourceBombs::_state(), 1) << "chosen and released within one game second";
  EXPECT_TRUE(ATTACK::_dropZone());
  EXPECT_TRUE(ResourceBombs::_activeBombs().empty());

  GLOBAL::t() += 1;
  // Read before the drop, because the bomb takes the counter's present value as its key and the
  // next bomb gets the one after.
  const int key = ResourceBombs::bombcounter();
  ResourceBombs::BombDrop();
  EXPECT_EQ(ResourceBombs::_state(), 0);
  EXPECT_FALSE(ATTACK::_dropZone());
  ASSERT_EQ(ResourceBombs::_activeBombs().size(), 1u);
  EXPECT_TRUE(ResourceBombs::_activeBombs().contains(key));
  EXPECT_TRUE(ResourceBombs::launchedBomb());
  EXPECT_EQ(stock->get("r1"), 20000000 - 10000);
  // The price of 10000 is booked against the pending loot: 500 − 10000 = −9500. The pending change
  // may go negative.
  EXPECT_EQ(GLOBAL::_attackersDeltaResources().holders.get("r1"), 500 - 10000);
  EXPECT_TRUE(GLOBAL::_attackersDeltaResources().dirty);
  // Dropping tw0 uses up each bomb that is paid with the same resource, not just the one dropped.
  for (const auto& [id, bomb] : ResourceBombs::_bombs()) EXPECT_EQ(bomb.used, bomb.resource == 1) << id;
  ASSERT_TRUE(ATTACK::reports().lines.contains("bombtw0"));
  EXPECT_EQ(ATTACK::reports().lines["bombtw0"].text.find("<font color=\"#A800FF\">"), 0u);
  EXPECT_EQ(window->txtName()->text(), "Catapult");

  // The next bomb takes the next key; a used family cannot be armed again.
  ResourceBombs::_bombid() = "pb0";
  window->Fire();
  GLOBAL::t() += 1;
  ResourceBombs::BombDrop();
  EXPECT_TRUE(ResourceBombs::_activeBombs().contains(key + 1));
  ResourceBombs::_bombid() = "tw1";
  // The twig family went with the first drop, so Fire leaves the state at 0 for tw1 as well.
  window->Fire();
  EXPECT_EQ(ResourceBombs::_state(), 0);
}

TEST_F(CatapultBombs, ADropThatCannotBePaidEndsTheAimAndNothingFalls) {
  ResourceBombs::_bombid() = "pb1";
  // Armed directly, without the window, while the stock still covers the price. Lowering the stock
  // afterwards makes the refusal happen at the drop.
  ResourceBombs::BombAdd(ResourceBombs::_bombs()["pb1"]);
  (*stock)["r2"].Set(99999);
  ResourceBombs::BombDrop();
  EXPECT_EQ(ResourceBombs::_state(), 0);
  EXPECT_FALSE(ATTACK::_dropZone());
  EXPECT_TRUE(ResourceBombs::_activeBombs().empty());
  EXPECT_EQ(stock->get("r2"), 99999);
  EXPECT_FALSE(ResourceBombs::_bombs()["pb0"].used);
  EXPECT_FALSE(ResourceBombs::launchedBomb());
}

TEST_F(CatapultBombs, TheReachIsTheSumOfTheTwoSquaredEdgeDistances) {
  BFOUNDATION& b = standing(1);
  b._size = 64;
  const Point c = centreOf(b);
  struct Row {
    double dx, dy;
    bool reached;
  };
  // 100 × 100 < 100 × 100 + 16 × 16 beside it; straight below, the ellipses are 0.8 as tall.
  const Row rows[] = {{100, 0, true}, {-100, 0, true}, {102, 0, false}, {0, 80, true}, {0, 81, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
    // The targets are gathered in the constructor, so the reach can be read without a single step.
    ResourceBomb bomb(Point{c.x + row.dx, c.y + row.dy}, ResourceBombs::_bombs()["tw0"], 2);
    EXPECT_EQ(bomb.buildingTargets.size(), row.reached ? 1u : 0u);
  }
}

TEST_F(CatapultBombs, EachKindOfBuildingTakesItsShareOfTheLandingParticles) {
  struct Row {
    const char* name;
    int type, level;
    const char* bomb;
    bool jar;
    double taken;
  };
  // On the silo 45 × 3 = 135 a particle, so the 27000 stand for 200 landings. The wall under tw0
  // and the cage are reached as well and lose nothing, which is why the target count is checked
  // apart from the damage.
  const Row rows[] = {
      {"tw0 on a wall truncates to nothing", 17, 1, "tw0", false, 0},
      {"tw1 on a wall", 17, 1, "tw1", false, 400},
      {"tw0 on a cannon", 20, 1, "tw0", false, 1800},
      {"tw0 on a jarred cannon", 20, 1, "tw0", true, 0},
      {"tw0 on a monster bunker", 22, 1, "tw0", false, 1800},
      {"pb1 on a level-3 silo: 45 × 3 a particle", 6, 3, "pb1", false, 27000},
      {"tw0 on an ordinary building", 1, 1, "tw0", false, 2200},
      {"the champion cage is reached and takes nothing", 114, 1, "tw0", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Leaves the row's building alone in the yard, so exactly one target can be expected.
    InstanceManager::removeAll();
    BFOUNDATION& b = standing(row.type, row.level);
    if (row.jar) {
      auto& tower = dynamic_cast<BTOWER&>(b);
      tower.ApplyJar(1000000);
      // The jar does not hold at once; it needs battle steps before isJard turns true.
      steps(100);
      ASSERT_TRUE(tower.isJard());
    }
    const double before = b.health();
    ResourceBombs::Trigger(centreOf(b), ResourceBombs::_bombs()[row.bomb]);
    // Keys grow with each launch, so the last entry of the map is the newest bomb.
    ASSERT_EQ(ResourceBombs::_activeBombs().rbegin()->second->buildingTargets.size(), 1u);
    steps(kWholeFall);
    EXPECT_EQ(before - b.health(), row.taken);
    EXPECT_TRUE(ResourceBombs::_activeBombs().empty()) << "retired once every particle finished";
  }
}

TEST_F(CatapultBombs, TrapsDecorationsAndRuinsAreNoTargets) {
  const Json records[] = {Json{{"t", 24}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 1}},   // a trap
                          Json{{"t", 28}, {"id", 2}, {"X", 0}, {"Y", 0}, {"l", 1}}};  // a decoration
  for (const Json& r : records) building(r);
  BFOUNDATION& ruin = standing(1);
  ruin.health = 0;
  // Confirms that nothing but the three excluded kinds stands in the yard; otherwise the empty
  // target list would prove little.
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    ASSERT_TRUE(b->_class == "trap" || b->_class == "decoration" || b == &ruin) << b->_class;
  ResourceBomb bomb(centreOf(ruin), ResourceBombs::_bombs()["tw2"], 2);
  EXPECT_TRUE(bomb.buildingTargets.empty());
}

TEST_F(CatapultBombs, ALaunchLandsOnTheSameStepsWhateverTheFrameRate) {
  const auto landings = [&](int perFrame) {
    // Both runs start from the same seed and a single new building, so the frame rate is the one
    // thing that differs.
    resetRandomStreams(5);
    InstanceManager::removeAll();
    BFOUNDATION& b = standing(1);
    ResourceBombs::Trigger(centreOf(b), ResourceBombs::_bombs()["pb0"]);
    std::vector<std::pair<int, double>> hits;  // step, health
    double last = b.health();
    for (int i = 1; i <= kWholeFall; ++i) {
      StepClock::step();
      // Compared right after the step and before any Tick, so a hit is recorded at the step on
      // which it landed.
      if (b.health() != last) hits.emplace_back(i, last = b.health());
      if (i % perFrame == 0) ResourceBombs::Tick();
    }
    return hits;
  };
  const auto atTwo = landings(2), atEight = landings(8);
  // Guards the comparison below, which two nearly empty lists would also pass.
  ASSERT_GT(atTwo.size(), 50u);
  EXPECT_EQ(atTwo, atEight);
  EXPECT_LE(atTwo.back().first, StepClock::stepsFor(5.8) + 1) << "the last lands within 5.8 s";
  EXPECT_GE(atTwo.front().first, StepClock::stepsFor(1.3)) << "none lands before its second's wait and 0.3 s";
}

TEST_F(CatapultBombs, PuttyEnragesTheVisibleFlungMonstersUnderItOnce) {
  // Drop at the yard's origin; a yard step of d along x is the screen step (d, d / 2).
  const auto at = [](double d) { return Point{d, d / 2}; };
  // 74 lies within the putty's reach along this axis and 76 beyond it, so the pair closes in on
  // the edge from both sides.
  MonsterBase* inside = CREEPS::Spawn("C1", MAP::_CREEPSMC(), "bounce", at(74), 0);
  MonsterBase* outside = CREEPS::Spawn("C1", MAP::_CREEPSMC(), "bounce", at(76), 0);
  MonsterBase* burrowed = CREEPS::Spawn("C1", MAP::_CREEPSMC(), "bounce", at(-40), 0);
  ASSERT_TRUE(inside && outside && burrowed);
  ResourceBombs::Trigger(Point{0, 0}, ResourceBombs::_bombs()["pu0"]);
  ResourceBomb& bomb = *ResourceBombs::_activeBombs().rbegin()->second;
  // The near monster and the burrowed one, which is still visible at launch.
  EXPECT_EQ(bomb.monsterTargets.size(), 2u);
  EXPECT_EQ(bomb.dpp, 0);
  // Hidden after the launch, so it is already a target and the rage must be withheld when the
  // putty lands.
  burrowed->_visible = false;
  MonsterBase* late = CREEPS::Spawn("C1", MAP::_CREEPSMC(), "bounce", at(0), 0);
  steps(StepClock::stepsFor(1.9));
  EXPECT_TRUE(inside->getComponentByName("PuttyBombEnrage"));
  EXPECT_FALSE(outside->getComponentByName("PuttyBombEnrage"));
  EXPECT_FALSE(burrowed->getComponentByName("PuttyBombEnrage")) << "underground while the putty fell";
  EXPECT_FALSE(late->getComponentByName("PuttyBombEnrage")) << "targets are fixed at launch";
  int rages = 0;
  for (const ComponentPtr& c : inside->_components) rages += inside->getComponentByName("PuttyBombEnrage") == c.get();
  EXPECT_EQ(rages, 1) << "later particles add nothing";
}

TEST_F(CatapultBombs, ABombStillFallingAtTheNextLoadFinishesWithoutEffectThere) {
  BFOUNDATION& b = standing(1);
  ResourceBombs::Trigger(centreOf(b), ResourceBombs::_bombs()["tw1"]);
  steps(2);
  // The building object stays the same, so its unchanged health is owed to the new epoch alone.
  ++BASE::state().yardEpoch;  // the next yard
  const double before = b.health();
  steps(kWholeFall);
  EXPECT_EQ(b.health(), before);
  EXPECT_TRUE(ResourceBombs::_activeBombs().empty()) << "it still finishes and retires";
}

TEST_F(CatapultBombs, TheLastBombFinishingAtHomeStartsTheRepairs) {
  BFOUNDATION& b = standing(1);
  ResourceBombs::Trigger(centreOf(b), ResourceBombs::_bombs()["tw0"]);
  // Switched after the launch, so the bomb finishes while the yard is in build mode, which is what
  // starts the repairs.
  GLOBAL::setMode("build");
  CallTrace::state().on = true;
  steps(kWholeFall);
  EXPECT_TRUE(ResourceBombs::_activeBombs().empty());
  EXPECT_LT(b.health(), b.maxHealth());
  EXPECT_NE(b._repairing, 0) << "a damaged building starts its repair";
  const auto& calls = CallTrace::state().calls;
  // Many particles land, but the call comes once, at the end of the last bomb.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "MARKETING.Show catapult"), 1);
}

}  // namespace
}  // namespace qf::test
