// The flinger and the catapult: shape, working state, catch-up limit, the hub's handles and
// the player's levels through placing, building, upgrading, cancelling and recycling, the
// built and upgraded windows with their feed stories, texts, the flinging range and the
// catapult's preloaded shot pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brag_fixture.hpp"
#include "building_fixture.hpp"
#include "buildings/BUILDING5.hpp"
#include "buildings/BUILDING51.hpp"
#include "platform/core/page_bridge.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Checks building types 5 and 51 by restoring them from small JSON records, driving them with
// Tick, Constructed, Upgraded, RecycleC or Cancel, and then reading the outcome from shared state.
// That state is the hub's handle and player level for the kind, the save record, the open popup
// windows and the image cache's waiting keys. Because it is static, the table tests that need a
// clean yard call TearDown and SetUp between rows. Yard type and mode have to be set before a
// building is restored, since loading already reacts to them. The picture list is in queue order,
// and tests compare it as a whole.
const std::vector<std::string> kShotPictures = {"effects/pebble.png", "effects/pebblehit.png",
                                                "effects/twigs.png"};

class FlingerTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // One worker is the default; the test with two builds running at once asks for two.
    workers(1);
    // Each SetUp makes a new bridge, so page calls recorded in an earlier table row cannot satisfy
    // a later one.
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    test::useEnglish();
    KEYS::_setup() = true;
  }

  // Yard load in the yard type and mode, with that yard's building table.
  static void yard(std::uint32_t type, const char* mode) {
    // Type and mode go in before SetBuildingProps so that the table is built for the new yard.
    // Call this before restoring a building, which takes its properties from that table.
    BASE::yardType() = type;
    GLOBAL::setMode(mode);
    GLOBAL::SetBuildingProps();
  }
  // The id defaults to the type number, so one building of each kind can share a yard, while a
  // second of the same kind needs its own id. Fields in extra replace the defaults, because update
  // overwrites keys that already exist.
  static BFOUNDATION& at(int type, Json extra = Json::object()) {
    Json r = {{"t", type}, {"id", type}, {"X", 0}, {"Y", 0}};
    r.update(extra);
    return restore(r);
  }
  // Type 5 selects the flinger's handle and any other number falls through to the catapult's, so
  // pass only 5 or 51. The result is a reference to the hub's own handle, not a copy.
  static BuildingHandle& handle(int type) { return type == 5 ? GLOBAL::_bFlinger() : GLOBAL::_bCatapult(); }
  static std::int64_t playerLevel(int type) {
    return (type == 5 ? GLOBAL::_playerFlingerLevel() : GLOBAL::_playerCatapultLevel()).Get();
  }
  static std::vector<std::shared_ptr<YardWindow>> windows() {
    std::vector<std::shared_ptr<YardWindow>> out;
    // Popups that are not yard windows fail the cast and are dropped. The rest keep their order,
    // which tests rely on when they index the first and second window.
    for (const auto& d : test::popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) out.push_back(w);
    return out;
  }
  // The image cache's waiting keys, less the workers' sprite sheets.
  static std::vector<std::string> waiting() {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // key such as "monsters/a.png" is dropped and "effects/pebble.png" is kept.
    for (const std::string& key : ImageCache::waitingKeys())
      if (key.rfind("monsters/", 0) != 0) out.push_back(key);
    return out;
  }
  static Json saved(const char* name) {
    for (const auto& [key, value] : BASE::BuildSaveRecord())
      if (key == name) return value;
    // A name absent from the record gives null, which does not equal 0, so a check for 0 also
    // proves that the entry was written.
    return nullptr;
  }
  void brag(YardWindow& w, const Json& call) { test::pressBrag(w, *page, test::english("btn_brag"), call); }

  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(FlingerTest, FlingingRangeOfMainYardsAndOthers) {
  struct Case {
    int level;
    bool mainYard;
    int range;
  };
  // The expected ranges fit 2 + 2 * level in the main yard and the plain level elsewhere: level 3
  // gives 8 and 3, level 5 gives 12. At level 0 the main yard still has a range of 2, other yards
  // none.
  for (const Case& c : {Case{3, true, 8}, Case{3, false, 3}, Case{0, true, 2}, Case{0, false, 0},
                        Case{5, true, 12}, Case{1, false, 1}})
    EXPECT_EQ(BUILDING5::getFlingerRange(c.level, c.mainYard), c.range) << c.level << " " << c.mainYard;
}

TEST_F(FlingerTest, BothStandOnANinetySquareWithAnExpensiveInnerSquare) {
  for (int type : {5, 51}) {
    SCOPED_TRACE(type);
    std::unique_ptr<BFOUNDATION> b = createBuilding(type);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_type, type);
    EXPECT_EQ(b->_class, "special");
    // The sizes are asserted before indexing, since reading past the end of a vector is undefined
    // and would hide the real failure.
    ASSERT_EQ(b->_footprint.size(), 1u);
    EXPECT_EQ(b->_footprint[0], (Rect{0, 0, 90, 90}));
    ASSERT_EQ(b->_gridCost.size(), 2u);
    EXPECT_EQ(b->_gridCost[0], (std::pair<Rect, int>{Rect{0, 0, 90, 90}, 10}));
    // The inner square starts at 10 and is 70 wide, so it ends at 80 and leaves a border 10 wide
    // on each side of the 90 square. That border costs 10, the inside 200.
    EXPECT_EQ(b->_gridCost[1], (std::pair<Rect, int>{Rect{10, 10, 70, 70}, 200}));
    // These counts are the top levels, 5 and 4, at which the upgrade text test expects the fully
    // upgraded wording.
    EXPECT_EQ(b->_buildingProps->levelCount(), type == 5 ? 5 : 4);
  }
}

TEST_F(FlingerTest, WorksOnlyBuiltAndAtHalfHealthOrMore) {
  struct Case {
    int type;
    Json record;
    bool works;
  };
  // Records carry health as an absolute number, so the table needs the maximum before any building
  // exists. 49 percent is 1960 and must fail; 50 percent is 2000 and must pass, so the limit
  // itself counts as working.
  const double flingerMax = 4000;  // level 1
  const std::vector<Case> cases = {
      {5, {{"hp", flingerMax * 0.49}}, false},
      {5, {{"hp", flingerMax * 0.5}}, true},
      {5, Json::object(), true},
      {5, {{"cB", 300}}, false},
      {5, {{"hp", 0}}, false},
      {51, {{"cB", 300}}, false},
      {51, Json::object(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.record.dump());
    // Gives each row a fresh yard, with no handle, level or window left from the row before.
    // References to earlier buildings must not be used after this.
    TearDown();
    SetUp();
    BFOUNDATION& b = at(c.type, c.record);
    EXPECT_FALSE(b._canFunction) << "nothing works before its first tick";
    // The working state is worked out in the tick, so a restored building has to be ticked once
    // before the flag means anything.
    b.Tick(1);
    EXPECT_EQ(b._canFunction, c.works);
  }
  // The catapult's line at 49 and 50 percent, from its own record.
  for (auto [share, works] : {std::pair{0.49, false}, std::pair{0.5, true}}) {
    TearDown();
    SetUp();
    BFOUNDATION& catapult = at(51);
    // Health is set after the restore here, as a share of the building's own maximum, so this
    // check needs no fixed number for the catapult.
    catapult.health = catapult.maxHealth() * share;
    catapult.Tick(1);
    EXPECT_EQ(catapult._canFunction, works) << share;
  }
}

TEST_F(FlingerTest, WorkingStateFollowsDamageAndRepairTickByTick) {
  BFOUNDATION& flinger = at(5);
  flinger.Tick(1);
  ASSERT_TRUE(flinger._canFunction);
  // The state has to move both ways: a quarter of full health switches the flinger off at the next
  // tick, and full health switches it on again.
  flinger.health = flinger.maxHealth() * 0.25;
  flinger.Tick(1);
  EXPECT_FALSE(flinger._canFunction);
  flinger.health = flinger.maxHealth();
  flinger.Tick(1);
  EXPECT_TRUE(flinger._canFunction);
}

TEST_F(FlingerTest, FlingerCatchUpStepStopsAtTheEndOfItsBuild) {
  struct Case {
    int type;
    Json record;
    int limit;
  };
  // cB is the build time left and cU the upgrade time left. A flinger's step may not run past the
  // end of either, so 700 left gives a limit of 700. The first two rows share one record: at zero
  // health the catapult gets the base's long step, while the flinger still stops at 700.
  const std::vector<Case> cases = {
      // Without health the base would allow its long step; the flinger keeps to the build.
      {5, {{"cB", 700}, {"hp", 0}}, 700},
      {51, {{"cB", 700}, {"hp", 0}}, BFOUNDATION::TICK_LIMIT},
      {5, {{"cB", 700}}, 700},
      {5, {{"hp", 0}}, BFOUNDATION::TICK_LIMIT},
      {5, {{"cU", 1200}}, 1200},
      {5, Json::object(), BFOUNDATION::TICK_LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.record.dump());
    TearDown();
    SetUp();
    EXPECT_EQ(at(c.type, c.record).tickLimit(), c.limit);
  }
}

TEST_F(FlingerTest, FlingerHandleExistsWhileBuildingAndTheCatapultsOnlyOnceBuilt) {
  workers(2);
  // 4 is a level that neither load nor build would give here, so a reset to 0 and a level left
  // alone can be told apart.
  GLOBAL::_playerFlingerLevel().Set(4);
  GLOBAL::_playerCatapultLevel().Set(4);
  BFOUNDATION& flinger = at(5, {{"cB", 900}});
  // X 200 keeps the catapult clear of the flinger, whose 90 wide square starts at 0.
  BFOUNDATION& catapult = at(51, {{"cB", 5400}, {"X", 200}});
  EXPECT_EQ(GLOBAL::_bFlinger(), &flinger);
  EXPECT_EQ(GLOBAL::_playerFlingerLevel().Get(), 0) << "a flinger being built is level 0";
  EXPECT_EQ(GLOBAL::_bCatapult(), nullptr);
  EXPECT_EQ(GLOBAL::_playerCatapultLevel().Get(), 4);
  // The save holds 0 although the player's catapult level still reads 4, so the saved number is
  // not a plain copy of that level.
  EXPECT_EQ(saved("catapult"), 0);
  EXPECT_EQ(saved("flinger"), 0);
  EXPECT_TRUE(waiting().empty()) << "no shot pictures before the catapult stands";

  for (BFOUNDATION* b : {&flinger, &catapult}) {
    // Worker and resources are granted by hand, so the build can run without the yard's own
    // hand-out.
    b->_hasWorker = true;
    b->_hasResources = true;
    // One step of the permitted length must finish the build. For the flinger that is exactly the
    // 900 left, so the limit must not stop short of the end.
    b->Tick(b->tickLimit());
    EXPECT_FALSE(b->isBuilding());
  }
  EXPECT_EQ(GLOBAL::_bFlinger(), &flinger);
  EXPECT_EQ(GLOBAL::_playerFlingerLevel().Get(), 1);
  EXPECT_EQ(GLOBAL::_bCatapult(), &catapult);
  EXPECT_EQ(GLOBAL::_playerCatapultLevel().Get(), 1);
  EXPECT_EQ(saved("catapult"), 1);
  EXPECT_EQ(saved("flinger"), 1);
}

TEST_F(FlingerTest, CatapultBuiltAtHomeLoadsItsShotsAndBrags) {
  // Restored unfinished, the catapult has asked for no shots yet, so the keys found below come
  // from Constructed.
  BFOUNDATION& catapult = at(51, {{"cB", 60}});
  catapult.Constructed();
  // The brag window's picture is asked for first, ahead of the shots.
  std::vector<std::string> expected = kShotPictures;
  expected.insert(expected.begin(), "popups/build.v2.png");
  EXPECT_EQ(waiting(), expected);
  const auto shown = windows();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->title, "<b>" + test::english("pop_catapultbuilt_title") + "</b>");
  EXPECT_EQ(shown[0]->text, test::english("pop_catapultbuilt_body"));
  // The feed call carries the story's name, title, body and picture in this order, and the whole
  // array is compared.
  brag(*shown[0], Json::array({"sendFeed", Json::array({"build-cat", test::english("pop_catapultbuilt_streamtitle"),
                                                        test::english("pop_catapultbuilt_streambody"), "build-catapult.png"})}));
}

TEST_F(FlingerTest, CatapultBuiltElsewhereOnlyTakesTheHandle) {
  struct Case {
    std::uint32_t yardType;
    const char* mode;
  };
  // Each row breaks one condition of being at home: the first is in build mode but on an outpost,
  // the second is in the main yard but only viewed.
  for (const Case& c : {Case{EnumYardType::OUTPOST, "build"}, Case{EnumYardType::MAIN_YARD, "view"}}) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    yard(c.yardType, c.mode);
    // The new catapult is level 1, so a 3 that survives shows the level was neither raised nor
    // reset.
    GLOBAL::_playerCatapultLevel().Set(3);
    BFOUNDATION& catapult = at(51, {{"cB", 60}});
    catapult.Constructed();
    EXPECT_EQ(GLOBAL::_bCatapult(), &catapult);
    EXPECT_EQ(GLOBAL::_playerCatapultLevel().Get(), 3);
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(waiting().empty());
  }
}

TEST_F(FlingerTest, UpgradesOnOutpostsCountOnlyForTheCatapult) {
  struct Case {
    int type;
    std::uint32_t yardType;
    const char* mode;
    bool counts;  // window shown and player level raised
  };
  // The flinger needs both the main yard and build mode to count. The catapult needs build mode
  // but may stand on an outpost.
  const std::vector<Case> cases = {
      {5, EnumYardType::MAIN_YARD, "build", true}, {5, EnumYardType::OUTPOST, "build", false},
      {5, EnumYardType::MAIN_YARD, "view", false}, {51, EnumYardType::MAIN_YARD, "build", true},
      {51, EnumYardType::OUTPOST, "build", true},  {51, EnumYardType::MAIN_YARD, "attack", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " yard " << c.yardType << " " << c.mode);
    TearDown();
    SetUp();
    yard(c.yardType, c.mode);
    BFOUNDATION& b = at(c.type, {{"l", 2}});
    // Set after the restore, because loading a built one in build mode writes the player's level
    // itself. From 1, only the upgrade can bring it to 3.
    GLOBAL::_playerFlingerLevel().Set(1);
    GLOBAL::_playerCatapultLevel().Set(1);
    b.Upgraded();
    EXPECT_EQ(b._lvl.Get(), 3);
    // The handle is expected in every row, whether or not the upgrade counts for the player.
    EXPECT_EQ(handle(c.type), &b);
    EXPECT_EQ(playerLevel(c.type), c.counts ? 3 : 1);
    EXPECT_EQ(windows().size(), c.counts ? 1u : 0u);
  }
}

TEST_F(FlingerTest, UpgradeWindowsCarryTheLevelIntoTextAndStory) {
  BFOUNDATION& flinger = at(5, {{"l", 2}});
  flinger.Upgraded();
  BFOUNDATION& catapult = at(51, {{"l", 1}, {"X", 200}});
  catapult.Upgraded();
  const auto shown = windows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->title, "<b>" + test::english("pop_flingerupgraded_title") + "</b>");
  // v1 is the level reached, not the one left: the record says 2 and the text must say 3.
  EXPECT_EQ(shown[0]->text, test::english("pop_flingerupgraded_body", {{"v1", "3"}}));
  brag(*shown[0], Json::array({"sendFeed", Json::array({"upgrade-fl-3", test::english("pop_flingerupgraded_streamtitle", {{"v1", "3"}}),
                                                        test::english("pop_flingerupgraded_streambody"),
                                                        "upgrade-flinger.png"})}));
  EXPECT_EQ(shown[1]->title, "<b>" + test::english("pop_catapultupgraded_title") + "</b>");
  EXPECT_EQ(shown[1]->text, test::english("pop_catapultupgraded_body", {{"v1", "2"}}));
  // The catapult's story has the level inside its text keys, here the 2 in "upgraded2", and takes
  // no v1. The flinger's story title has a single key filled with v1.
  brag(*shown[1], Json::array({"sendFeed", Json::array({"upgrade-cat-2", test::english("pop_catapultupgraded2_streamtitle"),
                                                        test::english("pop_catapultupgraded2_streambody"), "upgrade-catapult.png"})}));
}

TEST_F(FlingerTest, RemovalClearsTheHandleAndInBuildModeThePlayersLevel) {
  struct Case {
    int type;
    const char* mode;
    bool recycle;  // else a cancelled placement
  };
  // The expected level depends on the mode alone: "build" clears it to 0, and the other modes
  // leave 2. Recycling and cancelling must agree on that.
  const std::vector<Case> cases = {
      {5, "build", true},  {5, "view", true},    {5, "attack", true},
      {5, "build", false}, {5, "help", false},   {51, "build", true},
      {51, "view", true},  {51, "build", false}, {51, "wmview", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.mode << " recycle " << c.recycle);
    TearDown();
    SetUp();
    GLOBAL::setMode(c.mode);
    BFOUNDATION& b = at(c.type, {{"l", 2}});
    ASSERT_EQ(handle(c.type), &b);
    // Both levels are set after the restore, which may have written one of them, so the check on
    // the other kind starts from a known 2.
    GLOBAL::_playerFlingerLevel().Set(2);
    GLOBAL::_playerCatapultLevel().Set(2);
    if (c.recycle)
      b.RecycleC();
    else
      b.Cancel();
    EXPECT_EQ(handle(c.type), nullptr);
    EXPECT_EQ(playerLevel(c.type), std::string(c.mode) == "build" ? 0 : 2);
    EXPECT_EQ(playerLevel(c.type == 5 ? 51 : 5), 2) << "the other kind's level stays";
  }
}

TEST_F(FlingerTest, RecycledFlingerLeavesTheSaveWithoutOne) {
  BFOUNDATION& flinger = at(5, {{"l", 3}});
  EXPECT_EQ(saved("flinger"), 3);
  flinger.RecycleC();
  EXPECT_EQ(saved("flinger"), 0);
  EXPECT_EQ(GLOBAL::_playerFlingerLevel().Get(), 0);
}

TEST_F(FlingerTest, LoadingABuiltOneSetsTheHandleAndOnlyAtHomeThePlayersLevel) {
  for (const char* mode : {"build", "view", "attack"}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    GLOBAL::setMode(mode);
    GLOBAL::_playerFlingerLevel().Set(1);
    GLOBAL::_playerCatapultLevel().Set(1);
    BFOUNDATION& flinger = at(5, {{"l", 4}});
    BFOUNDATION& catapult = at(51, {{"l", 3}, {"X", 200}});
    EXPECT_EQ(GLOBAL::_bFlinger(), &flinger);
    EXPECT_EQ(GLOBAL::_bCatapult(), &catapult);
    const bool home = std::string(mode) == "build";
    EXPECT_EQ(GLOBAL::_playerFlingerLevel().Get(), home ? 4 : 1);
    EXPECT_EQ(GLOBAL::_playerCatapultLevel().Get(), home ? 3 : 1);
    // Loading a built catapult asks for its shots in view and attack mode too, whereas Constructed
    // outside home asks for none.
    EXPECT_EQ(waiting(), kShotPictures) << "the shot pictures load in every mode";
    EXPECT_TRUE(windows().empty()) << "loading brags of nothing";
  }
}

TEST_F(FlingerTest, ShotPicturesWaitAtPrioritySix) {
  // The waiting list runs from low priority number to high. "after.png" is asked for before the
  // shots and yet must end up behind them, so the order proves that the shots sit between 5 and 7.
  ImageCache::GetImageWithCallBack("before.png", {}, true, 5);
  ImageCache::GetImageWithCallBack("after.png", {}, true, 7);
  // An unfinished catapult does not ask for shots on loading, so LoadEffects is what queues them.
  // The cast to a reference throws if the factory made another class.
  auto& catapult = dynamic_cast<BUILDING51&>(at(51, {{"cB", 60}}));
  catapult.LoadEffects();
  catapult.LoadEffects();  // asked for again: the waiting entries take it
  std::vector<std::string> expected = {"before.png"};
  expected.insert(expected.end(), kShotPictures.begin(), kShotPictures.end());
  expected.push_back("after.png");
  EXPECT_EQ(waiting(), expected);
}

TEST_F(FlingerTest, UpgradeTextBelowTheTopLevelOnly) {
  struct Case {
    int type, level;
    std::string text;
  };
  for (const Case& c : {Case{5, 1, test::english("building_flinger_upgrade_desc")},
                        Case{5, 4, test::english("building_flinger_upgrade_desc")},
                        Case{5, 5, test::english("bdg_fullyupgraded")}, Case{51, 2, test::english("bdg_catapult_upgrade")},
                        Case{51, 4, test::english("bdg_fullyupgraded")}}) {
    SCOPED_TRACE(testing::Message() << c.type << " level " << c.level);
    // The rows share one yard without a reset, so ids must differ: type 5 at level 4 gets 54, type
    // 51 at level 2 gets 512.
    BFOUNDATION& b = at(c.type, {{"l", c.level}, {"id", 10 * c.type + c.level}});
    b.Description();
    EXPECT_EQ(b._upgradeDescription, c.text);
    // Costs must be empty exactly when the text says fully upgraded, so the two cannot drift
    // apart.
    EXPECT_EQ(b._upgradeCosts.empty(), c.text == test::english("bdg_fullyupgraded"));
  }
}

}  // namespace
}  // namespace qf::test
