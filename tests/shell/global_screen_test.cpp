// Server flags, screen layout, blockers, full screen, zoom, magnification and the small queries.
#include <algorithm>
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/hooks.hpp"
#include "hub_fixture.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/MAP.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "shell/debug/CallTrace.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using value::Json;

// Puts a controllable clock in place for tests that animate. The hub's SetUp runs first because it
// resets the game context, and the clock then goes into the fresh context.
class GlobalScreenTest : public test::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
  }
  // Runs the hub's animations to their end.
  void finishAnimations() {
    // The clock has to move before the update, since the tweener works out how far an animation
    // has come from the time that has passed. One jump of 1000 is longer than the zoom and
    // magnification animations tested below, so a single update lands on their end values.
    clock->advance(1000);
    GLOBAL::tweener().update();
  }
  std::shared_ptr<FakeClock> clock;
};

// A build-mode top bar for the HUD, and the frame its zoom icon shows.
UI_TOP_Ptr makeTopBar() {
  // The load mode is set before the bar is created, so that the bar is built for a player's own
  // yard.
  GLOBAL::_loadmode() = "build";
  return UI_TOP::Create();
}
int zoomFrame() { return UI2::_top()->child<clips::LibraryClip>("mcZoom")->currentFrame(); }

// Each case sets the player ID before calling SetFlags, because the plinko result depends on that
// ID as well as on the flag passed in.
TEST_F(GlobalScreenTest, SetFlagsForcesThreeKeys) {
  struct Case {
    Json flags;
    std::int64_t playerID;
    Json midgame, plinko;
  };
  // midgameIncentive passes through when a portal flag is on, whether given as 1 or as true. It
  // becomes 0 when the portal flag is missing or is 0, so 3 stays 3 in the first row but turns
  // into 0 in the third. The last row passes no plinko, and the result must not gain one.
  const std::vector<Case> cases = {
      {{{"gameportal", 1}, {"midgameIncentive", 3}, {"plinko", 1}}, 127, 3, 1},
      {{{"appportal", true}, {"midgameIncentive", 2}, {"plinko", 1}}, 5123, 2, 0},
      {{{"midgameIncentive", 3}, {"plinko", 1}}, 99, 0, 1},  // fewer than three digits: sum digit 0
      {{{"gameportal", 0}, {"midgameIncentive", 4}}, 1000, 0, nullptr},
  };
  for (const Case& c : cases) {
    LOGIN::_playerID() = c.playerID;
    GLOBAL::SetFlags(c.flags);
    const Json& f = GLOBAL::_flags();
    EXPECT_EQ(f["midgameIncentive"], c.midgame) << c.flags.dump();
    // The contains check makes a missing key compare as null, which is what the last case expects.
    EXPECT_EQ(f.contains("plinko") ? f["plinko"] : Json(), c.plinko) << c.flags.dump();
    EXPECT_EQ(f["showProgressBar"], 0);
  }
  // Null flags must still leave an object behind, so that later lookups such as flagTruthy find a
  // missing key and answer false.
  GLOBAL::SetFlags(nullptr);
  EXPECT_TRUE(GLOBAL::_flags().is_object());
  EXPECT_FALSE(GLOBAL::flagTruthy("maproom"));
}

// The expected values follow from a design area of 760 by 670 centred on the stage. A stage larger
// than that gives a negative origin, and a smaller one a positive StageX and StageY.
TEST_F(GlobalScreenTest, ScreenRectanglesAroundTheDesignArea) {
  GLOBAL::stage() = std::make_shared<Stage>(1000, 800);
  GLOBAL::RefreshScreen();
  // x is (760 - 1000) / 2 = -120 and y is (670 - 800) / 2 = -65. The centre adds half the stage to
  // that: -120 + 500 = 380 and -65 + 400 = 335.
  EXPECT_EQ(GLOBAL::_SCREEN(), (Rect{-120, -65, 1000, 800}));
  EXPECT_EQ(GLOBAL::_SCREENCENTER(), (Point{380, 335}));
  EXPECT_EQ(GLOBAL::_SCREENHUD(), (Point{-120, 527}));

  UI2::state()._wildMonsterBar = UI_WILDMONSTERBAR::create();
  GLOBAL::RefreshScreen();
  // The wild monster bar moves the top of the screen down by 20, from -65 to -45. It is taken away
  // again so that the HUD numbers below start from -65.
  EXPECT_EQ(GLOBAL::_SCREEN().y, -45);
  UI2::state()._wildMonsterBar = nullptr;

  GLOBAL::SetFlags({{"appportal", 1}});
  GLOBAL::RefreshScreen();
  // With the portal flag on, the HUD sits on the lower edge of the screen: -65 + 800 = 735.
  // Without the flag it was 208 higher, at 527.
  EXPECT_EQ(GLOBAL::_SCREENHUD(), (Point{-120, 735}));
  UI_BOTTOM::_missions() = std::make_shared<UI_MISSIONMENU>();
  UI_BOTTOM::_missions()->_open = false;  // a folded mission list
  GLOBAL::RefreshScreen();
  // A folded mission list lifts the HUD by 30, from 735 to 705.
  EXPECT_EQ(GLOBAL::_SCREENHUD(), (Point{-120, 705}));

  GLOBAL::stage() = std::make_shared<Stage>(761, 670);
  GLOBAL::RefreshScreen();
  // One pixel over the design width gives (760 - 761) / 2 = -0.5. The rectangle keeps the half,
  // while StageX gives a whole 0.
  EXPECT_EQ(GLOBAL::_SCREEN().x, -0.5);
  EXPECT_EQ(GLOBAL::StageX(), 0);
  GLOBAL::stage() = std::make_shared<Stage>(700, 600);
  // No RefreshScreen is needed here: StageX and StageY follow the new stage at once, with (760 -
  // 700) / 2 = 30 and (670 - 600) / 2 = 35.
  EXPECT_EQ(GLOBAL::StageX(), 30);
  EXPECT_EQ(GLOBAL::StageY(), 35);
}

// The first refresh runs before there is a ground sprite and must leave the view rectangle alone.
// Once the ground exists, one refresh refits the view and redraws the building rasters once.
TEST_F(GlobalScreenTest, RefreshScreenRefitsAnExistingYardView) {
  GLOBAL::RefreshScreen();
  EXPECT_EQ(MAP::state().resizeViewRectCalls, 0);
  MAP::_GROUND() = std::make_shared<Sprite>();
  GLOBAL::RefreshScreen();
  EXPECT_EQ(MAP::state().resizeViewRectCalls, 1);
  EXPECT_EQ(BFOUNDATION::shared().rasterRefreshes, 1);
}

TEST_F(GlobalScreenTest, BlockersStackLastInFirstOut) {
  GLOBAL::stage() = std::make_shared<Stage>(1000, 800);
  auto windows = std::make_shared<Sprite>();
  auto top = std::make_shared<Sprite>();
  GLOBAL::_layerWindows() = windows;
  // Without an argument the blocker goes into the windows layer; the second call names its own
  // parent. The two parents let the test see which blocker a removal takes.
  GLOBAL::BlockerAdd();
  GLOBAL::BlockerAdd(top);
  ASSERT_EQ(GLOBAL::_blockerList().size(), 2u);
  DisplayObjectPtr first = GLOBAL::_blockerList()[0];
  EXPECT_EQ(first->name(), "popup_bg");
  // The blocker covers the whole screen rectangle, so it starts at the negative origin of the 1000
  // by 800 stage and not at 0, 0.
  EXPECT_EQ(first->x(), -120);
  EXPECT_EQ(first->y(), -65);
  EXPECT_EQ(first->width(), 1000);
  EXPECT_EQ(first->height(), 800);
  EXPECT_EQ(windows->numChildren(), 1);
  EXPECT_EQ(top->numChildren(), 1);

  GLOBAL::BlockerRemove();
  EXPECT_EQ(top->numChildren(), 0);
  EXPECT_EQ(windows->numChildren(), 1);
  GLOBAL::BlockerRemove();
  EXPECT_EQ(windows->numChildren(), 0);
  GLOBAL::BlockerRemove();  // empty: nothing happens
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
}

// The blocker is added while the stage is 800 wide, where the screen's left edge is (760 - 800) /
// 2 = -20. An x of -120 afterwards therefore shows that ResizeGame moved the existing blocker, not
// just the screen rectangle.
TEST_F(GlobalScreenTest, ResizeLayerRefitsBlockersAfterAStageResize) {
  auto stage = std::make_shared<Stage>(800, 700);
  GLOBAL::stage() = stage;
  auto windows = std::make_shared<Sprite>();
  GLOBAL::_layerWindows() = windows;
  GLOBAL::BlockerAdd();
  stage->resize(1000, 800);
  GAME::_firstLoadComplete() = true;
  UI2::_top() = makeTopBar();
  GLOBAL::ResizeGame();
  const DisplayObjectPtr& blocker = GLOBAL::_blockerList()[0];
  EXPECT_EQ(blocker->x(), -120);
  EXPECT_EQ(blocker->width(), 1000);
  EXPECT_EQ(UI2::_top()->x(), -120 + 10) << "the HUD laid out for the new size";
}

TEST_F(GlobalScreenTest, FullScreenTogglesBackToNormal) {
  auto stage = std::make_shared<Stage>();
  GLOBAL::stage() = stage;
  UI2::_top() = makeTopBar();
  auto ground = std::make_shared<Sprite>();
  // The test starts zoomed out, with the scale and the flag agreeing, so that the return to scale
  // 1 in full screen is a visible change.
  ground->setScale(0.5);
  MAP::_GROUND() = ground;
  GLOBAL::_zoomed() = true;

  GLOBAL::goFullScreen();
  // goFullScreen leaves a requested display state on the stage, and the test applies it by hand
  // before looking at the results. The same pair of steps is used for the way back.
  stage->applyDisplayState(stage->requestedDisplayState());
  EXPECT_TRUE(GLOBAL::isFullScreen());
  EXPECT_EQ(zoomFrame(), 3);
  EXPECT_EQ(ground->scaleX(), 1);
  EXPECT_FALSE(GLOBAL::_zoomed());

  GLOBAL::Zoom();  // nothing in full screen
  EXPECT_FALSE(GLOBAL::_zoomed());

  // The mode changes before leaving full screen because the icon depends on it: in attack mode the
  // icon ends on frame 4, where the zoom test's build mode shows 1 or 2.
  GLOBAL::setMode("attack");
  GLOBAL::goFullScreen();
  stage->applyDisplayState(stage->requestedDisplayState());
  EXPECT_FALSE(GLOBAL::isFullScreen());
  EXPECT_EQ(zoomFrame(), 4);
  EXPECT_EQ(GLOBAL::magnification(), 1);
}

TEST_F(GlobalScreenTest, ZoomAnimatesTheYardOutAndBack) {
  GLOBAL::stage() = std::make_shared<Stage>();
  UI2::_top() = makeTopBar();
  auto ground = std::make_shared<Sprite>();
  MAP::_GROUND() = ground;
  // The trace is switched on before Zoom so that the building deselection is recorded and can be
  // counted.
  CallTrace::state().on = true;
  GLOBAL::Zoom();
  EXPECT_TRUE(GLOBAL::_zoomed());
  // The flag and the icon change as soon as Zoom is called, while the scale reaches 0.5 when the
  // animation has run. That is why the scale is checked after finishAnimations.
  EXPECT_EQ(zoomFrame(), 2);
  EXPECT_EQ(MAP::state().focusToCalls, 1);
  const auto& calls = CallTrace::state().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "BASE.BuildingDeselect"), 1);
  finishAnimations();
  EXPECT_DOUBLE_EQ(ground->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(ground->scaleY(), 0.5);
  GLOBAL::Zoom();
  finishAnimations();
  EXPECT_FALSE(GLOBAL::_zoomed());
  EXPECT_EQ(zoomFrame(), 1);
  EXPECT_DOUBLE_EQ(ground->scaleX(), 1);
}

// The requested values lie outside the range on both sides: 3 is held at 2.75 and 0.1 at 0.6.
TEST_F(GlobalScreenTest, MagnificationIsClampedAndAnimated) {
  GLOBAL::stage() = std::make_shared<Stage>();
  auto ground = std::make_shared<Sprite>();
  MAP::_GROUND() = ground;
  GLOBAL::setMagnification(3);
  // magnification reports the animated value and not the target, so it still reads 1 until the
  // tweener has run.
  EXPECT_EQ(GLOBAL::magnification(), 1);  // not yet
  finishAnimations();
  EXPECT_DOUBLE_EQ(GLOBAL::magnification(), 2.75);
  EXPECT_DOUBLE_EQ(ground->scaleX(), 2.75);
  EXPECT_GT(UI_BOTTOM::state().resizeCalls, 0);
  GLOBAL::setMagnification(0.1);
  finishAnimations();
  EXPECT_DOUBLE_EQ(GLOBAL::magnification(), 0.6);
  const int resizes = UI_BOTTOM::state().resizeCalls;
  // Asking for the value already in force must not lay out the bottom bar again, so the resize
  // count stays where it was.
  GLOBAL::setMagnification(0.6);
  finishAnimations();
  EXPECT_EQ(UI_BOTTOM::state().resizeCalls, resizes);
}

TEST_F(GlobalScreenTest, AttackerChangesMoveIntoTheSavedOnes) {
  GLOBAL::_savedAttackersDeltaResources()["r2"].Set(-100);
  GLOBAL::_attackersDeltaResources().holders["r2"].Set(-500);
  // The dirty flag decides whether pending changes count. Here it is off, so the pending -500 is
  // thrown away and the saved value stays at -100.
  GLOBAL::SaveAttackersDeltaResources();  // not dirty: only replaced
  EXPECT_EQ(GLOBAL::_savedAttackersDeltaResources().get("r2"), -100);
  EXPECT_TRUE(GLOBAL::_attackersDeltaResources().holders.empty());

  auto& pending = GLOBAL::_attackersDeltaResources();
  pending.dirty = true;
  pending.holders["r2"].Set(-500);
  pending.holders["r4"].Set(-7);
  GLOBAL::SaveAttackersDeltaResources();
  // Pending changes are added to the saved ones: -100 + -500 = -600. r4 had no saved value, so it
  // becomes -7.
  EXPECT_EQ(GLOBAL::_savedAttackersDeltaResources().get("r2"), -600);
  EXPECT_EQ(GLOBAL::_savedAttackersDeltaResources().get("r4"), -7);
  EXPECT_FALSE(GLOBAL::_attackersDeltaResources().dirty);

  GLOBAL::CleanAttackersDeltaResources();
  EXPECT_EQ(GLOBAL::_savedAttackersDeltaResources(), zeroResources());
}

// Distances from the centre are about 7 for flyer, 8.5 for swooper, 10 for the champion, 20 for
// near1, 42 for near2 and 500 for far, which is outside the radius of 50.
TEST_F(GlobalScreenTest, EnemyMonstersInRangeCountTheChampion) {
  GLOBAL::setMode("build");
  ChampionBase champion;
  champion._creatureID = "G1";
  MonsterBase near1, near2, flyer, swooper, far;
  const auto place = [](MonsterBase& m, double x, double y) {
    m._mc->setX(x);
    m._mc->setY(y);
  };
  place(champion, 10, 0);
  place(near1, 0, 20);
  place(flyer, 5, 5);
  flyer._movement = Movement::Fly;
  place(swooper, 6, 6);
  // Low flight counts as flying too, so swooper is left out along with flyer when flyers are not
  // wanted.
  swooper._movement = Movement::FlyLow;
  place(near2, 30, 30);
  place(far, 500, 0);
  CREEPS::_creeps() = {{1, &far}, {2, &flyer}, {3, &near1}, {4, &swooper}, {5, &near2}};
  CREEPS::_guardian() = &champion;
  const Point centre{0, 0};
  using List = std::vector<MonsterBase*>;
  // A limit of 1 returns the champion and one creep more. far has the lowest key but is out of
  // range and does not use up the limit.
  EXPECT_EQ(GLOBAL::getEnemyCreepsInRange(50, centre, false, 1), (List{&champion, &near1}));
  EXPECT_EQ(GLOBAL::getEnemyCreepsInRange(50, centre, false, 3), (List{&champion, &near1, &near2}));
  // The order is the champion first and then the creeps by key, not by distance: near1 at 20 comes
  // before swooper at 8.5.
  EXPECT_EQ(GLOBAL::getEnemyCreepsInRange(50, centre, true), (List{&champion, &flyer, &near1, &swooper, &near2}));
  // Visiting: the yard's own monsters are the enemies.
  GLOBAL::setMode("view");
  CREATURES::_creatures() = {{1, &near2}};
  // The champion is still set and in range, but it belongs to the creeps' side and so does not
  // appear when visiting.
  EXPECT_EQ(GLOBAL::getEnemyCreepsInRange(50, centre), (List{&near2}));
}

TEST_F(GlobalScreenTest, CoreLevelThatGatesARecord) {
  catalogue::BuildingProps ashdeep;
  // The two records differ only in the building they require, 999 here and 14 in the plain one.
  // That requirement decides which core level applies.
  ashdeep.costs = std::vector<catalogue::CostLevel>{{0, 0, 0, 0, std::nullopt, 10, {{999, 1, 2}}}};
  catalogue::BuildingProps plain;
  plain.costs = std::vector<catalogue::CostLevel>{{0, 0, 0, 0, std::nullopt, 10, {{14, 1, 2}}}};
  // Sends the catalogue's stat lookups to the hub's own stats for as long as this object lives, so
  // that the StatSet below can reach them.
  catalogue::ScopedStatGetHook hook(
      [](std::string_view key) { return static_cast<int>(GLOBAL::StatGet(std::string(key))); });

  EXPECT_EQ(GLOBAL::GetBuildingTownHallLevel(plain), 0);  // no core building
  BFOUNDATION hall;
  hall._lvl.Set(6);
  GLOBAL::_bTownhall() = &hall;
  GLOBAL::StatSet("underhalLevel", 4);
  EXPECT_EQ(GLOBAL::GetBuildingTownHallLevel(plain), 6);
  // The stat is already 4 here, yet the result is 0. The same record then gives 9 once it is
  // rewarded, and the stat's 4 after the descent level is set to 14.
  EXPECT_EQ(GLOBAL::GetBuildingTownHallLevel(ashdeep), 0);
  ashdeep.rewarded = true;
  EXPECT_EQ(GLOBAL::GetBuildingTownHallLevel(ashdeep), 9);
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  EXPECT_EQ(GLOBAL::GetBuildingTownHallLevel(ashdeep), 4);
}

TEST_F(GlobalScreenTest, ChampionRecordsAndSmallQueries) {
  EXPECT_EQ(GLOBAL::getNumNormalPlayerGuardianDataChamps(), 0);
  GLOBAL::_playerGuardianData() = {std::make_shared<GuardianRecord>(1, GuardianRecord::k_CHAMPION_STATUS_NORMAL),
                                   std::make_shared<GuardianRecord>(3, GuardianRecord::k_CHAMPION_STATUS_JUICED)};
  // The argument is matched against the record's first value, not its position: 3 is found at
  // index 1, and 2 matches no record and gives -1.
  EXPECT_EQ(GLOBAL::getPlayerGuardianIndex(3), 1);
  EXPECT_EQ(GLOBAL::getPlayerGuardianIndex(2), -1);
  EXPECT_EQ(GLOBAL::getNumNormalPlayerGuardianDataChamps(), 1);

  EXPECT_EQ(GLOBAL::getDerps(Json{{"a", 1}, {"b", 2}}), 2);
  EXPECT_DOUBLE_EQ(GLOBAL::QuickDistance({0, 0}, {3, 4}), 5);
  // The differences are 3 and 4, so the result is 9 + 16 = 25 with no root taken.
  EXPECT_DOUBLE_EQ(GLOBAL::QuickDistanceSquared({1, 1}, {4, 5}), 25);

  GLOBAL::setMode("build");
  BASE::yardType() = EnumYardType::PLAYER;
  EXPECT_TRUE(GLOBAL::isAtHome());
  // A stronghold is not home but counts for the wider query. The Ashdeep yard below is the other
  // way round for defence: it is defended, yet fails the home or outpost query.
  BASE::yardType() = EnumYardType::STRONGHOLD;
  EXPECT_FALSE(GLOBAL::isAtHome());
  EXPECT_TRUE(GLOBAL::isAtHomeOrInOutpost());
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_TRUE(GLOBAL::isDefending());
  EXPECT_FALSE(GLOBAL::isAtHomeOrInOutpost());
  // The limit lies between 4 and 5 sessions, so both sides of it are tried.
  GLOBAL::_sessionCount() = 4;
  EXPECT_TRUE(GLOBAL::isNoob());
  GLOBAL::_sessionCount() = 5;
  EXPECT_FALSE(GLOBAL::isNoob());
}

TEST_F(GlobalScreenTest, DisplayPathsAndRootDistance) {
  auto stage = std::make_shared<Stage>();
  auto outer = std::make_shared<Sprite>();
  auto middle = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  outer->setName("windows");
  inner->setName("bOK");
  outer->setX(10.7);
  middle->setX(5);
  middle->setY(2.2);
  inner->setY(3);
  stage->addChild(outer);
  outer->addChild(middle);
  middle->addChild(inner);
  // middle has no name and adds nothing to the path, not even an extra dot.
  EXPECT_EQ(GLOBAL::DisplayObjectPath(*inner), "windows.bOK");
  // Offsets are summed up the parents and lose their fraction: 10.7 + 5 = 15.7 gives 15, and 2.2 +
  // 3 = 5.2 gives 5.
  EXPECT_EQ(GLOBAL::DistanceFromRoot(*inner), (Point{15, 5}));
}

}  // namespace
}  // namespace qf
