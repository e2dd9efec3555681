// The monster bunker in battle: which type leaves at which target, the two forms of its
// store, the door and a decoy, the cadence of releases, the cull to capacity and its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "bunker_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/kept_blocks.hpp"
#include "platform/display/event.hpp"
#include "player/Player.hpp"

namespace qf {
namespace {

using test::BunkerTest;

// Drives a monster bunker step by step and checks which stored monsters leave, at whom, and what
// remains in the store. The store has two forms: plain counts by type in _monsters, or roster
// records of the player whose ownerID is the bunker's id. Tests fill one form, add attackers, open
// the door and step; a release raises the dispatched counts, and a death settled by
// CREATURES::Tick() lowers them again. Cases that share a test mostly get a spot of their own, so
// attackers of one case don't draw another's defenders. Catch-up flag, mode, map version and
// battle reports are global.
class MonsterBunkerTest : public BunkerTest {
 protected:
  // Steps with the door held open, when a monster leaves every 30 steps while targets are
  // listed.
  static void openDoorSteps(BUILDING22& b, int n) {
    // The door is set open again on every call, before the steps that need it.
    b.door() = BUILDING22::kDoorOpen;
    steps(b, n);
  }
  // Roster records of C2 owned by the bunker, with the given healths (full health is 1000).
  std::vector<CreepInfo*> records(BUILDING22& b, std::initializer_list<double> healths) {
    // All records are added before any pointer is taken, so growth of the list can't move what the
    // pointers name.
    for (std::size_t i = 0; i < healths.size(); ++i) GLOBAL::player()->addMonster("C2");
    MonsterData& roster = *GLOBAL::player()->monsterListByID("C2");
    std::vector<CreepInfo*> out;
    std::size_t i = 0;
    for (double h : healths) {
      // Filled from index 0, so the C2 roster has to be empty when this helper is called.
      CreepInfo& c = roster.m_creeps[i++];
      c.ownerID = b._id;
      c.health(h);
      out.push_back(&c);
    }
    b._recordForm = true;
    // The entry only names the type; in the record form the number comes from the roster, so 0
    // here still lets numMonsters() report five.
    b._monsters["C2"] = 0;
    return out;
  }
};

TEST_F(MonsterBunkerTest, OnlyABunkerInTheRecordFormIsKeptFromRecyclingByRosterRecordsOfItsId) {
  // The version is global, so the test puts it back to 2 at its end.
  MapRoomManager::instance().setMapRoomVersion(3);
  struct Case {
    const char* name;
    bool recordForm;
    bool blocked;
  } cases[] = {{"the main yard's bunker holding its records", true, true},
               {"an outpost's bunker with the same id, counts only", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BUILDING22& b = bunker();
    records(b, {kFull, kFull});  // the main yard's bunker's records carry this id
    // Both cases own the same records, so it is the form of the store that decides whether
    // recycling is blocked.
    b._recordForm = c.recordForm;
    if (!c.recordForm) b._monsters = {{"C2", 1}};
    b.Recycle();
    EXPECT_EQ(b._blockRecycle, c.blocked);
    // Emptied so that the next call of records() starts again from index 0.
    GLOBAL::player()->monsterListByID("C2")->m_creeps.clear();
  }
  MapRoomManager::instance().setMapRoomVersion(2);
}

TEST_F(MonsterBunkerTest, TheTypeThatLeavesAndItsTargetFollowTheFlyerRules) {
  struct Case {
    const char* what;
    std::map<std::string, std::int32_t> store;
    const char* powered;
    bool flyer, ground;
    bool flyersListed;
    const char* leaves;  // "" for nobody
    bool atFlyer;
  };
  // C12 counts as anti-air only with its power-up, IC5 without one. Flyers are listed only if the
  // store holds a type that can go at them; with C2 and IC5 both inside, IC5 is the one that
  // leaves for the flyer.
  const Case cases[] = {
      {"a C12 without its power-up lists no flyers and goes at the ground", {{"C12", 2}}, "", true, true, false, "C12",
       false},
      {"a powered C12 goes at the flyer", {{"C12", 2}}, "C12", true, true, true, "C12", true},
      {"only flyers and no anti-air type: nothing leaves", {{"C2", 3}}, "", true, false, false, "", false},
      {"an IC5 needs no power-up", {{"C2", 1}, {"IC5", 1}}, "", true, true, true, "IC5", true},
      {"ground only: any stored type", {{"C3", 1}}, "", false, true, false, "C3", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Point at = spot(n++);
    // Switched on or off in every case, so the power-up of an earlier case doesn't linger.
    powerUp("C12", std::string(c.powered) == "C12");
    BUILDING22& b = bunker(1, at);
    b._monsters = c.store;
    // The flyer is nearer than the walker, so a C12 without its power-up has to pass over the
    // closer attacker.
    MonsterBase* flyer = c.flyer ? &attacker({100, 0}, true, at) : nullptr;
    MonsterBase* ground = c.ground ? &attacker({150, 0}, false, at) : nullptr;
    // Thirty steps are room for exactly one release.
    openDoorSteps(b, 30);
    EXPECT_EQ(!b._targetFlyers.empty(), c.flyersListed);
    const auto out = defenders(&b);
    if (!*c.leaves) {
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(b._monstersDispatchedTotal, 0);
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->_creatureID, c.leaves);
    EXPECT_EQ(out[0]->_behaviour, Behaviour::Defend);
    EXPECT_EQ(out[0]->_targetCreep.get(), c.atFlyer ? flyer : ground);
    EXPECT_EQ(out[0]->_homeBunker.get(), &b);
    EXPECT_EQ(b._monstersDispatched[c.leaves], 1);
    EXPECT_EQ(b._monstersDispatchedTotal, 1);
  }
}

// In list order the records at 5 %, queued and live stay; the one at exactly a tenth and the
// one at half leave, each with its own health; then nobody is left to leave.
TEST_F(MonsterBunkerTest, RecordFormReleasesOnlyRestedRecordsWithTheirOwnHealth) {
  BUILDING22& b = bunker();
  auto live = monster(100, 100, true);
  const auto r = records(b, {50, kFull, kFull, 100, 500});
  r[1]->queued = 1;
  // Any living monster will do here: a record whose self is set counts as already out.
  r[2]->self = live.get();
  attacker({150, 0});
  EXPECT_EQ(b.numMonsters("C2"), 5);
  // Out of five, the record at 50 is below a tenth of 1000, one is queued and one is live; that
  // leaves those at 100 and 500.
  EXPECT_EQ(b.releasable("C2"), 2);
  openDoorSteps(b, 30);
  ASSERT_EQ(defenders().size(), 1u);
  EXPECT_EQ(defenders()[0]->health(), 100);
  EXPECT_EQ(r[3]->self.get(), defenders()[0]);
  openDoorSteps(b, 30);
  ASSERT_EQ(defenders().size(), 2u);
  EXPECT_EQ(r[4]->self.get()->health(), 500);
  // Time for two more releases, so nobody leaving is not a matter of waiting too briefly.
  openDoorSteps(b, 60);
  EXPECT_EQ(defenders().size(), 2u) << "the weak, queued and live records stay inside";
  EXPECT_FALSE(r[0]->self);
  // A C2 takes 10 of space, and the two that left still count.
  EXPECT_EQ(b._used, 5 * 10) << "every record counts in the used space";
}

TEST_F(MonsterBunkerTest, CountFormReleasesAtFullHealthAndADeathLowersTheCount) {
  BUILDING22& b = bunker();
  b._monsters = {{"C2", 3}};
  attacker({150, 0});
  openDoorSteps(b, 30);
  ASSERT_EQ(defenders().size(), 1u);
  MonsterBase* out = defenders()[0];
  EXPECT_EQ(out->health(), kFull);
  out->setHealth(0);
  CREATURES::Tick();
  // The release raised only the dispatched count; it is the death that takes the monster out of
  // the store, 3 to 2.
  EXPECT_EQ(b._monsters["C2"], 2);
  EXPECT_EQ(b._monstersDispatched["C2"], 0);
  EXPECT_EQ(b._monstersDispatchedTotal, 0);
}

// The catch-up releases as live play does: a raid fought away meets the same defenders.
TEST_F(MonsterBunkerTest, AMonsterLeavesEvery30StepsOnlyWithTheDoorOpenInCatchUpAndLive) {
  struct Case {
    const char* what;
    bool catchup;
    int door;
    std::size_t out;
  };
  // The door counts as open at 15 and not at 14, and the catch-up makes no difference to that.
  const Case cases[] = {
      {"catch-up, the door shut", true, 0, 0},
      {"catch-up, the door open", true, 15, 3},
      {"live, the door shut", false, 0, 0},
      {"live, the door nearly open", false, 14, 0},
      {"live, the door open", false, 15, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Point at = spot(n++);
    BUILDING22& b = bunker(1, at);
    b._monsters = {{"C2", 5}};
    b.door() = c.door;
    attacker({150, 0}, false, at);
    GLOBAL::_catchup() = c.catchup;
    // One step short of the first release; the 61 after it make 90, so an open door lets out
    // three.
    steps(b, 29);
    EXPECT_TRUE(defenders(&b).empty());
    steps(b, 61);
    GLOBAL::_catchup() = false;
    EXPECT_EQ(defenders(&b).size(), c.out) << "at steps 30, 60 and 90";
    EXPECT_EQ(b._logged, c.out > 0);
  }
}

TEST_F(MonsterBunkerTest, TheUnleashedLineIsWrittenAtTheFirstReleaseOnly) {
  BUILDING22& b = bunker();
  b._monsters = {{"C2", 3}};
  attacker({150, 0});
  openDoorSteps(b, 30);
  const std::string key = "b" + std::to_string(b._id);
  ASSERT_TRUE(ATTACK::reports().lines.count(key));
  EXPECT_NE(ATTACK::reports().lines[key].text.find("#FF0000"), std::string::npos);
  // Erased so that a second writing would show up again under the same key.
  ATTACK::reports().lines.erase(key);
  openDoorSteps(b, 30);
  EXPECT_EQ(defenders().size(), 2u);
  EXPECT_FALSE(ATTACK::reports().lines.count(key));
}

// The line written ahead (the battle's warm-up) is filed only while the store still holds
// what it tells; otherwise the first release writes it for the store as it is.
TEST_F(MonsterBunkerTest, APreparedUnleashedLineTellsWhatTheStoreHoldsAtTheFirstRelease) {
  struct Case {
    const char* what;
    std::map<std::string, std::int32_t> prepared, released;
  };
  const Case cases[] = {
      {"the store as prepared", {{"C2", 3}, {"C3", 1}}, {{"C2", 3}, {"C3", 1}}},
      {"a count lowered since", {{"C2", 3}, {"C3", 1}}, {{"C2", 2}, {"C3", 1}}},
      {"a type added since", {{"C2", 3}}, {{"C2", 3}, {"C3", 1}}},
      {"a type gone since", {{"C2", 3}, {"C3", 1}}, {{"C2", 3}}},
  };
  int n = 0;
  // Lets one monster out and returns the line filed for that bunker, or a marker text if there is
  // none.
  const auto firstLine = [&](BUILDING22& b, const Point& at) {
    attacker({150, 0}, false, at);
    openDoorSteps(b, 30);
    const std::string key = "b" + std::to_string(b._id);
    return ATTACK::reports().lines.count(key) ? ATTACK::reports().lines[key].text : std::string("(none)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two spots a case, because the prepared bunker and the plain one each need an attacker of
    // their own.
    const Point at = spot(n++), plainAt = spot(n++);
    BUILDING22& prepared = bunker(1, at);
    prepared._monsters = c.prepared;
    prepared.PrepareUnleashed();
    // The store changes after the line was prepared, which is what can make that line out of date.
    prepared._monsters = c.released;
    BUILDING22& plain = bunker(1, plainAt);
    plain._monsters = c.released;
    // A bunker that never prepared a line supplies the expected text, so the wording isn't fixed
    // here.
    const std::string expected = firstLine(plain, plainAt);
    // Makes sure a real line was written; otherwise two missing lines would compare as equal.
    EXPECT_NE(expected.find("#FF0000"), std::string::npos);
    EXPECT_EQ(firstLine(prepared, at), expected);
  }
}

// A monster let out is made in the room kept for the battle's releases: the object, its
// display object, picture, pixels and drawing item; one spawned otherwise is not.
TEST_F(MonsterBunkerTest, AReleasedMonsterIsMadeInKeptRoom) {
  // The room has to be kept before the release that is to use it.
  kept::keepRooms(8);
  BUILDING22& b = bunker();
  b._monsters = {{"C2", 3}};
  attacker({150, 0});
  openDoorSteps(b, 30);
  ASSERT_EQ(defenders().size(), 1u);
  const MonsterBase& out = *defenders()[0];
  EXPECT_TRUE(kept::owns(&out));
  EXPECT_TRUE(kept::owns(out._mc.get()));
  EXPECT_TRUE(kept::owns(out.damageProperty.get()));
  EXPECT_TRUE(kept::owns(out.moveSpeedProperty.get()));
  ASSERT_TRUE(out._graphic && out._rasterData);
  EXPECT_TRUE(kept::owns(out._graphic.get()));
  EXPECT_TRUE(kept::owns(out._graphic->data()));
  EXPECT_TRUE(kept::owns(out._rasterData.get()));
  // Space for two waypoints is already reserved in the released monster.
  EXPECT_GE(out._waypoints.capacity(), 2u);
  EXPECT_EQ(out.getComponentByName(MonsterBase::k_ATTACK_DELAY_PROPERTY), out.attackDelayProperty.get());
  // A monster made by the fixture, not let out by the bunker, must leave the kept room alone.
  auto elsewhere = monster(100, 100, true);
  EXPECT_FALSE(kept::owns(elsewhere.get()));
  EXPECT_FALSE(kept::owns(elsewhere->_mc.get()));
}

TEST_F(MonsterBunkerTest, ADecoyEjectsOneOfEachTypeLeftInsideOnlyThroughAnOpenDoor) {
  BUILDING22& b = bunker();
  // With one C2 already out, one C2 and one C3 are left inside; C5 is listed but has nobody to
  // eject.
  b._monsters = {{"C2", 2}, {"C3", 1}, {"C5", 0}};
  b._monstersDispatched = {{"C2", 1}};
  b._monstersDispatchedTotal = 1;
  b.EjectCreeps(iso(200, 0));
  EXPECT_TRUE(defenders().empty()) << "the door is shut";
  b.door() = BUILDING22::kDoorOpen;
  b.EjectCreeps(iso(200, 0));
  ASSERT_EQ(defenders().size(), 2u);
  for (MonsterBase* m : defenders()) {
    EXPECT_EQ(m->_behaviour, Behaviour::Decoy);
    EXPECT_EQ(m->health(), kFull);
  }
  EXPECT_EQ(b._monstersDispatched["C2"], 2);
  EXPECT_EQ(b._monstersDispatched["C3"], 1);
  // One was out before, and the decoy adds a C2 and a C3.
  EXPECT_EQ(b._monstersDispatchedTotal, 3);
  b.EjectCreeps(iso(200, 0));
  EXPECT_EQ(defenders().size(), 2u) << "everything is out";
}

// One monster of every stored type per pass until it fits, counted out rather than walked.
TEST_F(MonsterBunkerTest, TheCullTakesOneOfEveryTypePerPassAndMarksASave) {
  struct Case {
    const char* what;
    std::map<std::string, std::int32_t> before;
    std::int64_t capacity;
    std::map<std::string, std::int32_t> after;
  };
  // C2 takes 10 of space and C5 takes 20. When a type runs out: 40 x 10 + 20 = 420; the first pass
  // takes 30 and empties C5, then 29 passes of one C2 bring 390 down to 100, leaving 10. The huge
  // count would overflow 32 bits once multiplied by 10 and has far too many passes to walk.
  const Case cases[] = {
      {"fits: nothing", {{"C2", 38}}, 380, {{"C2", 38}}},
      // 40 x 10 + 5 x 20 = 500: four passes take 4 x 30.
      {"two types", {{"C2", 40}, {"C5", 5}}, 380, {{"C2", 36}, {"C5", 1}}},
      // A type emptied by an earlier pass is dropped by the next.
      {"a type runs out", {{"C2", 40}, {"C5", 1}, {"C3", 0}}, 100, {{"C2", 10}}},
      {"a huge count", {{"C2", 2147483647}}, 380, {{"C2", 38}}},
      // The pass that empties C2 also empties the store: C2 stays listed at 0, C5 went a pass before.
      {"capacity 0 empties the store", {{"C2", 4}, {"C5", 2}}, 0, {{"C2", 0}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BUILDING22& b = bunker(1, spot(n++));
    b._monsters = c.before;
    props.capacity = {{static_cast<int>(c.capacity)}};
    // Read right before the step, so only a save marked by the cull itself shows as a change.
    const auto saves = BASE::_saveCounterA();
    // A single step does the whole cull, however many passes it stands for.
    steps(b, 1);
    EXPECT_EQ(b._monsters, c.after);
    EXPECT_EQ(BASE::_saveCounterA() != saves, c.before != c.after);
    EXPECT_LE(b._used, c.capacity);
  }
}

TEST_F(MonsterBunkerTest, TheRecordHoldsTheCountsOnlyWhileStanding) {
  BUILDING22& b = bunker();
  b._monsters = {{"C2", 3}, {"C5", 0}};
  std::optional<value::Json> record = b.Export();
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["m"], (value::Json{{"C2", 3}, {"C5", 0}}));
  b.setHealth(0);
  record = b.Export();
  ASSERT_TRUE(record);
  // A fallen bunker's record leaves the key out altogether instead of writing empty counts.
  EXPECT_FALSE(record->contains("m"));
}

TEST_F(MonsterBunkerTest, LoadedCountsAreWholeNumbersNotBelowZero) {
  BUILDING22& b = bunker();
  // Fractions are cut (3.7 gives 3), negatives and text give 0, and 1e30 stops at the largest
  // 32-bit value, since a plain cast of it would be undefined.
  b.Setup(value::Json{{"t", 22}, {"id", 5}, {"X", 0}, {"Y", 0}, {"l", 1},
                      {"m", {{"C2", 3.7}, {"C3", -4}, {"C5", "x"}, {"IC5", 1e30}}}});
  EXPECT_EQ(b._monsters, (std::map<std::string, std::int32_t>{{"C2", 3}, {"C3", 0}, {"C5", 0}, {"IC5", 2147483647}}));
  EXPECT_EQ(b._capacity, 380);
  EXPECT_EQ(b._range, 300);
}

TEST_F(MonsterBunkerTest, DestructionKeepsTheCountsOutAndHalvesTheRecords) {
  BUILDING22& counts = bunker();
  counts._monsters = {{"C2", 3}, {"C3", 2}};
  counts._monstersDispatched = {{"C2", 1}};
  counts.Destroyed(true);
  // What was inside is lost: of three C2 only the one already out stays counted, and C3 loses its
  // entry.
  EXPECT_EQ(counts._monsters, (std::map<std::string, std::int32_t>{{"C2", 1}}));

  BUILDING22& kept = bunker();
  const auto r = records(kept, {kFull, 600});
  kept.Destroyed(true);
  // Records survive the destruction with half their health: 1000 becomes 500 and 600 becomes 300.
  EXPECT_EQ(r[0]->health(), 500);
  EXPECT_EQ(r[1]->health(), 300);
}

TEST_F(MonsterBunkerTest, HoveringShowsTheTowersRangeEllipseOnTheirConditions) {
  Event over(events::kMouseOver), out(events::kMouseOut);
  struct Case {
    const char* name;
    const char* mode;
    bool upgrading, fallen, shown;
  } cases[] = {
      {"build mode", "build", false, false, true},
      {"attack mode", "attack", false, false, false},
      {"upgrading", "build", true, false, false},
      {"fallen", "build", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BUILDING22& b = bunker();
    b.Setup(value::Json{{"t", 22}, {"id", 5}, {"X", 0}, {"Y", 0}, {"l", 2}});  // range 350
    // Set after Setup(), so the case decides on the upgrade and the health, not the loaded record.
    b._countdownUpgrade.Set(c.upgrading ? 60 : 0);
    b.setHealth(c.fallen ? 0 : 10000);
    GLOBAL::setMode(c.mode);
    b.Over(over);
    // The ellipse comes from a timer of a quarter second: 240 ms is still too early, and the next
    // 20 pass it.
    clock->advance(240);
    GLOBAL::timers().poll();
    EXPECT_FALSE(b.rangeGraphic()) << "a quarter second first";
    clock->advance(20);
    GLOBAL::timers().poll();
    ASSERT_EQ(static_cast<bool>(b.rangeGraphic()), c.shown);
    if (!c.shown) continue;
    const Rect drawn = b.rangeGraphic()->graphics().bounds();
    // The range of 350 is drawn as a flattened ellipse, 980 wide and 420 high, with 2 allowed
    // either way.
    EXPECT_NEAR(drawn.width, 350 * 2.8, 2);
    EXPECT_NEAR(drawn.height, 350 * 1.2, 2);
    b.Out(out);
    EXPECT_FALSE(b.rangeGraphic());
  }
}

}  // namespace
}  // namespace qf
