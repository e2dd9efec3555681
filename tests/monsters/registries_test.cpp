/*
 * Exercises the two monster registries, CREEPS for attackers and CREATURES for the player's own
 * yard. A spawn looks up the creature's row, builds its class, files the monster under a rising
 * id, raises the count and announces it with a CreepEvent; Tick then runs the filed monsters and
 * lets the dead go. Removal from a registry doesn't end a monster's life: it stays readable until
 * MonsterArena starts a new yard. Champions take a separate path through player records and a
 * guardian list. Many expectations name exact ids, so the order and number of spawns in a test
 * matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/DummyTarget.hpp"
#include "monsters/MonsterArena.hpp"
#include "registry_fixture.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "shell/debug/Console.hpp"
#include "shell/events/CreepEvent.hpp"

namespace qf {
namespace {

// Runs an action in its monster's tick.
struct OnTick : Component {
  std::function<void()> action;
  int ticks = 0;
  void tick(std::int32_t) override {
    // Counted before the action runs, so the count includes the tick in progress.
    ++ticks;
    // Plain counters have no action, and calling an empty std::function would throw.
    if (action) action();
  }
};

class RegistriesTest : public test::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // An attacker's stats are read at its academy level, so C1 has 100 health here unless a
    // strength changes it.
    for (const char* id : {"C1", "C2", "C3"}) attacker->m_upgrades[id].level = 1;
  }
  static MonsterBase* flung(const std::string& id = "C1", Point at = {0, 0}) {
    return CREEPS::Spawn(id, nullptr, "wander", at, 0);
  }
  // The test shares ownership of the component, so its count can be read without going through the
  // monster.
  static std::shared_ptr<OnTick> counter(MonsterBase* m) {
    auto c = std::make_shared<OnTick>();
    m->addComponent(c);
    return c;
  }
  // Keeps the registry's own order, so a comparison checks both who is filed and in which order.
  static std::vector<int> ids(const MonsterRegistry& r) {
    std::vector<int> out;
    for (const auto& [id, m] : r) out.push_back(id);
    return out;
  }
  // Makes a champion without spawning it: the arena owns it, and no registry, count or guardian
  // list knows of it until the test adds it.
  static ChampionBase* listed(int type) {
    ChampionArgs args;
    args.type = type;
    return MonsterArena::instance().adopt(std::make_unique<ChampionBase>(args));
  }
};

TEST_F(RegistriesTest, AnIdWithoutARowSpawnsNoneAndMovesNoCounter) {
  // Both registries have to behave alike, so the same steps run against each.
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "own yard" : "attackers");
    auto spawn = [own](const std::string& id) {
      return own ? CREATURES::Spawn(id, nullptr, "pen", {0, 0}, 0) : CREEPS::Spawn(id, nullptr, "wander", {0, 0}, 0);
    };
    const MonsterRegistry& registry = own ? CREATURES::_creatures() : CREEPS::_creeps();
    // Held by reference, so the later checks see the current count.
    const int& count = own ? CREATURES::_creatureCount() : CREEPS::_creepCount();
    ASSERT_TRUE(spawn("C1"));
    // The failed spawn uses up no id: C1 took 1 and the next good spawn gets 2.
    EXPECT_EQ(spawn("C77"), nullptr);
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(spawn("C2"));
    EXPECT_EQ(ids(registry), (std::vector<int>{1, 2})) << "the next spawn takes the next id";
    EXPECT_EQ(count, 2);
  }
  // Still two after both passes, so the own-yard spawns didn't enter the attackers' list.
  EXPECT_EQ(CREEPS::m_attackingCreeps().size(), 2u);
}

TEST_F(RegistriesTest, IdsGoOnRisingAfterClear) {
  flung();
  flung();
  CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  CREEPS::Clear();
  CREATURES::Clear();
  EXPECT_TRUE(CREEPS::_creeps().empty());
  EXPECT_EQ(CREEPS::_creepCount(), 0);
  EXPECT_TRUE(CREEPS::m_attackingCreeps().empty());
  // Each registry numbers on its own: after attackers 1 and 2 comes 3, after own creature 1 comes
  // 2.
  flung();
  CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  EXPECT_EQ(ids(CREEPS::_creeps()), (std::vector<int>{3}));
  EXPECT_EQ(ids(CREATURES::_creatures()), (std::vector<int>{2}));
}

TEST_F(RegistriesTest, SpawnsAreBuiltFromTheirArgumentsAndAnnounced) {
  std::vector<std::pair<std::string, MonsterBase*>> heard;
  // Both sides are listened to at once, each entry tagged with its event type, so an announcement
  // on the wrong side or a second one would show.
  for (auto type : {CreepEvent::ATTACKING_MONSTER_SPAWNED, CreepEvent::DEFENDING_CREEP_SPAWNED})
    GLOBAL::eventDispatcher().listen<CreepEvent>(
        type, [&heard, type](const CreepEvent& e) { heard.emplace_back(std::string(type), e.creep()); });
  MonsterBase* a = CREEPS::Spawn("C1", nullptr, "wander", {30, 40}, 90, 0.5, true, true);
  // Level 2 is given outright and picks 200 from C1's health list; the last argument caps the
  // current health at 150 and leaves the maximum alone.
  MonsterBase* own = CREATURES::Spawn("C1", nullptr, "pen", {5, 6}, 0, Point{1, 2}, nullptr, 2, 150);
  ASSERT_TRUE(a && own);
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, MonsterBase*>>{
                       {"attackingCreepSpawned", a}, {"defendingCreepSpawned", own}}));
  EXPECT_FALSE(a->_friendly);
  EXPECT_TRUE(a->isDisposable);
  EXPECT_TRUE(a->_goeasy);
  EXPECT_EQ(a->maxHealth(), 50) << "the attacker's academy level 1 times strength 0.5";
  EXPECT_EQ(*a->_tmpPoint, (Point{30, 40}));
  EXPECT_TRUE(own->_friendly);
  EXPECT_EQ(own->maxHealth(), 200) << "the given level";
  EXPECT_EQ(own->health(), 150) << "the cap";
  EXPECT_EQ(own->_targetCenter, (Point{1, 2}));
}

TEST_F(RegistriesTest, AnUnknownClassIsBuiltAsAPlainCreepWithALogLine) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it has to be reset before the test returns.
  Console::setTraceSink([&](const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(flung("C2"));  // a kind of the table
  EXPECT_TRUE(lines.empty());
  // C3's row names the class NoSuchKind, which isn't registered. The spawn still succeeds, keeps
  // its id and writes one line naming the class.
  MonsterBase* odd = flung("C3");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->_creatureID, "C3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchKind"), std::string::npos) << lines[0];
  Console::setTraceSink(nullptr);
}

TEST_F(RegistriesTest, OneOfAKindPerTwoByTwoCellKeepsItsClipVisible) {
  std::vector<MonsterBase*> stack;
  // The x values alternate between 10 and 10.9, and both halve and truncate to cell 5, so all
  // twenty share one cell.
  for (int i = 0; i < 20; ++i) stack.push_back(flung("C1", {10 + (i % 2) * 0.9, 20}));
  MonsterBase* other = flung("C2", {10, 20});
  // Positions truncate toward zero: -1.5 and 1.5 share cell 0, 2 and 3.9 cell 1.
  MonsterBase* left = flung("C1", {-1.5, 100});
  MonsterBase* right = flung("C1", {1.5, 100});
  MonsterBase* two = flung("C1", {2, 200});
  MonsterBase* almostFour = flung("C1", {3.9, 200});
  CREEPS::Tick();
  int visible = 0;
  for (MonsterBase* m : stack) visible += m->_mc->visible() ? 1 : 0;
  EXPECT_EQ(visible, 1);
  EXPECT_TRUE(stack.front()->_mc->visible()) << "the first in id order";
  EXPECT_TRUE(other->_mc->visible()) << "another kind on the same point";
  EXPECT_TRUE(left->_mc->visible());
  EXPECT_FALSE(right->_mc->visible());
  EXPECT_TRUE(two->_mc->visible());
  EXPECT_FALSE(almostFour->_mc->visible());

  // The tally starts afresh each step: the next of the stack shows once the first is gone.
  stack.front()->die();
  // The first pass takes the dead one out of the registry; the second runs without it, so stack[1]
  // has the lowest id left in the cell.
  CREEPS::Tick();
  CREEPS::Tick();
  EXPECT_TRUE(stack[1]->_mc->visible());
  visible = 0;
  for (MonsterBase* m : stack) visible += m->_mc->visible() ? 1 : 0;
  // stack[0] no longer ticks, so nothing hides its clip; with stack[1] that makes two.
  EXPECT_EQ(visible, 2) << "the removed one keeps the state it had";
}

TEST_F(RegistriesTest, AMonsterMadeDuringAPassFirstTicksOnTheNextStep) {
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "own yard" : "attackers");
    MonsterBase* parent = own ? CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0) : flung();
    std::shared_ptr<OnTick> child;
    auto split = counter(parent);
    // Spawns into the registry while that registry's pass is running. The guard limits it to one
    // child, so the second step adds no more.
    split->action = [&] {
      if (child) return;
      MonsterBase* made = own ? CREATURES::Spawn("C1", nullptr, "pen", {5, 5}, 0)
                              : CREEPS::Spawn("C1", nullptr, "wander", {5, 5}, 0, 1, false, true);
      child = counter(made);
    };
    auto step = [own] { own ? CREATURES::Tick() : CREEPS::Tick(); };
    step();
    ASSERT_TRUE(child);
    // The child is filed but not visited by the pass that made it. After the second step it has 1
    // tick and its parent 2.
    EXPECT_EQ(child->ticks, 0);
    step();
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(split->ticks, 2);
  }
}

TEST_F(RegistriesTest, TheDeadLeaveTheRegistryButStayReadableUntilTheNextLoad) {
  MonsterBase* a = flung();
  MonsterBase* b = flung();
  MonsterBase* own = CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  // Taken while the monster is alive, to show that death and leaving the registry don't clear a
  // handle.
  MonsterHandle handle(a);
  a->die();
  own->die();
  CREEPS::Tick();
  CREATURES::Tick();
  EXPECT_EQ(ids(CREEPS::_creeps()), (std::vector<int>{2}));
  EXPECT_EQ(CREEPS::_creepCount(), 1);
  EXPECT_TRUE(CREATURES::_creatures().empty());
  EXPECT_EQ(CREATURES::_creatureCount(), 0);
  EXPECT_EQ(CREEPS::m_attackingCreeps(), (std::vector<MonsterBase*>{a, b})) << "kept for the roster write-back";
  ASSERT_EQ(handle.get(), a);
  EXPECT_EQ(a->health(), 0);
  // The new yard ends the dead monsters' lives, so from here only the handle may be asked, not the
  // raw pointers.
  MonsterArena::instance().NewYard();
  EXPECT_EQ(handle.get(), nullptr);
}

// The spawn announcement is one kept event: a defender spawned by a listener of another's
// announcement is announced as itself, and the outer announcement still names the first.
// The registry nodes of the dead file the next defenders, in rising id as ever.
TEST_F(RegistriesTest, DefendersJoiningMidBattleAreAnnouncedAsThemselvesAndFiledInIdOrder) {
  CREATURES::KeepRoom(2);
  std::vector<std::pair<MonsterBase*, MonsterBase*>> heard;  // creep at the start and at the end
  MonsterBase* inner = nullptr;
  // Reads the creep before and after the nested spawn. As one event object is reused, the second
  // read would name the inner creep if the outer announcement weren't restored.
  GLOBAL::eventDispatcher().listen<CreepEvent>(CreepEvent::DEFENDING_CREEP_SPAWNED, [&](const CreepEvent& e) {
    MonsterBase* first = e.creep();
    // The nested spawn calls this listener again while inner is still null, so it is the C1 test
    // that stops the recursion; the null test limits later C1 spawns.
    if (!inner && first->_creatureID == "C1") inner = CREATURES::Spawn("C2", nullptr, "pen", {0, 0}, 0);
    heard.emplace_back(first, e.creep());
  });
  MonsterBase* outer = CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  ASSERT_TRUE(outer && inner);
  // The inner pair comes first because its listener call finishes inside the outer one. In the
  // registry the order is reversed: the outer creep has the lower id.
  EXPECT_EQ(heard, (std::vector<std::pair<MonsterBase*, MonsterBase*>>{{inner, inner}, {outer, outer}}));
  MonsterBase* third = CREATURES::Spawn("C2", nullptr, "pen", {0, 0}, 0);
  EXPECT_EQ(heard.back(), (std::pair<MonsterBase*, MonsterBase*>{third, third})) << "the kept event, sent again";
  const std::vector<int> before = ids(CREATURES::_creatures());
  ASSERT_EQ(before.size(), 3u);
  outer->die();
  third->die();
  CREATURES::Tick();
  EXPECT_EQ(ids(CREATURES::_creatures()), (std::vector<int>{before[1]})) << "the inner one, filed second";
  MonsterBase* later = CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  MonsterBase* last = CREATURES::Spawn("C1", nullptr, "pen", {0, 0}, 0);
  // Reused nodes don't bring back old ids: numbering goes on after before[2], the highest id given
  // so far.
  EXPECT_EQ(ids(CREATURES::_creatures()), (std::vector<int>{before[1], before[2] + 1, before[2] + 2}));
  EXPECT_EQ(CREATURES::_creatures().at(before[2] + 1), later);
  EXPECT_EQ(CREATURES::_creatures().at(before[2] + 2), last);
  EXPECT_EQ(CREATURES::_creatureCount(), 3);
}

TEST_F(RegistriesTest, AFallingFlierStaysUntilTheStepAfterItsFall) {
  MonsterBase* flier = flung();
  // C1 is a walker by its row, so the movement is changed before it dies; a dying flier sinks
  // first and stays registered meanwhile.
  flier->_movement = Movement::Fly;
  flier->die();
  ASSERT_TRUE(flier->dying());
  int steps = 0;
  // The first attacker has id 1. The limit of 200 makes a flier that never leaves fail the test
  // rather than hang it.
  while (CREEPS::_creeps().contains(1) && steps < 200) {
    CREEPS::Tick();
    StepClock::step();
    ++steps;
  }
  // The sink lasts 0.4 s, 32 steps; the registry lets it go on the step after.
  EXPECT_EQ(steps, StepClock::stepsFor(MonsterBase::k_FLIER_SINK_SECONDS) + 1);
  EXPECT_EQ(CREEPS::_creepCount(), 0);
}

TEST_F(RegistriesTest, ClearEmptiesTheRegistryKeepsTheFlingFlagsAndTheIds) {
  MonsterBase* a = flung();
  CREEPS::_flungGuardian() = {true, false, true};
  CREEPS::_guardianList().push_back(listed(5));
  CREEPS::Clear();
  EXPECT_EQ(a->health(), 0) << "cleared";
  // The flags go back to false, but the vector keeps its three entries.
  EXPECT_EQ(CREEPS::_flungGuardian(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(CREEPS::_guardianList().empty());
  EXPECT_EQ(CREEPS::_creepID(), 1);
}

TEST_F(RegistriesTest, TheGuardianSlotReadsTheFirstBasicAndWritesTheLast) {
  ChampionBase *g1 = listed(1), *g2 = listed(2), *g5 = listed(5), *g3 = listed(3);
  // Reading this slot gives the first basic champion, assigning to it replaces the last basic one,
  // and the two differ only when the list holds several. Type 5 doesn't count as basic here.
  CREATURES::_guardian() = g1;
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{g1})) << "none there: put in front";
  EXPECT_TRUE(CREATURES::addGuardian(g5));
  // A different object of the same type is refused, so it is the type that has to be unique, not
  // the pointer.
  EXPECT_FALSE(CREATURES::addGuardian(listed(5))) << "one of each id";
  CREATURES::_guardianList().push_back(g2);  // a second basic the game never makes
  EXPECT_EQ(CREATURES::_guardian(), g1);
  // The list is g1, g5, g2: the last basic, g2, gives its place to g3, and g5 is passed over.
  CREATURES::_guardian() = g3;
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{g1, g5, g3}));
  // Assigning null removes the last basic, g3, and leaves g1 in the slot.
  CREATURES::_guardian() = nullptr;
  EXPECT_EQ(CREATURES::_guardianList(), (std::vector<ChampionBase*>{g1, g5}));
  EXPECT_EQ(CREATURES::_vodudaz(), g5);
  EXPECT_EQ(CREATURES::getGuardian(5), g5);
  EXPECT_EQ(CREATURES::getGuardianIndex(5), 1);
  EXPECT_EQ(CREATURES::getGuardianIndex(4), -1);
  CREATURES::removeGuardianType(1);
  // g5 is still listed, but it doesn't fill the basic slot.
  EXPECT_EQ(CREATURES::_guardian(), nullptr);
  CREATURES::removeGuardianType(5);
  EXPECT_TRUE(CREATURES::_guardianList().empty());
  CREATURES::_guardian() = nullptr;  // none there, none given: nothing happens
  EXPECT_TRUE(CREATURES::_guardianList().empty());
}

TEST_F(RegistriesTest, ChampionsAreMadeOnlyFromARecordInNormalState) {
  GLOBAL::_playerGuardianData() = {std::make_shared<GuardianRecord>(1, GuardianRecord::k_CHAMPION_STATUS_NORMAL),
                                   std::make_shared<GuardianRecord>(5, GuardianRecord::k_CHAMPION_STATUS_NORMAL),
                                   std::make_shared<GuardianRecord>(2, GuardianRecord::k_CHAMPION_STATUS_FROZEN)};
  // Sets the feeds in the record of type 1, which the champion spawned from it must take over.
  GLOBAL::_playerGuardianData()[0]->fd = 3;
  std::vector<MonsterBase*> heard;
  GLOBAL::eventDispatcher().listen<CreepEvent>(CreepEvent::ATTACKING_MONSTER_SPAWNED,
                                               [&](const CreepEvent& e) { heard.push_back(e.creep()); });

  // A refused champion counts nothing: the attack does not run on for it. Its id is used.
  EXPECT_EQ(CREEPS::SpawnGuardian(2, nullptr, "bounce", 3, {0, 0}, 0), nullptr) << "frozen";
  EXPECT_EQ(CREEPS::SpawnGuardian(4, nullptr, "bounce", 3, {0, 0}, 0), nullptr) << "no record";
  EXPECT_EQ(CREEPS::_creepCount(), 0);
  // The two refused spawns used ids 1 and 2.
  EXPECT_EQ(CREEPS::_creepID(), 2);

  ChampionBase* basic = CREEPS::SpawnGuardian(1, nullptr, "bounce", 3, {0, 0}, 0);
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->_feeds.Get(), 3);
  EXPECT_EQ(basic->_level.Get(), 3);
  EXPECT_EQ(CREEPS::_guardian(), basic);
  ChampionBase* special = CREEPS::SpawnGuardian(5, nullptr, "bounce", 1, {0, 0}, 0);
  ASSERT_TRUE(special);
  EXPECT_EQ(CREEPS::vodudaz(), special);
  EXPECT_EQ(CREEPS::SpawnGuardian(5, nullptr, "bounce", 1, {0, 0}, 0), nullptr) << "listed already";
  EXPECT_EQ(CREEPS::_creepCount(), 2);

  // No record exists for type 3; the closing true marks it as wild, which lets it be made without
  // one.
  ChampionBase* wild = CREEPS::SpawnGuardian(3, nullptr, "bounce", 2, {0, 0}, 0, 2147483647, 0, 3, true);
  ASSERT_TRUE(wild);
  EXPECT_EQ(CREEPS::_guardian(), basic) << "a wild one takes no slot";
  EXPECT_EQ(CREEPS::_guardianList().size(), 2u);
  EXPECT_EQ(CREEPS::_creepCount(), 3);
  // Ids 1, 2 and 5 went to refused spawns.
  EXPECT_EQ(ids(CREEPS::_creeps()), (std::vector<int>{3, 4, 6}));
  EXPECT_TRUE(CREEPS::m_attackingCreeps().empty()) << "champions are not in the attackers' list";
  // Refused spawns are announced too, with a null creep, so a listener has to check the pointer
  // before using it.
  EXPECT_EQ(heard, (std::vector<MonsterBase*>{nullptr, nullptr, basic, special, nullptr, wild}));
}

TEST_F(RegistriesTest, TheDropRingTouchesAnAttackersEllipse) {
  EXPECT_FALSE(CREEPS::CreepOverlap({0, 0}, 40)) << "no attackers";
  // The ellipse is taken from the sprite's size, so the entry must be there before the overlap is
  // asked for.
  SPRITES::_sprites()["C1"] = std::make_shared<SpriteData>("monsters/c1.png", 40, 40, 0, 0);
  flung("C1", {100, 100});
  // Centre (100, 100); the ring's half-width 20 and the monster's 10 reach 30 along x.
  EXPECT_TRUE(CREEPS::CreepOverlap({71, 100}, 40));
  EXPECT_FALSE(CREEPS::CreepOverlap({69, 100}, 40));
  // Across, the ellipses are 0.8 as tall: 16 + 8 = 24 (the distance 23 whole).
  EXPECT_TRUE(CREEPS::CreepOverlap({100, 76.5}, 40));
  // The distance of 25 is past the reach of 24.
  EXPECT_FALSE(CREEPS::CreepOverlap({100, 75}, 40));
}

TEST_F(RegistriesTest, RetreatSendsEveryAttackerBackChampionsIncluded) {
  MonsterBase* a = flung("C1", {250, 130});
  MonsterBase* b = flung("C2", {10, 10});
  ChampionBase* wild = CREEPS::SpawnGuardian(3, nullptr, "bounce", 2, {0, 0}, 0, 100, 0, 3, true);
  ASSERT_TRUE(a && b && wild);
  CREEPS::Retreat();
  // The wild champion isn't in the attackers' list, so a retreat that walked that list alone would
  // leave it behind. The cast gives the braced list a single element type.
  for (MonsterBase* m : {a, b, static_cast<MonsterBase*>(wild)}) EXPECT_EQ(m->_behaviour, Behaviour::Retreat);
}

TEST(DummyTargetTest, IsAFixedPointWithoutDefenceFlags) {
  DummyTarget t(10, 20);
  EXPECT_EQ(t.x(), 10);
  EXPECT_EQ(t.y(), 20);
  EXPECT_EQ(t.defenseFlags(), 0);
}

}  // namespace
}  // namespace qf
