// The player record: academy records, the roster's two save forms, the heal queue and its
// time and cost queries, and the handlers.
#include <functional>
#include <string>
#include <vector>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/TUTORIAL.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "rewarding/RewardHandler.hpp"
#include "roster_fixture.hpp"
#include "shell/LOGGER.hpp"
#include "yard/UPDATES.hpp"

namespace qf {
namespace {

using test::Rec;
using Json = value::Json;
using test::kFull;

// Adds a log catcher to the roster fixture, so that a test can check what was reported as well as
// what was read.
class PlayerTest : public test::RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    // The sink holds a pointer to this fixture, so it must not outlive the test; TearDown removes
    // it before the base class cleans up.
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
  }
  void TearDown() override {
    LOGGER::localSinks() = {};
    RosterTest::TearDown();
  }

 public:
  // Public because the cases reach it through a PlayerTest reference, which protected access would
  // refuse. The lines add up over the cases of one test, so a case should look at the last line
  // and not at the count.
  std::vector<std::string> logged;
};

// Each case starts from an empty record in a build-mode main yard with two housing
// buildings, runs its steps and checks what they leave.
struct RosterCase {
  const char* name;
  // Gets the fixture for its log and a new Player. Steps that change global state beyond what the
  // loop resets must put it back themselves.
  std::function<void(PlayerTest&, Player&)> run;
};

TEST_F(PlayerTest, TheCasesOfTheRoster) {
  const std::vector<RosterCase> cases = {
      {"a training time of 3600 runs from now; 583201 is an absolute second",
       [](PlayerTest&, Player& p) {
         // A small time is taken as seconds still to run and gets the present time added, while a
         // large one is kept as the moment of finishing.
         p.importAcademyData(Json{{"C1", {{"level", 2}, {"time", 3600}, {"duration", 7200}}},
                                  {"C2", {{"level", 3}, {"time", 583201}}}});
         EXPECT_EQ(p.m_upgrades["C1"].time, GLOBAL::Timestamp() + 3600);
         EXPECT_EQ(p.m_upgrades["C2"].time, 583201);
         EXPECT_EQ(p.m_upgrades["C1"].level, 2);
         // The export writes moments and not durations, so the 3600 leaves as now + 3600. C2 came
         // without a duration and is written without one.
         EXPECT_EQ(p.exportAcademyData(),
                   (Json{{"C1", {{"level", 2}, {"time", GLOBAL::Timestamp() + 3600}, {"duration", 7200}}},
                         {"C2", {{"level", 3}, {"time", 583201}}}}));
       }},
      {"C100 replaces C12; zeros and other ids are not read",
       [](PlayerTest&, Player& p) {
         // An old record that the reply does not mention. The size of 1 below shows that the
         // import replaces the whole set instead of merging into it.
         p.m_upgrades["C5"] = AcademyRecord{};
         p.importAcademyData(Json{{"C12", {{"level", 2}}},
                                  {"C100", {{"level", 4}, {"powerup", 2}, {"time", 0}, {"duration", 0}}},
                                  {"G1", {{"level", 3}}},
                                  {"C7", Json::object()}});
         ASSERT_EQ(p.m_upgrades.size(), 1u);
         // Both ids end at the key C12, and the level of C100, 4, stands over the earlier 2.
         EXPECT_EQ(p.m_upgrades["C12"].level, 4);
         EXPECT_EQ(p.exportAcademyData(), (Json{{"C12", {{"level", 4}, {"powerup", 2}}}}));
       }},
      {"the count form skips an empty type and fills untouched records",
       [](PlayerTest&, Player& p) {
         // Set before the import, since the type takes its maximum health from the academy level
         // when it is created.
         p.m_upgrades["C1"].level = 2;
         p.fillMonsterData(Json{{"C1", 3}, {"C2", 0}});
         ASSERT_EQ(p.monsterList().size(), 1u);
         const MonsterData& c1 = p.monsterList()[0];
         EXPECT_EQ(c1.m_creatureID, "C1");
         EXPECT_EQ(c1.maxHealth(), 800);  // the academy level
         EXPECT_EQ(records(c1), (std::vector<Rec>(3, Rec{0, kFull, 0})));
         EXPECT_EQ(p.monsterListByID("C2"), nullptr);
         // Here the save is a bare count, so health and owner are not carried by it; the third map
         // writes the records themselves.
         EXPECT_EQ(p.exportMonsters(), (Json{{"C1", 3}}));
       }},
      {"the record form reads health 0 or missing as 1 and a missing q as 0",
       [](PlayerTest&, Player& p) {
         // A stored 0 is raised to 1, so a saved monster does not come back dead. Of the two
         // missing values, health becomes 1 and the mark 0.
         p.fillMonsterData(Json{{"C1", Json::array({Json{{"health", 0}, {"ownerID", 0}, {"q", 1}},
                                                    Json{{"ownerID", 7}},
                                                    Json{{"health", 250.5}, {"ownerID", 0}}})},
                                {"C2", 4},  // a number after the switch: an empty list
                                {"Q", Json::array({"C1", "B7"})}});
         ASSERT_EQ(p.monsterList().size(), 1u);
         EXPECT_EQ(records(p.monsterList()[0]), (std::vector<Rec>{{0, 1, 1}, {7, 1, 0}, {0, 250.5, 0}}));
         EXPECT_EQ(p.healQueue(), (std::vector<std::string>{"C1", "B7"}));
       }},
      {"counts before the first list stay counts; C100 is read as C12, the index keeps the first",
       [](PlayerTest&, Player& p) {
         // Members are read in the order they are written. Both counts come before the first list,
         // so they are still read as counts.
         p.fillMonsterData(Json{{"C100", 2}, {"C12", 1}, {"C1", Json::array({Json{{"health", 5}}})}});
         ASSERT_EQ(p.monsterList().size(), 3u);
         EXPECT_EQ(p.monsterList()[0].m_creatureID, "C12");
         // Two entries now carry the id C12. The lookup gives the first, with the 2 of C100, and
         // not the later one with 1.
         EXPECT_EQ(p.monsterListByID("C12")->numCreeps(), 2);
         EXPECT_EQ(p.monsterListByID("C1")->m_creeps[0].health(), 5);
       }},
      {"Q is written over the queue position by position",
       [](PlayerTest&, Player& p) {
         // Three entries are overwritten by two, so the third, C7, is left standing.
         p.m_healQueue = {"C5", "C6", "C7"};
         p.fillMonsterData(Json{{"Q", Json::array({"C1", "B3"})}});
         EXPECT_EQ(p.m_healQueue, (std::vector<std::string>{"C1", "B3", "C7"}));
       }},
      {"on the third map a linked monster's health goes into the save, unqueued when below",
       [](PlayerTest&, Player& p) {
         MapRoomManager::instance().setMapRoomVersion(3);
         auto hurt = std::make_unique<MonsterBase>();
         hurt->maxHealthProperty->setValue(700);
         hurt->setHealth(300);
         auto gone = std::make_unique<MonsterBase>();
         // The four records cover a live monster below the stored health, one equal to its whole
         // part, one that is saved with health 1, and an untouched record without a monster.
         MonsterData& c1 = owned("C1", {{0, 400.7, 1}, {0, 300.2, 1}, {3, 100, 1}, {0, kFull, 0}});
         c1.m_creeps[0].self = hurt.get();
         // The stored 300.2 is compared as 300, which the live 300 is not below. Comparing the
         // fraction would wrongly drop the record from the queue.
         c1.m_creeps[1].self = hurt.get();  // not below the whole part: stays queued
         c1.m_creeps[2].self = gone.get();
         p.m_healQueue = {"C1"};
         EXPECT_EQ(p.exportMonsters(),
                   (Json{{"C1", Json::array({Json{{"health", 300}, {"ownerID", 0}, {"q", 0}},
                                             Json{{"health", 300}, {"ownerID", 0}, {"q", 1}},
                                             Json{{"health", 1}, {"ownerID", 3}, {"q", 0}},
                                             Json{{"health", kFull}, {"ownerID", 0}, {"q", 0}}})},
                         {"Q", Json::array({"C1"})}}));
         // The version is global and the loop does not reset it, so later cases would save in the
         // wrong form without this line.
         MapRoomManager::instance().setMapRoomVersion(1);
       }},
      {"queueHeal of a queued id changes nothing without requeue",
       [](PlayerTest&, Player& p) {
         MonsterData& c1 = owned("C1", {{0, 100, 0}});
         p.queueHeal("C1");
         // Added after the type was queued, so it carries no mark. The next call finds the id in
         // the queue and leaves it that way.
         c1.m_creeps.emplace_back(0, 50);
         p.queueHeal("C1");
         EXPECT_EQ(c1.m_creeps[1].queued, 0u);
         p.queueHeal("C1", true);
         EXPECT_EQ(c1.m_creeps[1].queued, 1u);
         // Queueing again marks the new record but does not enter the id a second time.
         EXPECT_EQ(p.healQueue(), (std::vector<std::string>{"C1"}));
       }},
      {"tickHeal(3) on [C1, C2] spends a step dropping the finished C1, then heals C2 twice",
       [](PlayerTest&, Player& p) {
         owned("C1", {{0, 700, 0}});
         MonsterData& c2 = owned("C2", {{0, 100, 1}});
         p.m_healQueue = {"C1", "C2"};
         p.tickHeal(3);
         EXPECT_EQ(p.healQueue(), (std::vector<std::string>{"C2"}));
         // A step serves the head of the queue alone: if C2 had also healed during the step that
         // dropped C1, it would stand at 130.
         EXPECT_EQ(c2.m_creeps[0].health(), 120);  // two steps of 300 / 30
       }},
      {"a bunker heals its records in every type and leaves when all are done",
       [](PlayerTest&, Player& p) {
         MonsterData& c1 = owned("C1", {{4, 690, 1}, {0, 100, 1}});
         MonsterData& c2 = owned("C2", {{4, 280, 1}});
         p.queueHeal("B4");
         p.tickHeal(1);
         // Both types gain 10 in the same step, because the bunker is one entry in the queue. The
         // housed C1 is marked too but belongs to another owner, so it waits.
         EXPECT_EQ(records(c1), (std::vector<Rec>{{4, 700, 1}, {0, 100, 1}}));
         EXPECT_EQ(c2.m_creeps[0].health(), 290);
         p.tickHeal(1);
         EXPECT_EQ(c2.m_creeps[0].health(), 300);
         // Both records are full by now, but the bunker stays queued until a further step finds
         // nothing left to heal.
         EXPECT_TRUE(p.checkQueued("B4"));
         p.tickHeal(1);
         EXPECT_FALSE(p.checkQueued("B4"));
         EXPECT_EQ(p.numCreepsByID("B4"), 2);
         EXPECT_EQ(p.numCreepsInBunker(4), 2);
         EXPECT_EQ(p.getBunkerStorage(4), 10);
       }},
      {"the costs of an empty type and of C19 are 0; a bunker id has no roster entry",
       [](PlayerTest&, Player& p) {
         // This record sits in bunker 5, so queries by type, which cover the housing, do not count
         // it.
         owned("C1", {{5, 100, 1}});
         owned("C19", {{0, 100, 1}});
         EXPECT_EQ(p.getResourceCostByID("C1"), 0);  // no housed records
         EXPECT_EQ(p.getSecsTillDoneByID("C19"), 0);
         EXPECT_EQ(p.getResourceCostByID("C19"), 0);
         EXPECT_EQ(p.getResourceCostByID("C404"), 0);
         EXPECT_EQ(p.monsterListByID("B5"), nullptr);
       }},
      {"times and costs truncate after each addition over a bunker's types",
       [](PlayerTest&, Player& p) {
         owned("C1", {{0, 350, 1}, {0, 100.5, 0}, {6, 650.5, 1}});
         owned("C2", {{6, 150.5, 1}});
         // By default only the marked record counts: 350 missing at 10 a second.
         EXPECT_EQ(p.getSecsTillDoneByID("C1"), 35);
         EXPECT_EQ(p.getSecsTillDoneByID("C1", true), 94);  // 949.5 missing at 10 a second
         // The flag works the other way round than for the time. Here the default covers all
         // housed records and true narrows it to the marked ones, 500 for the one at 350.
         EXPECT_EQ(p.getResourceCostByID("C1"), 1356);     // 1000 x (2 - 450.5 / 700)
         EXPECT_EQ(p.getResourceCostByID("C1", true), 500);
         // Cutting after each addition gives 4, then 18.95 cut to 18. Cutting the sum of 19.9 once
         // would give 19.
         EXPECT_EQ(p.getSecsTillDoneByID("B6"), 4 + 14);    // 4.95 and 14.95
         // The same rule: 70, then 568.3 cut to 568, where a single cut at the end would give 569.
         EXPECT_EQ(p.getResourceCostByID("B6"), 70 + 498);  // 70.7 and 498.3
         EXPECT_EQ(p.getHighestTimeHealingUsingNumberOfHousing("C1"), 35);
         // The 100 pays for the C1 record at about 70, but not for the C2 record at about 498.
         EXPECT_EQ(p.getNumToHealByResourceCost("B6", 100).num, 1);
       }},
      {"a member above the bound is logged and skipped, the next one read",
       [](PlayerTest& t, Player& p) {
         // One above the bound is enough to lose the member. The text that is no number yields no
         // entry either, so C2 alone remains.
         p.fillMonsterData(Json{{"C1", 10001}, {"C2", 2}, {"C3", value::textToNumber("x")}});
         ASSERT_EQ(p.monsterList().size(), 1u);
         EXPECT_EQ(p.monsterList()[0].m_creatureID, "C2");
         ASSERT_FALSE(t.logged.empty());
         EXPECT_NE(t.logged.back().find("C1 above 10000"), std::string::npos) << t.logged.back();
         // The same rules for lists: an empty one makes no entry and one that is too long is
         // skipped. C2 from the first read is gone, so each read starts the roster anew.
         p.fillMonsterData(Json{{"C1", Json::array()}, {"C2", Json(std::vector<int>(10001, 0))}, {"C3", Json::array({Json::object()})}});
         ASSERT_EQ(p.monsterList().size(), 1u);
         EXPECT_EQ(p.monsterList()[0].m_creatureID, "C3");
       }},
      {"instant heals fill the records and unqueue the types, bunkers wait for their step",
       [](PlayerTest&, Player& p) {
         MonsterData& c1 = owned("C1", {{0, 100, 1}, {3, 100, 1}});
         p.m_healQueue = {"C1", "B3"};
         p.healInstantAll();
         // The record in bunker 3 is healed along with its type, although B3 itself stays in the
         // queue.
         EXPECT_EQ(records(c1), (std::vector<Rec>{{0, 700, 0}, {3, 700, 0}}));
         EXPECT_EQ(p.healQueue(), (std::vector<std::string>{"B3"}));
         // Damaged again by hand, so that the bunker's own instant heal has something to do.
         c1.m_creeps[1].health(5);
         p.healInstantSingleByID("B3");
         EXPECT_EQ(c1.m_creeps[1].health(), 700);
         EXPECT_TRUE(p.healQueue().empty());
       }},
      {"a partial heal marks the leading run the amount pays for, and none for nothing",
       [](PlayerTest&, Player& p) {
         MonsterData& c1 = owned("C1", {{0, 100, 0}, {0, 350, 0}, {0, 600, 0}});
         // The query sorts the records healthiest first: 600 costs about 143 and 350 costs 500,
         // together under 700. The one at 100 would cost about 857 more.
         const MonsterData::HealBudget paid = p.getNumToHealByResourceCost("C1", 700);
         EXPECT_EQ(paid.num, 2);  // 142 and 500
         p.queuePartialHeal("C1", paid.num);
         // The list is now in heal order, the reverse of how it was laid out, and the marks fall
         // on the first two. The count from the query means nothing in any other order.
         EXPECT_EQ(records(c1), (std::vector<Rec>{{0, 600, 1}, {0, 350, 1}, {0, 100, 0}}));
         p.queueRemove("C1");
         // A limit of 0 must mean none. Read as "no limit", it would mark the whole type for an
         // amount that pays for nothing.
         p.queuePartialHeal("C1", 0);
         EXPECT_EQ(p.getNumQueuedCreepsByID("C1"), 0);
       }},
      {"the academy finish moves the type and its records to the new level's health",
       [](PlayerTest&, Player& p) {
         auto live = std::make_unique<MonsterBase>();
         live->maxHealthProperty->setValue(800);
         live->setHealth(650);
         MonsterData& c1 = owned("C1", {{0, 650, 0}, {0, kFull, 0}});
         c1.m_creeps[0].self = live.get();
         // The level has to be raised first, since the call below takes the new maximum from it.
         p.m_upgrades["C1"].level = 2;
         p.upgradeHealthData("C1");
         EXPECT_EQ(c1.maxHealth(), 800);
         // The record gains the difference of the two maxima, 800 - 700, so it misses 50 both
         // before and after.
         EXPECT_EQ(c1.m_creeps[0].health(), 750);
         EXPECT_EQ(live->health(), 750);
         // The untouched mark is not tied to a level, so this record is full at the new maximum as
         // well.
         EXPECT_TRUE(c1.isFull(c1.m_creeps[1]));
       }},
      {"a refund pays the goo back, past the cap; an Ashdeep type on the surface to the Ashdeep set",
       [](PlayerTest&, Player& p) {
         // 100 in store with a cap of 200. The half-healed record gives back 500, and the sum of
         // 600 shows that the cap does not cut a refund.
         give(4, 100, 200);
         owned("C1", {{0, 350, 1}});
         owned("IC1", {{0, 350, 1}});
         p.refundResources("C1");
         EXPECT_EQ(BASE::_resources().get(4), 600);
         // The yard is still the surface one, so the set that is paid follows the type's id and
         // not the yard.
         p.refundResources("IC1");
         EXPECT_EQ(BASE::_iresources().get(4), 500);
       }},
  };
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh player for each case, also set as the attacking one, so no roster or queue carries
    // over.
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::setAttackingPlayer(GLOBAL::player());
    // The Ashdeep type gets a copy of the row of C1 and so the same health and costs, which lets
    // the refund case expect 500 for both.
    CreatureRow ic1 = *CREATURELOCKER::_creatures().find("C1");
    CREATURELOCKER::_mainCreatures().put("IC1", ic1);
    // Old buildings are cleared before the two housings are set up; the other way round would
    // remove the new ones, and leftovers would change the number of heal slots.
    InstanceManager::removeAll();
    houses.clear();
    housings(2);
    c.run(*this, player());
  }
}

TEST_F(PlayerTest, TheAshdeepRosterServesOnceTheDescentIsOver) {
  // Put in while the main yard is active, so it lands in the main list; the last line checks that
  // it is still alone there.
  owned("C1", {{0, kFull, 0}});
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  MAPROOM_DESCENT::_inDescent() = true;  // still descending
  // The yard is already the Ashdeep one, but during the descent the roster is still the main one.
  // List and queue therefore belong to different sets for a while.
  EXPECT_EQ(&player().monsterList(), &player().m_monsterList);
  EXPECT_EQ(&player().healQueue(), &player().m_iHealQueue);  // the queue follows the yard alone
  MAPROOM_DESCENT::_inDescent() = false;
  EXPECT_EQ(&player().monsterList(), &player().m_iMonsterList);
  // Goes to whichever list is active at the time of the call.
  player().addMonster("IC2");
  EXPECT_EQ(player().m_iMonsterList.size(), 1u);
  EXPECT_EQ(player().numCreepsByID("IC2"), 1);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  EXPECT_EQ(player().m_monsterList.size(), 1u);
}

TEST_F(PlayerTest, HandlersStartInOrderAndTheBuffsTakeTheirPlayersPart) {
  std::vector<std::string> names;
  // The order is part of the contract, since the handlers are started one after another in it.
  for (IHandler* h : player().handlers()) names.push_back(h->name());
  EXPECT_EQ(names, (std::vector<std::string>{"rewards", "vodudaz", "buffs"}));
  EXPECT_EQ(player().rewards(), &RewardHandler::instance());

  // One reply holds the parts for the shared handlers and for both players, so the test can show
  // that each import takes its own part and no other.
  const Json reply{{"rewards", {{"r", 1}}},
                   {"vodudaz", {{"wins", 5}}},
                   {"events", {{"activeEvent", 2}}},
                   {"player", {{"buffs", {{"2", 2}}}}},
                   {"attackingplayer", {{"buffs", {{"5", 3}}}}}};
  TUTORIAL::_stage() = TUTORIAL::_endstage;  // the events' record is read at home after the tutorial
  GLOBAL::setMode("build");
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::_flags() = Json{{"vodudaz", 1}};  // the contest's record is read only while it runs
  player().initializeHandlers(reply);
  EXPECT_EQ(KOTHHandler::instance().wins, 5u);
  EXPECT_EQ(ReplayableEventHandler::activeEvent(), ReplayableEventLibrary::MONSTER_BLITZKRIEG());

  BaseBuffHandler& buffs = BaseBuffHandler::instance();
  // Reads the list anew at each call, since the imports below change it.
  const auto buffNames = [&buffs] {
    std::vector<std::string> out;
    for (const auto& b : *buffs.buffs()) out.push_back(b->name());
    return out;
  };
  player().importPlayerSpecificHandlers(reply);
  EXPECT_EQ(buffs.player(), &player());
  ASSERT_TRUE(buffs.getBuffByName("AutoBank"));
  EXPECT_EQ(buffs.getBuffByName("AutoBank")->getValue(), 2);

  // The attacker's record, in the attacking state: the attacking monsters' damage buff.
  Player attacker;
  // Set before the import, because this flag decides that the part named attackingplayer is read.
  attacker.isAttacking = true;
  attacker.importPlayerSpecificHandlers(reply);
  EXPECT_EQ(buffs.player(), &attacker);
  // The handler is shared and the attacker's buff is added to it: the home player's AutoBank
  // stays.
  EXPECT_EQ(buffNames(), (std::vector<std::string>{"AutoBank", "Monster Damage"}));

  Json defended = reply;
  defended["defendingplayer"] = Json::object();
  // The defending part is chosen over the player's own as soon as it is present, even empty. The
  // handler is bound to the lasting player again, not to the local attacker.
  player().importPlayerSpecificHandlers(defended);  // present but without buffs: bound, nothing read
  EXPECT_EQ(buffs.player(), &player());
  EXPECT_EQ(buffNames(), (std::vector<std::string>{"AutoBank", "Monster Damage"}));
}

// The server's monster update changes the roster: a positive count removes monsters from any
// house, a negative one adds untouched ones; kinds the roster lacks, and counts past the
// bound, change nothing.
TEST_F(PlayerTest, TheServersMonsterUpdateChangesTheRoster) {
  // Two housed and two bunkered records in turn, so a removal that looked at the house would leave
  // a different pair. The references are held while the roster changes, so its entries must not
  // move in memory.
  MonsterData& c1 = owned("C1", {{0, 100, 0}, {4, 200, 0}, {0, 300, 0}, {4, 400, 0}});
  MonsterData& c2 = owned("C2", {{0, 100, 0}});
  UPDATES::Setup();
  UPDATES::Process(Json::array({Json{
      {"id", 1},
      {"fbid", "0"},
      {"name", ""},
      {"data", R"([[900,"BMU",{"creatureID":"C1","count":2},{"creatureID":"C2","count":-1},)"
               R"({"creatureID":"C9","count":1},{"creatureID":"C2","count":20000}]])"}}}));
  // The update is handed over by Process, and Check is the step after which the roster is
  // compared.
  UPDATES::Check();
  // The last two go, one housed and one bunkered, without regard to the owner.
  EXPECT_EQ(records(c1), (std::vector<Rec>{{0, 100, 0}, {4, 200, 0}}));
  // The count of -1 adds an untouched record. The 20000 is past the bound and ignored; carried
  // out, it would have emptied the type.
  EXPECT_EQ(records(c2), (std::vector<Rec>{{0, 100, 0}, {0, kFull, 0}}));
  // Removing from a kind that is not there must not create an empty entry for it.
  EXPECT_EQ(player().monsterListByID("C9"), nullptr);
}

}  // namespace
}  // namespace qf
