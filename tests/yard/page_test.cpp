// Paging against the devserver: its cadence, what the reply changes, the request's type, the
// outposts' income and the failure limit.
#include "alliances/POWERUPS.hpp"
#include "catalogue/catalogue.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "yard/UPDATES.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

// Seeds the devserver with a yard record, sends a page request, and checks what the reply changed
// in the client or what the server received. A test must seed before it pages, since the record is
// what the reply is made from. Client state and the server's list of received requests carry over
// between pages within a test, so later checks read the newest request and the error count builds
// up over failures.
class PageTest : public test::YardServerTest {
 protected:
  void SetUp() override {
    YardServerTest::SetUp();
    BASE::_lastSaved() = GLOBAL::t() - 1000;  // saves never hold the page back here
  }
  void seed(const Json& record) {
    server.control("yard",
                   {{"userid", std::to_string(owner.id)}, {"baseid", "0"}, {"record", record.dump()}});
  }
  // Calls the page directly instead of ticking up to it. Tests assert the result, so they stop
  // before reading state that the reply has not yet reached.
  bool page() {
    BASE::Page();
    return settle();
  }
};

TEST_F(PageTest, WithAFixedIntervalTheNextPageFollowsTheReplysRestart) {
  seed(Json{{"flags", {{"pageinterval", 30}}}});
  // The client starts with the same interval as the seeded record, so the reply does not change
  // the cadence being measured.
  GLOBAL::SetFlags(Json{{"pageinterval", 30}});
  ASSERT_TRUE(page());
  // This is a counter that the reply restarts between 0 and 4, not a clock time, so the expected
  // tick count is worked out from it.
  const int restart = BASE::_lastPaged();
  EXPECT_GE(restart, 0);
  EXPECT_LE(restart, 4);
  int ticks = 0;
  // One request is already recorded, so the loop waits for the second; the cap of 40 ends it if no
  // page ever comes.
  while (posted("/base/updatesaved").size() < 2 && ticks < 40) {
    ++ticks;
    tick();
  }
  EXPECT_EQ(ticks, 31 - restart);  // a restart at 3 pages again on the 28th tick
}

TEST_F(PageTest, AReplyAppliesTheServersResourcesWithTheUnsavedGains) {
  seed(Json{{"resources", {{"r1", 1000}, {"r2", 800}, {"r3", 0}, {"r4", 0}}}, {"credits", 40}});
  give(1, 5, 10000);
  give(2, 5, 10000);
  give(3, 7, 10000);
  // Unsaved gains are added to the server's amount, losses are not: r1 becomes 1000 + 200 = 1200,
  // while r2 stays at the server's 800 despite the -50.
  BASE::_deltaResources().amount(1).Set(200);
  BASE::_deltaResources().amount(2).Set(-50);
  BASE::_deltaResources().dirty = true;
  ASSERT_TRUE(page());
  EXPECT_EQ(BASE::_resources().get(1), 1200);
  EXPECT_EQ(BASE::_resources().get(2), 800);
  EXPECT_EQ(GLOBAL::_resources()->get("r1"), 1200);
  EXPECT_EQ(BASE::_resources().get(3), 7);  // a 0 from the server is not applied
  EXPECT_EQ(BASE::_credits().Get(), 40);
  EXPECT_EQ(BASE::_pageErrors(), 0);
  EXPECT_FALSE(BASE::_paging());
}

TEST_F(PageTest, WhileASaveIsDueTheResourcesWaitButTheRestApplies) {
  seed(Json{{"resources", {{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
            {"credits", 40},
            {"protected", 123},
            {"flags", {{"savedelay", 5}}}});
  give(1, 5, 10000);
  // Marks a save as due. Taking the server's 1000 now would overwrite the local 5 before it was
  // saved, so the resources are left alone.
  BASE::_saveCounterA() = 1;
  ASSERT_TRUE(page());
  EXPECT_EQ(BASE::_resources().get(1), 5);
  EXPECT_EQ(BASE::_credits().Get(), 40);
  EXPECT_EQ(BASE::_isProtected(), 123);
  EXPECT_EQ(GLOBAL::_flags()["savedelay"], 5);
}

TEST_F(PageTest, TheAttackersPowerUpsApplyAlsoWithoutTheYardsOwn) {
  const Json attacker = Json::array({{{"id", 3}, {"endtime", 9999999}}});
  // The record carries the attackers' list and none for the yard itself, so the first check fails
  // if one list is read only when the other is present.
  seed(Json{{"attpowerups", attacker}});
  ASSERT_TRUE(page());
  EXPECT_EQ(POWERUPS::CheckPowers("3", "OFFENSE"), 1);
  EXPECT_EQ(POWERUPS::CheckPowers("", "DEFENSE"), 0);
}

TEST_F(PageTest, AReplyWithoutABalanceLeavesIt) {
  // The balance is an explicit null, which must not be read as 0.
  seed(Json{{"credits", nullptr}});
  BASE::_credits().Set(60);
  ASSERT_TRUE(page());
  EXPECT_EQ(BASE::_credits().Get(), 60);
}

TEST_F(PageTest, TheRequestNamesTheYardAndItsLoadMode) {
  struct Case {
    const char* loadmode;
    const char* type;
  };
  // The map modes lose their "wm" and keep a leading "i", so "iwmattack" is sent as "iattack";
  // "build" goes out unchanged.
  for (const Case& c : {Case{"wmview", "view"}, Case{"wmattack", "attack"}, Case{"iwmattack", "iattack"},
                        Case{"iwmview", "iview"}, Case{"build", "build"}}) {
    GLOBAL::_loadmode() = c.loadmode;
    ASSERT_TRUE(page());
    EXPECT_EQ(posted("/base/updatesaved").back()["type"], c.type);
  }
  BASE::_loadedBaseID() = 77;
  UPDATES::_lastUpdateID() = 5;
  ASSERT_TRUE(page());
  const Json form = posted("/base/updatesaved").back();
  EXPECT_EQ(form["baseid"], "77");
  EXPECT_EQ(form["lastupdate"], "5");
  EXPECT_EQ(form["version"], std::to_string(GLOBAL::_version().Get()));
}

TEST_F(PageTest, AnAshdeepYardPagesUnderItsOwnRoot) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  ASSERT_TRUE(page());
  EXPECT_EQ(posted("/api/v1.0.7-beta/qf/base/updatesaved").size(), 1u);
  EXPECT_TRUE(posted("/base/updatesaved").empty());
}

TEST_F(PageTest, OutpostBuildingListsCountTheirHarvestersProduce) {
  const catalogue::BuildingProps* twig = GLOBAL::catalogue().record(catalogue::Table::Outpost, 1);
  ASSERT_TRUE(twig && twig->produce && twig->produce->size() >= 2);
  // The list starts at level 1, so index 1 is the produce of a level 2 harvester, the level used
  // in b9 below.
  const double produce2 = (*twig->produce)[1];
  // Against an outpost height of 50, this average of 100 doubles the produce, which is where the
  // factor 2 in the checks comes from.
  GLOBAL::_averageAltitude().Set(100);
  GLOBAL::_homeBaseID() = 5;
  BASE::_lastProcessed() = GLOBAL::t() - 100;
  seed(Json{{"buildingresources",
             {{"b5", {{"r1", 99}}},  // the home yard is never counted
              {"b8", {{"r1", 3}, {"r2", 4}, {"r3", 0}, {"r4", 0}}},
              {"b9", {{"height", 50}, {"1", {{"t", 1}, {"l", 2}}}, {"2", {{"t", 5}, {"l", 1}}}}}}}});
  ASSERT_TRUE(page());
  // b8 brings its ready total of 3, and b9 is worked out from its buildings: the level 2 harvester
  // gives its doubled produce, and the type 5 building adds nothing.
  EXPECT_EQ(BASE::_GIP().get(1), 3 + static_cast<std::int64_t>(produce2 * 2));
  EXPECT_EQ(BASE::_GIP().get(2), 4);
  EXPECT_FALSE(BASE::_processedGIP().contains("b5"));
  EXPECT_EQ(BASE::_rawGIP()["b9"]["r1"], produce2 * 2);
  EXPECT_EQ(BASE::_lastProcessedGIP(), GLOBAL::t() - 100);  // no "t": the yard's own time

  GLOBAL::setMode("wmattack");
  ASSERT_TRUE(page());
  EXPECT_EQ(BASE::_GIP().get(1), 0);  // raids count no outposts
}

TEST_F(PageTest, TheSixthFailedPageInARowHalts) {
  // Five failures are one short of the limit. The good page after them clears the count, so the
  // second series needs a full six again.
  server.inject("base/updatesaved", {.drop = true, .count = 5});
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(page());
    EXPECT_GE(BASE::_lastPaged(), 10);  // a failed page is retried sooner
    EXPECT_LE(BASE::_lastPaged(), 14);
  }
  EXPECT_FALSE(GLOBAL::_halt());
  ASSERT_TRUE(page());  // the server answers again
  EXPECT_EQ(BASE::_pageErrors(), 0);

  server.inject("base/updatesaved", {.drop = true});
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(page());
    // Checked on every round, so halting too early fails the test just as not halting does.
    EXPECT_EQ(GLOBAL::_halt(), i == 6) << i;
  }
  const auto& shown = ERRORMESSAGE::state().shown;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().message, "BASE.Page HTTP");
}

}  // namespace
}  // namespace qf
