// The front page's built-in messages on small fixture yards: the build tips' requirement table
// (town hall ranges, counts at a level, types that must be absent), the town-hall news, the
// recapture promotions and their seven-day reset, the idle reminders' five-day gate, the two
// yard-planner messages that exclude each other, and the library's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "frontPage/messages/FrontPageContent.hpp"
#include "hud/hud_fixture.hpp"
#include "marketing/MarketingRecapture.hpp"
#include "platform/core/json.hpp"
#include "shell/GLOBAL.hpp"
#include "support/support.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {
namespace {

using Json = value::Json;
using namespace frontPage;

// Each test opens an empty yard, places buildings by type and level, and asks a message whether it
// qualifies. The answers come from the yard and from shared game state, so a test changes a level,
// flag or clock value and simply asks again.
class FrontPageContentTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    CREATURELOCKER::Setup();  // the creature table, as every yard load sets it up
    // Flags and clock start from known values, because the planner messages read a flag and the
    // promotions and reminders compare times. The clock is large enough for the seven-day case to
    // count back from it: 1,000,000 - 604,800 leaves 395,200, still a positive time.
    GLOBAL::_flags() = Json::object();
    GLOBAL::t() = 1'000'000;
  }
  // Ids start at 1 and also pick the spot on a grid twelve columns wide, 70 apart, so no two
  // buildings share an id or a place. Id 1 lands at (-330, -400) and id 12 starts the next row at
  // (-400, -330). Tests keep the returned reference across later placements to change the level in
  // place.
  BFOUNDATION& building(int type, int level) {
    ++ids_;
    return place(Json{{"t", type}, {"X", (ids_ % 12) * 70 - 400}, {"Y", (ids_ / 12) * 70 - 400}, {"id", ids_}, {"l", level}});
  }
  BFOUNDATION& townHall(int level) { return building(14, level); }
  template <class Kind>
  static bool met() {
    // A new message answers every question, so nothing an earlier object kept, such as its seen
    // state, can affect the result.
    return std::make_shared<Kind>()->areRequirementsMet();
  }
  int ids_ = 0;
};

TEST_F(FrontPageContentTest, WithoutATownHallNoTipQualifies) {
  building(13, 2);
  EXPECT_FALSE(met<BuildTree_01_SniperCannonTowers>());
  EXPECT_FALSE(met<BuildTree_04_BoobyTraps>());
  EXPECT_FALSE(met<BuildTree_12_MonsterBunker>());
  EXPECT_FALSE(met<News06TownHallLevel10>());
}

TEST_F(FrontPageContentTest, TheControlCentreTipWantsThreeLevelTwoHatcheriesUpToTownHallFive) {
  BFOUNDATION& hall = townHall(5);
  building(13, 2);
  building(13, 2);
  EXPECT_FALSE(met<BuildTree_09_HCC>()) << "two hatcheries";
  building(13, 1);
  EXPECT_FALSE(met<BuildTree_09_HCC>()) << "the third below level 2";
  // The yard now holds levels 2, 2, 1 and 3. Three of them reach level 2, so the level is a
  // minimum and the low one does not block the tip.
  building(13, 3);
  EXPECT_TRUE(met<BuildTree_09_HCC>());
  hall._lvl.Set(6);
  EXPECT_FALSE(met<BuildTree_09_HCC>()) << "town hall 6";
  // Back to a level that qualifies, so that the refusal below can come only from the building of
  // type 16.
  hall._lvl.Set(5);
  building(16, 1);
  EXPECT_FALSE(met<BuildTree_09_HCC>()) << "a control centre stands";
}

TEST_F(FrontPageContentTest, TheBlockTipsFollowTheWallsLevelsAndTheTownHall) {
  BFOUNDATION& hall = townHall(3);
  BFOUNDATION& first = building(17, 1);
  building(17, 1);
  struct Step {
    const char* what;
    int hall, firstBlock;
    bool blocks2, blocks3;
  };
  // A block of level 2 or more silences the stone tip, while the metal tip needs town hall 4 and
  // stops at a block of level 3. With all wood at town hall 4 both qualify, so the two tips do not
  // exclude each other.
  for (const Step& s : {Step{"all wood at town hall 3", 3, 1, true, false}, Step{"one stone block", 3, 2, false, false},
                        Step{"town hall 4, one stone block", 4, 2, false, true},
                        Step{"town hall 4, all wood", 4, 1, true, true}, Step{"one metal block", 4, 3, false, false}}) {
    SCOPED_TRACE(s.what);
    hall._lvl.Set(s.hall);
    first._lvl.Set(s.firstBlock);
    EXPECT_EQ(met<BuildTree_07_StoneBlocks>(), s.blocks2);
    EXPECT_EQ(met<BuildTree_18_MetalBlocks>(), s.blocks3);
  }
  EXPECT_EQ(std::make_shared<BuildTree_07_StoneBlocks>()->_buttonCopy, test::english("btn_upgrade"));
  EXPECT_EQ(std::make_shared<BuildTree_18_MetalBlocks>()->_buttonCopy, test::english("btn_buildnow"));
}

TEST_F(FrontPageContentTest, AHeavyTrapSilencesTheBoobyTrapTip) {
  townHall(2);
  // Checked before the trap is placed, to show that town hall 2 is enough and the later refusal is
  // due to type 117.
  EXPECT_TRUE(met<BuildTree_04_BoobyTraps>());
  building(117, 1);
  EXPECT_FALSE(met<BuildTree_04_BoobyTraps>());
}

TEST_F(FrontPageContentTest, TheTownHallTenNewsShowsOnlyAtLevelNine) {
  BFOUNDATION& hall = townHall(8);
  // The levels on both sides of 9 show that the match is exact, not a minimum.
  for (const auto& [level, shows] : {std::pair{8, false}, std::pair{9, true}, std::pair{10, false}}) {
    hall._lvl.Set(level);
    EXPECT_EQ(met<News06TownHallLevel10>(), shows) << level;
  }
}

TEST_F(FrontPageContentTest, TheTwoYardPlannerMessagesNeverQualifyTogether) {
  townHall(3);
  // Null stands for a flag that is absent: the key is erased rather than stored as null, and the
  // result must match version 1.
  for (const Json& version : {Json(2), Json(1), Json(nullptr)}) {
    if (version.is_null())
      GLOBAL::_flags().erase("yp_version");
    else
      GLOBAL::_flags()["yp_version"] = version;
    const bool news = met<News05YardPlanner2>(), tip = met<BuildTree_10_YardPlanner>();
    // Unequal results mean exactly one message qualifies, so this also fails when neither does.
    EXPECT_NE(news, tip) << version.dump();
    EXPECT_EQ(news, version == 2) << version.dump();
  }
}

TEST_F(FrontPageContentTest, RecapturePromotionsFollowTheCodeAndComeBackAfterSevenDays) {
  const auto qualifying = [] {
    std::vector<std::string> out;
    for (const MessagePtr& m : std::vector<MessagePtr>{std::make_shared<Promo03RecapturedVedar>(),
                                                       std::make_shared<Promo04RecapturedRurid>(),
                                                       std::make_shared<Promo05RecapturedDudad>(),
                                                       std::make_shared<Promo06RecapturedVavevi>()})
      if (m->areRequirementsMet()) out.push_back(m->name);
    return out;
  };
  // This has to come before any code is set, since the recapture instance is shared and keeps the
  // value.
  EXPECT_TRUE(qualifying().empty()) << "nothing handed over";
  MarketingRecapture::instance().champpopup = 0;
  EXPECT_TRUE(qualifying().empty()) << "code 0";
  MarketingRecapture::instance().champpopup = 2;
  EXPECT_EQ(qualifying(), std::vector<std::string>{"recapturerurid"});
  auto rurid = std::make_shared<Promo04RecapturedRurid>();
  EXPECT_EQ(rurid->imageURL, "popups/front_page/qfn_pop_rurid.png");
  EXPECT_EQ(rurid->_buttonCopy, test::english("btn_opencage"));

  const std::int64_t now = GLOBAL::Timestamp();
  // Seven days are 7 * 86400 = 604800 seconds. One second short of that the promotion still counts
  // as seen; at exactly 604800 it is unseen again.
  for (const auto& [ago, seen] : {std::pair{604799, true}, std::pair{604800, false}}) {
    auto promo = std::make_shared<Promo04RecapturedRurid>();
    promo->setup(Json{{"name", "recapturerurid"}, {"seen", now - ago}});
    EXPECT_EQ(promo->hasBeenSeen(), seen) << ago;
  }
}

TEST_F(FrontPageContentTest, TheLockerReminderWaitsMoreThanFiveDaysAfterItWasViewed) {
  townHall(3);
  building(8, 1);
  Underused01MonsterLocker reminder;
  ASSERT_FALSE(Underused01MonsterLocker::nextCreatureToUnlock().empty()) << "a fresh locker has a creature to unlock";
  EXPECT_TRUE(reminder.areRequirementsMet()) << "never reminded";
  // Viewing stores the current time under the statistic CM3, and the reminder's later answers are
  // measured from it.
  reminder.viewed();
  const std::int64_t viewed = GLOBAL::Timestamp();
  EXPECT_EQ(GLOBAL::StatGet("CM3"), viewed);
  // Five days are 5 * 86400 = 432000 seconds, and the limit itself still refuses, unlike the
  // promotions' reset, which happens on the exact second.
  for (const auto& [later, qualifies] : {std::pair{432000, false}, std::pair{432001, true}}) {
    GLOBAL::t() = viewed + later;
    EXPECT_EQ(reminder.areRequirementsMet(), qualifies) << later;
  }
  const std::string next = Underused01MonsterLocker::nextCreatureToUnlock();
  // The next creature is given as a table key, so its entry is looked up for the name that fills
  // v1 in the body text.
  for (const CreatureTable::Entry* entry : CREATURELOCKER::GetAppropriateCreatures())
    if (entry->first == next)
      EXPECT_EQ(reminder.body, test::english("fp_idlelocker", {{"v1", test::english(entry->second.name)}}))
          << "the body names " << next;
}

TEST_F(FrontPageContentTest, ATipsButtonOpensTheBuildMenuOnItsBuildingAndTheTownHallNewsItsUpgrade) {
  townHall(9);
  auto hcc = std::make_shared<BuildTree_09_HCC>();
  EXPECT_EQ(hcc->_buttonCopy, test::english("btn_buildnow"));
  hcc->onButtonClick();
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(BUILDINGS::_buildingID(), 16);
  // The build menu is closed before the news button opens the upgrade window for the town hall
  // placed above.
  BUILDINGS::Hide();
  auto news = std::make_shared<News06TownHallLevel10>();
  EXPECT_EQ(news->_buttonCopy, test::english("btn_upgradenow"));
  news->onButtonClick();
  EXPECT_TRUE(BUILDINGOPTIONS::_open());
  // The picture may differ from one popup to the next, so twenty are built and each must use a
  // listed file. The list holds bare file names, hence the folder prefix is cut off first.
  for (int i = 0; i < 20; ++i) {
    Maproom3OptInPopup optIn;
    const auto& files = Maproom3OptInPopup::pictures();
    EXPECT_NE(std::find(files.begin(), files.end(), optIn.imageURL.substr(std::string("popups/front_page/").size())),
              files.end())
        << optIn.imageURL;
  }
}

TEST_F(FrontPageContentTest, TheLibraryPutsEachMessageInItsCategoryInOrder) {
  FrontPageLibrary::initialize();
  const auto names = [](const CategoryPtr& c) {
    std::vector<std::string> out;
    for (const MessagePtr& m : c->messages()) out.push_back(m->name);
    return out;
  };
  // Whole vectors are compared, so a missing, extra or moved message fails the test.
  EXPECT_EQ(names(FrontPageLibrary::WHATS_AVAILABLE()),
            (std::vector<std::string>{"snipercannon", "radiotower", "locker", "booby", "blocks1", "catapult1", "blocks2",
                                      "academy", "hcc", "planner", "juicer", "bunker", "baiter", "tesla", "laser",
                                      "aerial", "blocks3", "chamber"}));
  EXPECT_EQ(names(FrontPageLibrary::NEWS()),
            (std::vector<std::string>{"3_14_0", "3_16_0", "3_17_0", "3_18_0", "yp2", "townhall10"}));
  EXPECT_EQ(names(FrontPageLibrary::PROMOTIONS()),
            (std::vector<std::string>{"recapturevedar", "recapturerurid", "recapturedudad", "recapturevavevi"}));
  EXPECT_EQ(names(FrontPageLibrary::UNDERUSED_FEATURES()), (std::vector<std::string>{"idlelocker", "idleacademy"}));
  for (const CategoryPtr& c : FrontPageLibrary::CATEGORIES())
    for (const MessagePtr& m : c->messages()) EXPECT_NE(m->name, "nwm") << "the opt-in stands in no category";
}

}  // namespace
}  // namespace qf
