// The yard crawl against the devserver's list of event yards: the score is the list's destroyed
// yards (the server told of the rise), the next attack goes to the intact yard of the lowest id
// and reports its end once, the needs of an attack are checked first, and a list without yards
// never completes the event.
#include <gtest/gtest.h>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/HOUSING.hpp"
#include "event_fixture.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/events/AttackEvent.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The list of yards comes from the server: destroy() marks yards there, and initialise() makes the
// crawl fetch the list and work out its score. The four buildings are plain members that a test
// hands to the GLOBAL pointers when an attack needs them.
class YardCrawlTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    usePage(Json{{"gamestatsb", 1}});
  }
  // The pointers lead to members of this fixture, which die with it, so they are cleared before
  // the next test can follow them.
  void TearDown() override {
    for (auto* b : {&GLOBAL::_bMap(), &GLOBAL::_bFlinger(), &GLOBAL::_bHousing(), &GLOBAL::_bTownhall()}) *b = nullptr;
    EventTest::TearDown();
  }
  // Marks yards as destroyed on the server. Calls add up: [900001,900003] followed by
  // [900002,900004] leaves four yards destroyed. The crawl learns of it only at its next
  // initialisation.
  void destroy(const std::string& ids) {
    server.control("eventbases", {{"id", std::to_string(owner.id)}, {"destroyed", ids}});
  }
  // The home initialisation of the crawl, its list back from the server.
  void initialise(const std::shared_ptr<ReplayableEvent>& crawl) {
    // initialize() only asks for the list; the score and the intact yards are right once settle()
    // has let the reply arrive.
    crawl->initialize();
    settle();
  }
  std::vector<Json> stats() const { return pageCalls("kq.recordEvent"); }

  // This is the library's shared event. The cast is unchecked and relies on that entry being a
  // YardCrawl.
  std::shared_ptr<YardCrawl> crawl = std::static_pointer_cast<YardCrawl>(ReplayableEventLibrary::VERUVA_VOVER());
  BFOUNDATION map, flinger, housing, hall;
};

TEST_F(YardCrawlTest, TheScoreIsTheListsDestroyedYardsAndTheServerHearsOfTheRise) {
  // Ten is the default until a list has been read; afterwards the number is that of the yards
  // listed.
  EXPECT_EQ(crawl->yardsToDestroy(), 10u) << "before the list arrives";
  destroy("[900001,900003]");
  initialise(crawl);
  EXPECT_EQ(crawl->yardsToDestroy(), 10u);
  EXPECT_EQ(crawl->score(), 2);
  EXPECT_DOUBLE_EQ(crawl->progress(), 0.2);
  ASSERT_TRUE(crawl->intactBaseList());
  // 900001 and 900003 are gone, so 900002 is the lowest id still intact and stands at the front,
  // where the next attack takes its target.
  EXPECT_EQ(crawl->intactBaseList()->front()["id"], 900002);
  EXPECT_TRUE(posts("updatescore").empty()) << "the first score of the run is not reported";

  destroy("[900002,900004]");
  initialise(crawl);
  EXPECT_EQ(crawl->score(), 4);
  // The score rose from 2 to 4, and the report carries the difference, not the new total.
  const Json sent = posts("updatescore");
  ASSERT_EQ(sent.size(), 1u) << "one report for two more yards";
  EXPECT_EQ(sent[0]["delta"], "2");
  EXPECT_EQ(crawl->intactBaseList()->front()["id"], 900005);
}

TEST_F(YardCrawlTest, AnAttackNeedsItsBuildingsAndMonstersThenGoesToTheLowestIntactYard) {
  destroy("[900001]");
  initialise(crawl);
  // With no map room, flinger or housing set, the press shows the message about the needs and does
  // not start to listen for an attack's end.
  crawl->pressedActionButton();
  EXPECT_EQ(lastMessage(), YardCrawl::k_NEEDS_MESSAGE);
  EXPECT_FALSE(crawl->listeningForAttackEnd());

  GLOBAL::_bMap() = &map;
  GLOBAL::_bFlinger() = &flinger;
  GLOBAL::_bHousing() = &housing;
  // Housing alone is not enough: some of it must be in use, as an attack needs monsters, and the
  // flinger must be able to function.
  HOUSING::_housingUsed().Set(5);
  flinger._canFunction = true;
  crawl->pressedActionButton();
  EXPECT_TRUE(crawl->listeningForAttackEnd());
  // An attack saves the yard first, then loads its target.
  const auto asked = [this] {
    // Looks through all loads the server received, with empty defaults, so that forms lacking one
    // of the fields are passed over without an error.
    for (const Json& form : test::postedForms(server, "/base/load"))
      if (form.value("baseid", "") == "900002" && form.value("type", "") == "wmattack") return true;
    return false;
  };
  // The save comes first and the load follows in later ticks, so the game is driven on until the
  // load is seen, for 20 rounds at most.
  for (int i = 0; i < 20 && !asked(); ++i) {
    GLOBAL::Tick();
    waitFor([] { return GameContext::current().http().pending() == 0; });
  }
  EXPECT_TRUE(asked()) << "the event yard of the lowest intact id, as a wild-monster attack";
  GLOBAL::_flags()["gamestatsb"] = 1;  // the attacked yard's reply brought the server's flags

  // The first event ends the attack as a victory and stops the listening. The second, a defeat,
  // must find no listener, or an Attack_Failed would follow the success in the list below.
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, true, 0, {}));
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, false, 0, {}));
  EXPECT_FALSE(crawl->listeningForAttackEnd());
  std::vector<std::string> names;
  // Here st3 carries the id of the attacked yard, not a running number.
  for (const Json& s : stats()) names.push_back(s[0].get<std::string>() + ":" + s[1]["st3"].get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"Attack_Start:Attack_Num_900002", "Attack_Success:Attack_Num_900002"}));
}

TEST_F(YardCrawlTest, EveryYardDestroyedCompletesTheCrawlAtInitialisation) {
  destroy("[900001,900002,900003,900004,900005,900006,900007,900008,900009,900010]");
  initialise(crawl);
  EXPECT_TRUE(crawl->hasCompletedEvent());
  EXPECT_NE(RewardHandler::instance().getRewardByID("unlockVorg"), nullptr);
  EXPECT_EQ(frontPages(), 1) << "the reward message";
  // All needs of an attack are met on purpose, so that the lack of an intact yard is the only
  // thing left to stop the press.
  GLOBAL::_bMap() = &map;
  GLOBAL::_bFlinger() = &flinger;
  GLOBAL::_bHousing() = &housing;
  HOUSING::_housingUsed().Set(5);
  crawl->pressedActionButton();
  EXPECT_FALSE(crawl->listeningForAttackEnd()) << "nothing left to attack";
}

// Opens loadedBaseList to the tests, so that a reply of any shape can be fed in directly without
// the server.
class ListedCrawl : public YardCrawl {
 public:
  ListedCrawl() : YardCrawl(1, "Listed") {}
  using YardCrawl::loadedBaseList;
};

TEST_F(YardCrawlTest, AListWithoutYardsNeverCompletes) {
  auto listed = std::make_shared<ListedCrawl>();
  listed->loadedBaseList(Json{{"error", 0}});
  EXPECT_EQ(listed->yardsToDestroy(), 0u);
  // Zero destroyed of zero yards is 0/0, which is NaN. No comparison such as "at least 1" holds
  // for NaN, so the event stays incomplete.
  EXPECT_TRUE(std::isnan(listed->progress()));
  EXPECT_FALSE(listed->hasCompletedEvent());
}

TEST_F(YardCrawlTest, OnlyRecordsWithANumericIdAreYards) {
  auto listed = std::make_shared<ListedCrawl>();
  listed->loadedBaseList(Json{{"error", "No such event."}});
  EXPECT_EQ(listed->yardsToDestroy(), 0u) << "a failed request's text is no yard";
  EXPECT_FALSE(listed->hasCompletedEvent());

  // Two entries count: id 12, destroyed, and id 11, which has no "destroyed" field and is taken as
  // intact. The others fall out: the error number, a plain text, a record without an id, an id
  // given as text and an array.
  listed->loadedBaseList(Json{{"error", 0},
                              {"0", {{"id", 12}, {"destroyed", true}}},
                              {"1", "a yard?"},
                              {"2", {{"destroyed", false}}},
                              {"3", {{"id", "13"}}},
                              {"4", Json::array({14})},
                              {"5", {{"id", 11}}}});
  EXPECT_EQ(listed->yardsToDestroy(), 2u);
  EXPECT_EQ(listed->score(), 1);
  ASSERT_EQ(listed->intactBaseList()->size(), 1u);
  EXPECT_EQ(listed->intactBaseList()->front()["id"], 11);
}

TEST_F(YardCrawlTest, AnAttackEndStillAwaitedAtTheNextHomeInitialisationIsDropped) {
  initialise(crawl);
  GLOBAL::_bMap() = &map;
  GLOBAL::_bFlinger() = &flinger;
  GLOBAL::_bHousing() = &housing;
  HOUSING::_housingUsed().Set(5);
  // Leaves the crawl waiting for an attack's end that does not come before the player is home
  // again.
  crawl->pressedActionButton();
  ASSERT_TRUE(crawl->listeningForAttackEnd());
  // The third-generation map ends the attack without telling; the player comes home.
  initialise(crawl);
  EXPECT_FALSE(crawl->listeningForAttackEnd());
  // The start of the attack has been reported already, so the test compares counts and does not
  // expect an empty list.
  const std::size_t before = stats().size();
  GLOBAL::eventDispatcher().dispatchEvent(AttackEvent(AttackEvent::ATTACK_OVER, true, 0, {}));
  EXPECT_EQ(stats().size(), before) << "an unrelated victory reports nothing";
}

TEST_F(YardCrawlTest, ATownHallPastTheRangeGetsTheMonsterWhenTheCrawlNeverRan) {
  // Level 5 lies above the town halls the crawl is meant for.
  hall._lvl.Set(5);
  GLOBAL::_bTownhall() = &hall;
  // A record with a start date counts as a crawl that ran and gives nothing. This has to be
  // checked first, because the empty record below adds the reward. The id is "unblockVorg", not
  // the "unlockVorg" given for completing the crawl.
  crawl->importData(Json{{"startDate", 100}});
  EXPECT_EQ(RewardHandler::instance().getRewardByID("unblockVorg"), nullptr) << "it ran";
  crawl->importData(Json::object());
  EXPECT_NE(RewardHandler::instance().getRewardByID("unblockVorg"), nullptr);
}

TEST_F(YardCrawlTest, TheServerTakesNoGainPastTheDestroyedYards) {
  const auto post = [&](const std::string& method, const std::string& body) {
    return JSON::decode(test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/qf/event/" + method, body,
                                      {{"Authorization", "Bearer " + owner.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  // Sets the score to 0 and the start ten seconds back, so that the dates cannot be the reason for
  // a refusal.
  server.control("eventscore", {{"id", std::to_string(owner.id)}, {"eventid", "1"}, {"score", "0"},
                                {"starttime", std::to_string(GLOBAL::t() - 10)}});
  server.setClock(GLOBAL::t());
  destroy("[900001]");
  // One yard is destroyed, so a gain of 2 would lift the score past it and is refused, while a
  // gain of 1 reaches it exactly.
  EXPECT_NE(post("updatescore", "eventid=1&delta=2&saveid=1")["error"], 0);
  EXPECT_EQ(post("updatescore", "eventid=1&delta=1&saveid=1")["score"], 1);
  EXPECT_NE(post("loadbases", "eventid=2")["error"], 0) << "the waves have no yards";
}

}  // namespace
}  // namespace qf
