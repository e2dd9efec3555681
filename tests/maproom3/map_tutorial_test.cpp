// The hex map's tutorial against the devserver: a new player at the tutorial's map stage is
// led from the bottom bar's map button to the fortification beside home, through the card's
// scout button and the attack, and the tutorial ends by the game tutorial's stages, or by the
// way home when the fortification is already the player's. The pick of the fortification,
// the arrow's fade, the Next button's road through the taken steps and the game tutorial's
// stage rules are shown on the same map, and, past the tutorial, the same road's yard titles.
// Step 1 is kept as a picture
// (build/release/test-shots/hex-map-tutorial-step1.png).
#include "maproom3/MapRoom3Tutorial.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "hud/map_shot_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "platform/text/utf8.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "rendering/MAP.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/emergence_over.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_VISITOR.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class HexMapTutorialTest : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    GLOBAL::_apiURL() = server.apiUrl();
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    server.control("hexworld", {{"seed", "5"}, {"width", "60"}, {"height", "60"}});
    const Json at = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
    home = {at["x"].get<int>(), at["y"].get<int>()};
  }
  MapRoom3Tutorial& tutorial() { return MapRoom3Tutorial::instance(); }

  // The player's developed hex-map yard at a tutorial stage, loaded as at login.
  void login(int stage) {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "3"},
                            {"townhall", "4"},
                            {"maproom", "1"},
                            {"generation", "3"},
                            {"tutorialstage", std::to_string(stage)}});
    // The portal's emergence would queue its windows over the yard on a slow run.
    test::endEmergence(server, owner.id);
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoom3AssetCache::instance().Load();
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    openOwnYard();
    drainImages();
    GLOBAL::_flags()["maproom2"] = 1;
    ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b->_type == 11) b->Tick(1);
    // The developed yard has a finished hatchery, which moves a loaded stage below 150 on to
    // the hatchery lesson; the map lesson is asked for here.
    if (stage < 150 && TUTORIAL::_stage() != stage) {
      TUTORIAL::_stage() = stage;
      TUTORIAL::state().currentStage = 0;
    }
    frame();  // the first frame after the catch-up shows the stage
  }
  // The bottom bar's map button, then the one-second clock until the map is open.
  void openMap() {
    const auto& bottom = UI_BOTTOM::_mc();
    ASSERT_TRUE(bottom && bottom->bMap);
    MouseEvent click(events::kClick);
    bottom->bMap->dispatchEvent(click);
    ASSERT_TRUE(waitFor([&] {
      MapRoomManager::instance().TickFast();
      GLOBAL::Tick();
      return MapRoomManager::instance().isOpen;
    }));
    ASSERT_NE(MapRoom3::mapRoom3Window(), nullptr);
  }
  // One frame of the map and the tutorial.
  static void frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      MapRoomManager::instance().TickFast();
      TUTORIAL::Tick();
    }
  }
  static MapRoom3Window& window() { return *MapRoom3::mapRoom3Window(); }
  static MapRoom3Cell* cellAt(int x, int y) { return MapRoom3::current()->GetMapRoom3Cell(x, y); }
  std::vector<MapRoom3Cell*> besideHome() const {
    return MapRoomManager::instance().GetHexCellsInRange(home.x, home.y, 1);
  }
  // The one fortification the devserver put beside home.
  MapRoom3Cell* fortification() const {
    MapRoom3Cell* found = nullptr;
    for (MapRoom3Cell* c : besideHome())
      if (c->cellType() == EnumYardType::FORTIFICATION) {
        EXPECT_EQ(found, nullptr) << "one fortification beside home";
        found = c;
      }
    return found;
  }
  static std::string bubbleText() {
    const auto& bubble = TUTORIAL::shownBubble();
    return bubble ? bubble->mcText()->text() : "";
  }
  static std::string text(const char* key) { return test::english(key); }
  void select(MapRoom3Cell* cell) {
    MapRoom3CellGraphic* graphic = window().graphicAt(cell->cellX(), cell->cellY());
    ASSERT_NE(graphic, nullptr);
    window().SetSelectedCellGraphic(graphic);
  }
  // The stats of the last yard save the devserver was sent.
  Json lastSavedStats() {
    Json stats;
    for (const auto& e : server.log())
      if (e["path"].get<std::string>().ends_with("base/save"))
        for (const auto& field : e["form"])
          if (field["name"] == "stats") stats = json::decode(field["value"].get<std::string>());
    return stats;
  }
  void saveNow() {
    const std::size_t before = server.log().size();
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([&] { return server.log().size() > before && !BASE::_saving(); }));
  }
  // Loads a yard and runs its first frames.
  void loaded(const std::function<void()>& start) {
    BASE::loadObject() = Json::object();
    start();
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    drainImages();
  }

  // What stands on a cell, on the devserver and in the open map's store alike.
  void hold(MapRoom3Cell* cell, Json record) {
    server.control("hexworld", {{"cellid", std::to_string(static_cast<std::int64_t>(cell->cellId()))},
                                {"record", json::encode(record)}});
    record["x"] = cell->cellX();
    record["y"] = cell->cellY();
    cell->Setup(record);
  }

  // The types of the buildings standing in the open yard.
  static std::multiset<int> yardTypes() {
    std::multiset<int> out;
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b && !b->_placing) out.insert(b->_type);
    return out;
  }

  struct Cell {
    int x, y;
  } home{};
};

TEST_F(HexMapTutorialTest, ANewPlayerIsLedToScoutAndAttackTheFortificationBesideHome) {
  login(101);
  // Step 0: the bubble at the bottom left points at the map button.
  EXPECT_TRUE(tutorial().isStarted);
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_OPENMAP);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step33"));
  ASSERT_NE(TUTORIAL::_mcArrow(), nullptr);
  EXPECT_EQ(TUTORIAL::shownBubble()->parent(), GLOBAL::_layerMessages().get());
  EXPECT_TRUE(tutorial().allowScrolling());
  saveNow();
  EXPECT_EQ(lastSavedStats()["updateid_mr3"], 0);

  // The map opens on the home cell: step 1 on the map's canvas, only the fortification takes
  // clicks, and the map glides to it.
  openMap();
  frame();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_CLICKWM);
  EXPECT_EQ(tutorial().target, fort);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_2"));
  EXPECT_EQ(TUTORIAL::_container(), window().scrollingCanvas());
  EXPECT_EQ(TUTORIAL::shownBubble()->parent(), window().scrollingCanvas().get());
  EXPECT_FALSE(tutorial().allowScrolling());
  EXPECT_TRUE(tutorial().isClickableCell(fort));
  EXPECT_FALSE(tutorial().isClickableCell(cellAt(home.x, home.y)));
  advance(1500);
  frame();
  EXPECT_LE(std::abs(window().centerPoint().x - fort->cellX()), 1);
  EXPECT_LE(std::abs(window().centerPoint().y - fort->cellY()), 1);
  // The arrow sits on the middle of the fortification's hex.
  MapRoom3CellGraphic* graphic = window().graphicAt(fort->cellX(), fort->cellY());
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(TUTORIAL::_mcArrow()->x(), graphic->x() + MapRoom3CellGraphic::HEX_WIDTH / 2.0);
  EXPECT_EQ(TUTORIAL::_mcArrow()->y(), graphic->y() + MapRoom3CellGraphic::HEX_HEIGHT / 2.0);
  drainImages();
  frame(10);
  keepShot("hex-map-tutorial-step1");
  // Cells that came in meanwhile lay the map out again, and a graphic may now show another
  // cell: the fortification's is looked up again.
  graphic = window().graphicAt(fort->cellX(), fort->cellY());
  ASSERT_NE(graphic, nullptr);
  // Its bubble, right of the fortification in the middle, is drawn whole on the screen.
  const Rect drawn = TUTORIAL::shownBubble()->mcBubble()->getBounds(stage.get());
  EXPECT_GE(drawn.x, 0);
  EXPECT_LE(drawn.x + drawn.width, stage->stageWidth()) << "the bubble hangs off the screen's right edge";
  EXPECT_GT(drawn.x, graphic->getBounds(stage.get()).x + MapRoom3CellGraphic::HEX_WIDTH / 2.0)
      << "right of the fortification";

  // A drag does nothing while the tutorial points at the fortification.
  const Point canvasAt{window().scrollingCanvas()->x(), window().scrollingCanvas()->y()};
  stage->injectMouseDown(300, 300);
  stage->injectMouseMove(360, 330);
  stage->injectMouseUp(360, 330);
  EXPECT_EQ(window().scrollingCanvas()->x(), canvasAt.x);
  EXPECT_EQ(window().scrollingCanvas()->y(), canvasAt.y);

  // Selecting it: step 2 points at the card's scout button; closing the card goes back.
  select(fort);
  frame();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_SCOUTWM);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_3"));
  EXPECT_EQ(TUTORIAL::shownBubble()->parent(), GLOBAL::_layerMessages().get());
  EXPECT_EQ(TUTORIAL::_mcArrow()->holder()->rotation(), 100);
  window().mouseoverInfo()->Hide();
  frame();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_CLICKWM);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_2"));
  select(fort);
  frame();
  ASSERT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_SCOUTWM);

  // Scouting loads the tribe's yard to look at: step 3 points at the attack button.
  const int sweeps = MAP::state().focusToCalls;
  loaded([&] {
    MouseEvent click(events::kClick);
    window().mouseoverInfo()->scoutAttackButton()->dispatchEvent(click);
  });
  EXPECT_EQ(GLOBAL::mode(), "wmview");
  frame();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_ATTACKWM);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_4"));
  EXPECT_EQ(MAP::state().focusToCalls, sweeps + 1);
  EXPECT_TRUE(tutorial().allowScrolling() == false);

  // The attack: the tutorial holds and the game tutorial leads on.
  loaded([&] { BASE::LoadBase("", 0, fort->baseID(), "wmattack", false, static_cast<int>(fort->cellType()), fort->cellId()); });
  frame(2);
  EXPECT_EQ(GLOBAL::mode(), "wmattack");
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_HOLD);
  EXPECT_TRUE(tutorial().isHolding());
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::k_STAGE_MAP3_ATTACKING);
  EXPECT_EQ(bubbleText(), text("tut_110")) << "the game tutorial's message in the attack";
  EXPECT_TRUE(tutorial().allowScrolling());

  // The game tutorial's attack lesson reaches its clearing stage.
  TUTORIAL::_stage() = TUTORIAL::k_STAGE_MAP3_CLEAR;
  frame();
  EXPECT_FALSE(tutorial().isStarted);
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_FINISHED);
  EXPECT_EQ(tutorial().tutorialId, MapRoom3Tutorial::k_ID_FINISHED);
  saveNow();
  EXPECT_EQ(lastSavedStats()["updateid_mr3"], 2);
  // Once finished nothing starts it again.
  tutorial().start();
  EXPECT_FALSE(tutorial().isStarted);
}

// Past the tutorial, through the screen: the fortification beside home clicked on the map, its
// card's scout button, then the visitor panel's attack. The yard's title names the tribe the
// card named, while scouting and in the attack; the flinger's lock counts from the attack.
TEST_F(HexMapTutorialTest, TheScoutedYardAndItsAttackAreTitledWithTheCellsTribeAndTheLockCountsFromTheAttack) {
  login(TUTORIAL::_endstage);
  openMap();
  frame();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  ASSERT_TRUE(fort->isOwnedByWildMonster());
  const std::string title = test::english(
      "uitop_yardownerlong", {{"v1", qf::text::upperCase(fort->name())}});  // no tribe name ends in "s"
  window().NavigateToCell(fort);
  frame(120);
  MapRoom3CellGraphic* graphic = window().graphicAt(fort->cellX(), fort->cellY());
  ASSERT_NE(graphic, nullptr);
  test::ScreenPlayer screen(stage, [] { frame(); });
  screen.pressAt(graphic->localToGlobal({MapRoom3CellGraphic::HEX_WIDTH / 2.0, MapRoom3CellGraphic::HEX_HEIGHT / 2.0}));
  ASSERT_EQ(window().mouseoverInfo()->selectedCell(), fort) << "the click selects the fortification";

  loaded([&] { ASSERT_TRUE(screen.press(window().mouseoverInfo()->scoutAttackButton())); });
  ASSERT_EQ(GLOBAL::mode(), "wmview");
  EXPECT_TRUE(screen.seesText(title)) << "scouting " << fort->name();
  // Looking takes nothing from the attack: the flinger's lock stands still while scouting.
  for (int second = 0; second < 30; ++second) GLOBAL::Tick();
  EXPECT_TRUE(screen.seesText(GLOBAL::ToTime(300, true)));

  const auto visitor = UI2::_visitor();
  ASSERT_TRUE(visitor);
  loaded([&] { ASSERT_TRUE(screen.press(visitor->bAttack())); });
  ASSERT_EQ(GLOBAL::mode(), "wmattack");
  EXPECT_TRUE(screen.seesText(title)) << "attacking " << fort->name();
  // The attack's own load sets the lock's countdown, which runs from there.
  GLOBAL::Tick();
  EXPECT_TRUE(screen.seesText(GLOBAL::ToTime(299, true)));
}

// The scout and the attack the lesson leads to meet the tribe's fortification as a starter
// yard (a town hall, a twig snapper, a pebble shiner and a general store), within reach of a
// new player's fifteen monsters, though the server holds the whole fortification.
TEST_F(HexMapTutorialTest, TheLessonsScoutAndAttackMeetTheFortificationAsAStarterYard) {
  login(101);
  const std::multiset<int> home = yardTypes();
  openMap();
  frame();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  select(fort);
  frame();
  ASSERT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_SCOUTWM);
  screen().setStep([] { frame(); });
  loaded([&] { ASSERT_TRUE(screen().press(*window().mouseoverInfo()->scoutAttackButton())); });
  ASSERT_EQ(GLOBAL::mode(), "wmview");
  const Json& reply = BASE::loadObject();
  ASSERT_TRUE(reply.contains("buildingdata"));
  EXPECT_GT(reply["buildingdata"].size(), 4u) << "the server's fortification is more than a starter yard";
  const std::multiset<int> starter{1, 2, 12, 14};
  EXPECT_EQ(yardTypes(), starter);
  frame();
  ASSERT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_ATTACKWM);

  const auto attack = UI_VISITOR::mc() ? UI_VISITOR::mc()->child<DisplayObject>("bAttack") : nullptr;
  ASSERT_TRUE(attack);
  loaded([&] { ASSERT_TRUE(screen().press(*attack)); });
  ASSERT_EQ(GLOBAL::mode(), "wmattack");
  EXPECT_EQ(yardTypes(), starter);
  EXPECT_NE(yardTypes(), home);
}

// The stage the attack's messages reached goes with the attack's save: the yard loaded home
// afterwards turns it into the tribe's taken (130) and leads on to its quest.
TEST_F(HexMapTutorialTest, TheStageAnAttackReachedHoldsAtTheLoadHome) {
  login(101);
  openMap();
  frame();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  select(fort);
  frame();
  screen().setStep([] { frame(); });
  loaded([&] { ASSERT_TRUE(screen().press(*window().mouseoverInfo()->scoutAttackButton())); });
  frame();
  const auto attack = UI_VISITOR::mc() ? UI_VISITOR::mc()->child<DisplayObject>("bAttack") : nullptr;
  ASSERT_TRUE(attack);
  loaded([&] { ASSERT_TRUE(screen().press(*attack)); });
  ASSERT_EQ(GLOBAL::mode(), "wmattack");
  ASSERT_EQ(TUTORIAL::_stage(), 110);
  // The attack's timed messages have run: the stage stands at 113 when the attack is saved.
  TUTORIAL::_stage() = 113;
  saveNow();
  loaded([] { BASE::LoadBase("", 0, 0, "build"); });
  ASSERT_EQ(GLOBAL::mode(), "build");
  for (int i = 0; i < 5 && POPUPS::_open(); ++i) POPUPS::Next();
  frame();
  EXPECT_GE(TUTORIAL::_stage(), TUTORIAL::k_STAGE_MAP3_FINISH) << "not back at the map lesson's start";
  EXPECT_TRUE(bubbleText() == text("tut_130") || bubbleText() == text("tut_131")) << "drawn: " << bubbleText();
}

// Only the tribe's yard is set aside: the player's own yard loaded while the lesson points at
// the scout or the attack (the player went home instead) keeps every building.
TEST_F(HexMapTutorialTest, HomeLoadedWhileTheLessonPointsAtTheAttackKeepsItsBuildings) {
  login(101);
  const std::multiset<int> home = yardTypes();
  ASSERT_GT(home.size(), 4u);
  tutorial().tutorialStep = MapRoom3Tutorial::k_STEP_ATTACKWM;
  ASSERT_TRUE(tutorial().isStarted);
  loaded([] { BASE::LoadBase("", 0, 0, "build"); });
  ASSERT_EQ(GLOBAL::mode(), "build");
  EXPECT_EQ(yardTypes(), home);
}

TEST_F(HexMapTutorialTest, AFortificationAlreadyOwnedLeadsHomeAndClosingTheMapFinishesTheTutorial) {
  login(101);
  openMap();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  hold(fort, Json{{"b", 104}, {"bid", 9001}, {"uid", owner.id}, {"l", 2}});
  ASSERT_TRUE(fort->isOwnedByPlayer());
  frame();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_CLICKWM);
  EXPECT_EQ(tutorial().target, nullptr);
  EXPECT_EQ(bubbleText(), text("btn_returnhome"));
  EXPECT_EQ(TUTORIAL::shownBubble()->parent(), GLOBAL::_layerMessages().get());
  EXPECT_TRUE(tutorial().isClickableCell(cellAt(home.x, home.y)));
  frame(3);
  EXPECT_TRUE(tutorial().isStarted) << "the map is still open";

  MapRoom3::current()->Hide();
  // Home loads from the server; on a busy machine its reply can take more than a frame.
  ASSERT_TRUE(waitFor([] { return !BASE::_loading(); }));
  // Windows home queues on a slow run (the yard's own reports) hold stage 130 until closed.
  for (int i = 0; i < 5 && POPUPS::_open(); ++i) POPUPS::Next();
  frame();
  EXPECT_EQ(GLOBAL::mode(), "build");
  EXPECT_FALSE(tutorial().isStarted);
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_FINISHED);
  EXPECT_EQ(tutorial().tutorialId, MapRoom3Tutorial::k_ID_FINISHED);
  // The tutorial lands on 130 and, no popup being open, goes on at once to the quest.
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::k_STAGE_MAP3_FINISH + 1)
      << (POPUPS::_open() && POPUPS::currentWindow() ? std::string("open: ") + typeid(*POPUPS::currentWindow()).name() + " " +
                                                           POPUPS::currentWindow()->name()
                                                     : std::string("no popup"));
  EXPECT_EQ(bubbleText(), text("tut_131"));
}

TEST_F(HexMapTutorialTest, PicksTheLowestFortificationBesideHomeTheFirstOfEqualOnesAndFadesTheArrowIn) {
  login(205);
  openMap();
  // Every neighbour but home a fortification: levels 7, 3, 3 ... by the range's order.
  std::vector<MapRoom3Cell*> around;
  for (MapRoom3Cell* c : besideHome())
    if (c->cellX() != home.x || c->cellY() != home.y) around.push_back(c);
  ASSERT_GE(around.size(), 3u);
  const int levels[] = {7, 3, 3, 5, 9, 8};
  for (std::size_t i = 0; i < around.size(); ++i)
    hold(around[i], Json{{"b", 104}, {"bid", 9100 + i}, {"uid", 0}, {"tid", 2}, {"l", levels[i]}, {"n", "Tribe"}});
  ASSERT_EQ(around[1]->baseLevel(), 3);
  ASSERT_EQ(around[2]->baseLevel(), 3);

  TUTORIAL::_stage() = 101;
  tutorial().start();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_OPENMAP);
  frame();
  ASSERT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_CLICKWM);
  EXPECT_EQ(tutorial().target, around[1]);

  // The arrow is invisible, waits half a second, then shows over three quarters of one.
  const auto arrow = TUTORIAL::_mcArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->alpha(), 0);
  advance(450);
  EXPECT_EQ(arrow->alpha(), 0);
  advance(450);
  EXPECT_GT(arrow->alpha(), 0);
  EXPECT_LT(arrow->alpha(), 1);
  advance(400);
  EXPECT_EQ(arrow->alpha(), 1);
}

TEST_F(HexMapTutorialTest, TheTakenStepsShowTheFortificationWithANextButtonThatStepsThisTutorial) {
  login(205);
  openMap();
  MapRoom3Cell* fort = fortification();
  ASSERT_NE(fort, nullptr);
  TUTORIAL::_stage() = 120;
  tutorial().isStarted = true;
  tutorial().tutorialStep = MapRoom3Tutorial::k_STEP_HOLD;
  tutorial().advance();
  ASSERT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_COUNQURED);
  EXPECT_EQ(tutorial().target, fort);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_8"));
  EXPECT_EQ(TUTORIAL::shownBubble()->parent(), window().scrollingCanvas().get());
  ASSERT_TRUE(TUTORIAL::shownBubble()->mcButton()->visible());
  // A second before the arrow's fade starts.
  advance(900);
  EXPECT_EQ(TUTORIAL::_mcArrow()->alpha(), 0);
  advance(300);
  EXPECT_GT(TUTORIAL::_mcArrow()->alpha(), 0);

  // Next goes to this tutorial alone while it runs, and leaves the game tutorial's stage.
  auto press = [] {
    MouseEvent click(events::kClick);
    TUTORIAL::shownBubble()->mcButton()->dispatchEvent(click);
  };
  press();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_FORTIFICATION_ARM);
  EXPECT_EQ(bubbleText(), text("tut_NWM_Step_8"));
  EXPECT_EQ(TUTORIAL::_stage(), 120);
  press();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_FINISHED);
  EXPECT_EQ(TUTORIAL::shownBubble(), nullptr);
  tutorial().advance();
  EXPECT_EQ(tutorial().tutorialStep, 8u);
  EXPECT_EQ(TUTORIAL::shownBubble(), nullptr);

  // The taken step with the map closed falls back to the hold.
  MapRoom3::current()->Hide();
  tutorial().tutorialStep = MapRoom3Tutorial::k_STEP_HOLD;
  tutorial().advance();
  EXPECT_EQ(tutorial().tutorialStep, MapRoom3Tutorial::k_STEP_HOLD);
}

// --- the game tutorial's side ---

struct LoadRule {
  const char* name;
  int stage;
  const char* mode;
  bool build;
  int after;
};

TEST(TutorialStages, AYardLoadsEndMovesTheAttackLessonOn) {
  const LoadRule rules[] = {
      {"home after the attack", 113, "build", true, 130},
      {"home after the outpost", 116, "build", true, 130},
      {"home from the secured popup", 120, "build", true, 130},
      {"home in the middle of the lesson", 117, "build", true, 99},
      {"home at the lesson's start", 110, "build", true, 99},
      {"home at 129", 129, "build", true, 99},
      {"home before the lesson", 101, "build", true, 101},
      {"home after the lesson", 130, "build", true, 130},
      {"a wild yard to attack", 101, "wmattack", false, 110},
      {"a wild yard to look at", 101, "wmview", false, 101},
      {"a wild yard once the tutorial is over", 205, "wmattack", false, 205},
  };
  for (const auto& r : rules) {
    SCOPED_TRACE(r.name);
    GameContext::reset();
    GLOBAL::_mode() = r.mode;
    TUTORIAL::_stage() = r.stage;
    TUTORIAL::Setup();
    TUTORIAL::LoadStage(Json(r.stage), r.build);
    TUTORIAL::Process();
    EXPECT_EQ(TUTORIAL::_stage(), r.after);
    EXPECT_EQ(TUTORIAL::state().currentStage, 0) << "the stage is shown again";
  }
  GameContext::reset();
}

TEST(TutorialStages, AdvanceStepsTheStageAndMapStagesDriveTheHexTutorial) {
  struct Step {
    int from, to;
  };
  for (const Step s : {Step{1, 31}, Step{2, 31}, Step{30, 31}, Step{31, 32}, Step{111, 112}}) {
    GameContext::reset();
    TUTORIAL::_stage() = s.from;
    TUTORIAL::Advance();
    EXPECT_EQ(TUTORIAL::_stage(), s.to) << s.from;
  }
  // Off the hex map stage 101 skips the map lesson.
  GameContext::reset();
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::_mode() = "build";
  TUTORIAL::_stage() = 101;
  TUTORIAL::Tick();
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::k_STAGE_MAP3_SKIPPED);
  EXPECT_FALSE(MapRoom3Tutorial::instance().isStarted);
  // Stage 130 finishes the hex tutorial once and stays.
  GameContext::reset();
  GLOBAL::_mode() = "build";
  TUTORIAL::_stage() = 130;
  TUTORIAL::Tick();
  EXPECT_EQ(TUTORIAL::_stage(), 130);
  EXPECT_EQ(MapRoom3Tutorial::instance().tutorialId, MapRoom3Tutorial::k_ID_FINISHED);
  // No lesson runs while catching up or in another mode.
  GameContext::reset();
  MapRoomManager::instance().setMapRoomVersion(2);
  TUTORIAL::_stage() = 101;
  GLOBAL::_mode() = "attack";
  TUTORIAL::Tick();
  EXPECT_EQ(TUTORIAL::_stage(), 101);
  GLOBAL::_mode() = "build";
  GLOBAL::_catchup() = true;
  TUTORIAL::Tick();
  EXPECT_EQ(TUTORIAL::_stage(), 101);
  GameContext::reset();
}

}  // namespace
}  // namespace qf
