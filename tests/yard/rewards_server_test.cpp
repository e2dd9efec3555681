// Granted rewards against the devserver: what a load imports and applies, what a save
// carries under "rewards", and the server's "RA", "RR" and "RV" records.
#include <algorithm>
#include <string>

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/HATCHERY.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/JSON.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Seeds the server before a load, then reads back both what the handler holds and what the client
// posted.
class RewardsServerTest : public test::YardServerTest {
 protected:
  // Writes into the stored yard record, so it has an effect only on a load that comes after it.
  // User 0 stands for the owner.
  void seed(const Json& rewards, std::int64_t user = 0) {
    server.control("yard", {{"userid", std::to_string(user ? user : owner.id)},
                            {"record", Json{{"rewards", rewards}}.dump()}});
  }
  // Update records that fall due in the player's main yard.
  void grantRecords(const Json& records) {
    server.control("updates", {{"id", std::to_string(owner.id)}, {"records", records.dump()}});
  }
  void open() {
    loadThroughClient();
    finishCatchUp();
  }
  static RewardHandler& handler() { return RewardHandler::instance(); }
  // Keeps the handler's order, so comparing with a list also checks the order of the rewards.
  static std::vector<std::string> held() {
    std::vector<std::string> ids;
    for (const auto& r : handler().rewards()) ids.push_back(r->id);
    return ids;
  }
  std::size_t saves() { return posted("/base/save").size(); }
  // The "rewards" of the last save, or null when it had none.
  Json savedRewards() {
    // The forms of all saves so far; the last one counts. Its "rewards" field is JSON text inside
    // the form and is decoded a second time.
    const Json forms = posted("/base/save");
    if (forms.empty() || !forms.back().contains("rewards")) return Json();
    return JSON::decode(forms.back()["rewards"].get<std::string>());
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
  }
  // No value means that no skin is set for C12 at all, which is the state a removal has to
  // restore.
  static std::optional<std::string> skinOfC12() {
    const auto& pairs = CreepSkinManager::instance().m_CreepSkinPairs;
    auto it = pairs.find("C12");
    return it == pairs.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

TEST_F(RewardsServerTest, AHomeLoadImportsAsReceivedAppliesAndSavesTheSetBack) {
  // Only two of the five entries can be taken: one has an unknown id, and two hold 0 or null where
  // an object belongs. These are passed over without stopping the rest.
  seed(Json{{"improvedHCC", {{"id", "improvedHCC"}}},
            {"noSuchReward", {{"id", "noSuchReward"}}},
            {"extraTiles", 0},
            {"goldenDIVE", nullptr},
            {"vodudazBuffReward", {{"id", "vodudazBuffReward"}, {"value", 7}}}});
  open();
  EXPECT_EQ(held(), (std::vector<std::string>{"improvedHCC", "vodudazBuffReward"}));
  EXPECT_EQ(HATCHERYCC::queueLimit(), 30u) << "applied at the load";
  // The value as received: the cap of 5 holds only where the value is written.
  EXPECT_EQ(handler().getRewardByID("vodudazBuffReward")->value(), 7);

  saveNow();
  const Json expected{{"improvedHCC", {{"id", "improvedHCC"}}},
                      {"vodudazBuffReward", {{"id", "vodudazBuffReward"}, {"value", 7}}}};
  EXPECT_EQ(savedRewards(), expected) << "a value of 0 goes without `value`";
  // A fresh load reply shows that the server stored the set, not just that the client sent it.
  EXPECT_EQ(loadReply()["rewards"], expected);

  // The same 7 that the import kept is cut to 5 when it is written this way.
  EXPECT_EQ(handler().updateExistingOrAddNewReward("vodudazBuffReward", 7)->value(), 5);
  EXPECT_EQ(held().size(), 2u) << "the held one, in its place";
}

TEST_F(RewardsServerTest, AHomeWithoutRewardsSavesAnEmptyObject) {
  open();
  saveNow();
  // An empty object differs from null, which savedRewards returns when the field was not sent at
  // all.
  EXPECT_EQ(savedRewards(), Json::object());
}

TEST_F(RewardsServerTest, ViewingAnotherYardLoadsNoRewardsAndItsSaveRecordHasNone) {
  const auto neighbour = server.addPlayer("Moss");
  seed(Json{{"improvedHCC", {{"id", "improvedHCC"}}}}, neighbour.id);
  // Emptied first, so that the wait below ends on this load's reply and not on one already held.
  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(neighbour.id), 0, "view"));
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  ASSERT_EQ(GLOBAL::mode(), "view");
  EXPECT_TRUE(held().empty());
  // The neighbour does hold improvedHCC, which would give 30; the viewer keeps the default of 20.
  EXPECT_EQ(HATCHERYCC::queueLimit(), 20u);
  const BASE::SaveRecord r = BASE::BuildSaveRecord();
  EXPECT_TRUE(std::none_of(r.begin(), r.end(), [](const auto& f) { return f.first == "rewards"; }));
}

TEST_F(RewardsServerTest, OnlyBuildModeOnSurfaceYardsImportsOrExports) {
  const Json data{{"improvedHCC", {{"id", "improvedHCC"}}}};
  const struct {
    const char* mode;
    int yard;
    // Mode and yard type must both fit: a main yard fails in view or attack mode, and the realm's
    // outpost fails even in build mode.
    bool works;
  } cases[] = {{"build", EnumYardType::MAIN_YARD, true},    {"build", EnumYardType::OUTPOST, true},
               {"view", EnumYardType::MAIN_YARD, false},    {"attack", EnumYardType::MAIN_YARD, false},
               {"ibuild", EnumYardType::ASHDEEP_YARD, false}, {"build", EnumYardType::ASHDEEP_OUTPOST, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.yard));
    handler().clear();
    GLOBAL::setMode(c.mode);
    BASE::yardType() = c.yard;
    handler().initialize(data);
    EXPECT_EQ(held().size(), c.works ? 1u : 0u);
    // Where rewards do not apply the export is null rather than an empty object, which lets a save
    // leave the field out.
    EXPECT_EQ(handler().exportData().is_null(), !c.works);
  }
}

TEST_F(RewardsServerTest, UpdateRecordsAddNothingHeldLowerNoVaveviAndAlwaysSaveOnAValue) {
  seed(Json{{"goldenDIVE", {{"id", "goldenDIVE"}, {"value", 1}}},
            {"VaveviReward", {{"id", "VaveviReward"}, {"value", 3}}}});
  // In turn: a grant of a reward already held, a value of 1 below the held 3, a grant of an
  // unknown id, and a value for a reward not held.
  grantRecords(Json::array({Json::array({0, "RA", "goldenDIVE"}), Json::array({0, "RV", "VaveviReward", 1}),
                            Json::array({0, "RA", "noSuchReward"}), Json::array({0, "RV", "extraTiles", 2})}));
  open();
  const Reward* gold = handler().getRewardByID("goldenDIVE");
  ASSERT_TRUE(gold);
  EXPECT_EQ(skinOfC12(), "C12Gold");
  EXPECT_EQ(CHAMPIONCAGE::_guardians().powerLevel("G4"), 3);
  // Undone by hand, so that an application shows.
  CreepSkinManager::instance().SetSkin("C12", std::nullopt);
  CHAMPIONCAGE::_guardians().setPowerLevel("G4", 0);

  const std::size_t before = saves();
  tick();  // the records wait for the handler; the first tick after the load applies them
  // Compares addresses, so a new reward object with the same id would fail.
  EXPECT_EQ(handler().getRewardByID("goldenDIVE"), gold) << "neither replaced";
  EXPECT_EQ(skinOfC12(), std::nullopt) << "nor applied again";
  EXPECT_EQ(handler().getRewardByID("VaveviReward")->value(), 3) << "never lowered";
  // The value stays at 3 because the record's 1 is lower, yet the reward is still applied, which
  // brings the level back from the 0 set above.
  EXPECT_EQ(CHAMPIONCAGE::_guardians().powerLevel("G4"), 3) << "applied again";
  EXPECT_FALSE(handler().getRewardByID("extraTiles")) << "a value grants nothing";
  EXPECT_FALSE(handler().getRewardByID("noSuchReward"));
  EXPECT_GT(saves(), before) << "saved at once";
  EXPECT_EQ(savedRewards(), (Json{{"goldenDIVE", {{"id", "goldenDIVE"}, {"value", 1}}},
                                  {"VaveviReward", {{"id", "VaveviReward"}, {"value", 3}}}}));
  CHAMPIONCAGE::_guardians().setPowerLevel("G4", 0);
}

TEST_F(RewardsServerTest, RemovalUndoesTheRewardAndTheCleanUpOnlyResetsIt) {
  seed(Json{{"goldenDIVE", {{"id", "goldenDIVE"}, {"value", 1}}}, {"improvedHCC", {{"id", "improvedHCC"}}}});
  open();
  ASSERT_EQ(skinOfC12(), "C12Gold");
  ASSERT_EQ(HATCHERYCC::queueLimit(), 30u);
  // Empties the handler without removing anything on the server, so the second load below finds
  // both rewards again.
  BASE::Cleanup();
  EXPECT_TRUE(held().empty());
  EXPECT_EQ(skinOfC12(), "C12Gold") << "the golden skin's clean-up leaves it";
  EXPECT_EQ(HATCHERYCC::queueLimit(), 20u) << "the control centre's restores the default";

  // The second record removes a reward that is not held and must change nothing.
  grantRecords(Json::array({Json::array({0, "RR", "goldenDIVE"}), Json::array({0, "RR", "unlockVorg"})}));
  open();
  // Right after the load both are still held; the removal waits for the tick.
  ASSERT_EQ(held(), (std::vector<std::string>{"goldenDIVE", "improvedHCC"}));
  tick();
  EXPECT_EQ(held(), std::vector<std::string>{"improvedHCC"});
  EXPECT_EQ(skinOfC12(), std::nullopt);
}

TEST_F(RewardsServerTest, ARecordAPageBringsGrantsTheRewardAndTheNextSaveKeepsIt) {
  open();
  // Sent after the load, so the page request is what brings it and not the load itself.
  grantRecords(Json::array({Json::array({0, "RA", "improvedHCC"})}));
  BASE::Page();  // brings the record
  ASSERT_TRUE(settle());
  tick();
  ASSERT_EQ(held(), std::vector<std::string>{"improvedHCC"});
  saveNow();
  // The page only brought the record; it is the save before this that makes the server's own copy
  // hold the reward.
  EXPECT_EQ(loadReply()["rewards"], (Json{{"improvedHCC", {{"id", "improvedHCC"}}}}));
}

// A save of the realm's yard cannot give the server rewards to keep.
TEST_F(RewardsServerTest, TheServerKeepsRewardsOnlyFromSurfaceYardSaves) {
  const std::string rewards = Json{{"improvedHCC", {{"id", "improvedHCC"}}}}.dump();
  // Posts straight to the server, past the client, which would leave the field out for a realm
  // yard by itself. A status of 200 is expected each time, so the realm's save is accepted and
  // only its rewards are dropped.
  const auto post = [&](const std::string& target, const std::string& form) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", target, form,
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  };
  post("/api/v1/qf/base/save", "basesaveid=0&baseid=0&rewards=" + rewards);
  EXPECT_FALSE(post("/api/v1/qf/base/load", "baseid=0").contains("rewards"));
  // The same form as before under the surface path; the path alone decides whether the rewards are
  // kept.
  post("/base/save", "basesaveid=0&baseid=0&rewards=" + rewards);
  EXPECT_EQ(loadReply()["rewards"], JSON::decode(rewards));
}

}  // namespace
}  // namespace qf
