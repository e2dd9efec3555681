/*
 * Checks that the game's event classes carry their type text and payload unchanged from the sender
 * to a typed listener. Most tests go through the one dispatcher that GLOBAL hands out, which
 * belongs to the game context; a projectile hit uses a dispatcher of its own. A typed listener
 * receives the event as its own class, and an event of another class under the same type text ends
 * in an exception. The context is reset before and after each test, because listeners left on the
 * shared dispatcher would hold references to locals of a finished test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/events/AttackEvent.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "shell/events/CreepEvent.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/events/ProjectileEvent.hpp"
#include "shell/interfaces/ITargetable.hpp"

namespace qf {
namespace {

// Buildings and monsters are only carried by address here; storage stands in for them.
template <class T>
T* opaque(void* storage) {
  // The result may be compared and passed on but never dereferenced: no object of type T lives at
  // that address.
  return reinterpret_cast<T*>(storage);
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(EventsTest, TypeTexts) {
  // The constant is a string_view and the expected text a C string, so EXPECT_EQ compares
  // characters and not addresses.
  struct Case {
    std::string_view constant;
    const char* text;
  };
  const Case cases[] = {
      {BuildingEvent::UPGRADED, "buildingUpgraded"},
      {BuildingEvent::PLACED_FOR_CONSTRUCTION, "buildingPlacedForConstruction"},
      {BuildingEvent::ATTEMPT_RECYCLE, "attemptedToRecycleBuilding"},
      {BuildingEvent::ENTER_MR2, "enterMaproom2"},
      {BuildingEvent::DESTROY_MAPROOM, "destroyMaproom"},
      {AttackEvent::ATTACK_OVER, "attackOver"},
      {CreepEvent::ATTACKING_MONSTER_SPAWNED, "attackingCreepSpawned"},
      {CreepEvent::DEFENDING_CREEP_SPAWNED, "defendingCreepSpawned"},
      {ProjectileEvent::k_hit, "projectileHit"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.constant, c.text);
}

TEST_F(EventsTest, AttackEventGivesItsPayloadBackThroughTheGameDispatcher) {
  AttackLoot loot;
  // Set takes a fraction but Get gives a whole number, rounded to the nearest: 120.6 is read back
  // as 121, while 7 stays 7.
  loot["r1"].Set(120.6);
  loot["r4"].Set(7);
  // The checks inside the listener prove nothing if it is never called; this flag makes a lost
  // event fail the test.
  bool seen = false;
  GLOBAL::eventDispatcher().listen<AttackEvent>(AttackEvent::ATTACK_OVER, [&](const AttackEvent& e) {
    seen = true;
    EXPECT_EQ(e.type(), "attackOver");
    EXPECT_TRUE(e.wasBaseDestroyed());
    EXPECT_EQ(e.attackType(), 3);
    // ASSERT leaves just the lambda, not the test. It stops at() from being reached when the loot
    // has the wrong size.
    ASSERT_EQ(e.loot().size(), 2u);
    EXPECT_EQ(e.loot().at("r1").Get(), 121);
    EXPECT_EQ(e.loot().at("r4").Get(), 7);
  });
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, true, 3, loot));
  EXPECT_TRUE(seen);
}

TEST_F(EventsTest, BuildingAndCreepEventsCarryTheirObject) {
  // Two separate buffers give two distinct addresses, so an event that carried the wrong object
  // would be noticed.
  alignas(16) char buildingStorage[16];
  alignas(16) char creepStorage[16];
  auto* building = opaque<BFOUNDATION>(buildingStorage);
  auto* creep = opaque<MonsterBase>(creepStorage);
  std::vector<std::string> log;
  auto& d = GLOBAL::eventDispatcher();
  d.listen<BuildingEvent>(BuildingEvent::PLACED_FOR_CONSTRUCTION, [&](const BuildingEvent& e) {
    EXPECT_EQ(e.building(), building);
    log.push_back(e.type());
  });
  d.listen<CreepEvent>(CreepEvent::DEFENDING_CREEP_SPAWNED, [&](const CreepEvent& e) {
    EXPECT_EQ(e.creep(), creep);
    log.push_back(e.type());
  });
  d.dispatchEvent(BuildingEvent(BuildingEvent::PLACED_FOR_CONSTRUCTION, building));
  d.dispatchEvent(BuildingEvent(BuildingEvent::UPGRADED, building));  // nobody listens
  d.dispatchEvent(CreepEvent(CreepEvent::DEFENDING_CREEP_SPAWNED, creep));
  // The log holds both the order of the dispatches and the absence of the "buildingUpgraded"
  // event, which had no listener.
  EXPECT_EQ(log, (std::vector<std::string>{"buildingPlacedForConstruction", "defendingCreepSpawned"}));
}

TEST_F(EventsTest, ProjectileHitCarriesNoBuildingAndIsDispatchedOnTheProjectile) {
  struct Target : ITargetable {
    double x() const override { return 1; }
    double y() const override { return 2; }
    std::int32_t defenseFlags() const override { return 4; }
  } target;
  GameEventDispatcher projectile;  // a projectile's own dispatcher
  const ProjectileEvent* got = nullptr;
  projectile.listen<ProjectileEvent>(ProjectileEvent::k_hit, [&](const ProjectileEvent& e) { got = &e; });
  // A named event, because the listener keeps its address and the checks read it after the
  // dispatch; a temporary would be gone by then. Equal addresses also show that the listener gets
  // the event itself and not a copy.
  ProjectileEvent hit(ProjectileEvent::k_hit, &target);
  projectile.dispatchEvent(hit);
  ASSERT_EQ(got, &hit);
  EXPECT_EQ(got->m_targetCreep, &target);
  EXPECT_EQ(got->m_targetBuilding, nullptr);
  // A listener on the projectile's dispatcher must not show up on the game's one.
  EXPECT_FALSE(GLOBAL::eventDispatcher().hasEventListener(ProjectileEvent::k_hit));
}

TEST_F(EventsTest, TypedListenerRejectsAnEventOfAnotherClass) {
  GameEventDispatcher d;
  d.listen<AttackEvent>("attackOver", [](const AttackEvent&) {});
  // The type text matches, so the listener is reached, but a plain GameEvent is not an
  // AttackEvent. This dispatcher has no guard, and std::bad_cast comes out to the caller.
  EXPECT_THROW(d.dispatchEvent(GameEvent("attackOver")), std::bad_cast);
}

TEST_F(EventsTest, TheGameDispatcherIsOneAndIsRenewedByAReset) {
  GameEventDispatcher* first = &GLOBAL::eventDispatcher();
  EXPECT_EQ(first, &GLOBAL::eventDispatcher());
  auto handle = GLOBAL::eventDispatcher().addEventListener("x", [](const GameEvent&) {});
  EXPECT_TRUE(handle.active());
  GameContext::reset();
  EXPECT_FALSE(handle.active());  // its dispatcher is gone; the handle does not dangle
  // Removing through a handle whose dispatcher no longer exists must do nothing. The renewed
  // dispatcher starts without the old "x" listener.
  handle.remove();
  EXPECT_FALSE(GLOBAL::eventDispatcher().hasEventListener("x"));
}

}  // namespace
}  // namespace qf
