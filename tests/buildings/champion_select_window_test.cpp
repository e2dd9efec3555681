// The champion selection window: the kinds it lists and in which order, the raise (the fresh
// level-1 champion, its record made normal again, the statistic, the immediate save, the cage
// window in its place) and the raises it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "champion_window_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/LOGGER.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The tests open the selection window through CHAMPIONCAGE::Show on a yard with a cage and no
// champion out, then raise a kind by clicking a portrait's button or by calling RaiseGuard. They
// follow the raise through shared state: the active champion, the yard's records, the save
// counter, the window pointers and the blocker list. Statistics are read from a recording page
// bridge installed in SetUp, before any window opens. The champion table is shared as well, so a
// change to it has to be undone in teardown.
class ChampionSelectWindowTest : public ChampionWindowTest {
 protected:
  void SetUp() override {
    ChampionWindowTest::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    // A plain pointer is kept for reading the recorded calls, while the shared one is handed to
    // GLOBAL.
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    cage();
  }
  void TearDown() override {
    // The first test raises this power level in the shared table; left at 1, kind 4 would also be
    // listed where a later test expects three kinds.
    CHAMPIONCAGE::_guardians().setPowerLevel("G4", 0);
    ChampionWindowTest::TearDown();
  }
  static CHAMPIONSELECTPOPUP& selection() {
    CHAMPIONCAGE::Show();
    EXPECT_NE(CHAMPIONCAGE::_select(), nullptr);
    return *CHAMPIONCAGE::_select();
  }
  static std::vector<std::string> names(const CHAMPIONSELECTPOPUP& w) {
    std::vector<std::string> out;
    for (const auto& p : w.portraits()) out.push_back(p->name());
    return out;
  }
  // The champion statistics sent to the page, each as [st2, value].
  std::vector<Json> championStats() const {
    std::vector<Json> out;
    // A call holds the function name and its argument list, whose second entry is the event
    // object. Shorter calls and other functions are skipped, and an event without a value yields
    // null.
    for (const Json& call : page->callsTo("callFunc")) {
      if (call.size() < 2 || call[0] != "kq.recordEvent") continue;
      const Json& event = call[1][1];
      if (event.value("st1", "") == "champion") out.push_back(Json::array({event["st2"], event.value("value", Json())}));
    }
    return out;
  }
  RecordingPageBridge* page = nullptr;
};

TEST_F(ChampionSelectWindowTest, TheTableOffersDudadRuridAndVedarThenVavevFirstOnceItsRewardApplies) {
  CHAMPIONSELECTPOPUP& w = selection();
  EXPECT_EQ(names(w), (std::vector<std::string>{"3", "2", "1"}));
  // The first portrait's width plus the gap gives the second one's left edge, so the row starts at
  // 0.
  EXPECT_EQ(w.portraits()[1]->x(), w.portraits()[0]->width() + CHAMPIONSELECTPOPUP::kPortraitGap);
  EXPECT_EQ(w.portraits()[0]->child<Button>("bAction")->labelField()->text(), plain("btn_raisechampion", Json{{"v1", "Dudad"}}));
  EXPECT_EQ(w.portraits()[0]->child<TextField>("tGuard_label")->text(), plain("mon_dudadtitle"));
  CHAMPIONCAGE::Hide();

  // The window is closed first, because the list is read from a window opened after the power
  // level has changed.
  CHAMPIONCAGE::_guardians().setPowerLevel("G4", 1);
  EXPECT_EQ(names(selection()), (std::vector<std::string>{"4", "3", "2", "1"}));
}

TEST_F(ChampionSelectWindowTest, RaisingMakesALevelOneChampionSavesAtOnceAndOpensTheCageWindow) {
  CHAMPIONSELECTPOPUP& w = selection();
  // The counter is taken before the click, so the later comparison shows that the raise itself
  // asked for a save.
  const int saves = BASE::_saveCounterA();
  click(w.portraits()[1]->child<Button>("bAction"));  // Rurid
  ChampionBase* g = CREATURES::_guardian();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_type, 2);
  EXPECT_EQ(g->_level.Get(), 1);
  EXPECT_EQ(g->health(), 12000);
  // A full feed period of 82800 seconds lies ahead, so the new champion does not start hungry.
  EXPECT_EQ(g->_feedTime.Get(), GLOBAL::Timestamp() + kFeedPeriod);
  EXPECT_FALSE(g->_name.has_value() && !g->_name->empty());
  EXPECT_GT(BASE::_saveCounterA(), saves);
  EXPECT_EQ(CHAMPIONCAGE::_select(), nullptr);
  ASSERT_NE(CHAMPIONCAGE::_popup(), nullptr) << "the cage window in its place";
  EXPECT_TRUE(CHAMPIONCAGE::_open());
  EXPECT_TRUE(GLOBAL::_blockerList().empty()) << "it stands without a blocker of its own";
  const std::vector<Json> stats = championStats();
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back(), Json::array({"select", 2}));

  // Closing it takes no other window's blocker away.
  GLOBAL::BlockerAdd();
  CHAMPIONCAGE::Hide();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  GLOBAL::BlockerRemove();
}

TEST_F(ChampionSelectWindowTest, AJuicedRecordIsMadeNormalAndItsChampionStartsOverAtLevelOne) {
  // The old record has level 5, 4 feeds, food bonus 2 and 5000 health, so anything carried over
  // would show in the checks below.
  const GuardianRecordPtr old = record(1, 5, 4, 0, 2, 5000, GuardianRecord::k_CHAMPION_STATUS_JUICED);
  selection().RaiseGuard(1);
  EXPECT_EQ(BASE::_guardianData().front()->status, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
  ChampionBase* g = CREATURES::_guardian();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_level.Get(), 1);
  EXPECT_EQ(g->health(), 40000);
  EXPECT_EQ(g->_foodBonus.Get(), 0);
}

TEST_F(ChampionSelectWindowTest, OutsideTheMainYardOrBuildModeTheRaiseDoesNothing) {
  CHAMPIONSELECTPOPUP& w = selection();
  // Each attempt breaks one condition: an outpost in build mode, then the main yard in view mode.
  // The yard type is put back in between so that the mode alone decides the second.
  BASE::yardType() = EnumYardType::OUTPOST;
  w.RaiseGuard(1);
  EXPECT_EQ(CREATURES::_guardian(), nullptr);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("view");
  w.RaiseGuard(1);
  EXPECT_EQ(CREATURES::_guardian(), nullptr);
  // A refused raise leaves the selection open, unlike a successful one, which replaces it.
  EXPECT_NE(CHAMPIONCAGE::_select(), nullptr);
  GLOBAL::setMode("build");
}

}  // namespace
}  // namespace qf::test
