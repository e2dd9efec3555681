// The HUD root: the parts a yard's load makes and shows, the per-second refresh of the top
// bar's plates and icons on the fake clock, the layout against the display area, the banner's
// and the wild-monster bar's slides, and clearing before the next load.
#include "ui/UI2.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ai/WMATTACK.hpp"
#include "hud_fixture.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/utils/ABTest.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

using Json = value::Json;

class HudRootTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Json& keys = KEYS::languageFileJson();
    for (const auto& [k, v] : {std::pair{"global_days_short", "d"}, std::pair{"global_hours_short", "h"},
                               std::pair{"global_minutes_short", "m"}, std::pair{"global_seconds_short", "s"}})
      keys[k] = v;
  }
  // The HUD of a yard opened without the server, in a load mode, at a tutorial stage.
  void setupHud(const std::string& load = "build", int stage = 205) {
    GLOBAL::_loadmode() = load;
    GLOBAL::setMode(load.front() == 'i' ? load.substr(1) : load);
    TUTORIAL::_stage() = stage;
    openEmptyYard();
    GLOBAL::_render() = true;
    UI2::Setup();
  }
  static DisplayObject& part(const char* name) { return *UI2::_top()->child<DisplayObject>(name); }
  static int frameOf(const char* name) { return UI2::_top()->child<clips::LibraryClip>(name)->currentFrame(); }
  static std::string countdown(const char* plate) {
    return UI2::_top()->path<TextField>(std::string(plate) + ".tCountdown")->text();
  }
  // A player id in, or out of, the "fst" group of the full-screen test.
  static std::int64_t playerInFullScreenGroup(bool in) {
    for (std::int64_t id = 1; id < 1000; ++id) {
      LOGIN::_playerID() = id;
      if (ABTest::isInTestGroup("fst", 128) == in) return id;
    }
    return 0;
  }
};

TEST_F(HudRootTest, TheOwnYardOpensWithTheTopBarAndTheBottomMenuShown) {
  openOwnYard();
  const UI_TOP_Ptr top = UI2::_top();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(top->currentLabel(), "build");
  EXPECT_EQ(Point(top->mc()->x(), top->mc()->y()), Point(0, 4));
  EXPECT_TRUE(UI2::_showTop());
  EXPECT_TRUE(UI2::_showBottom());
  EXPECT_TRUE(UI2::_scrollMap());
  ASSERT_TRUE(UI_BOTTOM::_mc());
  EXPECT_TRUE(UI_BOTTOM::_mc()->visible());
  EXPECT_EQ(UI2::_timers().size(), 3u);

  // The next load drops the bar before it builds its own.
  ASSERT_TRUE(BASE::LoadBase());
  EXPECT_EQ(top->parent(), nullptr);
  EXPECT_FALSE(UI2::_top());
  EXPECT_TRUE(UI2::_timers().empty());
}

TEST_F(HudRootTest, ARaidInProgressKeepsTheBottomMenuHiddenAtTheOpening) {
  BASE::_loading() = false;
  GLOBAL::_catchup() = false;
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
  WMATTACK::_inProgress() = true;  // a raid under way while the yard catches up
  ASSERT_GT(framesUntilOpen(), 0);
  EXPECT_TRUE(UI2::_showTop());
  EXPECT_FALSE(UI2::_showBottom());
  EXPECT_FALSE(UI_BOTTOM::_mc()->visible());
}

TEST_F(HudRootTest, TheTopPanelHidesAloneAndShowingItTwiceChangesNothing) {
  GLOBAL::SetFlags({{"saveicon", 1}});
  setupHud();
  UI2::Update();
  UI2::Show("top");
  EXPECT_TRUE(UI2::_top()->mc()->visible());
  UI2::Hide("top");
  EXPECT_FALSE(UI2::_showTop());
  EXPECT_FALSE(UI2::_top()->mc()->visible());
  for (const char* icon : {"mcSave", "mcZoom", "mcFullscreen", "mcSound", "mcMusic"})
    EXPECT_TRUE(part(icon).visible()) << icon;
  UI2::Show("top");
  EXPECT_TRUE(UI2::_top()->mc()->visible());
  UI2::Show("nothing");  // an unknown part changes nothing
  UI2::Hide("nothing");
  EXPECT_TRUE(UI2::_showTop());
}

TEST_F(HudRootTest, DuringTheCatchUpTheRefreshChangesNothing) {
  setupHud();
  BASE::_isProtected() = GLOBAL::Timestamp() + 3600;
  GLOBAL::_catchup() = true;
  UI2::Update();
  EXPECT_FALSE(part("mcProtected").visible());
  GLOBAL::_catchup() = false;
  UI2::Update();
  EXPECT_TRUE(part("mcProtected").visible());
}

TEST_F(HudRootTest, BelowTheProtectionStageTheIconsAndPlatesHideAndFullScreenOnlyForItsGroup) {
  GLOBAL::SetFlags({{"saveicon", 1}});
  struct Case {
    int stage;
    bool inGroup;
    bool save, zoom, full, buffs;
  };
  const Case cases[] = {{189, false, false, false, false, false},
                        {189, true, false, false, true, false},
                        {190, false, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SCOPED_TRACE(c.inGroup);
    const std::int64_t id = playerInFullScreenGroup(c.inGroup);
    ASSERT_NE(id, 0);
    setupHud("build", c.stage);
    BASE::_isProtected() = GLOBAL::Timestamp() + 3600;
    UI2::Update();
    EXPECT_EQ(part("mcSave").visible(), c.save);
    EXPECT_EQ(part("mcZoom").visible(), c.zoom);
    EXPECT_EQ(part("mcFullscreen").visible(), c.full);
    EXPECT_EQ(part("mcBuffHolder").visible(), c.buffs);
    EXPECT_EQ(part("mcProtected").visible(), c.stage >= 190);
    UI2::Clear();
  }
}

TEST_F(HudRootTest, TheSaveIconNeedsBuildModeAndTheServerFlag) {
  for (const auto& [load, flag, shown] :
       {std::tuple{"build", 1, true}, std::tuple{"build", 0, false}, std::tuple{"view", 1, false}}) {
    SCOPED_TRACE(load);
    GLOBAL::SetFlags({{"saveicon", flag}});
    setupHud(load);
    UI2::Update();
    EXPECT_EQ(part("mcSave").visible(), shown);
    UI2::Clear();
  }
}

TEST_F(HudRootTest, ThePlatesCountDownWithoutSecondsAboveADayAndStackFromThirtyFive) {
  setupHud();
  const std::int64_t now = GLOBAL::Timestamp();
  struct Case {
    std::int64_t protectedLeft, reinforcementsLeft;
    bool protectedShown, reinforcementsShown;
    const char* protectedText;
  };
  const Case cases[] = {
      {0, 0, false, false, ""},               // an end equal to now is over
      {86401, 0, true, false, "1d 00h 00m "},  // more than a day: no seconds
      {86400, 0, true, false, "1d 00h 00m 00s"},
      {59, 120, true, true, "59s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protectedLeft);
    BASE::_isProtected() = now + c.protectedLeft;
    BASE::_isReinforcements() = now + c.reinforcementsLeft;
    UI2::Update();
    EXPECT_EQ(part("mcProtected").visible(), c.protectedShown);
    EXPECT_EQ(part("mcReinforcements").visible(), c.reinforcementsShown);
    if (c.protectedShown) EXPECT_EQ(countdown("mcProtected"), c.protectedText);
    EXPECT_FALSE(part("mcSpecialEvent").visible());
    EXPECT_EQ(UI2::TimersVisible(), c.protectedShown + c.reinforcementsShown);
  }
  EXPECT_EQ(part("mcProtected").y(), 35);
  EXPECT_EQ(part("mcReinforcements").y(), 65);

  // The reinforcement plate alone sits at the top of the stack.
  BASE::_isProtected() = 0;
  UI2::Update();
  EXPECT_EQ(part("mcReinforcements").y(), 35);
  EXPECT_EQ(UI2::TimersVisible(), 1);
}

TEST_F(HudRootTest, OutsideBuildModeNoPlateShows) {
  for (const char* load : {"view", "help", "attack"}) {
    SCOPED_TRACE(load);
    setupHud(load);
    BASE::_isProtected() = GLOBAL::Timestamp() + 3600;
    BASE::_isReinforcements() = GLOBAL::Timestamp() + 3600;
    UI2::Update();
    EXPECT_EQ(UI2::TimersVisible(), 0);
    UI2::Clear();
  }
}

TEST_F(HudRootTest, APortalFlagLeavesTheEventPlateOutOfTheStack) {
  GLOBAL::SetFlags({{"gameportal", 1}});
  setupHud();
  ASSERT_EQ(UI2::_timers().size(), 2u);
  EXPECT_EQ(UI2::_timers()[1].get(), &part("mcReinforcements"));
}

TEST_F(HudRootTest, TheZoomAndFullScreenIconsFollowTheDisplayStateInBothLayouts) {
  struct Case {
    const char* load;
    bool full, zoomed;
    int zoomFrame, fullFrame;
    double zoomY, soundY, saveY;
  };
  const Case cases[] = {
      {"build", false, false, 1, 1, 0, 0, 0}, {"build", false, true, 2, 1, 0, 0, 0},
      {"build", true, true, 3, 1, 0, 0, 0},   {"attack", false, false, 4, 3, 6, 30, 54},
      {"attack", false, true, 5, 3, 6, 30, 54}, {"wmattack", true, false, 6, 3, 6, 30, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.load) + (c.full ? " full" : "") + (c.zoomed ? " zoomed" : ""));
    setupHud(c.load);
    stage->applyDisplayState(c.full ? DisplayState::FullScreen : DisplayState::Normal);
    GLOBAL::_zoomed() = c.zoomed;
    UI2::updateZoom();
    EXPECT_EQ(frameOf("mcZoom"), c.zoomFrame);
    EXPECT_EQ(frameOf("mcFullscreen"), c.fullFrame);
    EXPECT_EQ(part("mcZoom").y(), c.zoomY);
    EXPECT_EQ(part("mcSound").y(), c.soundY);
    EXPECT_EQ(part("mcSave").y(), c.saveY);
    UI2::Clear();
  }
}

TEST_F(HudRootTest, TheIconFramesSetElsewhereReachTheTopBar) {
  setupHud();
  UI2::soundButtonGotoAndStop(2);
  UI2::musicButtonGotoAndStop(2);
  UI2::saveIconGotoAndStop(2);
  UI2::zoomButtonGotoAndStop(3);
  EXPECT_EQ(frameOf("mcSound"), 2);
  EXPECT_EQ(frameOf("mcMusic"), 2);
  EXPECT_EQ(frameOf("mcSave"), 2);
  EXPECT_EQ(frameOf("mcZoom"), 3);
  UI2::Clear();
  UI2::zoomButtonGotoAndStop(2);  // without a bar nothing happens
}

TEST_F(HudRootTest, AWildMonsterBarMovesTheTopBarTwentyPixelsDownAndSlidesAwayOnce) {
  setupHud();
  UI2::ResizeHandler();
  const double topY = UI2::_top()->y();
  UI2::Show("wmbar");
  const DisplayObjectPtr bar = UI2::state()._wildMonsterBar;
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(UI2::_top()->y(), topY + 20);
  EXPECT_EQ(bar->y(), UI2::_top()->y() - 4 - 20);
  UI2::Show("wmbar");  // one bar at a time
  EXPECT_EQ(UI2::state()._wildMonsterBar, bar);

  const double barY = bar->y();
  UI2::Hide("wmbar");
  advance(250);
  UI2::Hide("wmbar");  // again inside the slide
  EXPECT_EQ(bar->parent(), GLOBAL::_layerUI().get());
  advance(260);
  EXPECT_EQ(bar->y(), barY - 22);
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_FALSE(UI2::state()._wildMonsterBar);
  EXPECT_EQ(UI2::_top()->y(), topY);
  advance(1000);
  EXPECT_FALSE(UI2::state()._wildMonsterBar);
}

TEST_F(HudRootTest, WhileNotDrawingTheBarIsNeverMadeAndLeavesAtOnce) {
  setupHud();
  GLOBAL::_render() = false;
  UI2::Show("wmbar");
  EXPECT_FALSE(UI2::state()._wildMonsterBar);
  GLOBAL::_render() = true;
  UI2::Show("wmbar");
  const DisplayObjectPtr bar = UI2::state()._wildMonsterBar;
  GLOBAL::_render() = false;
  UI2::Hide("wmbar");
  EXPECT_FALSE(UI2::state()._wildMonsterBar);
  EXPECT_EQ(bar->parent(), nullptr);
}

TEST_F(HudRootTest, TheDebugBannerExistsOnlyInDesignMode) {
  setupHud();
  EXPECT_FALSE(UI2::state()._debugWarningTxt);
  UI2::DebugWarningEdit("MM Userstate: 3");  // no banner: nothing changes
  EXPECT_FALSE(UI2::state()._debugWarningTxt);
  UI2::Clear();

  GLOBAL::_aiDesignMode() = true;
  UI2::Setup();
  const auto banner = UI2::state()._debugWarningTxt;
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->text(), "DEBUG MODE");
  EXPECT_EQ(banner->parent(), GLOBAL::_layerUI().get());
  EXPECT_FALSE(banner->mouseEnabled());
  EXPECT_EQ(banner->x(), GLOBAL::_SCREEN().x + 15);
  UI2::DebugWarningEdit("MM Userstate: 3");
  EXPECT_EQ(banner->text(), "MM Userstate: 3");
  EXPECT_EQ(banner->getTextFormat(0, 1).size.value_or(0), 36);
  UI2::Clear();
  EXPECT_EQ(banner->parent(), nullptr);
}

}  // namespace
}  // namespace qf
