// The end of an attack: the once-a-second end test and its three roads, the forced retreat
// at -120, the final save that goes once, and, against the devserver, the resent final save
// that credits the home once and the attack the neighbour's next load lists.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/ResourceBomb.hpp"
#include "ai/ResourceBombs.hpp"
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/building_fixture.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "ui/Button.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "support/game_roots.hpp"

namespace qf {
namespace {

// --- the end test on a yard of its own (the save switched off; the mark is what counts) ---

class AttackEndTest : public test::BuildingTest {
 protected:
  // Builds a yard with one wall and one silo, so the silo alone decides whether a target still
  // stands. Saves are blocked, and the tests read the marks in ATTACK and BASE instead of any
  // traffic.
  void SetUp() override {
    BuildingTest::SetUp();
    GLOBAL::setMode("attack");
    GLOBAL::_loadmode() = "attack";
    BASE::_blockSave() = true;
    ResourceBombs::Data();
    ATTACK::Setup();
    ATTACK::_countdown() = 300;
    BFOUNDATION& wall = make(17);  // walls are no target
    wall.maxHealth = 100;
    wall.health = 100;
    BFOUNDATION& silo = make(6);
    silo.maxHealth = 100;
    silo.health = 100;
    target = &silo;
  }
  void TearDown() override {
    InstanceManager::removeAll();
    BuildingTest::TearDown();
  }
  // Points at the silo that make returned by reference; the fixture doesn't own it. Rows fell it
  // or raise it again by writing its health.
  BFOUNDATION* target = nullptr;
};

// One state of the attack before a single Tick, and in over whether that Tick must end it. The
// catapult is the attacker's level, and usedBombs lists the bombs marked as spent beforehand.
struct EndRow {
  const char* name;
  bool targetStanding;
  int fighting;  // attacking monsters alive
  std::int64_t countdown;
  int catapult;
  std::vector<const char*> usedBombs;
  int available, inBucket;
  bool inFlight;
  bool over;
};

TEST_F(AttackEndTest, TheEndTestTakesItsThreeRoadsAndCountsTheBombsLeft) {
  // The putty bombs pu0 to pu3 are kept apart because they count differently: at catapult level 3
  // with these seven used and no monster on the field, the attack ends although putty is left.
  const std::vector<const char*> twigsAndPebbles{"tw0", "tw1", "tw2", "pb0", "pb1", "pb2", "pb3"};
  std::vector<const char*> every = twigsAndPebbles;
  for (const char* id : {"pu0", "pu1", "pu2", "pu3"}) every.push_back(id);
  // The clock rows pin the boundary. With no monster left but four creatures and some bombs to
  // hand, a countdown of 1 leaves the attack open and 0 ends it. A monster still fighting holds it
  // open even at 0.
  const EndRow rows[] = {
      {"the last target falls with a monster still fighting", false, 1, 200, 0, {}, 3, 0, false, true},
      {"a target standing and a monster fighting", true, 1, 200, 0, {}, 0, 0, false, false},
      {"no monster left and nothing to fling or throw", true, 0, 200, 0, {}, 0, 0, false, true},
      {"no monster, but a bomb family unused (paid for or not)", true, 0, 200, 1, {}, 0, 0, false, false},
      {"no monster and only putty left, nothing to enrage", true, 0, 200, 3, twigsAndPebbles, 0, 0, false, true},
      {"no monster, every bomb used, one still falling", true, 0, 200, 3, every, 0, 0, true, false},
      {"no monster and a creature still available", true, 0, 200, 0, {}, 1, 0, false, false},
      {"no monster and a creature in the bucket", true, 0, 200, 0, {}, 0, 1, false, false},
      {"time up with no monster left, things still to fling", true, 0, 1, 2, {}, 4, 0, false, false},
      {"time running out now with no monster left", true, 0, 0, 2, {}, 4, 0, false, true},
      {"time up but a monster still fighting", true, 1, 0, 0, {}, 0, 0, false, false},
  };
  for (const EndRow& row : rows) {
    SCOPED_TRACE(row.name);
    // This state is static and outlives a row, so the mark left by a row that ended must be
    // cleared before the next one checks it.
    BASE::_saveOver() = 0;
    ResourceBombs::Data();
    ATTACK::Setup();
    ATTACK::_countdown() = row.countdown;
    target->health = row.targetStanding ? 100 : 0;
    CREEPS::_creepCount() = row.fighting;
    GLOBAL::_attackersCatapult() = row.catapult;
    for (const char* id : row.usedBombs) ResourceBombs::_bombs()[id].used = true;
    ResourceBombs::_activeBombs().clear();
    // A bomb still in the air holds the attack open even when every bomb is used and no monster is
    // left, since it may yet bring down the last target.
    if (row.inFlight) ResourceBombs::_activeBombs()[1] = std::make_unique<ResourceBomb>(Point{}, CatapultBomb{}, 2);
    ATTACK::_curCreaturesAvailable() = value::Json{{"C1", row.available}};
    // The bucket has to be filled after Setup, which empties it.
    if (row.inBucket) ATTACK::_flingerBucket()["C1"].Set(row.inBucket);

    ATTACK::Tick();
    EXPECT_EQ(ATTACK::_sentOver(), row.over);
    EXPECT_EQ(ATTACK::waitingForSaveToComplete(), row.over);
    EXPECT_EQ(BASE::_saveOver(), row.over ? 1 : 0) << "the final save is marked in the same second";
    // Once over, later seconds send nothing more.
    const std::int64_t asked = BASE::_saveCounterA();
    // A second Tick in the same state must not ask for another save, so the counter has to stay
    // where the first one left it. Rows that didn't end are left out of this check.
    ATTACK::Tick();
    if (row.over) EXPECT_EQ(BASE::_saveCounterA(), asked);
  }
}

// Every book is given a leftover value first, so that an empty or zero result can only come from
// Setup. The countdown is the exception: 77 must survive, which means whoever starts an attack
// sets the clock separately.
TEST_F(AttackEndTest, SetupResetsTheAttackButNotTheClockAndCountsTheHealthyHousedCreatures) {
  ATTACK::_countdown() = 77;
  ATTACK::_sentOver() = true;
  ATTACK::waitingForSaveToComplete() = true;
  ATTACK::_flingerBucket()["C2"].Set(2);
  ATTACK::_loot()["r1"].Set(50);
  ATTACK::_logOpen() = true;
  GLOBAL::t() = 4321;
  ATTACK::Setup();
  EXPECT_EQ(ATTACK::_countdown(), 77);
  EXPECT_FALSE(ATTACK::_sentOver());
  EXPECT_FALSE(ATTACK::waitingForSaveToComplete());
  EXPECT_TRUE(ATTACK::_flingerBucket().empty());
  EXPECT_EQ(ATTACK::_loot().get("r1"), 0);
  EXPECT_FALSE(ATTACK::_logOpen());
  EXPECT_EQ(ATTACK::_attackStart(), GLOBAL::Timestamp());
}

TEST_F(AttackEndTest, TheCatapultPreselectsTheDearestBombThatCanBePaidUpToTwoMillion) {
  struct Row {
    const char* name;
    const char* mode;
    int catapult;
    std::int64_t twigs, pebbles, putty;
    const char* chosen;
  };
  // The catapult level limits the choice as well as the stock: at level 1, ten million pebbles and
  // putty still give tw1. At level 3 with plenty of everything the choice stops at pb2 and no
  // putty bomb is taken.
  const Row rows[] = {
      {"nothing affordable", "attack", 3, 0, 0, 0, "tw0"},
      {"twigs only at level 1", "attack", 1, 200000, 10000000, 10000000, "tw1"},
      {"level 2: pb1's 100,000 over the first 10,000 ones, pb2 unaffordable", "attack", 2, 50000, 150000, 0, "pb1"},
      {"rich at level 3: never the dearer ones", "attack", 3, 10000000, 10000000, 10000000, "pb2"},
      {"only in attack mode", "wmattack", 3, 10000000, 10000000, 10000000, "tw0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GLOBAL::setMode(row.mode);
    GLOBAL::_attackersCatapult() = row.catapult;
    GLOBAL::_attackersResources() =
        std::make_shared<HolderSet>(HolderSet{{"r1", double(row.twigs)}, {"r2", double(row.pebbles)}, {"r3", double(row.putty)}});
    // Setup makes the choice from the mode, the level and the stock, so all three must be in place
    // before it runs. Choosing a bomb must not count as launching it.
    ResourceBombs::Setup();
    EXPECT_EQ(ResourceBombs::_bombid(), row.chosen);
    EXPECT_FALSE(ResourceBombs::launchedBomb());
  }
}

// --- against the devserver ---

class AttackEndServerTest : public test::GameFixture {
 protected:
  // The server's clock and both yards' save times are set from this one number, so the hour the
  // defender has been away doesn't depend on the real time.
  static constexpr std::int64_t kNow = 2000000;

  void SetUp() override {
    GameFixture::SetUp();
    test::DevServer& s = serve();
    server = &s;
    s.setClock(kNow);
    attacker = s.addPlayer("ada");
    s.seedPlayer(attacker.id, 1, 205);
    // Building 2 exists in this yard and not in the defender's, and building 3 only in the
    // defender's. The waits below use these ids to tell which of the two yards has opened.
    const Json own{{"savetime", kNow},
                   {"tutorialstage", 205},
                   {"resources", Json{{"r1", 1000}, {"r2", 1000}, {"r3", 1000}, {"r4", 1000}}},
                   {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                         {"2", Json{{"t", 5}, {"id", 2}, {"X", 200}, {"Y", 100}, {"l", 1}}},
                                         {"5", Json{{"t", 15}, {"id", 5}, {"X", -200}, {"Y", 200}, {"l", 1}}}}},
                   {"monsters", Json{{"C1", 5}}}};
    s.seedYard(attacker.id, 0, own.dump());
    defender = s.addPlayer("bo");
    s.seedPlayer(defender.id, 1, 205);
    const Json yard{{"savetime", kNow - 3600},  // its owner away, so open to attack
                    {"tutorialstage", 205},
                    {"resources", Json{{"r1", 5000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
                    {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                          {"3", Json{{"t", 1}, {"id", 3}, {"X", -300}, {"Y", 150}}},
                                          {"4", Json{{"t", 2}, {"id", 4}, {"X", 300}, {"Y", -150}}}}}};
    s.seedYard(defender.id, 0, yard.dump());
  }

  // True once a load has arrived, has been caught up and is no longer in progress. It doesn't say
  // whose yard it is, so callers add a mode or a building id.
  static bool yardOpen() { return !BASE::loadObject().empty() && !GLOBAL::_catchup() && !BASE::_loading(); }
  // Game seconds of play until the condition holds: frames, then the one-second clock.
  bool playUntil(const std::function<bool()>& done, int seconds = 30) {
    // The condition is tried over some frames before each Tick, so no game second is spent once it
    // holds. The default allows at most 30 ticks, and the longer wait after the loop catches what
    // the last one set going.
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 100)) return true;
      GLOBAL::Tick();
    }
    return runUntil(done, 2000);
  }
  // Home first (its flinger working), then the attack on the defender's yard.
  void openAttack() {
    start(settingsFor(*server, attacker.token));
    ASSERT_TRUE(runUntil([] { return yardOpen() && BASE::getBuildingByID(2); }, 20000));
    ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));
    ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender.id), 0, "attack"));
    // Monsters still to fling, from the first open frame, keep it going while the opening's
    // replies and ordinary saves finish.
    ASSERT_TRUE(runUntil([] {
      // This condition also acts: in the very check that first finds the yard open it fills the
      // roster. Without creatures to fling, the end test could find no monster left and nothing to
      // throw, and end the attack before the test begins.
      if (GLOBAL::mode() != "attack" || !yardOpen() || !BASE::getBuildingByID(3)) return false;
      ATTACK::_curCreaturesAvailable() = Json{{"C1", 5}};
      return true;
    }, 20000));
    ASSERT_TRUE(settle());
    ASSERT_GT(BASE::_attackID(), 0) << "the load reply's fresh attack id";
    // Waiting for the ordinary saves to finish keeps them from mixing with the final saves that
    // the tests provoke and count.
    ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
  }
  // One of the attacker's monsters flung as the bucket flings it: it leaves the roster the
  // attack's saves send back.
  MonsterBase* fling() {
    // Returns null when the bucket refuses the creature or when the spawn adds no monster.
    // Comparing the size before and after keeps an older monster from being taken for the new one.
    ATTACK::BucketAdd("C1");
    if (ATTACK::_flingerBucket().get("C1") != 1) return nullptr;
    const std::size_t before = CREEPS::m_attackingCreeps().size();
    ATTACK::Spawn(Point{-900, 400}, 0);
    return CREEPS::m_attackingCreeps().size() > before ? CREEPS::m_attackingCreeps().back() : nullptr;
  }
  // The attack's saves the server received that were marked final.
  std::vector<Json> finalSaves() {
    // A save counts as final when its form has the field at all, whatever the value. The list is
    // built afresh on each call, so it can be polled, and a save sent twice stands in it twice.
    std::vector<Json> out;
    for (const Json& form : test::postedForms(*server, "/base/save"))
      if (form.contains("over")) out.push_back(form);
    return out;
  }
  // Asks the server directly with the given player's token, past the running client, so the answer
  // shows what the server has stored and leaves the client's own state alone.
  Json loadAs(const test::DevServer::Player& who, const std::string& body) {
    test::RawReply r = test::rawHttp(server->port(), "POST", "/base/load", body,
                                     {{"Authorization", "Bearer " + who.token},
                                      {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  std::int64_t homeStock(int resource) {
    return loadAs(attacker, "baseid=0")["resources"]["r" + std::to_string(resource)].get<std::int64_t>();
  }

  test::DevServer* server = nullptr;
  test::DevServer::Player attacker, defender;
};

TEST_F(AttackEndServerTest, TheLastTargetFallingEndsItThatSecondAndTheResentFinalSaveCreditsTheHomeOnce) {
  openAttack();
  ASSERT_TRUE(fling()) << "a monster still fighting";
  // Read from the server rather than taken from the seeded 1000, so the later check measures only
  // what the final save adds.
  const std::int64_t before = homeStock(1);
  ATTACK::_deltaLoot()["r1"].Set(400);  // taken from a storage since the last save
  ATTACK::lootBooks().deltaDirty = true;
  server->inject("base/save", {.drop = true, .count = 2});  // lost, and lost again when resent at once

  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) b->health = 0;
  GLOBAL::Tick();
  ASSERT_TRUE(runUntil([&] { return !finalSaves().empty(); }));
  EXPECT_TRUE(ATTACK::_sentOver()) << "over in the second the last target fell, a monster still on the field";
  // The reply never came: the save goes again, and End runs on its confirmed reply.
  ASSERT_TRUE(playUntil([] { return !ATTACK::waitingForSaveToComplete(); }, 40));
  const std::vector<Json> finals = finalSaves();
  ASSERT_GE(finals.size(), 2u) << "sent again";
  // Each resend must carry the same save id and attack id as the first, so that it counts as the
  // same save. If two of them were credited separately, the home would gain 800 instead of 400.
  for (const Json& resent : finals) {
    EXPECT_EQ(resent["basesaveid"], finals[0]["basesaveid"]);
    EXPECT_EQ(resent["attackid"], finals[0]["attackid"]);
  }
  EXPECT_EQ(homeStock(1), before + 400) << "credited once";

  // The neighbour's next load lists the attack.
  const Json seen = loadAs(defender, "baseid=0&type=build");
  ASSERT_EQ(seen["attacks"].size(), 1u);
  EXPECT_EQ(seen["attacks"][0]["fbid"], attacker.id);
  EXPECT_EQ(seen["attacks"][0]["name"], "ada");
}

TEST_F(AttackEndServerTest, AtMinus120EveryoneRetreatsTheFinalSaveGoesAndTheEndButtonSendsNoSecond) {
  openAttack();
  MonsterBase* fighter = fling();
  ASSERT_TRUE(fighter);
  // One second short of the forced retreat, so the single Tick below reaches it without playing
  // through the whole countdown.
  ATTACK::_countdown() = ATTACK::kForcedRetreatAt + 1;
  GLOBAL::Tick();
  EXPECT_EQ(fighter->_behaviour, Behaviour::Retreat);
  ASSERT_TRUE(runUntil([&] { return finalSaves().size() == 1; }));
  // The two marks are separate: the forced retreat marks the final save in BASE, while _sentOver
  // belongs to the end test and stays false here.
  EXPECT_EQ(BASE::_saveOver(), 1);
  EXPECT_FALSE(ATTACK::_sentOver()) << "the end test still runs afterwards";
  const std::vector<std::string> shown = messages();
  EXPECT_NE(std::find(shown.begin(), shown.end(), KEYS::Get("attack_msg_attackover")), shown.end());
  ASSERT_TRUE(settle());

  // The end button: no further final save (the attack then moves on home).
  ATTACK::End();
  ASSERT_TRUE(settle());
  EXPECT_EQ(finalSaves().size(), 1u);
}

TEST_F(AttackEndServerTest, TheEndWindowWaitsUntilTheFinalSaveIsConfirmedThenGoesHome) {
  openAttack();
  // Holding back one reply keeps the save unconfirmed long enough for the window to open and be
  // pressed.
  server->inject("base/save", {.latencyMs = 1500, .count = 1});
  BASE::Save(1, false, true);  // the final save, slow to be confirmed
  PopupAttackEnd::Show(false);
  ASSERT_TRUE(runUntil([] { return POPUPS::currentWindow() != nullptr; }));
  const auto window = std::dynamic_pointer_cast<popup_attackend>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  // A press while the save is outstanding does nothing.
  click(window->bAction());
  int frames = 0;
  // The condition counts its own calls and turns true on the 21st, which gives the early press
  // time to show an effect, if it had one.
  ASSERT_TRUE(runUntil([&] { return ++frames > 20; }));
  EXPECT_FALSE(window->bAction()->Enabled()) << "still waiting for the save";
  EXPECT_EQ(GLOBAL::mode(), "attack");
  EXPECT_EQ(POPUPS::currentWindow(), window);
  // Once it is confirmed the button responds, the window goes and home loads.
  ASSERT_TRUE(runUntil([&] { return window->ready(); }, 10000));
  EXPECT_TRUE(window->bAction()->Enabled());
  click(window->bAction());
  // Build mode alone could be set before the yard has arrived, so this also waits for building 2,
  // which only the attacker's home has.
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen() && BASE::getBuildingByID(2); }, 10000));
  EXPECT_EQ(finalSaves().size(), 1u);
}

}  // namespace
}  // namespace qf
