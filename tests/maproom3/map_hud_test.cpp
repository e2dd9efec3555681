// The hex map's HUD over a map opened by its controller against the devserver's hex world,
// with the map's pictures and the stones from the devserver's art: the construction and the
// bottom bars' layout, the resource bars, the five placements (the chat box and the mission
// list under the bottom bars), the controls and tooltips, the jump road, find base, exit to
// base and the teardown.
#include "maproom3/MapRoom3WindowHUD.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/Chat.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/Maproom3JumpPopup.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"
#include "maproom3/bookmarks/BookmarksPopup.hpp"
#include "platform/core/json.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "replayableEvents/Maproom3EventHUD.hpp"
#include "shell/MapHome.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/game_roots.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Checks the hex map's HUD by driving the real map controller against a seeded 60 by 60 world and
// then reading back positions, texts and pixels. The set-up seeds the world and points the map's
// singletons at the server, the opening helper ticks the controller until the HUD exists, and a
// test then sends events or calls placement methods on it. Screen, chat, mission list and home are
// global statics shared between tests, so the teardown resets some of them and closes a map still
// open. Whatever must be in the world or the image cache at the opening has to be put there first.
class MapHudTest : public test::HudTest {
 protected:
  // The tests' cell numbers lean on this size: row 59 is the last one, a jump to row 400 is off
  // the map, and the far points used for find base lie inside it.
  static constexpr int kWidth = 60, kHeight = 60;
  static constexpr double kBarHeight = 60;     // the bar picture of the devserver's art
  static constexpr double kPanelWidth = 140;   // the coordinates picture
  static constexpr double kStoneHeight = StoneButton::kHeight;

  // The order matters: the world is seeded before the manager fetches its header, and the home
  // cell is taken from the server's reply for this test's own player. The screen is set before a
  // HUD is made, because the left bar takes its first height from the bottom edge, 670 - 60 = 610.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    server.control("hexworld", {{"seed", "9"}, {"width", std::to_string(kWidth)}, {"height", std::to_string(kHeight)}});
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoom3AssetCache::instance().Load();
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  }
  // The chat and the mission list are statics that would otherwise pass into the next test. Some
  // tests close the map themselves, hence the check for one still open before hiding it.
  void TearDown() override {
    Chat::_qfnChat().reset();
    UI_BOTTOM::_missions().reset();
    if (MapRoom3* map = MapRoom3::current(); map && map->isOpen()) map->Hide();
    HudTest::TearDown();
  }

  // The stones in the image cache, so that the buttons draw as they are made.
  void cacheStones() {
    // Each stone background is requested with an empty callback and the queue is then drained. A
    // test that skips this sees button sizes of 0, and a pointer press has no drawn button to land
    // on.
    for (const auto& b : StoneButton::_bgKeys) ImageCache::GetImageWithCallBack(b.key, ImageCache::Plain({}));
    drainImages();
  }
  // The map opened by its controller: the store made, the initial replies in, then shown.
  MapRoom3WindowHUD& open() {
    MapRoom3& map = *MapRoom3::current();
    drainImages();
    EXPECT_TRUE(waitFor([&] { return map.data() != nullptr; }));
    // Cells are created over several ticks, so the map is ticked until they all exist; the cap of
    // 100000 makes a stalled creation end instead of hanging the test. The wait above must come
    // first, since the loop reads the data.
    for (int frame = 0; frame < 100000 && !map.data()->areAllCellsCreated(); ++frame) map.TickFast();
    map.Setup();
    // The ticking goes on inside the wait, as readiness depends on the map's progress as well as
    // on replies from the server.
    EXPECT_TRUE(waitFor([&] {
      map.TickFast();
      return map.ReadyToShow();
    }));
    map.ShowDelayed();
    EXPECT_NE(MapRoom3::mapRoom3WindowHUD(), nullptr);
    // The reference holds for as long as the map is open. Once the map is hidden this accessor
    // gives null, so a test that closes the map must not touch the HUD through it afterwards.
    return *MapRoom3::mapRoom3WindowHUD();
  }
  MapRoom3Window& window() { return *MapRoom3::mapRoom3Window(); }
  // Dispatches straight to the target, with no pointer position and no hit test, so it also
  // reaches a hidden button. Tests that care about what the pointer can really reach use the stage
  // or the screen player instead.
  static void send(const DisplayObjectPtr& target, const char* type) {
    MouseEvent e(type);
    target->dispatchEvent(e);
  }
  // The chat panel with its box and the box's background at these heights.
  static std::shared_ptr<QFNChat> chatAt(double panelY, double boxY, double backgroundY) {
    // The three heights are meant to be summed by the bar's placement. With 600.5, 20.25 and 4 the
    // background stands at 624.75, and a bar 60 high goes to 564.75, truncated to 564.
    auto chat = std::make_shared<QFNChat>();
    chat->setY(panelY);
    chat->chatBox = std::make_shared<ChatBox>();
    chat->chatBox->setY(boxY);
    chat->chatBox->background = std::make_shared<Sprite>();
    chat->chatBox->background->setY(backgroundY);
    chat->addChild(chat->chatBox);
    Chat::_qfnChat() = chat;
    return chat;
  }
  // The server's reply as a point, for comparing with the window's centres.
  Point homeCell() const { return {home["x"].get<double>(), home["y"].get<double>()}; }
  // The player takes the first `count` resource cells of the world before the opening.
  std::vector<Point> takeResourceCells(int count) {
    // The cell types are read from the same header the map will load, so resource cells can be
    // found before a map is open.
    const MapRoom3Data terrain(json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body));
    std::vector<Point> taken;
    for (int id = 1; id <= kWidth * kHeight && static_cast<int>(taken.size()) < count; ++id) {
      // Cell ids start at 1 and run row by row: id 62 gives x = 61 % 60 = 1 and y = 61 / 60 = 1.
      const MapRoom3Cell* c = terrain.GetMapRoom3Cell((id - 1) % kWidth, (id - 1) / kWidth);
      if (c->cellType() != EnumYardType::RESOURCE) continue;
      // The base id is derived from the cell id, 7000 + id, so each taken cell gets a base of its
      // own, and the owner is the test's player.
      const Json record{{"b", EnumYardType::RESOURCE}, {"bid", 7000 + id}, {"uid", owner.id}, {"l", 2}};
      server.control("hexworld", {{"cellid", std::to_string(id)}, {"record", json::encode(record)}});
      taken.push_back({static_cast<double>(c->cellX()), static_cast<double>(c->cellY())});
    }
    // The list is shorter than asked for when the world has too few resource cells, so the caller
    // checks its size.
    return taken;
  }

  Json home;
};

// The stones are cached before the opening because the x positions and background widths are all
// built from the buttons' widths, which would be 0 otherwise.
TEST_F(MapHudTest, ItIsBuiltInItsOrderWithOneVerticalPlaceForTheBottomBarsItems) {
  cacheStones();
  MapRoom3WindowHUD& hud = open();
  // Bottom to top.
  ASSERT_EQ(hud.numChildren(), 6);
  // Later children are drawn over earlier ones, so this order puts the tip above the option
  // buttons and the bookmark strips on top of everything else.
  EXPECT_EQ(hud.getChildAt(0), hud.resourcesDisplay());
  EXPECT_EQ(hud.getChildAt(1), hud.optionButtonsBar());
  EXPECT_EQ(hud.getChildAt(2), hud.optionButtonToolTip());
  EXPECT_EQ(hud.getChildAt(3).get(), hud.leftMenuButtonsBar());
  EXPECT_EQ(hud.getChildAt(4), hud.rightMenuButtonsBar());
  EXPECT_EQ(hud.getChildAt(5), hud.bookmarksBar());

  EXPECT_TRUE(hud.zoomOutButton()->visible());
  EXPECT_FALSE(hud.zoomInButton()->visible());
  // Both zoom buttons share one place, since one is hidden whenever the other shows. The full
  // screen button then stands 5 px past that shared place.
  EXPECT_EQ(hud.zoomOutButton()->x(), 0);
  EXPECT_EQ(hud.zoomInButton()->x(), 0);
  ASSERT_GT(hud.zoomInButton()->pictureWidth(), 0);
  EXPECT_EQ(hud.fullscreenButton()->x(), hud.zoomInButton()->pictureWidth() + 5);
  EXPECT_FALSE(hud.optionButtonToolTip()->visible());
  EXPECT_FALSE(hud.optionButtonToolTip()->mouseEnabled());
  EXPECT_EQ(hud.coordinatesLabel()->text(), "");
  EXPECT_FALSE(hud.resourcesDisplay()->mouseEnabled());

  // The stones are drawn, so the items centre on the bar: 60 / 2 - 36 / 2.
  ASSERT_EQ(hud.bookmarksButton()->getButtonHeight(), kStoneHeight);
  EXPECT_EQ(hud.barItemsY(), 12);
  const int bookmarks = hud.bookmarksButton()->getButtonWidth(), jump = hud.jumpButton()->getButtonWidth();
  ASSERT_GT(bookmarks, 0);
  EXPECT_EQ(hud.bookmarksButton()->x(), 10);
  EXPECT_EQ(hud.jumpButton()->x(), 10 + bookmarks + 10);
  EXPECT_EQ(hud.coordinatesPanel()->x(), 10 + bookmarks + 10 + jump + 10);
  // The background covers the items, the gaps of 10 between them and a margin of 10 at both ends,
  // so its width is the two button widths plus 140 + 40 = 180.
  EXPECT_EQ(hud.leftMenuButtonsContainerBackground()->innerWidth(), 10 + bookmarks + 10 + jump + 10 + kPanelWidth + 10);
  EXPECT_EQ(hud.leftMenuButtonsContainerBackground()->innerHeight(), kBarHeight);
  const int find = hud.findBaseButton()->getButtonWidth(), exit = hud.enterBaseButton()->getButtonWidth();
  EXPECT_EQ(hud.findBaseButton()->x(), 10);
  EXPECT_EQ(hud.enterBaseButton()->x(), 10 + find + 10);
  // The same rule with two items: both button widths plus three gaps of 10.
  EXPECT_EQ(hud.rightMenuButtonsContainerBackground()->innerWidth(), 10 + find + 10 + exit + 10);
  // The items have different types, so they are cast to their common base to share one list.
  // Buttons and panel stand at the same 12, though the panel is not a button.
  for (const DisplayObject* item : {static_cast<DisplayObject*>(hud.bookmarksButton().get()),
                                    static_cast<DisplayObject*>(hud.jumpButton().get()),
                                    static_cast<DisplayObject*>(hud.coordinatesPanel().get()),
                                    static_cast<DisplayObject*>(hud.findBaseButton().get()),
                                    static_cast<DisplayObject*>(hud.enterBaseButton().get())})
    EXPECT_EQ(item->y(), 12);
  // The coordinates text: white, centred, 10 px below the panel's top, the picture's size.
  EXPECT_EQ(hud.coordinatesLabel()->y(), 10);
  EXPECT_EQ(hud.coordinatesLabel()->width(), kPanelWidth);
  EXPECT_FALSE(hud.coordinatesLabel()->selectable());
  EXPECT_EQ(hud.coordinatesLabel()->defaultTextFormat().color, 0xFFFFFFu);
  EXPECT_EQ(hud.coordinatesLabel()->defaultTextFormat().align, TextAlign::Center);
  EXPECT_EQ(hud.bookmarksButton()->label, test::english("mr3_bookmarks_button"));
  EXPECT_EQ(hud.enterBaseButton()->label, test::english("mr3_exit_to_base"));
}

// The stones are not cached here, so the button height is 0 and the centring gives 60 / 2 - 0 / 2
// = 30.
TEST_F(MapHudTest, BeforeTheStonesArriveTheItemsStandAtHalfTheBarsHeight) {
  MapRoom3WindowHUD& hud = open();
  EXPECT_EQ(hud.bookmarksButton()->getButtonHeight(), 0);
  EXPECT_EQ(hud.barItemsY(), kBarHeight / 2);
  EXPECT_EQ(hud.enterBaseButton()->y(), kBarHeight / 2);
}

// The full bar is 90 px wide and the share is held between 0 and 1: 500 / 1000 gives 45, 3000 /
// 1000 is cut to 90 and a negative amount gives 0. With a cap of 0 the amount's sign decides: 5
// fills the bar, while 0 and -5 leave it empty.
TEST_F(MapHudTest, EachResourceBarIsFilledToItsAmountOverItsCapWithinTheBarsWidth) {
  struct Case {
    const char* name;
    double amount, cap, width;
  };
  const Case cases[] = {
      {"half", 500, 1000, 45},         {"above the cap", 3000, 1000, 90}, {"negative", -20, 1000, 0},
      {"positive over 0", 5, 0, 90},   {"0 over 0", 0, 0, 0},             {"negative over 0", -5, 0, 0},
      {"empty", 0, 1000, 0},           {"full", 1000, 1000, 90},
  };
  auto& held = GLOBAL::_resources();
  // Four rows at a time, one HUD for each group of four cases.
  for (std::size_t first = 0; first < std::size(cases); first += 4) {
    for (int n = 1; n <= 4; ++n) {
      const Case& c = cases[first + n - 1];
      (*held)["r" + std::to_string(n)] = SecNum(c.amount);
      (*held)["r" + std::to_string(n) + "max"] = SecNum(c.cap);
    }
    // The HUD is made after the amounts are written, and directly, without a map. No controller
    // owns it, so the test clears it itself.
    auto hud = MapRoom3WindowHUD::Create();
    for (int n = 1; n <= 4; ++n) {
      const Case& c = cases[first + n - 1];
      SCOPED_TRACE(c.name);
      EXPECT_DOUBLE_EQ(hud->resourcesDisplay()->bar(n)->width(), c.width);
      // The text gives the amount as held, not the clamped share: 3000 over a cap of 1000 reads as
      // 3000, and -20 keeps its sign.
      EXPECT_EQ(hud->resourcesDisplay()->amountText(n)->text(), GLOBAL::FormatNumber(c.amount));
      EXPECT_TRUE(hud->resourcesDisplay()->amountText(n)->getTextFormat(0, 1).bold.value_or(false));
    }
    hud->Clear();
  }
}

TEST_F(MapHudTest, TheResourceDisplayWearsTheAshdeepLookInAnAshdeepYard) {
  const struct {
    std::uint32_t yard;
    int look;
  } cases[] = {{EnumYardType::PLAYER, 1}, {EnumYardType::OUTPOST, 1}, {EnumYardType::ASHDEEP_YARD, 2},
               {EnumYardType::ASHDEEP_OUTPOST, 2}};
  for (const auto& c : cases) {
    // The yard type is set before the HUD is made, and each case makes a new one, so what is
    // checked is the look picked at creation.
    BASE::yardType() = c.yard;
    auto hud = MapRoom3WindowHUD::Create();
    EXPECT_EQ(hud->resourcesDisplay()->look(), c.look) << c.yard;
    hud->Clear();
  }
}

TEST_F(MapHudTest, PlacementFollowsTheScreenAndTheStripsNeverCoverTheResourceDisplay) {
  MapRoom3WindowHUD& hud = open();
  // The HUD's set-up made the real mission list, and the opening folded it, the right bar
  // following it (unplaced here, at the layer's corner); this test places its own.
  const double rightStart = hud.rightMenuButtonsBar()->y();
  // With the list gone the right bar has nothing to stand on, so the height noted just above has
  // to survive the resizes below.
  UI_BOTTOM::_missions().reset();
  const double resourcesWidth = hud.resourcesDisplay()->width();
  ASSERT_GT(resourcesWidth, 0);
  const struct {
    const char* name;
    Rect screen;
  } screens[] = {{"wide", {-320, -65, 1400, 800}}, {"narrow", {-10, -5, 200, 400}}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    GLOBAL::_SCREEN() = s.screen;
    hud.Resize();
    EXPECT_EQ(hud.resourcesDisplay()->x(), s.screen.x);
    EXPECT_EQ(hud.resourcesDisplay()->y(), s.screen.y);
    // On the wide screen the middle is -320 + 700 = 380, less half the strips' width. On the
    // narrow one it is -10 + 100 = 90, which puts the centred strips left of the resource
    // display's right edge, so the larger value wins.
    const double centred = s.screen.x + s.screen.width / 2 - hud.bookmarksBar()->width() / 2;
    EXPECT_EQ(hud.bookmarksBar()->x(), std::max(centred, s.screen.x + resourcesWidth));
    EXPECT_EQ(hud.bookmarksBar()->y(), s.screen.y);
    EXPECT_EQ(hud.optionButtonsBar()->x(), s.screen.x + s.screen.width - hud.optionButtonsBar()->width() - 10);
    EXPECT_EQ(hud.optionButtonsBar()->y(), s.screen.y + 10);
    EXPECT_EQ(hud.leftMenuButtonsBar()->x(), s.screen.x);
    // The right bar's x is cut to a whole pixel, towards zero; the left bar takes the screen's x
    // as it is.
    EXPECT_EQ(hud.rightMenuButtonsBar()->x(),
              std::trunc(s.screen.x + s.screen.width - hud.rightMenuButtonsContainerBackground()->innerWidth()));
  }
  // On the narrow screen the strips start at the resource display's right edge.
  EXPECT_EQ(hud.bookmarksBar()->x(), -10 + resourcesWidth);
  // Without a chat or a mission list the bottom bars keep the height they had: the left one
  // the bottom edge of the screen the HUD was made on.
  EXPECT_EQ(hud.leftMenuButtonsBar()->y(), 670 - kBarHeight);
  // Both resizes changed the screen's height, yet neither bar moved vertically: a resize re-places
  // them sideways and leaves y alone while there is nothing to stand on.
  EXPECT_EQ(hud.rightMenuButtonsBar()->y(), rightStart);

  // The right bar overlaps the mission list's frame by one pixel, truncated.
  auto missions = std::make_shared<UI_MISSIONMENU>();
  missions->setY(520.75);
  UI_BOTTOM::_missions() = missions;
  hud.Resize();
  // A list without its frame counts as no list at all.
  EXPECT_EQ(hud.rightMenuButtonsBar()->y(), rightStart) << "no frame yet";
  missions->frame = std::make_shared<Sprite>();
  missions->frame->setY(30);
  hud.Resize();
  // 520.75 + 30 - 60 + 1 = 491.75, truncated to 491.
  EXPECT_EQ(hud.rightMenuButtonsBar()->y(), std::trunc(520.75 + 30 - kBarHeight + 1));
}

TEST_F(MapHudTest, TheLeftBarStandsOnTheChatBoxAndFollowsItOnEveryStepOfItsSlide) {
  MapRoom3WindowHUD& hud = open();
  auto banner = std::make_shared<Maproom3EventHUD>();
  auto bannerArt = std::make_shared<Sprite>();
  // The drawn rectangle gives the banner its height of 40, which the expected positions below
  // subtract.
  bannerArt->graphics().beginFill(0xFF0000);
  bannerArt->graphics().drawRect(0, 0, 200, 40);
  banner->addChild(bannerArt);

  // Parts of the chat missing: the bar keeps its place.
  auto chat = std::make_shared<QFNChat>();
  // First the chat has no box, then a box without a background. Placement has to check each link
  // of that chain before it reads a height.
  chat->setY(600);
  Chat::_qfnChat() = chat;
  hud.PositionLeftMenuButtonsBar();
  EXPECT_EQ(hud.leftMenuButtonsBar()->y(), 670 - kBarHeight);
  chat->chatBox = std::make_shared<ChatBox>();
  hud.PositionLeftMenuButtonsBar();
  EXPECT_EQ(hud.leftMenuButtonsBar()->y(), 670 - kBarHeight);

  chat = chatAt(600.5, 20.25, 4);
  hud.PositionLeftMenuButtonsBar();
  // 600.5 + 20.25 + 4 - 60 = 564.75, truncated to 564; the banner then goes to 564 - 40 = 524.
  EXPECT_EQ(hud.leftMenuButtonsBar()->y(), std::trunc(600.5 + 20.25 + 4 - kBarHeight));
  banner->resize();
  EXPECT_EQ(banner->y(), hud.leftMenuButtonsBar()->y() - 40) << "the banner sits directly on the bar";
  EXPECT_EQ(banner->x(), hud.leftMenuButtonsBar()->x());

  // The box slides up by 150: every step re-places the bar.
  chat->slideChatBox(20.25 - 150, 0.3);
  double last = hud.leftMenuButtonsBar()->y();
  int moves = 0;
  // Fifteen steps of 25 ms make 375 ms, past the slide's 300, so the last step sees the box at its
  // end and the bar at 414, from 414.75.
  for (int step = 0; step < 15; ++step) {
    advance(25);
    // The expected height is worked out from the box's present position rather than from the
    // easing, so the check holds whatever curve the slide takes.
    const double expected = std::trunc(600.5 + chat->chatBox->y() + 4 - kBarHeight);
    EXPECT_EQ(hud.leftMenuButtonsBar()->y(), expected) << "step " << step;
    moves += hud.leftMenuButtonsBar()->y() != last;
    last = hud.leftMenuButtonsBar()->y();
  }
  // Guards against a loop that passes because neither the box nor the bar moved.
  EXPECT_GT(moves, 5);
  EXPECT_EQ(chat->chatBox->y(), 20.25 - 150);

  // After the map closes a slide fails nowhere, and the banner stands on the chat box's
  // background instead.
  MapRoom3::current()->Hide();
  // A value that is not the expected one, so the check below shows that the resize really placed
  // the banner.
  banner->setY(7);
  chat->slideChatBox(20.25, 0.3);
  advance(400);
  banner->resize();
  // With no bar the banner uses the chat's and the background's heights, without the box's own
  // 20.25, and is not truncated: 600.5 + 4 - 40 = 564.5.
  EXPECT_EQ(banner->y(), 600.5 + 4 - 40);
}

TEST_F(MapHudTest, ZoomingInBeforeTheZoomOutEndsReturnsToOneFromWhereItHadGot) {
  MapRoom3WindowHUD& hud = open();
  const auto canvas = window().scrollingCanvas();
  ASSERT_EQ(canvas->scaleX(), 1);
  send(hud.zoomOutButton(), events::kClick);
  EXPECT_FALSE(hud.zoomOutButton()->visible());
  EXPECT_TRUE(hud.zoomInButton()->visible());
  // 400 ms falls inside the zoom, so the scale must be strictly between 1 and 0.5 when the button
  // for zooming in is pressed.
  advance(400);
  const double between = canvas->scaleX();
  EXPECT_LT(between, 1);
  EXPECT_GT(between, 0.5);
  send(hud.zoomInButton(), events::kClick);
  EXPECT_TRUE(hud.zoomOutButton()->visible());
  EXPECT_FALSE(hud.zoomInButton()->visible());
  advance(25);
  // A zoom in that began again at 0.5 could read below the noted scale here, and one that jumped
  // to its end would already read 1.
  EXPECT_GE(canvas->scaleX(), between) << "from where the zoom out had got, towards 1";
  EXPECT_LT(canvas->scaleX(), 1);
  advance(1100);
  EXPECT_EQ(canvas->scaleX(), 1);

  // A full zoom out and back.
  send(hud.zoomOutButton(), events::kClick);
  advance(1100);
  EXPECT_EQ(canvas->scaleX(), 0.5);
  send(hud.zoomInButton(), events::kClick);
  advance(1100);
  EXPECT_EQ(canvas->scaleX(), 1);
}

// Through the screen: the pointer on the zoom button, pressed. Each option button carries its
// mark (a magnifier with a minus or a plus, arrows out to the corners), and the tip under the
// resting pointer names the button now shown there.
TEST_F(MapHudTest, TheOptionButtonsShowTheirMarksAndTheZoomTipFollowsThePress) {
  MapRoom3WindowHUD& hud = open();
  // The pixel checks need the buttons' pictures to have arrived.
  drainImages();
  test::ScreenPlayer player(stage);
  // Takes a point in the button's own coordinates, maps it to the stage, forces a fresh frame and
  // drops the alpha, so the colour tests compare plain red, green and blue.
  const auto pixelOf = [&](const DisplayObject& button, double x, double y) {
    stage->invalidate();
    const Point p = button.localToGlobal({x, y});
    return stage->render().getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
  };
  // Thresholds rather than exact colours, so shading and smoothed edges do not matter. A mid tone
  // passes neither this test nor the dark one.
  const auto cream = [](std::uint32_t c) { return (c >> 16 & 0xFF) > 190 && (c >> 8 & 0xFF) > 180 && (c & 0xFF) > 150; };
  const auto dark = [](std::uint32_t c) { return (c >> 16 & 0xFF) < 110 && (c >> 8 & 0xFF) < 110 && (c & 0xFF) < 110; };
  // The text's parent must be the tip itself, so the same words shown elsewhere on the screen do
  // not count.
  const auto tipShows = [&](const std::string& key) {
    const auto shown = player.findText(test::english(key));
    return shown && shown->parent() && shown->parent() == hud.optionButtonToolTip().get();
  };

  const auto& out = *hud.zoomOutButton();
  // The lens's minus bar, and above it nothing: the lens is dark there.
  EXPECT_TRUE(cream(pixelOf(out, 12, 15.5)));
  EXPECT_TRUE(dark(pixelOf(out, 15.5, 12)));
  EXPECT_TRUE(cream(pixelOf(out, 26, 26))) << "the handle";
  const auto& full = *hud.fullscreenButton();
  EXPECT_TRUE(cream(pixelOf(full, 10, 10))) << "an arrow in the corner";
  EXPECT_TRUE(dark(pixelOf(full, 18, 18))) << "a clear middle";

  player.hover(out);
  EXPECT_TRUE(tipShows("settings_zoomout"));
  // The point is kept because the second press must land on the same spot, where the other zoom
  // button has appeared. The pointer does not move in between, so the tip has to change with the
  // press.
  const Point at = *player.reachPoint(out);
  player.pressAt(at);
  ASSERT_TRUE(hud.zoomInButton()->visible());
  EXPECT_TRUE(tipShows("settings_zoomin")) << "the pointer rests on the zoom-in button";
  EXPECT_FALSE(tipShows("settings_zoomout"));
  const auto& in = *hud.zoomInButton();
  EXPECT_TRUE(cream(pixelOf(in, 12, 15.5)));
  EXPECT_TRUE(cream(pixelOf(in, 15.5, 12))) << "the plus's upright";
  player.pressAt(at);
  EXPECT_TRUE(hud.zoomOutButton()->visible());
  EXPECT_TRUE(tipShows("settings_zoomout"));
}

// The pointer on each option button in turn: its tip shows, and not a pixel of the option
// buttons changes under it, so the tip covers none of them.
TEST_F(MapHudTest, AnOptionButtonsTipCoversNoneOfTheButtons) {
  MapRoom3WindowHUD& hud = open();
  drainImages();
  test::ScreenPlayer player(stage);
  // Hidden buttons are left out, so a case normally compares two boxes: the zoom button now shown
  // and the full screen one.
  const auto buttons = [&] {
    std::vector<Rect> boxes;
    for (const auto& b : {hud.zoomOutButton(), hud.zoomInButton(), hud.fullscreenButton()})
      if (b->visible()) boxes.push_back(b->getBounds(stage.get()));
    return boxes;
  };
  // The boxes are passed in, so the frames before and during the hover are read over exactly the
  // same pixels.
  const auto pixels = [&](const std::vector<Rect>& boxes) {
    stage->invalidate();
    const BitmapData& frame = stage->render();
    std::vector<std::uint32_t> out;
    for (const Rect& r : boxes)
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) out.push_back(frame.getPixel32(x, y));
    return out;
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<MapRoom3HUDPictureButton>()> button;
  };
  // The order of the cases matters: the last one presses zoom out to bring up the zoom in button,
  // after which the first case's button would be hidden.
  const Case cases[] = {{"zoom out", [&] { return hud.zoomOutButton(); }},
                        {"full screen", [&] { return hud.fullscreenButton(); }},
                        {"zoom in", [&] {
                           player.press(*hud.zoomOutButton());
                           // The pointer leaves so that no tip is showing when the picture for
                           // comparison is taken.
                           player.leave();
                           return hud.zoomInButton();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto button = c.button();
    ASSERT_TRUE(button->visible());
    const std::vector<Rect> boxes = buttons();
    ASSERT_GE(boxes.size(), 2u);
    // Boxes of no size would give two empty pixel lists, which compare as equal and prove nothing.
    ASSERT_GT(boxes.front().height, 20) << "the buttons' pictures are in";
    const std::vector<std::uint32_t> before = pixels(boxes);
    ASSERT_TRUE(player.hover(*button));
    ASSERT_TRUE(hud.optionButtonToolTip()->visible());
    EXPECT_TRUE(player.seen(*hud.optionButtonToolTip()));
    // As the hovered button is among the boxes, this also requires that it does not change its own
    // look under the pointer.
    EXPECT_EQ(pixels(boxes), before) << "the tip lies over a button";
    player.leave();
  }
}

TEST_F(MapHudTest, TooltipsGrowLeftFromTheirAnchorAndTheFullScreenTextFollowsTheDisplayState) {
  MapRoom3WindowHUD& hud = open();
  const auto& tip = hud.optionButtonToolTip();
  const auto text = tip->child<TextField>("mcText");
  const auto background = tip->child<clips::LibraryClip>("mcBG");
  const auto expectBubble = [&](const MapRoom3HUDPictureButton& button, const std::string& shown) {
    EXPECT_TRUE(tip->visible());
    EXPECT_EQ(text->text(), shown);
    EXPECT_TRUE(text->getTextFormat(0, 1).bold.value_or(false));
    EXPECT_EQ(tip->x(), hud.optionButtonsBar()->x() + button.x() + 12);
    // 20 down, or under the foot of a taller button.
    EXPECT_EQ(tip->y(), hud.optionButtonsBar()->y() + button.y() + std::max(20.0, button.pictureHeight() - 2));
    // The text's right edge stays at 10 and longer text grows to the left. A text 80 wide starts
    // at -70; its background starts at -75 and is 90 wide, ending at 15.
    EXPECT_DOUBLE_EQ(text->x(), 10 - text->width());
    EXPECT_DOUBLE_EQ(background->x(), text->x() - 5);
    EXPECT_DOUBLE_EQ(background->artWidth(), text->width() + 10);
  };
  send(hud.zoomOutButton(), events::kMouseOver);
  expectBubble(*hud.zoomOutButton(), test::english("settings_zoomout"));
  send(hud.zoomOutButton(), events::kMouseOut);
  EXPECT_FALSE(tip->visible());
  // The zoom in button is hidden at this moment; the event reaches it because it is sent directly.
  send(hud.zoomInButton(), events::kMouseOver);
  expectBubble(*hud.zoomInButton(), test::english("settings_zoomin"));
  send(hud.zoomInButton(), events::kMouseOut);

  const struct {
    DisplayState state;
    const char* key;
  } states[] = {{DisplayState::Normal, "settings_fullscreenenter"},
                {DisplayState::FullScreen, "settings_fullscreenexit"},
                {DisplayState::FullScreenInteractive, "settings_fullscreenexit"},
                {DisplayState::Normal, "settings_fullscreenenter"}};
  for (const auto& s : states) {
    SCOPED_TRACE(s.key);
    // The state is set before the pointer comes in, since that is when the text is chosen. It is
    // flipped again while the tip shows, to prove that the tip does not follow it.
    stage->applyDisplayState(s.state);
    send(hud.fullscreenButton(), events::kMouseOver);
    expectBubble(*hud.fullscreenButton(), test::english(s.key));
    // The text is the one of the moment the pointer came in.
    stage->applyDisplayState(s.state == DisplayState::Normal ? DisplayState::FullScreen : DisplayState::Normal);
    EXPECT_EQ(text->text(), test::english(s.key));
    send(hud.fullscreenButton(), events::kMouseOut);
    EXPECT_FALSE(tip->visible());
  }
}

TEST_F(MapHudTest, TheFullScreenButtonTogglesTheStageAndTheHudIsPlacedAgain) {
  MapRoom3WindowHUD& hud = open();
  stage->applyDisplayState(DisplayState::Normal);
  // The screen is widened with no resize, so the HUD still stands at its old place. The bar hangs
  // from the right edge, so the placement set off by the click moves it by exactly 240.
  GLOBAL::_SCREEN().width += 240;
  const double optionsX = hud.optionButtonsBar()->x();
  send(hud.fullscreenButton(), events::kClick);
  EXPECT_EQ(stage->requestedDisplayState(), DisplayState::FullScreen);
  EXPECT_EQ(hud.optionButtonsBar()->x(), optionsX + 240) << "the controller resized the HUD";
}

TEST_F(MapHudTest, AJumpGlidesToTheCellAndOnlyThenShowsItsCoordinates) {
  MapRoom3WindowHUD& hud = open();
  EXPECT_EQ(hud.coordinatesLabel()->text(), "");
  send(hud.jumpButton(), events::kClick);
  const auto popup = hud.jumpPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->stage(), nullptr) << "queued and shown";

  // Off the map: the popup answers itself and stays.
  popup->tX()->setText("12");
  // Column 12 is valid and row 400 is past the last row, 59, so the row alone makes the target
  // fail.
  popup->tY()->setText("400");
  send(popup->bJump(), events::kClick);
  EXPECT_EQ(hud.coordinatesLabel()->text(), "");
  EXPECT_EQ(hud.jumpPopup(), popup);
  EXPECT_EQ(lastMessage(), test::english("map_coordinateoffmap"));
  // The message is taken off by hand, walking backwards so that a removal does not shift the
  // children still to be looked at.
  for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
    if (std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) GLOBAL::_layerTop()->removeChildAt(i);

  popup->tY()->setText("40");
  send(popup->bJump(), events::kClick);
  EXPECT_EQ(hud.jumpPopup(), nullptr);
  EXPECT_EQ(popup->stage(), nullptr) << "closed in the queue";
  // The loading centre and the label take the target as soon as the button is pressed; the
  // window's actual centre gets there when the glide ends.
  EXPECT_EQ(window().centerPointForLoading(), Point(12, 40));
  EXPECT_EQ(hud.coordinatesLabel()->text(), "12,40");
  advance(1100);
  EXPECT_EQ(window().centerPoint(), Point(12, 40));

  // A second jump shows the new target; the first popup's button does nothing any more.
  send(popup->bJump(), events::kClick);
  send(hud.jumpButton(), events::kClick);
  // The fields are reached through the HUD because this is a new popup; the local pointer still
  // holds the closed one.
  hud.jumpPopup()->tX()->setText("3");
  hud.jumpPopup()->tY()->setText("7");
  send(hud.jumpPopup()->bJump(), events::kClick);
  EXPECT_EQ(hud.coordinatesLabel()->text(), "3,7");
}

TEST_F(MapHudTest, CoordinatesShowForMapCellsAndNothingForNoCellOrTheBorder) {
  MapRoom3WindowHUD& hud = open();
  MapRoom3& map = *MapRoom3::current();
  hud.DisplayCoordinatesOfCell(map.GetMapRoom3Cell(0, 59));
  EXPECT_EQ(hud.coordinatesLabel()->text(), "0,59");
  hud.DisplayCoordinatesOfCell(map.GetMapRoom3Cell(-1, 5));
  EXPECT_EQ(hud.coordinatesLabel()->text(), "");
  // The label is already empty after the border cell, so it is filled again first; otherwise the
  // check for no cell could not fail.
  hud.DisplayCoordinatesOfCell(map.GetMapRoom3Cell(12, 40));
  hud.DisplayCoordinatesOfCell(nullptr);
  EXPECT_EQ(hud.coordinatesLabel()->text(), "");
}

TEST_F(MapHudTest, FindBaseGlidesToTheHomeCell) {
  MapRoom3WindowHUD& hud = open();
  // The start is picked on the other side of the map: a home left of column 30 starts from 50, any
  // other from 5. That is at least 21 columns away, far beyond the tolerance of 3 used below.
  const Point away = homeCell().x < kWidth / 2 ? Point{50, 50} : Point{5, 5};
  window().Init(away);
  GLOBAL::_mapHome() = homeCell();
  MapHome::_known() = true;
  send(hud.findBaseButton(), events::kClick);
  EXPECT_EQ(window().centerPointForLoading(), homeCell());
  advance(1100);
  // The centre is compared within 3 cells, while the loading centre above must match the home
  // exactly.
  EXPECT_LE(std::abs(window().centerPoint().x - homeCell().x), 3);
  EXPECT_LE(std::abs(window().centerPoint().y - homeCell().y), 3);
}

TEST_F(MapHudTest, FindBaseWithoutAKnownHomeStaysWhereTheMapIs) {
  cacheStones();  // the button drawn, so a press finds it
  MapRoom3WindowHUD& hud = open();
  const Point away = homeCell().x < kWidth / 2 ? Point{50, 50} : Point{5, 5};
  window().Init(away);
  MapHome::_known() = false;
  // The point (0, 0) is itself a cell of the map, so the position cannot tell that the home is
  // missing; the flag beside it does.
  GLOBAL::_mapHome() = Point{};
  // Goes through the stage with real pointer input at the middle of the button, so hit testing
  // decides whether the button gets the press.
  const auto pressFindBase = [&] {
    const Rect r = hud.findBaseButton()->getBounds(GLOBAL::stage().get());
    GLOBAL::stage()->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
    GLOBAL::stage()->injectClick(r.x + r.width / 2, r.y + r.height / 2);
  };
  const Point before = window().centerPointForLoading();
  pressFindBase();
  advance(1100);
  EXPECT_EQ(window().centerPointForLoading(), before) << "no glide to the corner";
  EXPECT_LE(std::abs(window().centerPoint().x - away.x), 3);
  EXPECT_LE(std::abs(window().centerPoint().y - away.y), 3);
  // The same press with a home known goes there.
  GLOBAL::_mapHome() = homeCell();
  MapHome::_known() = true;
  pressFindBase();
  EXPECT_EQ(window().centerPointForLoading(), homeCell());
}

TEST_F(MapHudTest, ExitToBaseLoadsTheHomeYardInBuildModeAndClosesTheMapWhichClearsTheHud) {
  MapRoom3WindowHUD& hud = open();
  CallTrace::state().on = true;
  // Cleared here so that the search below finds calls made by this test.
  CallTrace::state().calls.clear();
  GLOBAL::_homeBaseID() = 4242;
  // The test holds its own pointer to the button, because the click takes the HUD down while the
  // button's event is still being handled.
  const auto button = hud.enterBaseButton();
  send(button, events::kClick);
  EXPECT_EQ(MapRoom3::mapRoom3WindowHUD(), nullptr);
  EXPECT_FALSE(MapRoom3::current()->isOpen());
  std::string load;
  // The prefix is 10 characters long, so what remains is the JSON of the arguments. If there were
  // several such calls the last one would be kept.
  for (const auto& c : CallTrace::state().calls)
    if (c.rfind("BASE.Load ", 0) == 0) load = c.substr(10);
  ASSERT_FALSE(load.empty());
  const Json recorded = json::decode(load);
  EXPECT_EQ(recorded["url"], "");
  EXPECT_EQ(recorded["userid"], 0);
  EXPECT_EQ(recorded["baseid"], 4242);
  EXPECT_EQ(recorded["mode"], "build");
  EXPECT_EQ(recorded["reloadOnError"], false);
  EXPECT_EQ(recorded["yardType"], 101);
  // The request reaches the server some time after the click, hence the wait. Form values arrive
  // as text, so the id is compared as a string here and as a number above.
  ASSERT_TRUE(waitFor([&] { return !test::postedForms(server, "/base/load").empty(); }));
  EXPECT_EQ(test::postedForms(server, "/base/load").back()["baseid"], "4242");
}

TEST_F(MapHudTest, TheStripsCountTheirListsAndTheirHeadersStepThroughTheBookmarks) {
  // The cells are taken before the opening, as the strips count their lists when the HUD is built.
  const std::vector<Point> taken = takeResourceCells(2);
  ASSERT_EQ(taken.size(), 2u);
  MapRoom3WindowHUD& hud = open();
  const auto& resources = hud.resourceBookmarksBar();
  const auto& strongholds = hud.strongholdBookmarksBar();
  ASSERT_TRUE(resources && strongholds);
  EXPECT_EQ(resources->parent(), hud.bookmarksBar().get());
  EXPECT_EQ(resources->headerText()->text(), test::english("mr3_resource_bookmarks_header", {{"v1", "2"}}));
  EXPECT_EQ(strongholds->headerText()->text(), test::english("mr3_stronghold_bookmarks_header", {{"v1", "0"}}));
  EXPECT_EQ(strongholds->x(), resources->width() + 10);
  EXPECT_EQ(resources->maxExpandedHeight(), static_cast<int>(hud.resourceBookmarksDisplayList()->maxDisplayListHeight()));
  EXPECT_GT(resources->maxExpandedHeight(), 0);
  EXPECT_EQ(strongholds->maxExpandedHeight(), 0);
  EXPECT_FALSE(hud.resourceBookmarksDisplayList()->scrollBarShown()) << "2 rows of at most 3";
  // The strips are centred on a wide screen.
  GLOBAL::_SCREEN() = Rect{-320, -65, 1400, 800};
  hud.Resize();
  // The screen's middle is -320 + 1400 / 2 = 380, and half the strips' width comes off that.
  EXPECT_EQ(hud.bookmarksBar()->x(), -320 + 700 - hud.bookmarksBar()->width() / 2);

  // The header steps through the list in turn: first, second, first.
  const BookmarksManager::BookmarkList& listed =
      *BookmarksManager::instance().GetBookmarksOfType(BookmarksManager::TYPE_PLAYER_RESOURCES);
  ASSERT_EQ(listed.size(), 2u);
  // The third click wraps from the last bookmark back to the first. The advance after each click
  // lets the glide end before the next one starts.
  for (int i : {0, 1, 0}) {
    send(resources->frameHeader(), events::kClick);
    EXPECT_EQ(window().centerPointForLoading(),
              Point(listed[i]->cellX(), listed[i]->cellY())) << "click to bookmark " << i;
    advance(1100);
  }
  // The empty strip's header does nothing; a count made later does not change a header.
  const Point before = window().centerPointForLoading();
  send(strongholds->frameHeader(), events::kClick);
  EXPECT_EQ(window().centerPointForLoading(), before);
  // The bookmark is added to the list with the HUD already built, and the header still reads 0.
  BookmarksManager::instance().AddBookmark(MapRoom3::current()->GetMapRoom3Cell(3, 3),
                                           BookmarksManager::TYPE_PLAYER_STRONGHOLDS, false);
  EXPECT_EQ(strongholds->headerText()->text(), test::english("mr3_stronghold_bookmarks_header", {{"v1", "0"}}));
}

TEST_F(MapHudTest, TheBookmarksButtonShowsTheOwnBookmarksAndClosingTheMapHidesThem) {
  MapRoom3WindowHUD& hud = open();
  // These are added after the HUD was made and still appear in the popup, unlike the counts in the
  // strips' headers.
  BookmarksManager::instance().AddBookmark(MapRoom3::current()->GetMapRoom3Cell(4, 5), BookmarksManager::TYPE_CUSTOM, false);
  BookmarksManager::instance().AddBookmark(MapRoom3::current()->GetMapRoom3Cell(6, 7), BookmarksManager::TYPE_CUSTOM, false);
  BookmarksPopup* popup = hud.bookmarksPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->stage(), nullptr);
  send(hud.bookmarksButton(), events::kClick);
  EXPECT_NE(popup->stage(), nullptr) << "queued and shown";
  ASSERT_TRUE(popup->displayList());
  EXPECT_EQ(popup->displayList()->rows().size(), 2u);
  // The HUD hands out a plain pointer. The shared one taken here keeps the popup alive through the
  // map's closing, so its state can be read afterwards.
  const auto kept = std::static_pointer_cast<BookmarksPopup>(popup->shared_from_this());
  MapRoom3::current()->Hide();
  EXPECT_EQ(kept->stage(), nullptr) << "the map's closing hides it";
  EXPECT_EQ(kept->displayList(), nullptr);
}

TEST_F(MapHudTest, ClearTakesEverythingDownAndLeavesLaterCallsWithoutEffect) {
  MapRoom3WindowHUD& hud = open();
  // The parts are held here before the clearing because the HUD's accessors give null afterwards,
  // and their detachment has to be checked on the objects themselves.
  auto left = hud.leftMenuButtonsBar()->shared_from_this();
  const auto zoomOut = hud.zoomOutButton();
  const auto find = hud.findBaseButton();
  const auto bar = hud.optionButtonsBar();
  const auto strip = hud.resourceBookmarksBar();
  ASSERT_NE(zoomOut->picture(), nullptr);
  hud.Clear();
  EXPECT_EQ(hud.bookmarksPopup(), nullptr);
  EXPECT_EQ(hud.resourceBookmarksBar(), nullptr);
  EXPECT_EQ(strip->parent(), nullptr);
  EXPECT_EQ(strip->contents()->parent(), nullptr) << "the list is out of the frame";
  EXPECT_EQ(hud.numChildren(), 1) << "only the resource display stays";
  EXPECT_EQ(hud.leftMenuButtonsBar(), nullptr);
  EXPECT_EQ(hud.rightMenuButtonsBar(), nullptr);
  EXPECT_EQ(hud.bookmarksBar(), nullptr);
  EXPECT_EQ(hud.optionButtonsBar(), nullptr);
  EXPECT_EQ(left->parent(), nullptr);
  EXPECT_EQ(zoomOut->picture(), nullptr) << "the picture is let go";
  EXPECT_EQ(zoomOut->parent(), nullptr);
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_TRUE(MapRoom3AssetCache::instance().GetAsset(MapRoom3AssetCache::HUD_BUTTON_ZOOM_OUT)) << "the cache keeps it";
  // Later calls do nothing.
  chatAt(600, 0, 0);
  hud.PositionLeftMenuButtonsBar();
  hud.PositionRightMenuButtonsBar();
  hud.Resize();
  hud.DisplayCoordinatesOfCell(MapRoom3::current()->GetMapRoom3Cell(1, 1));
  const Point centre = window().centerPointForLoading();
  GLOBAL::_mapHome() = Point{1, 1};
  // The buttons outlive the HUD in this test. Their clicks must no longer reach it, so neither the
  // loading centre nor the canvas scale may change.
  send(find, events::kClick);
  send(zoomOut, events::kClick);
  EXPECT_EQ(window().centerPointForLoading(), centre);
  EXPECT_EQ(window().scrollingCanvas()->scaleX(), 1);
  // A second clearing must be harmless: the map is still open here, and closing it in the teardown
  // clears the HUD again.
  hud.Clear();
}

TEST_F(MapHudTest, TheLeftBarStandsOnTheChatWindowAtEveryStepOfAnOpeningAndAClosing) {
  MapRoom3WindowHUD& hud = open();
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  // A real chat box this time, not the bare parts used by the slide test, so its own opening and
  // closing move it.
  auto chat = QFNChat::create(ChatBox::create(), "");
  Chat::_qfnChat() = chat;
  chat->setY(640);
  ChatBox& box = *chat->chatBox;
  // Reads the positions afresh on each call, so the expected height follows the box as it moves.
  // The chat's own 640 is part of the sum.
  auto barOnTheBox = [&] { return std::trunc(chat->y() + box.y() + box.background->y() - kBarHeight); };
  // The order matters: the closing starts from the state that the opening left behind.
  for (bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "maximising" : "closing");
    if (opening) {
      box.toggleHide(ChatBox::Trigger::Arrow);
    } else {
      // The box is disabled before the toggle, which is what makes this pass the closing one.
      box._enabled = false;
      box.toggleHide(ChatBox::Trigger::Switch);
    }
    int moves = 0;
    double last = hud.leftMenuButtonsBar()->y();
    // 25 steps of 25 ms cover 625 ms. The bar is compared after each step, so one lagging a step
    // behind the box would fail even if it ended in the right place.
    for (int step = 0; step < 25; ++step) {
      advance(25);
      EXPECT_EQ(hud.leftMenuButtonsBar()->y(), barOnTheBox()) << "step " << step;
      moves += hud.leftMenuButtonsBar()->y() != last;
      last = hud.leftMenuButtonsBar()->y();
    }
    EXPECT_GT(moves, 10);
  }
  // Confirms that the second pass really ended closed, with the background at the closed layout's
  // height.
  EXPECT_EQ(box.background->y(), ChatBox::CLOSED.panel);
}

}  // namespace
}  // namespace qf
