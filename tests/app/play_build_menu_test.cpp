// The build menu as scripts/play runs it, for a player who has finished the tutorial: a press
// on the HUD's build button opens the menu over the yard, a press on a tile opens its options
// page, and from there the placing road puts the new building in the yard and the next save
// carries it to the devserver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "frontPage/FrontPageGraphic.hpp"
#include "ui/POPUPS.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "game_fixture.hpp"
#include "platform/clips/library_clip.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/game_roots.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct PlayBuildMenu : GameFixture {
  static int standing(int type) {
    int n = 0;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) n += b && b->_type == type && !b->_placing;
    return n;
  }
  // The player's game open at home with the front page read, and the build button pressed
  // where it stands on the screen: the menu is up on its first tab.
  void openTheMenu(DevServer& server, const DevServer::Player& player, int tab = 1) {
    runTimers();
    start(settingsFor(server, player.token));
    ASSERT_TRUE(runUntil(hudOpen, 20000));
    ASSERT_TRUE(settle());
    frames(80);
    // The front page greets the player at home; the player closes it first.
    if (std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow())) POPUPS::Next();
    frames(10);
    BUILDINGS::_menuA() = tab;
    press(*UI_BOTTOM::_mc()->bBuild);
    ASSERT_TRUE(BUILDINGS::_open());
    ASSERT_TRUE(BUILDINGS::_mc());
    frames(40);  // the menu scales in
  }
  // The windows the player answered before the drop point showed the yard.
  int answered = 0;
  // A press at p reaches the yard, not a bar or a window over it.
  static bool reachesTheYard(const ScreenPlayer& screen, Point p) {
    for (const DisplayObject* o = screen.topAt(p); o; o = o->parent())
      if (o == GLOBAL::_layerMap().get()) return true;
    return false;
  }
  // The queue's window, answered through the screen as a player answers it.
  void answerTheWindow(ScreenPlayer& screen, const DisplayObjectPtr& window) {
    EXPECT_TRUE(screen.pressControlIn(*window)) << ScreenPlayer::describe(window.get());
    ++answered;
    frames(10);
  }
  // The control pressed where it stands, once the windows that came up over it are answered.
  bool pressPastWindows(ScreenPlayer& screen, const DisplayObject& control) {
    for (int tries = 0; tries < 20 && !screen.reachable(control); ++tries) {
      const DisplayObjectPtr window = POPUPS::currentWindow();
      if (!window) break;
      answerTheWindow(screen, window);
    }
    return screen.press(control);
  }
  // The pointer on a yard point with the yard in reach there, as a player gets it: a window
  // standing over it, whenever it arrived, is answered through the screen first. False when
  // something else (a bar of the HUD) stands there.
  bool pointAt(ScreenPlayer& screen, Point yardPoint) {
    for (int tries = 0; tries < 20; ++tries) {
      const Point at = hoverYardPoint(yardPoint);
      if (reachesTheYard(screen, at)) return true;
      const DisplayObjectPtr window = POPUPS::currentWindow();
      if (!window) return false;
      answerTheWindow(screen, window);
      EXPECT_TRUE(GLOBAL::_newBuilding()) << "answering the window dropped the carried building";
    }
    ADD_FAILURE() << "windows kept standing over the yard";
    return false;
  }
  // The options page's build button, pressed where it stands on the screen.
  void pressBuild(const BUILDINGOPTIONSPOPUP& options) { press(*options.art()->path<Button>("mcResources.bAction")); }
};

TEST_F(PlayBuildMenu, TheHudsBuildButtonOpensTheMenuAndItsTilePlacesANewBuilding) {
  DevServer& server = serve();
  const DevServer::Player player = server.addPlayer("builder");
  server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
  ASSERT_NO_FATAL_FAILURE(openTheMenu(server, player));
  const auto menu = BUILDINGS::_mc();
  EXPECT_EQ(menu->parent(), GLOBAL::_layerWindows().get());
  ASSERT_TRUE(menu->tabButton(1)->Highlight());
  const auto tiles = menu->tiles();
  ASSERT_FALSE(tiles.empty());
  // After the tutorial what can be built comes first.
  const auto tile = tiles.front();
  ASSERT_EQ(tile->_buildingProps->buildStatus, 1) << tile->_id;
  const int type = tile->_id;
  const int before = standing(type);

  press(*tile);
  const auto options = menu->info();
  ASSERT_TRUE(options) << "the tile opened no options page";
  EXPECT_EQ(options->mode(), "build");
  EXPECT_EQ(options->buildingType(), type);
  EXPECT_EQ(BUILDINGS::_buildingID(), type);

  // The options page's build button: the placing road, which closes the whole menu.
  pressBuild(*options);
  BFOUNDATION* placing = GLOBAL::_newBuilding();
  ASSERT_TRUE(placing);
  EXPECT_FALSE(BUILDINGS::_open());
  ASSERT_EQ(GLOBAL::_newBuilding(), placing);

  const std::size_t savesBefore = requestsTo(server, "/base/save").size();
  // The pointer on free ground in reach, then pressed and released there.
  ScreenPlayer screen(stage, [this] { frame(); });
  std::optional<Point> free;
  for (double x = -400; x <= 400 && !free; x += 80)
    for (double y = -400; y <= 400 && !free; y += 80) {
      const bool inReach = pointAt(screen, {x, y});
      frame();
      if (inReach && BASE::BuildBlockers(*placing).empty()) free = Point{x, y};
    }
  ASSERT_TRUE(free) << "no free ground in the yard";
  ASSERT_TRUE(pointAt(screen, *free));
  screen.pressAt({stage->stageMouseX(), stage->stageMouseY()});
  frame();
  EXPECT_FALSE(placing->_placing);
  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
  EXPECT_EQ(standing(type), before + 1);
  EXPECT_EQ(BUILDINGS::_buildingID(), 0) << "the next opening shows the menu, not this type's page";
  const std::uint32_t id = placing->_id;

  // The save takes it to the server, where the yard now holds it.
  ASSERT_TRUE(playUntil([&] { return requestsTo(server, "/base/save").size() > savesBefore && BASE::saveSettled(); }, 30));
  ASSERT_TRUE(settle());
  const Json yard = ownYardReply(server, player);
  ASSERT_TRUE(yard.contains("buildingdata")) << yard.dump();
  bool stored = false;
  for (const auto& [key, b] : yard["buildingdata"].items())
    stored = stored || (b.value("t", 0) == type && b.value("id", 0u) == id);
  EXPECT_TRUE(stored) << yard["buildingdata"].dump();
}

// The options page's Radud button, then a release on open ground: the new building stands done
// at once, the price is taken from the player's Radud on the screen and on the server, and the
// server records it as an instant build. The first building of the menu and the yard planner,
// whose options page offers it; once with the view zoomed out while the building is carried,
// and once with a level-up window arriving while it is carried, which the player answers
// before setting the building down.
struct PlayInstantBuild : PlayBuildMenu {
  struct Case {
    int tab;
    int type;  // 0: the tab's first tile
    bool zoomOut = false;
    bool levelUp = false;
    const char* shot = nullptr;  // the yard once the building stands, kept for people to look at
    bool belowHousing = false;   // dropped on the first ground that looks free below the housing
  };
  // Grass as the drawn frame shows it: green above its red and blue.
  static bool grass(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g >= 60 && g > r + 10 && g > b + 20;
  }
  // The first point straight below the housing (whose footprint's top corner stands at
  // `housing`, 160 a side) where the carried building, set down by the pointer there, would
  // cover only grass in the frame drawn now.
  std::optional<Point> firstGrassBelow(const BFOUNDATION& carried, Point housing) {
    frame();
    stage->invalidate();
    const BitmapData drawn = stage->render();
    const auto& ground = MAP::_GROUND();
    const double side = carried._footprint.front().width;
    for (double y = housing.y + 40; y <= housing.y + 400; y += 5) {
      const Point at = BFOUNDATION::snapToMouse({housing.x, y}, carried._mouseOffset);
      bool free = true;
      // The carried footprint's diamond, sampled every few pixels.
      for (double dy = 2; dy < side - 2 && free; dy += 4)
        for (double dx = -(side - std::abs(side - 2 * dy)) + 3; dx < side - std::abs(side - 2 * dy) - 3 && free; dx += 4) {
          const Point px = ground->localToGlobal({at.x + dx, at.y + dy});
          if (px.x < 0 || px.y < 0 || px.x >= drawn.width() || px.y >= drawn.height()) return std::nullopt;
          free = grass(drawn.getPixel32(static_cast<int>(px.x), static_cast<int>(px.y)));
        }
      if (free) return Point{housing.x, y};
    }
    return std::nullopt;
  }
  void buildAtOnce(const Case c) {
    DevServer& server = serve();
    const DevServer::Player player = server.addPlayer("builder");
    server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
    server.seedYard(player.id, 0,
                    R"({"tutorialstage":205,"credits":5000,"resources":{"r1":50000,"r2":50000,"r3":50000,"r4":50000},)"
                    R"("buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0,"l":3},"1":{"id":1,"t":15,"X":200,"Y":0}}})");
    ASSERT_NO_FATAL_FAILURE(openTheMenu(server, player, c.tab));
    const auto tiles = BUILDINGS::_mc()->tiles();
    ASSERT_FALSE(tiles.empty());
    auto tile = tiles.front();
    for (const auto& t : tiles)
      if (t->_id == c.type) tile = t;
    if (c.type) ASSERT_EQ(tile->_id, c.type) << "the tab shows the type";
    const int type = tile->_id;
    const int before = standing(type);
    const std::int64_t radudBefore = BASE::_credits().Get();
    const std::int64_t price = buildingoptions::instantBuildPrice(type);
    ASSERT_GT(price, 0);
    press(*tile);
    const auto options = BUILDINGS::_mc()->info();
    ASSERT_TRUE(options);
    const auto radud = options->art()->path<Button>("mcInstant.bAction");
    ScreenPlayer screen(stage, [this] { frame(); });
    ASSERT_TRUE(pressPastWindows(screen, *radud)) << radud->labelField()->text();
    BFOUNDATION* placing = GLOBAL::_newBuilding();
    ASSERT_TRUE(placing) << (messages().empty() ? "" : messages().back());
    if (c.zoomOut) {
      const auto zoom = UI2::_top()->findChild<clips::LibraryClip>("mcZoom");
      ASSERT_TRUE(zoom);
      ASSERT_TRUE(pressPastWindows(screen, *zoom));
      frames(30);
      ASSERT_TRUE(GLOBAL::_zoomed());
      ASSERT_EQ(GLOBAL::_newBuilding(), placing) << "the zoom dropped the building on the pointer";
    }
    std::optional<Point> free;
    if (c.belowHousing) {
      // The pointer off to the left of the housing, so the carried building hides none of what
      // the player looks at below it; then the spot picked by what is drawn there.
      const Point housing{200, 100};  // the yard's housing at (200, 0)
      ASSERT_TRUE(pointAt(screen, {housing.x - 220, housing.y + 200}));
      free = firstGrassBelow(*placing, housing);
      ASSERT_TRUE(free) << "no grass drawn below the housing";
      EXPECT_LT(free->y, housing.y + 160 + 60) << "the grass starts well below the housing's footprint";
    } else {
      // Free ground that the HUD's bars leave in reach.
      for (double x = -400; x <= 400 && !free; x += 80)
        for (double y = -400; y <= 400 && !free; y += 80) {
          const bool inReach = pointAt(screen, {x, y});
          ASSERT_EQ(GLOBAL::_newBuilding(), placing);
          frame();
          if (inReach && BASE::BuildBlockers(*placing).empty()) free = Point{x, y};
        }
    }
    ASSERT_TRUE(free) << "no free ground in the yard";
    const int answeredBefore = answered;
    if (c.levelUp) {
      // Points enough for the next level: the level-up window comes up over the carried building.
      BASE::PointsAdd(static_cast<double>(BASE::BaseLevel().needed.value_or(0) + 1));
      BASE::BaseLevel();
      frame();
      ASSERT_TRUE(POPUPS::currentWindow()) << "the level-up window is up";
    }
    // The press and release on the ground where the pointer stands, with no frame between the
    // look and the press for a window to come up in.
    ASSERT_TRUE(pointAt(screen, *free));
    screen.pressAt({stage->stageMouseX(), stage->stageMouseY()});
    frame();
    if (c.levelUp) EXPECT_GT(answered, answeredBefore) << "the level-up window stood over the drop point";
    EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
    ASSERT_EQ(standing(type), before + 1) << "the building vanished" << (messages().empty() ? "" : ": " + messages().back());
    EXPECT_TRUE(placing->_constructed);
    if (c.shot) writeShotOnceDrawn(c.shot);
    // The server charges the purchase the save carries; its reply is the player's purse.
    ASSERT_TRUE(playUntil([&] { return !requestsTo(server, "/base/save").empty() && BASE::saveSettled(); }, 30));
    bool bought = false;
    for (const Json& form : postedForms(server, "/base/save"))
      bought = bought || form.value("purchase", std::string()).find("IB") != std::string::npos;
    EXPECT_TRUE(bought) << "an instant build is recorded";
    ASSERT_TRUE(settle());
    EXPECT_EQ(BASE::_credits().Get(), radudBefore - price) << "the Radud are spent";
    // The top bar follows the purse at the game's next second.
    const std::string left = GLOBAL::FormatNumber(static_cast<double>(radudBefore - price));
    EXPECT_TRUE(playUntil([&] { return screen.findText(left) != nullptr; }, 5)) << "the top bar shows " << left;
    EXPECT_EQ(ownYardReply(server, player).value("credits", std::int64_t{-1}), radudBefore - price)
        << "the server took the price";
  }
};

TEST_F(PlayInstantBuild, TheRadudButtonPlacesTheFirstBuildingOfTheMenu) { buildAtOnce({1, 0}); }
TEST_F(PlayInstantBuild, TheRadudButtonPlacesTheYardPlanner) {
  buildAtOnce({2, 10, false, false, "radud-bought-yard-planner-placed.png"});
}
TEST_F(PlayInstantBuild, TheRadudButtonPlacesTheYardPlannerWithTheViewZoomedOut) { buildAtOnce({2, 10, true}); }
// Ground that looks free just below another building is free: the building pictures stand on
// their footprints, so the first grass under the housing takes the yard planner.
TEST_F(PlayInstantBuild, TheYardPlannerDroppedOnTheGrassJustBelowTheHousingIsPlacedAndPaid) {
  buildAtOnce({2, 10, false, false, nullptr, true});
}
TEST_F(PlayInstantBuild, ALevelUpWindowOverTheCarriedBuildingIsAnsweredAndItIsPlaced) { buildAtOnce({1, 0, false, true}); }

// A save that goes out while the player carries a new building, before it is set down: the
// carried one has no id yet and must not take the place of the town hall, whose id is 0.
TEST_F(PlayBuildMenu, ASaveWhileANewBuildingIsCarriedKeepsTheTownHallWhoseIdIsZero) {
  DevServer& server = serve();
  const DevServer::Player player = server.addPlayer("builder");
  server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
  server.seedYard(player.id, 0,
                  R"({"tutorialstage":205,"resources":{"r1":50000,"r2":50000,"r3":50000,"r4":50000},)"
                  R"("buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0,"l":2},"1":{"id":1,"t":15,"X":200,"Y":0}}})");
  ASSERT_NO_FATAL_FAILURE(openTheMenu(server, player));
  const auto tiles = BUILDINGS::_mc()->tiles();
  ASSERT_FALSE(tiles.empty());
  press(*tiles.front());
  const auto options = BUILDINGS::_mc()->info();
  ASSERT_TRUE(options);
  pressBuild(*options);
  ASSERT_TRUE(GLOBAL::_newBuilding());
  hoverYardPoint({300, 300});

  const std::size_t savesBefore = requestsTo(server, "/base/save").size();
  BASE::Save(0, false, true);
  ASSERT_TRUE(runUntil([&] { return requestsTo(server, "/base/save").size() > savesBefore; }));
  ASSERT_TRUE(settle());
  const Json sent = postedForms(server, "/base/save").back();
  const Json buildings = json::decode(sent.value("buildingdata", std::string("{}")));
  ASSERT_TRUE(buildings.contains("0")) << buildings.dump();
  EXPECT_EQ(buildings["0"].value("t", 0), 14) << buildings.dump();
  EXPECT_EQ(buildings.size(), 2u) << "the carried building is not in the yard yet";
}

}  // namespace
}  // namespace qf::test
