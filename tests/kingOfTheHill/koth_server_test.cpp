// The contest over the devserver: the period record it hands out with home loads turns into
// the Vodudaz reward, the cage window's tab and the top bar's icon, and goes again with it.
#include <gtest/gtest.h>

#include "kingOfTheHill/KOTHHUDGraphic.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "replayableEvents/event_fixture.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/JSON.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Runs a real home load against the devserver and checks what the client makes of the period
// record in the reply. A test stores a record with setPeriod, then openHome loads the yard and
// waits until it stands open, so the record has to be set first. The outcome is read from shared
// state: the load object, the reward handler, the cage window's switch, the top bar and the
// statistics sent to the page. saveNow sits between two loads when the second must find what the
// first one awarded.
class KOTHServerTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    usePage(Json{{"gamestatsb", 1}});
    // Just the first entry names std::pair; the element type is deduced from it and the other
    // braces convert to it.
    for (const auto& [name, v] : {std::pair{"gamestatsb", "1"}, {"vodudaz", "1"}, {"vodudaz_award_threshold", "1000000"},
                                  {"vodudaz_special1_award_threshold", "3000000"}, {"vodudaz_duration", "7"}})
      server.control("flag", {{"name", name}, {"value", v}});
    server.seedYard(owner.id, 0,
                    Json{{"tutorialstage", 205},
                         {"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 6}}}}}}
                        .dump());
    // The switch is static and would carry over from an earlier test, hiding whether this load
    // turned it on.
    CHAMPIONCAGEPOPUP::_kothEnabled() = false;
  }
  void setPeriod(const Json& record) {
    server.control("vodudaz", {{"id", std::to_string(owner.id)}, {"record", record.dump()}});
  }
  // Can run twice in one test: it resets the loading flags and empties the load object, so the
  // wait below can't be satisfied by the previous reply. A halt also ends that wait, and the check
  // after it then reports the failure. The ASSERT macros return from this helper alone, not from
  // the test.
  void openHome() {
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    clock->setAutoAdvance(1);
    BASE::loadObject() = Json::object();
    ASSERT_TRUE(BASE::LoadBase("", 0, 0, "build", false, EnumYardType::MAIN_YARD));
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    clock->setAutoAdvance(0);
  }
  // The champion statistics reported so far, each as name and st3.
  std::vector<std::pair<std::string, std::string>> championStats() const {
    std::vector<std::pair<std::string, std::string>> out;
    // Each call is an array with the statistic's name first and its fields second; value() with a
    // default lets calls without st1 or st2 pass by without throwing.
    for (const Json& s : pageCalls("kq.recordEvent"))
      if (s[1].value("st1", "") == "KOTH" && s[1].value("st2", "") == "Champion")
        out.emplace_back(s[0].get<std::string>(), s[1].value("st3", ""));
    return out;
  }
  void saveNow() {
    const std::size_t before = test::postedForms(server, "/base/save").size();
    BASE::Save(0, false, true);
    // The save may not be posted on the first tick, so the loop ticks until the count of posted
    // forms grows, and gives up after 20 rounds.
    for (int i = 0; i < 20 && test::postedForms(server, "/base/save").size() == before; ++i) {
      GLOBAL::Tick();
      waitFor([] { return GameContext::current().http().pending() == 0; });
    }
    ASSERT_GT(test::postedForms(server, "/base/save").size(), before);
  }
  static Reward* vodudazReward() { return RewardHandler::instance().getRewardByID("vodudazReward"); }
};

TEST_F(KOTHServerTest, TheTierGivesTheVodudazRewardAndTierZeroTakesItAway) {
  // The loot lies between the two thresholds set in SetUp, 1000000 and 3000000, which fits tier 1.
  setPeriod(Json{{"tier", 1}, {"wins", 0}, {"loot", 1200000}, {"countdown", 200000}});
  openHome();
  ASSERT_TRUE(BASE::loadObject().contains("vodudaz"));
  EXPECT_LE(BASE::loadObject()["vodudaz"]["countdown"].get<double>(), 200000);
  ASSERT_NE(vodudazReward(), nullptr);
  EXPECT_EQ(vodudazReward()->value(), 1);
  EXPECT_EQ(RewardHandler::instance().getRewardByID("vodudazBuffReward"), nullptr) << "no wins, no buff";
  EXPECT_EQ(championStats(), (std::vector<std::pair<std::string, std::string>>{{"1_-1", "Awarded"}}));
  EXPECT_TRUE(CHAMPIONCAGEPOPUP::_kothEnabled());
  const auto& icon = KOTHHandler::instance().hudGraphic();
  ASSERT_TRUE(icon);
  ASSERT_TRUE(UI2::_top());
  EXPECT_EQ(icon->parent(), UI2::_top()->mc().get());
  EXPECT_EQ(icon->currentLabel(), "inactive") << "the top bar's refresh: no Vodudaz out, with no cage to hold it";

  saveNow();  // the reward travels with the yard to the next load

  setPeriod(Json{{"tier", 0}, {"wins", 0}, {"loot", 10}, {"countdown", 500000}});
  openHome();
  EXPECT_EQ(vodudazReward(), nullptr);
  // The list still holds the award from the first load, so the last entry is the one to compare.
  EXPECT_EQ(championStats().back(), (std::pair<std::string, std::string>{"0_-1", "Removed"}));
}

TEST_F(KOTHServerTest, ALoadWithoutARecordInANewRunRemovesAHeldVodudaz) {
  // The reward is held from an earlier run, as the saved yard brings it.
  server.seedYard(owner.id, 0,
                  Json{{"tutorialstage", 205},
                       {"rewards", {{"vodudazReward", {{"id", "vodudazReward"}, {"value", 2}}}}},
                       {"buildingdata", {{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 6}}}}}}
                      .dump());
  openHome();
  EXPECT_FALSE(BASE::loadObject().contains("vodudaz"));
  EXPECT_EQ(vodudazReward(), nullptr);
  // The whole list is compared: a missing record reports the same removal as tier 0, and the held
  // reward of value 2 causes no award first.
  EXPECT_EQ(championStats(), (std::vector<std::pair<std::string, std::string>>{{"0_-1", "Removed"}}));
}

TEST_F(KOTHServerTest, OnlyOwnHomeLoadsCarryThePeriodAndTheServerRefusesABadOne) {
  setPeriod(Json{{"tier", 2}, {"wins", 3}, {"loot", 4000000}, {"countdown", 100}});
  // Posts the load directly with the owner's token, so the reply is seen as the server wrote it,
  // before client code touches it.
  const auto load = [&](const std::string& body) {
    return JSON::decode(test::rawHttp(server.port(), "POST", "/base/load", body,
                                      {{"Authorization", "Bearer " + owner.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  const Json home = load("baseid=0&type=build");
  ASSERT_TRUE(home.contains("vodudaz"));
  EXPECT_EQ(home["vodudaz"]["tier"], 2);
  EXPECT_EQ(home["vodudaz"]["wins"], 3);
  EXPECT_EQ(home["vodudaz"]["loot"], 4000000);
  const auto other = server.addPlayer("Host");
  EXPECT_FALSE(load("baseid=0&type=view&userid=" + std::to_string(other.id)).contains("vodudaz"));
  EXPECT_THROW(server.control("vodudaz", {{"id", std::to_string(owner.id)}, {"record", R"({"tier":3})"}}), std::runtime_error)
      << "a tier above 2 is refused";
}

}  // namespace
}  // namespace qf
