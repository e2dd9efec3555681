// The Zeviduru war against the devserver: one score counts won waves (1 each) and destroyed
// event yards (1000 each) and decides whether the next press defends or attacks; the score
// comes back from the server at every home initialisation; a lower server score is corrected
// upward, once; quotas wait for the player to be home; the fifth yard is a copy the server
// makes; the server answers and marks the event yards.
#include <gtest/gtest.h>

#include "ai/TRIBES.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "event_fixture.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/JSON.hpp"
#include "shell/events/AttackEvent.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class AttackDefendTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    usePage(Json{{"gamestatsb", 1}});
    server.setClock(GLOBAL::t());
    serverHas(0);
  }
  void TearDown() override {
    for (auto* b : {&GLOBAL::_bMap(), &GLOBAL::_bFlinger(), &GLOBAL::_bHousing()}) *b = nullptr;
    GLOBAL::setMode("build");
    EventTest::TearDown();
  }
  // The war's score as the server keeps it, the war running.
  void serverHas(double score) {
    server.control("eventscore", {{"id", std::to_string(owner.id)},
                                  {"eventid", "5"},
                                  {"score", value::numberToText(score)},
                                  {"starttime", std::to_string(GLOBAL::t() - 10)}});
  }
  double serverScore() {
    return server.control("eventrecord", {{"id", std::to_string(owner.id)}, {"eventid", "5"}})["record"]["score"].get<double>();
  }
  void serverDestroyed(const std::string& ids) {
    server.control("eventbases", {{"id", std::to_string(owner.id)}, {"eventid", "5"}, {"destroyed", ids}});
  }
  // A war made now: no score yet, so the first one set is not reported.
  static std::shared_ptr<ZeviduruWarEvent> freshWar(double score = -1) {
    auto war = std::make_shared<ZeviduruWarEvent>();
    if (score >= 0) war->score(score);
    return war;
  }
  void initialise(const std::shared_ptr<ZeviduruWarEvent>& war) {
    war->initialize();
    settle();
  }
  std::vector<std::string> deltas() {
    std::vector<std::string> out;
    for (const Json& form : posts("updatescore")) out.push_back(form["delta"].get<std::string>());
    return out;
  }
  std::vector<std::string> stats() const {
    std::vector<std::string> out;
    for (const Json& s : pageCalls("kq.recordEvent"))
      out.push_back(s[0].get<std::string>() + ":" + s[1]["st3"].get<std::string>() + ":" +
                    value::numberToText(s[1]["value"].get<double>()));
    return out;
  }
  void readyToAttack() {
    GLOBAL::_bMap() = &map;
    GLOBAL::_bFlinger() = &flinger;
    GLOBAL::_bHousing() = &housing;
    HOUSING::_housingUsed().Set(5);
    flinger._canFunction = true;
  }
  static Json post(test::DevServer& server, const test::DevServer::Player& who, const std::string& path,
                   const std::string& form) {
    return JSON::decode(test::rawHttp(server.port(), "POST", path, form,
                                      {{"Authorization", "Bearer " + who.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  }

  BFOUNDATION map, flinger, housing;
};

TEST_F(AttackDefendTest, TheScoreComesBackFromTheServerAtEveryHomeInitialisation) {
  serverHas(3015);
  auto war = freshWar();
  initialise(war);
  EXPECT_EQ(war->score(), 3015) << "a restart keeps the war's score";
  EXPECT_EQ(war->yardsDestroyed(), 3u);
  EXPECT_EQ(war->wavesDestroyed(), 15u);
  EXPECT_DOUBLE_EQ(war->progress(), 18.0 / 30.0);
  EXPECT_TRUE(deltas().empty()) << "an adopted score is not a gain";
  ASSERT_TRUE(war->intactBaseList());
  EXPECT_EQ(war->intactBaseList()->size(), 4u) << "the war's four listed yards";

  // floor(15 / 5) = 3 is not more than 3 yards: the press defends a wave.
  EXPECT_EQ(war->buttonCopy(), test::english("btn_next"));
  war->pressedActionButton();
  EXPECT_TRUE(war->isActive());
  EXPECT_EQ(stats(), (std::vector<std::string>{"Attack_Start:Wave_Num_15:1"}));

  // A lower server score never takes away what this run won.
  war->score(3016);
  serverHas(3001);
  initialise(war);
  EXPECT_EQ(war->score(), 3016);
}

TEST_F(AttackDefendTest, ThePhaseRuleAndTheButtonFollowTheScore) {
  struct Case {
    double score;
    bool attack;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}, Case{1005, false}, Case{3015, false}, Case{3019, false},
                        Case{3020, true}, Case{4025, true}, Case{5025, false}}) {
    SCOPED_TRACE(c.score);
    auto war = freshWar(c.score);
    EXPECT_EQ(war->readyToAttackNextYard(), c.attack);
    EXPECT_EQ(war->buttonCopy(), test::english(c.attack ? "btn_attack" : "btn_next"));
  }
  auto done = freshWar(5025);
  EXPECT_TRUE(done->hasCompletedEvent()) << "five yards and 25 waves";
}

TEST_F(AttackDefendTest, AnAttackGoesToTheYardAtThePositionOfTheYardsDestroyed) {
  auto war = freshWar();
  initialise(war);
  war->score(3020);
  war->pressedActionButton();
  EXPECT_EQ(lastMessage(), AttackDefend::k_NEEDS_MESSAGE);
  EXPECT_FALSE(war->listeningForAttackEnd());

  readyToAttack();
  war->pressedActionButton();
  EXPECT_TRUE(war->listeningForAttackEnd());
  EXPECT_FALSE(war->isActive()) << "an attack, not a wave";
  EXPECT_EQ(stats().back(), "Attack_Start:Attack_Num_900104:900104");
  for (int id : {900101, 900102, 900103, 900104}) {
    EXPECT_TRUE(BASE::isEventBaseId(id)) << id;
    EXPECT_EQ(std::count(TRIBES::B_IDS().begin(), TRIBES::B_IDS().end(), id), 1) << id;
  }
  // The event yard loads through the realm's root, as a wild-monster attack by the player.
  const auto asked = [this] {
    for (const Json& form : test::postedForms(server, "/api/v1.0.7-beta/qf/base/load"))
      if (form.value("baseid", "") == "900104" && form.value("type", "") == "wmattack" &&
          form.value("userid", "") == std::to_string(owner.id))
        return true;
    return false;
  };
  for (int i = 0; i < 20 && !asked(); ++i) {
    GLOBAL::Tick();
    waitFor([] { return GameContext::current().http().pending() == 0; });
  }
  EXPECT_TRUE(asked());
}

TEST_F(AttackDefendTest, AQuotaReachedAwayFromHomeIsAwardedAtTheNextScoreChangeAtHomeOnce) {
  ASSERT_TRUE(GLOBAL::isAtHome());
  serverHas(2015);
  serverDestroyed("[900101,900102,900103]");
  auto war = freshWar();
  initialise(war);
  ASSERT_EQ(war->score(), 2015);
  readyToAttack();
  war->pressedActionButton();
  ASSERT_TRUE(war->listeningForAttackEnd());

  // The attack ends in the event yard.
  GLOBAL::setMode("wmattack");
  const auto cannonQuota = war->rewards()[0];
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, true, 0, {}));
  EXPECT_FALSE(war->listeningForAttackEnd());
  EXPECT_EQ(war->score(), 3015);
  EXPECT_FALSE(cannonQuota->hasBeenAwarded()) << "not away from home";
  EXPECT_EQ(RewardHandler::instance().getRewardByID("spurtzCannonReward"), nullptr);
  settle();
  EXPECT_EQ(deltas(), (std::vector<std::string>{"1000"}));

  GLOBAL::setMode("build");
  const int before = frontPages();
  war->score(3016);
  EXPECT_TRUE(cannonQuota->hasBeenAwarded());
  EXPECT_NE(RewardHandler::instance().getRewardByID("spurtzCannonReward"), nullptr);
  EXPECT_EQ(frontPages(), before + 1) << "the cannon's message";
  const auto awarded = cannonQuota->_dateAwarded;
  war->score(3017);
  initialise(war);
  EXPECT_EQ(frontPages(), before + 1) << "once";
  EXPECT_EQ(cannonQuota->_dateAwarded, awarded);

  // The next cannons take the place of the one before.
  war->score(4017);
  EXPECT_EQ(RewardHandler::instance().getRewardByID("spurtzCannonReward"), nullptr);
  EXPECT_NE(RewardHandler::instance().getRewardByID("spurtzCannonReward2"), nullptr);
  war->score(5017);
  EXPECT_EQ(RewardHandler::instance().getRewardByID("spurtzCannonReward2"), nullptr);
  EXPECT_NE(RewardHandler::instance().getRewardByID("spurtzCannonReward3"), nullptr);
}

TEST_F(AttackDefendTest, AnAttackEndStillAwaitedAtTheNextHomeInitialisationIsDropped) {
  auto war = freshWar();
  initialise(war);
  war->score(1005);  // a wave past the first yard
  war->score(1010);
  readyToAttack();
  war->pressedActionButton();
  ASSERT_TRUE(war->listeningForAttackEnd());
  // The third-generation map ends the attack without telling; the player comes home.
  initialise(war);
  EXPECT_FALSE(war->listeningForAttackEnd());
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, true, 0, {}));
  EXPECT_EQ(war->score(), 1010) << "an unrelated victory adds nothing";
}

TEST_F(AttackDefendTest, ALowerServerScoreIsCorrectedUpwardOnce) {
  struct Case {
    const char* destroyed;  // marked on the server before the case
    double server;          // the server's score before the gain of 1
    std::vector<std::string> deltas;
    double serverAfter;
  };
  // The server takes no yard it has not seen destroyed: with one, it keeps 1025 however
  // often it is told of a second, and hears of it once.
  const Case cases[] = {{"[900101]", 1002, {"1", "1004"}, 1025},
                        {"[900102]", 2002, {"1", "4"}, 2007},
                        {"[]", 1002, {"1", "1004"}, 2007}};
  std::size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    serverDestroyed(c.destroyed);
    serverHas(c.server);
    auto war = freshWar(2006);
    war->score(2007);
    settle();
    settle();
    const std::vector<std::string> all = deltas();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end()), c.deltas);
    seen = all.size();
    EXPECT_EQ(serverScore(), c.serverAfter);
    EXPECT_EQ(war->score(), 2007) << "the client never lowers its own";
  }
}

TEST_F(AttackDefendTest, NearTheLastWaveEverySetUpAsksForTheCopyAndALateCopyIsIgnored) {
  auto war = freshWar();
  initialise(war);
  ASSERT_EQ(war->intactBaseList()->size(), 4u);
  war->score(4023);
  war->pressedActionButton();
  EXPECT_TRUE(posts("copybase").empty()) << "not before 4024";
  war->score(4024);
  war->pressedActionButton();
  war->pressedActionButton();
  settle();
  ASSERT_EQ(posts("copybase").size(), 2u) << "each set-up asks";
  ASSERT_EQ(war->intactBaseList()->size(), 5u) << "the second answer came with five yards held";
  const Json copy = war->intactBaseList()->back();
  EXPECT_EQ(copy, (Json{{"id", 900105}, {"destroyed", false}, {"level", 0}}));
  EXPECT_TRUE(BASE::isEventBaseId(900105));
  EXPECT_EQ(std::count(TRIBES::B_IDS().begin(), TRIBES::B_IDS().end(), 900105), 1);

  // Without the copy yet, the final score asks for it.
  auto later = freshWar();
  initialise(later);
  const std::size_t asked = posts("copybase").size();
  later->score(4025);
  settle();
  EXPECT_EQ(posts("copybase").size(), asked + 1);
  EXPECT_EQ(later->intactBaseList()->back()["id"], 900105) << "the same copy on every call";
  EXPECT_TRUE(later->readyToAttackNextYard());

  // After completion a press starts no wave but still asks and reports.
  auto done = freshWar(5025);
  const std::size_t stat = stats().size();
  done->pressedActionButton();
  settle();
  EXPECT_FALSE(done->isActive());
  EXPECT_EQ(posts("copybase").size(), asked + 2);
  EXPECT_EQ(stats().size(), stat + 1);
  EXPECT_EQ(stats().back(), "Attack_Start:Wave_Num_25:1");
}

class ListedWar : public ZeviduruWarEvent {
 public:
  using ZeviduruWarEvent::loadedBaseList;
};

TEST_F(AttackDefendTest, TheListKeepsEveryYardInTheRepliesOrderAndNothingElse) {
  auto war = std::make_shared<ListedWar>();
  war->loadedBaseList(Json{{"error", "No such event."}});
  ASSERT_TRUE(war->intactBaseList());
  EXPECT_TRUE(war->intactBaseList()->empty());
  war->loadedBaseList(Json{{"error", 0},
                           {"0", {{"id", 31}, {"destroyed", true}}},
                           {"1", "a yard?"},
                           {"2", {{"level", 3}}},
                           {"3", {{"id", "33"}}},
                           {"4", {{"id", 30}}}});
  std::vector<Json> ids;
  for (const Json& yard : *war->intactBaseList()) ids.push_back(yard["id"]);
  EXPECT_EQ(ids, (std::vector<Json>{31, 30})) << "destroyed ones too, unsorted";
  EXPECT_TRUE(BASE::isEventBaseId(30));
  EXPECT_FALSE(BASE::isEventBaseId(33));
}

TEST_F(AttackDefendTest, TheSavedRecordCarriesTheCountsButTheyAreNotReadBack) {
  auto war = freshWar(2013);
  const Json record = war->exportData();
  EXPECT_EQ(record["_wavesDestroyed"], 13);
  EXPECT_EQ(record["_yardsDestroyed"], 2);
  auto again = freshWar();
  again->importData(record);
  EXPECT_EQ(again->wavesDestroyed(), 0u);
  EXPECT_EQ(again->yardsDestroyed(), 0u);
  EXPECT_EQ(again->score(), -1);
}

// The server's side of the war's yards: four listed, a fifth copied once per player, each
// loading as a wild-monster attack under either root, and an attack save that destroyed one
// marking it.
TEST_F(AttackDefendTest, TheServerListsCopiesLoadsAndMarksTheWarsYards) {
  const test::DevServer::Player bo = server.addPlayer("Bo");
  const Json list = post(server, owner, "/api/v1.0.7-beta/qf/event/loadbases", "eventid=5");
  EXPECT_EQ(list["error"], 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[std::to_string(i)]["id"], 900101 + i) << list.dump();
  EXPECT_FALSE(list.contains("4"));
  EXPECT_TRUE(post(server, owner, "/api/v1.0.7-beta/qf/event/loadbases", "eventid=1").contains("9"))
      << "the crawl keeps its ten";
  EXPECT_NE(post(server, owner, "/api/v1.0.7-beta/qf/event/copybase", "eventid=1")["error"], 0);
  const Json copied = post(server, owner, "/api/v1.0.7-beta/qf/event/copybase", "eventid=5");
  EXPECT_EQ(copied["baseid"], 900105);
  EXPECT_EQ(post(server, owner, "/api/v1.0.7-beta/qf/event/copybase", "eventid=5")["baseid"], copied["baseid"]);
  EXPECT_EQ(post(server, bo, "/api/v1.0.7-beta/qf/event/copybase", "eventid=5")["baseid"], copied["baseid"])
      << "each player has a copy of their own";

  for (const char* path : {"/base/load", "/api/v1.0.7-beta/qf/base/load"}) {
    SCOPED_TRACE(path);
    for (const char* base : {"900102", "900105"}) {
      const Json yard = post(server, owner, path, std::string("baseid=") + base + "&type=wmattack");
      EXPECT_EQ(yard.value("wmid", Json()), value::textToNumber(base));
      EXPECT_TRUE(yard.contains("attackid"));
      EXPECT_TRUE(yard["buildingdata"].is_object() && !yard["buildingdata"].empty()) << base;
    }
  }
  EXPECT_EQ(post(server, owner, "/base/load", "baseid=900102&type=wmattack")["buildingdata"],
            post(server, owner, "/base/load", "baseid=900102&type=wmattack")["buildingdata"])
      << "the same yard at every load";

  // An attack that did not destroy the yard marks nothing; one that did marks its yard only.
  const auto attack = [&](const char* path, const char* base, const char* destroyed) {
    const Json load = post(server, owner, std::string(path) + "load", std::string("baseid=") + base + "&type=wmattack");
    post(server, owner, std::string(path) + "save",
         std::string("baseid=") + base + "&attackid=" + load["attackid"].dump() + "&destroyed=" + destroyed + "&over=1");
  };
  attack("/api/v1.0.7-beta/qf/base/", "900102", "0");
  attack("/api/v1.0.7-beta/qf/base/", "900103", "1");
  attack("/base/", "900105", "1");
  const Json bases = server.control("eventbases", {{"id", std::to_string(owner.id)}, {"eventid", "5"}, {"destroyed", "[]"}})["bases"];
  std::vector<bool> destroyed;
  for (const Json& b : bases) destroyed.push_back(b["destroyed"].get<bool>());
  EXPECT_EQ(destroyed, (std::vector<bool>{false, false, true, false, true})) << bases.dump();
  const Json crawl = post(server, owner, "/api/v1.0.7-beta/qf/event/loadbases", "eventid=1");
  for (const auto& [k, b] : crawl.items())
    if (b.is_object()) EXPECT_FALSE(b["destroyed"].get<bool>()) << "the crawl's own yards are untouched";
}

}  // namespace
}  // namespace qf
