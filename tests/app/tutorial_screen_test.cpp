// The tutorial's bubble and arrow as a new player meets them in the whole client, through the
// stage's hit test: the welcome's two choices drawn whole inside the bubble (kept as
// build/release/test-shots/tutorial-welcome-choices.png), the full-screen choice on a window
// the system keeps at its size, a press on the arrow reaching what it points at, and the
// arrows of the bubbles with a Next button pointing at that button, at the building a stage asks
// the player to select (as the yard moves beneath it) and at the protection timer; the speed-up
// lesson after a load took the store away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "buildings/BFOUNDATION.hpp"
#include "game_fixture.hpp"
#include "platform/display/presenters.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/frame.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

using Json = qf::json::Json;

struct TutorialScreen : GameFixture {
  std::optional<ScreenPlayer> player;
  std::optional<HeadlessPresenter> window;

  // A new player's client at a stage, its first yard open; the screen's acts each run a frame,
  // with the window system answering a full-screen request as the desktop's does.
  // With `extra`, the yard is the starter yard plus that building record.
  void newPlayerAt(int tutorialStage, std::optional<Json> extra = std::nullopt) {
    DevServer& server = serve();
    const DevServer::Player who = server.addPlayer("Newt");
    server.seedPlayer(who.id, 0, tutorialStage);
    if (extra) {
      Json buildings{{"0", Json{{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 1}}},
                     {"1", Json{{"id", 1}, {"t", 1}, {"X", 60}, {"Y", 0}, {"l", 1}}},
                     {"2", Json{{"id", 2}, {"t", 2}, {"X", 60}, {"Y", 70}, {"l", 1}}},
                     {"3", Json{{"id", 3}, {"t", 12}, {"X", 60}, {"Y", -70}, {"l", 1}}}};
      (*extra)["id"] = 4;
      buildings["4"] = *extra;
      const Json yard{{"tutorialstage", tutorialStage},
                      {"resources", Json{{"r1", 1600}, {"r2", 1600}, {"r3", 0}, {"r4", 0}}},
                      {"buildingdata", buildings}};
      server.seedYard(who.id, 0, yard.dump());
    }
    runTimers();
    start(settingsFor(server, who.token));
    window.emplace(*stage, *clock);
    beside = [this] { window->pumpEvents(); };
    ASSERT_TRUE(runUntil(hudOpen, 20000));
    ASSERT_TRUE(settle());
    frames(40);
    player.emplace(stage, [this] { frames(2); });
  }
  ScreenPlayer& screen() { return *player; }

  // Where the arrow points: its origin, on the stage.
  static Point arrowTip() {
    const auto arrow = TUTORIAL::_mcArrow();
    EXPECT_TRUE(arrow && arrow->parent()) << "no arrow at " << TUTORIAL::_stage();
    return arrow ? arrow->localToGlobal({0, 0}) : Point{};
  }
  // The point of the arrow's drawn head, which stops short of the tip.
  static Point arrowHead() {
    const auto arrow = TUTORIAL::_mcArrow();
    return arrow ? arrow->pointer()->localToGlobal({0, kHeadBelowPointer}) : Point{};
  }
  static constexpr double kHeadBelowPointer = 55;
  static bool within(Point p, const Rect& r) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }
  static bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  static bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  }
  // The product of the scales from the stage down to o: 1 when it is drawn at its own size.
  static double drawnScaleX(const DisplayObject& o) {
    double scale = 1;
    for (const DisplayObject* at = &o; at; at = at->parent()) scale *= at->scaleX();
    return scale;
  }
};

TEST_F(TutorialScreen, TheWelcomeShowsBothItsChoicesWholeInsideTheBubble) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(0));
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  const auto bubble = TUTORIAL::shownBubble();
  ASSERT_TRUE(bubble);
  const Rect drawnBubble = screen().onScreen(*bubble->mcBubble());
  for (const char* key : {"btn_nothanks", "btn_fullscreen"}) {
    SCOPED_TRACE(key);
    const auto label = screen().findText(english(key));
    ASSERT_TRUE(label) << "not drawn";
    EXPECT_NEAR(drawnScaleX(*label), 1, 1e-9) << "the label is squeezed";
    EXPECT_LE(label->textWidth(), label->width()) << "the label is cut";
    const DisplayObject* button = label->parent();
    ASSERT_TRUE(button);
    EXPECT_TRUE(inside(screen().onScreen(*button), drawnBubble)) << "the button hangs over the bubble's edge";
  }
  writeShotOnceDrawn("tutorial-welcome-choices.png");
  EXPECT_TRUE(screen().pressText(english("btn_nothanks")));
  EXPECT_EQ(TUTORIAL::_stage(), 31);
}

// The window system may grant full screen and keep the window at its size (a desktop without
// a window manager): the bubbles of the stages after it stay where they were, clear of the
// Build button. The player opens the build menu and closes it again, back at the Build button.
TEST_F(TutorialScreen, FullScreenOnAWindowThatKeepsItsSizeLeavesTheBuildButtonFree) {
  useEnglish();
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(0));
  ASSERT_EQ(TUTORIAL::_stage(), 1);
  const int width = stage->stageWidth(), height = stage->stageHeight();
  const auto fullScreen = TUTORIAL::shownBubble()->mcButton2();
  ASSERT_TRUE(fullScreen);
  ASSERT_TRUE(screen().press(*fullScreen));
  ASSERT_TRUE(GLOBAL::isFullScreen());
  ASSERT_EQ(stage->stageWidth(), width);
  ASSERT_EQ(stage->stageHeight(), height);

  const auto& build = UI_BOTTOM::_mc()->bBuild;
  const auto buildIsFree = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(TUTORIAL::_stage(), 31);
    const auto bubble = TUTORIAL::shownBubble();
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(overlap(screen().onScreen(*bubble->mcBubble()), screen().onScreen(*build)))
        << "the bubble lies over the Build button";
    const Point tip = arrowTip();
    EXPECT_TRUE(screen().reachesAt(*build, tip)) << screen().describe(screen().topAt(tip));
    screen().pressAt(tip);
    frames(40);  // the menu scales in
    EXPECT_TRUE(BUILDINGS::_open());
    EXPECT_EQ(TUTORIAL::_stage(), 32);
  };
  ASSERT_NO_FATAL_FAILURE(buildIsFree("after the choice"));
  const auto menuFrame = BUILDINGS::_mc() ? BUILDINGS::_mc()->findChild<qf::frame>("mcFrame") : nullptr;
  ASSERT_TRUE(menuFrame && menuFrame->closeHolder());
  ASSERT_TRUE(screen().press(*menuFrame->closeHolder()));
  frames(2);
  ASSERT_FALSE(BUILDINGS::_open());
  ASSERT_NO_FATAL_FAILURE(buildIsFree("the menu closed again"));
}

// The arrow lies over a corner of the Build button it points at; a press there is the
// button's, in the desktop client too (which has no hosting page).
TEST_F(TutorialScreen, APressOnTheArrowOverTheBuildButtonOpensTheBuildMenu) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(31));
  ASSERT_TRUE(GLOBAL::_local());
  ASSERT_EQ(TUTORIAL::_stage(), 31);
  const auto arrow = TUTORIAL::_mcArrow();
  ASSERT_TRUE(arrow && arrow->parent());
  const auto& build = UI_BOTTOM::_mc()->bBuild;
  // A point of the button that the drawn arrow covers.
  std::optional<Point> covered;
  const Rect r = screen().onScreen(*build);
  for (double y = r.y + 1; y < r.y + r.height && !covered; y += 2)
    for (double x = r.x + 1; x < r.x + r.width && !covered; x += 2)
      if (arrow->hitTestPoint(x, y, true) && build->hitTestPoint(x, y, true)) covered = Point{x, y};
  ASSERT_TRUE(covered) << "the arrow covers no part of the button";
  EXPECT_TRUE(screen().reachesAt(*build, *covered)) << screen().describe(screen().topAt(*covered));
  screen().pressAt(*covered);
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(TUTORIAL::_stage(), 32);
}

// The store the player opened for the tower's speed-up went with the yard's load; the lesson
// does not take it for open: it waits for the store, and the tower's speed-up opens it again.
TEST_F(TutorialScreen, TheSpeedUpLessonWaitsForTheStoreAgainAfterALoadTookItAway) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(36, Json{{"t", 21}, {"X", -60}, {"Y", -240}, {"cB", 36000}}));
  ASSERT_EQ(TUTORIAL::_stage(), 36);
  // The tower pressed through the stage, then its panel's speed-up.
  const auto speedUp = [&](const char* when) {
    SCOPED_TRACE(when);
    BFOUNDATION* tower = nullptr;
    for (BFOUNDATION* b : BASE::buildings())
      if (b && b->_type == 21 && b->_mcHit) tower = b;
    ASSERT_TRUE(tower);
    hoverYardPoint({tower->x, tower->y});
    ASSERT_TRUE(screen().press(tower->_mcHit)) << screen().whyNotReached(*tower->_mcHit);
    frames(4);
    ASSERT_TRUE(BUILDINGINFO::isOpen());
    ASSERT_TRUE(screen().pressText(english("btn_speedup")));
    frames(10);
    ASSERT_TRUE(STORE::_mc());
    EXPECT_TRUE(screen().draws(*STORE::_mc())) << "the store is drawn";
    EXPECT_EQ(TUTORIAL::_stage(), 37);
  };
  ASSERT_NO_FATAL_FAILURE(speedUp("first"));
  const DisplayObjectPtr store = STORE::_mc();

  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(runUntil([] { return BASE::_loading(); }, 5000) || yardOpen());
  ASSERT_TRUE(runUntil(yardOpen, 30000)) << "the yard loaded again";
  ASSERT_TRUE(runUntil(hudOpen, 20000));
  frames(40);
  EXPECT_FALSE(store->stage()) << "the load took the store away";
  EXPECT_EQ(TUTORIAL::_stage(), 36) << "the lesson waits for the store again";
  ASSERT_NO_FATAL_FAILURE(speedUp("after the load"));
}

// The stages whose bubble has a Next button point the arrow at it: a press where the arrow
// points is the Next button's.
TEST_F(TutorialScreen, TheArrowOfABubbleWithANextButtonPointsAtTheButton) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(44));
  for (const int at : {44, 180, 181}) {
    SCOPED_TRACE(at);
    if (TUTORIAL::_stage() != at) {
      TUTORIAL::_stage() = at;
      frames(2);
    }
    ASSERT_EQ(TUTORIAL::_stage(), at);
    const auto bubble = TUTORIAL::shownBubble();
    ASSERT_TRUE(bubble);
    frames(40);  // the arrow has dropped in
    const Point tip = arrowTip();
    EXPECT_TRUE(screen().reachesAt(*bubble->mcButton(), tip)) << "the arrow points at " << screen().describe(screen().topAt(tip));
    screen().pressAt(tip);
    EXPECT_GT(TUTORIAL::_stage(), at);
  }
}

// The stages that ask the player to select a building in the yard (and press its speed-up, or
// open it) point the arrow at that building: the tip lies on the building's picture as drawn
// and a press there selects it, as the stage starts, once the yard has zoomed out and moved
// to its middle (what the zoom does), and zoomed back in.
struct SelectTheBuilding {
  int stage;
  Json building;  // the record of the building the stage points at
};

struct TutorialSelectScreen : TutorialScreen, ::testing::WithParamInterface<SelectTheBuilding> {
  // Where the building's pictures are drawn on the stage (its shadow aside); empty before
  // they have arrived.
  static Rect drawnPicture(const BFOUNDATION& b) {
    Rect out{};
    const auto& tops = MAP::_BUILDINGTOPS();
    for (std::uint32_t slot = 0; slot < BFOUNDATION::_RASTERDATA_AMOUNT; ++slot) {
      const RasterDataPtr& item = b._rasterData[slot];
      if (slot == BFOUNDATION::_RASTERDATA_SHADOW || !item || !item->visible()) continue;
      const auto* bitmap = std::get_if<BitmapDataPtr>(&item->data());
      if (!bitmap || !*bitmap) continue;
      const Point& off = b._offsets[slot];
      const Point a = tops->localToGlobal({b.x + off.x, b.y + off.y});
      const Point z = tops->localToGlobal({b.x + off.x + (*bitmap)->width(), b.y + off.y + (*bitmap)->height()});
      const Rect r{a.x, a.y, z.x - a.x, z.y - a.y};
      if (out.width <= 0) {
        out = r;
      } else {
        const double right = std::max(out.x + out.width, r.x + r.width), bottom = std::max(out.y + out.height, r.y + r.height);
        out.x = std::min(out.x, r.x);
        out.y = std::min(out.y, r.y);
        out.width = right - out.x;
        out.height = bottom - out.y;
      }
    }
    return out;
  }
};

TEST_P(TutorialSelectScreen, TheArrowStaysOnTheDrawnBuildingAndAPressAtItsTipSelectsIt) {
  const SelectTheBuilding& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(c.stage, c.building));
  ASSERT_EQ(TUTORIAL::_stage(), c.stage);
  BFOUNDATION* building = BASE::getBuildingByID(4);
  ASSERT_TRUE(building && building->_mcHit);
  const auto tipOnIt = [&](int f) {
    const Rect drawn = drawnPicture(*building);
    const Point tip = arrowTip();
    ASSERT_TRUE(within(tip, drawn)) << "frame " << f << ": the tip at (" << tip.x << ", " << tip.y << ") misses the building drawn at ("
                                    << drawn.x << ", " << drawn.y << ") " << drawn.width << " x " << drawn.height;
  };
  // `moving`: the frames the yard moves for, through which the tip stays on the building in
  // every frame drawn.
  const auto pointsAtIt = [&](const char* when, int moving) {
    SCOPED_TRACE(when);
    for (int f = 0; f < moving; ++f) {
      frames(1);
      stage->render();
      ASSERT_NO_FATAL_FAILURE(tipOnIt(f));
    }
    runUntil([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); });
    ASSERT_EQ(TUTORIAL::_stage(), c.stage);
    const Rect drawn = drawnPicture(*building);
    ASSERT_GT(drawn.width, 0) << "the building is not drawn";
    // Through a whole wobble of the pointer, the tip and the drawn head are on the building.
    for (int f = 0; f < TUTORIALARROWMC::kWobbleFrames; ++f) {
      const Point tip = arrowTip(), head = arrowHead();
      ASSERT_TRUE(within(tip, drawn) && within(head, drawn))
          << "frame " << f << ": the tip at (" << tip.x << ", " << tip.y << "), the head at (" << head.x << ", " << head.y
          << ") and the building drawn at (" << drawn.x << ", " << drawn.y << ") " << drawn.width << " x " << drawn.height;
      frames(1);
    }
    const Point tip = arrowTip();
    EXPECT_TRUE(screen().reachesAt(*building->_mcHit, tip)) << "a press at the tip (" << tip.x << ", " << tip.y << ") reaches "
                                                            << screen().describe(screen().topAt(tip));
    screen().pressAt(tip);
    EXPECT_EQ(GLOBAL::_selectedBuilding(), building);
    EXPECT_TRUE(BUILDINGINFO::isOpen() && BUILDINGINFO::_building() == building);
    ASSERT_EQ(TUTORIAL::_stage(), c.stage);
  };
  // The zoom's move and scale take 0.4 s.
  constexpr int kZoomFrames = 40;
  ASSERT_NO_FATAL_FAILURE(pointsAtIt("as the stage starts", 0));
  GLOBAL::Zoom();
  ASSERT_NO_FATAL_FAILURE(pointsAtIt("zooming out", kZoomFrames));
  ASSERT_TRUE(GLOBAL::_zoomed());
  GLOBAL::Zoom();
  ASSERT_NO_FATAL_FAILURE(pointsAtIt("zooming in again", kZoomFrames));
  ASSERT_FALSE(GLOBAL::_zoomed());
}

// A building out of the way of the starter yard's, far enough from the middle that the zoom's
// move to the middle moves it on the screen.
Json underConstruction(int type) { return Json{{"t", type}, {"X", -60}, {"Y", -240}, {"cB", 36000}}; }

INSTANTIATE_TEST_SUITE_P(Stages, TutorialSelectScreen,
                         ::testing::Values(SelectTheBuilding{80, underConstruction(5)},
                                           SelectTheBuilding{97, underConstruction(11)},
                                           SelectTheBuilding{145, underConstruction(13)},
                                           SelectTheBuilding{150, Json{{"t", 13}, {"X", -60}, {"Y", -240}}}),
                         [](const ::testing::TestParamInfo<SelectTheBuilding>& info) {
                           return "Stage" + std::to_string(info.param.stage);
                         });

// At 190 the arrow points at the protection timer the top bar now shows: its tip and its head
// as drawn lie on the plate.
TEST_F(TutorialScreen, TheArrowOfTheProtectionStagePointsAtTheDrawnTimer) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAt(190));
  ASSERT_EQ(TUTORIAL::_stage(), 190);
  frames(40);  // the arrow has dropped in
  const auto timer = UI2::_top()->findChild<DisplayObject>("mcProtected");
  ASSERT_TRUE(timer);
  ASSERT_TRUE(screen().draws(*timer)) << "the top bar shows no protection timer";
  const Rect drawn = screen().onScreen(*timer);
  // Through a whole wobble of the pointer, the tip and the drawn head are on the plate.
  for (int f = 0; f < TUTORIALARROWMC::kWobbleFrames; ++f) {
    const Point tip = arrowTip(), head = arrowHead();
    ASSERT_TRUE(within(tip, drawn) && timer->hitTestPoint(head.x, head.y, true))
        << "frame " << f << ": the tip at (" << tip.x << ", " << tip.y << "), the head at (" << head.x << ", " << head.y
        << ") and the timer drawn at (" << drawn.x << ", " << drawn.y << ") " << drawn.width << " x " << drawn.height;
    frames(1);
  }
}

}  // namespace
}  // namespace qf::test
