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
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_VISITOR.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "ui/UI_WORKERS.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Tests reach a HUD in two ways: openOwnYard and openYard load from the server and run the
// catch-up, while setupHud builds the bar directly from flags the test sets. UI2 keeps its state
// in statics, so loops that call setupHud end each pass with UI2::Clear.
class HudRootTest : public test::HudTest {
 protected:
  // A yard with its town hall and a built flinger, as its owner saved it.
  static std::string yardRecord() {
    // Stage 205 lies above 190, where the icons and plates start to show. The flinger (type 5,
    // level 1) is there for the attack, which can't be opened from a yard without one.
    return R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0},)"
           R"("1":{"id":1,"t":5,"X":60,"Y":0,"l":1}}})";
  }
  // Loads another yard from the server and opens it.
  void openYard(const std::string& url, double user, const std::string& mode, int type = -1) {
    BASE::_loading() = false;
    // openOwnYard and openYard both leave auto-advance at 0, so a second load in the same test has
    // to turn it on again.
    clock->setAutoAdvance(1);  // the catch-up's slices end
    // The wait below takes any non-empty object as the reply. With the previous yard's object
    // still in place it would end at once, before the new yard has arrived.
    BASE::loadObject() = Json::object();  // the reply of this load, once it is in
    ASSERT_TRUE(BASE::LoadBase(url, user, 0, mode, false, type));
    // A halt also ends the wait, so a refused load fails on the next assertion instead of running
    // into the time limit.
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    clock->setAutoAdvance(0);
  }
  // Counts only a column that is on the display list. One that is missing or detached gives 0, the
  // same as an empty one.
  static int workerIcons() {
    const auto& column = UI_WORKERS::_mc();
    return column && column->parent() ? column->numChildren() : 0;
  }
  // The HUD of a yard opened without the server, in a load mode, at a tutorial stage.
  void setupHud(const std::string& load = "build", int stage = 205) {
    // Mode, stage and the render flag are set before Setup builds the bar. Server flags that a
    // test needs, such as "gameportal", must be set before this call too.
    GLOBAL::_loadmode() = load;
    // A leading 'i' is cut off for the mode only: "ibuild" keeps _loadmode "ibuild" but gives mode
    // "build", while "view" passes unchanged. The name must not be empty, as front() reads its
    // first letter.
    GLOBAL::setMode(load.front() == 'i' ? load.substr(1) : load);
    TUTORIAL::_stage() = stage;
    openEmptyYard();
    GLOBAL::_render() = true;
    UI2::Setup();
  }
  // Dereferences without a check, so a bar must stand and have a child of that name. Between
  // UI2::Clear and the next Setup there is none.
  static DisplayObject& part(const char* name) { return *UI2::_top()->child<DisplayObject>(name); }
  static int frameOf(const char* name) { return UI2::_top()->child<clips::LibraryClip>(name)->currentFrame(); }
  static std::string countdown(const char* plate) {
    return UI2::_top()->path<TextField>(std::string(plate) + ".tCountdown")->text();
  }
  // A player id in, or out of, the "fst" group of the full-screen test.
  static std::int64_t playerInFullScreenGroup(bool in) {
    // The group test takes no id and goes by the logged-in player, so each candidate is written to
    // LOGIN first. The matching id stays set on return, which the caller relies on; 0 means none
    // of 1 to 999 fits.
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
  // The protection, reinforcement and special event plates. With the "gameportal" flag there are
  // only two.
  EXPECT_EQ(UI2::_timers().size(), 3u);

  // The next load drops the bar before it builds its own.
  ASSERT_TRUE(BASE::LoadBase());
  // The local pointer keeps the old bar alive, so its removal can be checked. Nothing is polled
  // after LoadBase, which shows that the call itself clears the HUD and does not wait for the
  // reply.
  EXPECT_EQ(top->parent(), nullptr);
  EXPECT_FALSE(UI2::_top());
  EXPECT_TRUE(UI2::_timers().empty());
}

TEST_F(HudRootTest, ASecondPlayersYardHasTheVisitorPanelAndNeverTheBottomMenu) {
  server.seedYard(owner.id, 0, yardRecord());
  const test::DevServer::Player host = server.addPlayer("Host");
  server.seedYard(host.id, 0, yardRecord());
  for (const auto& [mode, label] : {std::pair{"view", "Return home"}, std::pair{"help", "Return home"},
                                    std::pair{"attack", "End attack"}}) {
    SCOPED_TRACE(mode);
    openYard("", 0, "build");  // home first: the attack flings from its flinger
    GLOBAL::Tick();           // a second in which the flinger finds itself working
    // Proves the menu was up just before the visit, so its absence afterwards comes from the visit
    // and not from an earlier pass.
    ASSERT_TRUE(UI2::_showBottom());
    openYard("", static_cast<double>(host.id), mode);
    ASSERT_EQ(GLOBAL::mode(), mode);
    const auto visitor = UI2::_visitor();
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->parent(), GLOBAL::_layerUI().get());
    EXPECT_EQ(visitor->bReturn()->labelField()->text(), label);
    EXPECT_TRUE(UI2::_showTop());
    EXPECT_FALSE(UI2::_showBottom());
    EXPECT_FALSE(UI_BOTTOM::_mc()->visible());
    EXPECT_EQ(workerIcons(), 0);
  }
}

TEST_F(HudRootTest, TheOwnYardShowsFiveWorkerIconsAndTheAshdeepYardOne) {
  server.seedYard(owner.id, 0, yardRecord());
  openOwnYard();
  EXPECT_FALSE(UI2::_visitor());
  EXPECT_EQ(workerIcons(), 5);
  EXPECT_TRUE(UI_WORKERS::_mc()->visible());

  // The type replaces the default -1, and the "i" load mode still counts as building, so the
  // bottom menu stays although the column shrinks to one worker.
  openYard(GLOBAL::_ashBaseURL(), 0, "ibuild", EnumYardType::ASHDEEP_YARD);
  ASSERT_EQ(GLOBAL::_loadmode(), "ibuild");
  EXPECT_FALSE(UI2::_visitor());
  EXPECT_EQ(workerIcons(), 1);
  EXPECT_TRUE(UI2::_showBottom());
  EXPECT_TRUE(UI_BOTTOM::_mc()->visible());
}

TEST_F(HudRootTest, ARaidInProgressKeepsTheBottomMenuHiddenAtTheOpening) {
  // The steps of openOwnYard are written out because the raid flag has to go up between the reply
  // and the opening, and that helper runs both in one go.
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
  // Hide("top") switches off the panel inside the bar, not the bar itself, so the icons' own
  // visible flags stay on. The save icon is among them only because its server flag was set above.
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
  // An hour of protection is left in both halves, so the catch-up flag alone decides whether the
  // plate appears.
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
  // 189 and 190 are the two sides of the threshold. Below it the group gets the full-screen icon
  // and nothing else; from 190 on the icon shows even for a player outside the group.
  const Case cases[] = {{189, false, false, false, false, false},
                        {189, true, false, false, true, false},
                        {190, false, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SCOPED_TRACE(c.inGroup);
    // Must come before setupHud and Update, since the search leaves the player logged in whose
    // group the icon depends on.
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
  // One case passes both conditions and the other two each break one: the flag off in build mode,
  // and the flag on in view mode.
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
  // The switch lies just above 86400 seconds. 86401 drops its seconds and keeps the trailing
  // space, while exactly one day still shows "00s". Under a minute the larger units vanish, so 59
  // reads "59s".
  const Case cases[] = {
      {0, 0, false, false, ""},               // an end equal to now is over
      {86401, 0, true, false, "1d 00h 00m "},  // more than a day: no seconds
      {86400, 0, true, false, "1d 00h 00m 00s"},
      {59, 120, true, true, "59s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protectedLeft);
    // Both values are end times, not durations. The clock stands still after setupHud, so the one
    // reading of now holds for every case.
    BASE::_isProtected() = now + c.protectedLeft;
    BASE::_isReinforcements() = now + c.reinforcementsLeft;
    UI2::Update();
    EXPECT_EQ(part("mcProtected").visible(), c.protectedShown);
    EXPECT_EQ(part("mcReinforcements").visible(), c.reinforcementsShown);
    if (c.protectedShown) EXPECT_EQ(countdown("mcProtected"), c.protectedText);
    EXPECT_FALSE(part("mcSpecialEvent").visible());
    // The two booleans add up as 0 or 1 each: the last case gives 1 + 1 = 2 plates.
    EXPECT_EQ(UI2::TimersVisible(), c.protectedShown + c.reinforcementsShown);
  }
  // Reads what the last case left behind, so that case must show both plates: the first at 35, the
  // next 30 lower at 65.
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
  // Set before setupHud because Setup decides which plates go into the list.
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
  // In build mode the zoom icon uses frame 1 for normal, 2 for zoomed and 3 for full screen, which
  // wins even when zoomed. The attack layouts use the same order three frames on, 4 to 6, and
  // place the icons 24 apart at 6, 30 and 54.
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

// The catapult button belongs to the attack: a later visit to the same yard, seeing or
// helping, shows none, though the visitor still owns a catapult.
TEST_F(HudRootTest, TheCatapultButtonShowsInTheAttackAndNotOnALaterVisit) {
  server.seedYard(owner.id, 0,
                  R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0,"l":6},)"
                  R"("1":{"id":1,"t":5,"X":60,"Y":0,"l":1},"2":{"id":2,"t":51,"X":200,"Y":200,"l":1}}})");
  const test::DevServer::Player host = server.addPlayer("Host");
  server.seedYard(host.id, 0, yardRecord());
  test::ScreenPlayer screen(stage);
  // The attack comes first on purpose: a button left over from it would then show up in the view
  // and help passes.
  for (const auto& [mode, shown] : {std::pair{"attack", true}, std::pair{"view", false}, std::pair{"help", false}}) {
    SCOPED_TRACE(mode);
    openYard("", 0, "build");
    GLOBAL::Tick();
    openYard("", static_cast<double>(host.id), mode);
    // Holds in all three modes, so a missing button can't be explained by a missing catapult.
    ASSERT_GT(GLOBAL::_attackersCatapult(), 0);
    EXPECT_EQ(screen.seesText("Catapult"), shown);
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
  // Lays the HUD out first, so the y read next is the settled one that the bar moves by 20 and
  // later gives back.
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
  // A second call must neither restart the slide nor add to it. The bar is gone 510 ms after the
  // first call, 22 higher and not 44, and the top bar has moved back up once.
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

TEST_F(HudRootTest, TheBannerSlidesInElasticallyAndOutWithABackSwing) {
  setupHud();
  UI2::ResizeHandler();
  const auto banner = UI2::_warning();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(banner->mc()->y(), UI_WARNING::kHiddenY);
  // The banner's centre sits 50 to the right of the middle of a 760 wide stage: at a width of 200,
  // x would be 380 - 100 + 50 = 330.
  EXPECT_EQ(banner->x(), 760 / 2.0 - banner->width() / 2 + 50);
  EXPECT_EQ(banner->y(), 10);

  UI2::Show("warning");
  advance(500);
  EXPECT_GT(banner->mc()->y(), -100);
  advance(500);
  EXPECT_EQ(banner->mc()->y(), 0);
  UI2::Hide("warning");
  advance(100);
  EXPECT_GT(banner->mc()->y(), 0) << "a short swing back before it leaves";
  advance(400);
  EXPECT_EQ(banner->mc()->y(), -100);

  // Not drawing: at once; and a bar moves the banner down with the top bar.
  GLOBAL::_render() = false;
  // The clock isn't advanced from here to the check at -100, so both positions must be set by the
  // calls themselves, without a tween.
  UI2::Show("warning");
  EXPECT_EQ(banner->mc()->y(), 0);
  UI2::Hide("warning");
  EXPECT_EQ(banner->mc()->y(), -100);
  GLOBAL::_render() = true;
  UI2::Show("wmbar");
  EXPECT_EQ(banner->y(), 30);
}

TEST_F(HudRootTest, OneScareAwayPanelAtTheBottomRightInEitherForm) {
  setupHud();
  // The name part hides the fixture's part() helper inside this loop.
  for (const auto& [part, label] : {std::pair{"scareAway", "Scare away"}, std::pair{"surrender", "Surrender"}}) {
    SCOPED_TRACE(part);
    UI2::Show(part);
    const auto panel = UI2::state()._scareAway;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), GLOBAL::_layerUI().get());
    EXPECT_EQ(panel->bReturn()->labelField()->text(), label);
    const Rect& screen = GLOBAL::_SCREEN();
    // The background keeps 10 pixels from the screen's right edge and ends 10 above the y of
    // _SCREENHUD.
    EXPECT_EQ(panel->x(), screen.x + screen.width - panel->mcBG()->width() - 10);
    EXPECT_EQ(panel->y(), GLOBAL::_SCREENHUD().y - (panel->mcBG()->height() + 10));
    UI2::Show("surrender");  // one at a time
    EXPECT_EQ(UI2::state()._scareAway, panel);
    // The same name takes down either form, the surrender panel of the second pass included.
    UI2::Hide("scareAway");
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_FALSE(UI2::state()._scareAway);
  }
  GLOBAL::_render() = false;
  UI2::Show("scareAway");
  EXPECT_FALSE(UI2::state()._scareAway) << "never during the catch-up";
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
  // No time passes before the checks, unlike the slide that runs while drawing.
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

  // Setup alone makes the banner, so the flag goes up after the Clear and before the next Setup.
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
  // The size is read from the first character after the edit, as new text must keep the large
  // format. An unset size counts as 0 and fails.
  EXPECT_EQ(banner->getTextFormat(0, 1).size.value_or(0), 36);
  UI2::Clear();
  EXPECT_EQ(banner->parent(), nullptr);
}

}  // namespace
}  // namespace qf
