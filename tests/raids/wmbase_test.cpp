// The player's wild-monster bases and a visited wild-monster yard: the lists and their
// quests, the bigger map, the delayed repair, a juice tribe's hatcheries and the result
// windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "buildings/CoreBuildings.hpp"
#include "buildings/HATCHERY.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "raids/h56_fixture.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"

namespace qf::test {
namespace {

// Feeds WMBASE its rows and clock values by hand and checks the base lists, the visited yard and
// the result windows. A case enters a yard with visit(), places buildings, and then calls Setup(),
// Tick() or End() itself, so the order of those calls is part of what is tested. The player's list
// is filled in build mode and outlives a visit, which is how End() can find the tribe of the base
// under attack. JuiceTribe adds a yard with a juicer and hatcheries on top of this.
class WildBases : public WildYardTest {
 protected:
  // Keeps the list's order, so comparing the result checks the sorting along with the levels.
  static std::vector<int> levelsOf(const WMBASE::Bases& bases) {
    std::vector<int> out;
    for (const auto& b : bases) out.push_back(b.level);
    return out;
  }
  // The first clip on the window layer with this art, or null, which the cases use to tell that a
  // window has closed.
  static std::shared_ptr<clips::LibraryClip> window(const std::string& art) {
    const auto& layer = GLOBAL::_layerWindows();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(layer->getChildAt(i)))
        if (clip->artName() == art) return clip;
    return nullptr;
  }
  static std::string text(const clips::LibraryClip& w, const char* name) { return w.child<TextField>(name)->text(); }
  static void click(DisplayObject& target) {
    MouseEvent e(events::kClick);
    target.dispatchEvent(e);
  }
  // The page's calls are recorded as argument arrays: the first names the function, the second
  // holds the feed's own arguments, and only the latter is returned.
  std::vector<Json> feeds() const {
    std::vector<Json> out;
    for (const Json& c : page->callsTo("callFunc"))
      if (c.at(0) == "sendFeed") out.push_back(c.at(1));
    return out;
  }
};

// The figures fit a tenth more each time, cut to a whole number and raised to a multiple of 20:
// 880 gives 968 and so 980, 1320 gives 1452 and so 1460.
TEST_F(WildBases, AVisitedYardsMapGrowsSixTimesEachCutAndRoundedUpToTwenty) {
  std::vector<int> steps{800};
  for (int i = 0; i < 6; ++i) steps.push_back(WMBASE::GrownMapSide(steps.back()));
  EXPECT_EQ(steps, (std::vector<int>{800, 880, 980, 1080, 1200, 1320, 1460}));
  struct Row {
    int width, height, grownWidth, grownHeight;
  };
  // The sides grow apart from each other. A width of 1000 goes 1100, 1220, 1360, 1500, 1660, 1840
  // while the height of 800 ends at 1460.
  for (const Row& row : {Row{800, 800, 1460, 1460}, Row{1000, 800, 1840, 1460}}) {
    visit(1);
    // Written after visit() and before Setup(), which grows whatever size it finds.
    GLOBAL::_mapWidth() = row.width;
    GLOBAL::_mapHeight() = row.height;
    WMBASE::Setup();
    EXPECT_EQ(GLOBAL::_mapWidth(), row.grownWidth) << row.width;
    EXPECT_EQ(GLOBAL::_mapHeight(), row.grownHeight) << row.height;
  }
}

TEST_F(WildBases, TheServersRowsBecomeThePlayersBasesByLevelInBuildModeOnly) {
  visit(0, "build");
  // A row is base id, level and destroyed flag. They come unsorted, and the last entry is no
  // array, so it must be skipped without losing the others.
  WMBASE::Data(Json::array({Json::array({21, 12, 0}), Json::array({1, 3, 1}), Json::array({105, 40, 0}),
                            Json::array({49, 7, 1}), "no row"}));
  const WMBASE::Bases& bases = WMBASE::_bases();
  // Sorted as text the levels would read 12, 3, 40, 7.
  EXPECT_EQ(levelsOf(bases), (std::vector<int>{3, 7, 12, 40})) << "numeric order, not text order";
  ASSERT_EQ(bases.size(), 4u);
  EXPECT_EQ(bases[0].tribe, &TRIBES::TribeForBaseID(1));
  EXPECT_EQ(bases[1].tribe, nullptr) << "49 has no tribe";
  EXPECT_EQ(bases[2].tribe->key, "a");
  EXPECT_EQ(bases[3].tribe->key, "d");
  // The destroyed ones raise their tribe's quest counter; a tribeless one has no counter.
  EXPECT_EQ(QUESTS::counter("destroy_tribe1"), 1);
  EXPECT_FALSE(QUESTS::_global().contains("destroy_tribe0"));
  EXPECT_EQ(QUESTS::counter("destroy_tribe3"), 0);

  visit(21, "wmattack");
  // A different row, so that a list wrongly replaced during the attack would show up as level 1.
  WMBASE::Data(Json::array({Json::array({2, 1, 0})}));
  EXPECT_EQ(levelsOf(WMBASE::_bases()), (std::vector<int>{3, 7, 12, 40})) << "a visit keeps the player's list";
  WMBASE::Clear();
  EXPECT_TRUE(WMBASE::_bases().empty());
}

TEST_F(WildBases, TheDescentLevelIsOnePlusTheDestroyedDescentBases) {
  visit(0, "build");
  EXPECT_EQ(WMBASE::CheckDescentProgress(), 1) << "no descent list";
  // Three of the four rows are destroyed, so the level is 1 + 3 = 4; once all four are, it is 5.
  WMBASE::DescentData(Json::array(
      {Json::array({3, 3, 1}), Json::array({1, 1, 1}), Json::array({4, 4, 0}), Json::array({2, 2, 1})}));
  EXPECT_TRUE(WMBASE::_descentMode());
  EXPECT_EQ(WMBASE::CheckDescentProgress(), 4);
  EXPECT_EQ(GLOBAL::StatGet("descentLvl"), 4);
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 4);
  EXPECT_EQ(levelsOf(WMBASE::_descentBases()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(WMBASE::_descentBases()[0].tribe, MAPROOM_DESCENT::_descentTribe());
  EXPECT_EQ(&WMBASE::activeBases(), &WMBASE::_descentBases());
  WMBASE::DestroyAllDescent();
  EXPECT_EQ(WMBASE::CheckDescentProgress(), 5);
  // Even an empty list is enough to switch back.
  WMBASE::Data(Json::array());
  EXPECT_FALSE(WMBASE::_descentMode()) << "the next base list ends descent mode";
}

TEST_F(WildBases, ADamagedYardIsRepairedOnTheFirstSecondAfterTwoHoursAndAnUndamagedOneNever) {
  visit(1);
  // Set before Setup(), because the two hours count from there: at 12200 nothing happens yet, at
  // 12201 the repair starts.
  GLOBAL::t() = 5000;
  BFOUNDATION& hurt = building(1, 400);
  WMBASE::Setup();
  GLOBAL::t() = 5000 + 7200;
  WMBASE::Tick();
  EXPECT_EQ(hurt._repairing, 0) << "not at 7200 seconds";
  GLOBAL::t() += 1;
  WMBASE::Tick();
  EXPECT_EQ(hurt._repairing, 1);

  // Undamaged at set-up: a later hurt waits for the player's own repair.
  visit(1);
  BFOUNDATION& whole = building(2);
  // The first building is made whole before Setup(), so that it cannot count as damage in this
  // second visit.
  hurt._repairing = 0;
  hurt.health = 1000;
  WMBASE::Setup();
  // Hurt only after Setup(), and the clock then moves 9000, well past the 7200 that started the
  // repair above.
  whole.health = 100;
  GLOBAL::t() += 9000;
  WMBASE::Tick();
  EXPECT_EQ(whole._repairing, 0);
}

// Plain pointers to buildings the fixture made; nothing is owned here. The hatcheries differ in
// whether they can function.
struct JuiceYard {
  BFOUNDATION* juicer;
  BFOUNDATION* hall;
  BUILDING13* idle;
  BUILDING13* broken;
};

class JuiceTribe : public WildBases {
 protected:
  // Call it after visit() and before Setup() or Tick(). It meets the yard's side of the juicing
  // conditions, and a case then spoils one of them.
  JuiceYard yard() {
    JuiceYard y{};
    y.hall = &building(14);
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(y.hall));
    y.juicer = &building(9);
    GLOBAL::_bJuicer() = y.juicer;
    y.idle = dynamic_cast<BUILDING13*>(&building(13));
    y.broken = dynamic_cast<BUILDING13*>(&building(13, 100));
    y.idle->_canFunction = true;
    // Starts on another kind than the C1 that juicing sets, so a change can be seen. The broken
    // one is given no kind and must stay empty.
    y.idle->_inProduction = "C2";
    y.broken->_canFunction = false;
    return y;
  }
};

TEST_F(JuiceTribe, WorkingHatcheriesTurnToTheFirstKindAtStageThreeEveryThirdTick) {
  visit(21);  // Zeroviro
  const JuiceYard y = yard();
  WMBASE::Setup();
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 10);
  WMBASE::Tick();
  EXPECT_EQ(y.idle->_inProduction, "C1");
  EXPECT_EQ(y.idle->_productionStage.Get(), 3);
  EXPECT_EQ(y.broken->_inProduction, "") << "a hatchery that cannot work is left";
  // Put back by hand, otherwise the C1 from the first tick would hide whether later ticks act.
  // Ticks 1 and 4 do, 2 and 3 do not.
  y.idle->_inProduction = "C2";
  WMBASE::Tick();
  WMBASE::Tick();
  EXPECT_EQ(y.idle->_inProduction, "C2") << "ticks 2 and 3 of the period";
  WMBASE::Tick();
  EXPECT_EQ(y.idle->_inProduction, "C1");
}

TEST_F(JuiceTribe, NothingIsJuicedWithoutItsConditions) {
  struct Row {
    const char* what;
    int wmID;
    double juicerHealth, hallHealth;
    bool catchup;
  };
  // Each row spoils one condition and keeps the others. Exactly half health, 500 of 1000, already
  // stops the juicer.
  const Row rows[] = {{"another tribe", 1, 1000, 1000, false},
                      {"a juicer at half health", 21, 500, 1000, false},
                      {"a fallen town hall", 21, 1000, 0, false},
                      {"the catch-up", 21, 1000, 1000, true}};
  for (const Row& row : rows) {
    // The rows share one test, so the game is reset and set up again to keep ticks and buildings
    // of one row out of the next.
    GameContext::reset();
    SetUp();
    visit(row.wmID);
    const JuiceYard y = yard();
    y.juicer->health = row.juicerHealth;
    y.hall->health = row.hallHealth;
    WMBASE::Setup();
    GLOBAL::_catchup() = row.catchup;
    WMBASE::Tick();
    EXPECT_EQ(y.idle->_inProduction, "C2") << row.what;
  }
  GameContext::reset();
  SetUp();
  visit(1);
  WMBASE::Setup();
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 0) << "only a juice tribe's yard overdrives";
  visit(21);
  // Changed after visit() and before Setup(), with the base still a juice tribe's, so the load
  // mode alone makes the difference.
  GLOBAL::_loadmode() = "iwmattack";
  WMBASE::Setup();
  EXPECT_EQ(GLOBAL::_hatcheryOverdrivePower().Get(), 0) << "not in an Ashdeep load mode";
}

TEST_F(WildBases, AFallenTownHallShowsTheTribesVictoryWindowWhoseButtonsBragAndEndTheAttack) {
  visit(0, "build");
  // The base has to be in the player's list before the attack, since the windows take their tribe
  // text from it.
  WMBASE::Data(Json::array({Json::array({21, 5, 0})}));
  visit(21);
  // Health 0 is what makes End() choose the victory window.
  BFOUNDATION& hall = building(14, 0);
  WMBASE::End();
  auto w = window("popup_aibase_success");
  ASSERT_TRUE(w);
  EXPECT_TRUE(WMBASE::_destroyed());
  EXPECT_EQ(text(*w, "tTitle"), test::english("aibase_victory_title"));
  EXPECT_EQ(text(*w, "tHeadline"), test::english("aibase_victory_headline"));
  EXPECT_EQ(text(*w, "tBody"), test::english("ai_zeroviro_succ"));
  EXPECT_EQ(w->child<Button>("bLeave")->labelField()->text(), test::english("btn_returnhome"));
  EXPECT_TRUE(w->child<Button>("bBrag")->Highlight());
  click(*w->child<Button>("bBrag"));
  // The feed carries its name, the stream line, the body text and the tribe's picture, in that
  // order.
  EXPECT_EQ(feeds(), std::vector<Json>{Json::array({"aibaseDestroyed", test::english("ai_zeroviro_succstream"),
                                                    test::english("ai_zeroviro_succ"), "tribe-zeroviro.v2.png"})});
  click(*w->child<Button>("bLeave"));
  EXPECT_FALSE(window("popup_aibase_success"));
  EXPECT_FALSE(WMBASE::_mc());

  // A hall under repair has not fallen; the defeat window tells so, and lowers the flag.
  hall._repairing = 1;
  WMBASE::End();
  auto lost = window("popup_aibase_failure");
  ASSERT_TRUE(lost);
  EXPECT_FALSE(WMBASE::_destroyed());
  EXPECT_EQ(text(*lost, "tTitle"), test::english("aibase_defeat_title"));
  EXPECT_EQ(text(*lost, "tBody"), test::english("ai_zeroviro_fail"));
  WMBASE::Setup();
  EXPECT_FALSE(window("popup_aibase_failure")) << "a new visit starts without a result window";
}

TEST_F(WildBases, WithoutTheBaseInTheListTheWindowsShowNoTribeTextAndOnTheLaterMapsAMessage) {
  // No list is loaded in this case, so base 21 cannot be found and the body stays empty.
  visit(21);
  building(14, 1000);
  WMBASE::End();
  auto w = window("popup_aibase_failure");
  ASSERT_TRUE(w);
  EXPECT_EQ(text(*w, "tBody"), "");

  // The map's window (kept while an attack launched from it runs) shows the yard's popup.
  MapRoom::_mc() = std::make_shared<MapRoomPopup>();
  // With this map version the result goes to the map's window as a popup instead of opening a
  // window of its own.
  MapRoomManager::instance().setMapRoomVersion(2);
  WMBASE::TownHallDestroyed();
  EXPECT_EQ(MapRoom::_mc()->enemyPopups.size(), 1u);
  EXPECT_TRUE(WMBASE::_destroyed());
  WMBASE::AttackFailed();
  EXPECT_FALSE(WMBASE::_destroyed());
  GLOBAL::_catchup() = true;
  WMBASE::End();  // nothing in the catch-up
  // Still the one popup from the fallen town hall.
  EXPECT_EQ(MapRoom::_mc()->enemyPopups.size(), 1u);
}

}  // namespace
}  // namespace qf::test
