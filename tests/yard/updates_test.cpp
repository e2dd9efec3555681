/*
 * Feeds friends' update records to UPDATES and checks what they do to the yard. Process takes
 * server entries, whose data is JSON text listing records of a time, a code and the code's
 * arguments, and queues them; Check then applies those whose time the game clock has reached.
 * CreateB goes the other way: it posts a record made by the player and queues what the server
 * answers. The first tests watch only the queue and the applied list, the next apply records to
 * real buildings, and the last run against a devserver. The clock stands at 1000 unless a test
 * moves it, so records stamped 900 are due at once.
 */
#include "yard/UPDATES.hpp"

#include <chrono>

#include "buildings/BuildingClasses.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "shell/TimeInText.hpp"
#include "shell/KEYS.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

class UpdatesTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    UPDATES::Setup();
  }
  // The data argument is JSON as text, not a JSON value, because that is the form in which Process
  // receives it.
  static json::Json entry(int id, const std::string& data) {
    return json::Json{{"id", id}, {"fbid", "77"}, {"name", "Ann"}, {"data", data}};
  }
};

// The record for 1002 stands first in the list but does not hold back the one for 1000, which is
// already due. The entry's id counts as seen from Process on, before either record is applied. In
// an applied record, index 0 is the time and index 1 the code.
TEST_F(UpdatesTest, HelpRecordAppliedAtItsTimestampNotBefore) {
  UPDATES::Process(json::Json::array({entry(5, R"([[1002,"BH",3,"77"],[1000,"DBU"]])")}));
  EXPECT_EQ(UPDATES::_lastUpdateID(), 5);
  UPDATES::Check();
  ASSERT_EQ(UPDATES::_applied().size(), 1u);
  EXPECT_EQ(UPDATES::_applied()[0][1], "DBU");
  GLOBAL::t() = 1001;
  UPDATES::Check();
  EXPECT_EQ(UPDATES::_applied().size(), 1u);
  GLOBAL::t() = 1002;
  UPDATES::Check();
  ASSERT_EQ(UPDATES::_applied().size(), 2u);
  EXPECT_EQ(UPDATES::_applied()[1][1], "BH");
  EXPECT_TRUE(UPDATES::_updates().empty());
}

// Both copies arrive before Check runs, so the repeat has to be dropped although the first has not
// been applied yet.
TEST_F(UpdatesTest, EntryReturnedTwiceIsAppliedOnce) {
  auto list = json::Json::array({entry(9, R"([[900,"BH",3,"77"]])")});
  UPDATES::Process(list);
  UPDATES::Process(list);
  UPDATES::Check();
  EXPECT_EQ(UPDATES::_applied().size(), 1u);
}

TEST_F(UpdatesTest, EmptyDataDoesNotRaiseLastId) {
  UPDATES::Process(json::Json::array({entry(12, "")}));
  EXPECT_EQ(UPDATES::_lastUpdateID(), 0);
}

// The record is due, yet Check leaves it in the queue instead of discarding it.
TEST_F(UpdatesTest, NothingAppliedInAshdeepYards) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  UPDATES::Process(json::Json::array({entry(3, R"([[900,"BH",3,"77"]])")}));
  UPDATES::Check();
  EXPECT_TRUE(UPDATES::_applied().empty());
  EXPECT_EQ(UPDATES::_updates().size(), 1u);
}

// Records applied to a yard of real buildings.
class UpdateCodesTest : public UpdatesTest {
 protected:
  void SetUp() override {
    UpdatesTest::SetUp();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::SetBuildingProps();
    test::useEnglish();
    KEYS::_setup() = true;
    // Buildings under construction need a worker, or they give up their countdown.
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(4);
  }
  // The building must be adopted by the yard and known to InstanceManager before Setup reads the
  // record. The record needs a "t", which selects the class to create; at() throws without it.
  // "cB" becomes the build countdown.
  static BFOUNDATION& restore(const json::Json& record) {
    BFOUNDATION& b = BASE::adopt(createBuilding(record.at("t").get<int>()));
    InstanceManager::addInstance(b);
    b.Setup(record);
    return b;
  }
  static void queue(const std::string& fbid, const std::string& name, const std::string& data) {
    // Static, so ids keep rising across calls and tests, starting at 101. A reused id would make
    // Process take a new entry for a repeat and drop it.
    static int id = 100;
    UPDATES::Process(
        json::Json::array({json::Json{{"id", ++id}, {"fbid", fbid}, {"name", name}, {"data", data}}}));
  }
};

TEST_F(UpdateCodesTest, EachCodeChangesItsTarget) {
  BFOUNDATION& hut = restore({{"X", 0}, {"Y", 0}, {"id", 3}, {"t", 1}, {"cB", 1000}});
  BFOUNDATION& store = restore({{"X", 10}, {"Y", 10}, {"id", 4}, {"t", 6}});
  give(1, 500, 10000);
  give(2, 500, 10000);
  BASE::_credits().Set(20);
  // The BE record takes 100 and 50 from the first two resources and 5 from the credits: 500
  // becomes 400, 500 becomes 450 and 20 becomes 15. BH 99 names a building that does not exist and
  // XX is no known code.
  queue("77", "Ann",
        R"([[900,"BH",3,"77"],[900,"BT",4,12,"Hi",55,"Bo","p.png"],[950,"DBU"],[900,"BE",0,100,50,0,0,5],)"
        R"([900,"BS",12,2],[900,"BH",99,"77"],[900,"XX"]])");
  UPDATES::Check();
  // Records that found no target or had an unknown code leave the queue too, so they are not tried
  // again at each Check.
  EXPECT_TRUE(UPDATES::_updates().empty());
  EXPECT_EQ(hut._helpList, std::vector<std::int64_t>{77});
  EXPECT_EQ(hut._countdownBuild.Get(), 950);  // five percent off
  EXPECT_EQ(store._threadid, 0) << "a sign's record on a building that is no sign";
  // This is the time stamped on the DBU record; that it equals the hut's countdown is chance.
  EXPECT_EQ(BASE::_damagedBaseWarnTime(), 950);
  EXPECT_EQ(BASE::_resources().get(1), 400);
  EXPECT_EQ(BASE::_resources().get(2), 450);
  EXPECT_EQ(BASE::_credits().Get(), 15);
  EXPECT_FALSE(BASE::_deltaResources().dirty);  // a sign spend records no delta
  EXPECT_EQ(BASE::_buildingsStored()["b12"].Get(), 2);
  ASSERT_EQ(UPDATES::_catchupList().size(), 0u);  // announced within the same second
}

// Type 52 is a sign and type 6 is not, so of two BT records alike in form only the first leaves a
// thread and sender. Each cost stops at zero by itself: the second resource has 40 against 100000
// and the credits 3 against 5, yet the first still pays its full 100.
TEST_F(UpdateCodesTest, ASignsSenderGoesOnlyOnASignAndItsCostStopsAtNothing) {
  BFOUNDATION& sign = restore({{"X", 0}, {"Y", 0}, {"id", 5}, {"t", 52}});
  BFOUNDATION& tower = restore({{"X", 10}, {"Y", 10}, {"id", 6}, {"t", 6}});
  give(1, 500, 10000);
  give(2, 40, 10000);
  BASE::_credits().Set(3);
  queue("77", "Ann", R"([[900,"BT",5,12,"Hi",55,"Bo","p.png"],[900,"BT",6,13,"Mine",55,"Bo","p.png"],)"
                     R"([900,"BE",0,100,100000,0,0,5]])");
  UPDATES::Check();
  EXPECT_EQ(sign._threadid, 12);
  EXPECT_EQ(sign._senderid, 55);
  EXPECT_EQ(tower._threadid, 0) << "no sender for a building that is no sign";
  EXPECT_EQ(tower._senderid, 0);
  EXPECT_EQ(tower._subject, "");
  EXPECT_EQ(BASE::_resources().get(1), 400);
  EXPECT_EQ(BASE::_resources().get(2), 0) << "down to nothing, not below";
  EXPECT_EQ(BASE::_credits().Get(), 0);
}

TEST_F(UpdateCodesTest, PlacedBuildingOnlyOutsideTheOwnersBuildMode) {
  const char* placed = R"([[900,"BP",6,{"X":4,"Y":4,"id":9,"t":6}]])";
  queue("77", "Ann", placed);
  UPDATES::Check();
  EXPECT_EQ(UPDATES::GetBuilding(9), nullptr);
  GLOBAL::setMode("view");
  // The same record can be sent again because queue gives it a new id. The building's own id, 9,
  // is inside the record and is what GetBuilding looks up.
  queue("77", "Ann", placed);
  UPDATES::Check();
  ASSERT_NE(UPDATES::GetBuilding(9), nullptr);
  EXPECT_EQ(UPDATES::GetBuilding(9)->_type, 6);
}

TEST_F(UpdateCodesTest, HelpsOfOneFriendAreAnnouncedOnceWithTheSummedTime) {
  restore({{"X", 0}, {"Y", 0}, {"id", 3}, {"t", 1}, {"cB", 1000}});
  restore({{"X", 10}, {"Y", 10}, {"id", 4}, {"t", 2}, {"cB", 2000}});
  GLOBAL::_catchup() = true;  // during the catch-up the helps wait for the opening
  queue("77", "Ann <b>", R"([[900,"BH",3,"77"],[900,"BH",4,"77"]])");
  UPDATES::Check();
  // The helps have been applied by now; only their announcement waits, one list item for each,
  // until Catchup turns them into a single window and empties the list.
  EXPECT_EQ(UPDATES::_catchupList().size(), 2u);
  EXPECT_TRUE(UPDATES::state().windows.empty());
  GLOBAL::_catchup() = false;
  UPDATES::Catchup();
  ASSERT_EQ(UPDATES::state().windows.size(), 1u);
  const auto& one = UPDATES::state().windows[0];
  EXPECT_NE(one.body.find("Ann &lt;b&gt;"), std::string::npos) << one.body;
  EXPECT_EQ(one.body.find("<b>Ann"), std::string::npos);
  // Each help takes five percent off its building's countdown: 50 of 1000 and 100 of 2000, so 150
  // in all.
  EXPECT_NE(one.body.find(ToTimeInText(150, false, false, false, false)), std::string::npos) << one.body;
  EXPECT_TRUE(UPDATES::_catchupList().empty());

  restore({{"X", 20}, {"Y", 20}, {"id", 5}, {"t", 1}, {"cB", 1000}});
  queue("88", "Cy", R"([[900,"BH",5,"88"]])");
  queue("77", "Ann", R"([[900,"BH",3,"77"]])");
  UPDATES::Check();  // during play: announced within the same second
  // One Check with helps from two friends adds one window, not two; the first window is still in
  // the list.
  ASSERT_EQ(UPDATES::state().windows.size(), 2u);
  EXPECT_EQ(UPDATES::state().windows[1].button, test::english("pop_saythanks_btn"));  // several helpers
}

class UpdatesServerTest : public UpdatesTest {
 protected:
  // Login, a friend and a finished tutorial are what CreateB needs before it sends in build mode.
  // Tests below take one of these away to see the record held back.
  void SetUp() override {
    UpdatesTest::SetUp();
    qf::test::pointGameAtServer(server);
    LOGIN::token() = server.newPlayer("Wren");  // the server takes records only with a login
    GLOBAL::_friendCount() = 1;
    TUTORIAL::_stage() = TUTORIAL::_endstage;
  }
  json::Json posts() { return qf::test::postedForms(server, "/base/saveupdate"); }
  test::DevServer server;
};

TEST_F(UpdatesServerTest, CreatePostsTheRecordAndQueuesTheReply) {
  json::Json record = json::Json::array({"BH", 4, "55"});
  UPDATES::CreateB(record, 0, -1);
  auto until = qf::test::waitLimit(std::chrono::seconds(4));
  // The reply is handled only while http is polled, so the loop has to drive it. The time limit
  // turns a lost reply into a failed assertion instead of a hang.
  while (UPDATES::_updates().empty() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  auto forms = posts();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["baseid"], "0");
  // CreateB puts the current time, 1000, in front of the caller's record and wraps it in a list,
  // the same form Process reads.
  EXPECT_EQ(forms[0]["data"], R"([[1000,"BH",4,"55"]])");
  EXPECT_EQ(forms[0]["lastupdate"], "-1");
  EXPECT_EQ(forms[0]["help"], "false");
  ASSERT_EQ(UPDATES::_updates().size(), 1u);
  EXPECT_EQ(UPDATES::_updates()[0].data[1], "BH");
}

TEST_F(UpdatesServerTest, NothingSentInTheTutorialUnlessOpenedFromThePage) {
  TUTORIAL::_stage() = 40;
  json::Json record = json::Json::array({"BU", 4});
  UPDATES::CreateB(record, 0, 0);
  // Still two items: CreateB returned before putting the time in front, so the same record can be
  // passed again below.
  EXPECT_EQ(record.size(), 2u);
  // A base opened from the page lifts the tutorial's block, though the stage is still 40.
  GLOBAL::_openBase() = json::Json{{"baseid", 5}};
  UPDATES::CreateB(record, 0, 0);
  auto until = qf::test::waitLimit(std::chrono::seconds(4));
  while (posts().empty() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  EXPECT_EQ(posts().size(), 1u);
}

TEST_F(UpdatesServerTest, NothingSentWithoutFriendsInBuildMode) {
  GLOBAL::_friendCount() = 0;
  json::Json record = json::Json::array({"BH", 4, "55"});
  UPDATES::CreateB(record, 0, 0);
  // The unchanged size shows that CreateB stopped before it stamped the record.
  EXPECT_EQ(record.size(), 3u);
  EXPECT_TRUE(posts().empty());
}

// A record refused for its address (a yard opened from a root the game may not post to) shows
// its box, and the records made after it still go.
TEST_F(UpdatesServerTest, ARecordRefusedForItsAddressLetsTheNextGo) {
  GLOBAL::_baseURL2() = "http://elsewhere.invalid/base/";
  json::Json refused = json::Json::array({"BH", 4, "55"});
  UPDATES::CreateB(refused, 0, -1);
  // Clearing the second root sends the next record to the devserver again, while the refused one
  // has already been handed over.
  GLOBAL::_baseURL2() = "";
  json::Json next = json::Json::array({"BH", 5, "55"});
  UPDATES::CreateB(next, 0, -1);
  auto until = qf::test::waitLimit(std::chrono::seconds(4));
  // Waits on sending() rather than on a post, because the refusal must also release the sender; a
  // flag left set would block later records.
  while (UPDATES::sending() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  EXPECT_FALSE(UPDATES::sending());
  const auto forms = posts();
  ASSERT_EQ(forms.size(), 1u);
  // Only building 5's record arrives; the refused one for building 4 is not sent again to the new
  // address.
  EXPECT_EQ(forms[0]["data"], R"([[1000,"BH",5,"55"]])");
}

}  // namespace
}  // namespace qf
