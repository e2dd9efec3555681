// The realm map room against the devserver, opened from the realm yard's map button: the view
// chosen after the board loads (stored view, tutorial stage, a base to scroll to), the reduced
// board early in the tutorial, closing from the facade, the window and its frame, a yard load
// while the board loads, the switched-off map, the map without a record, the share windows of
// accepted and rejected truces, and the three remembered settings.
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map_front_fixture.hpp"
#include "maproom_ashdeep/ListView.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/MapView.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/frame.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;

// The map room keeps its state in statics that outlive a test, so this fixture sets the yard type,
// load mode and tutorial stage before each test and takes the open window, views and record down
// after it.
class RealmMapRoomTest : public maptest::MapFrontTest {
 protected:
  // The base SetUp runs first because the server and the player `me` used below come from it. Bryn
  // gets a realm yard too, so that the full board has a foreign base to show.
  void SetUp() override {
    MapFrontTest::SetUp();
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    GLOBAL::_loadmode() = "ibuild";
    TUTORIAL::_stage() = 205;
    MAPROOM_DESCENT::SetDescentLevel(14, false);
    realmYard(me.id, Json{{"level", 20}});
    const auto other = server.addPlayer("Bryn");
    realmYard(other.id, Json{{"level", 21}});
  }
  // An open map is closed through the facade first. The later lines then clear whatever a test
  // left behind, since a view, record or obstruction kept in a static would reach the next test.
  void TearDown() override {
    if (MAPROOM_ASHDEEP::_open()) MAPROOM_ASHDEEP::Hide();
    if (auto v = MapView::existing()) v->Clear();
    MapRoom::BRIDGE().reset();
    Obstruction::Clear();
    MapFrontTest::TearDown();
  }
  // Stores the record as the user's yard under the "ashdeep" root. The control call takes string
  // fields, so the id and the JSON record are both turned into text.
  void realmYard(std::int64_t user, const Json& record) {
    server.control("yard", {{"userid", std::to_string(user)}, {"root", "ashdeep"}, {"record", JSON::encode(record)}});
  }
  // The count is a running total within a test, so a check expects the sum so far, or the test
  // clears the counts first.
  static int played(const char* sound) { return SOUNDS::state().concurrent[sound]; }
  static std::shared_ptr<MapRoom> window() { return MAPROOM_ASHDEEP::_mc(); }
  // Load state 2 means the board is ready, and 0 is what a closed map reports. Requests only move
  // on while HTTP is polled, hence the polling wait.
  static bool loaded() {
    return test::pollHttpUntil([] { return MAPROOM_ASHDEEP::loadState() == 2; }, 5);
  }
  // Opens through the map button with the stats given and waits for the board.
  void openWith(const Json& stats, int stage, std::int64_t scrollTo = 0) {
    // The stats and the stage go in before the map is opened, because the opening reads them to
    // choose the first view and the size of the board. A failed ASSERT here leaves only this
    // helper, so callers check window() themselves.
    GLOBAL::_otherStats() = stats;
    TUTORIAL::_stage() = stage;
    MAPROOM_ASHDEEP::Setup();
    ASSERT_TRUE(MAPROOM_ASHDEEP::bridge_obj());
    // The base to scroll to lives on the record, so it is written after Setup, when the record is
    // there, and before Show, which starts the opening. 0 means no base.
    MAPROOM_ASHDEEP::bridge_obj()->scrollToBaseID = scrollTo;
    MAPROOM_ASHDEEP::Show();
    ASSERT_TRUE(loaded());
  }
};

TEST_F(RealmMapRoomTest, TheMapButtonOpensTheRealmsWindowWhichMovesUpOnceTheBoardLoads) {
  GLOBAL::_otherStats() = Json::object();
  GLOBAL::ShowMap();
  ASSERT_TRUE(MAPROOM_ASHDEEP::_open());
  const auto w = window();
  ASSERT_TRUE(w);
  // This and the checks down to the wait must come before loaded(), because the end of loading
  // moves the window to another layer.
  EXPECT_TRUE(holds(GLOBAL::_layerTop(), w)) << "on the top layer while the board loads";
  EXPECT_EQ(windowBlockers(), 1);
  EXPECT_EQ(played("click1"), 1);
  EXPECT_EQ((Point{w->x(), w->y()}), (Point{20, 20}));

  // The window keeps the facade's record, which names this facade and its window.
  const auto bridge = MAPROOM_ASHDEEP::bridge_obj();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(MapRoom::BRIDGE(), bridge);
  EXPECT_EQ(bridge->MAPROOM.name, "MAPROOM_ASHDEEP");
  EXPECT_EQ(bridge->MAPROOM._mc(), w);
  EXPECT_TRUE(bridge->MAPROOM._open());
  EXPECT_EQ(bridge->_lastView, 0);
  EXPECT_EQ(bridge->_lastSort, 3) << "nothing stored: column 3";
  EXPECT_EQ(bridge->_lastSortReversed, 0);
  EXPECT_EQ(w->lv->_BRIDGE(), bridge);
  EXPECT_EQ(w->players->_playersLimit, PlayerLayer::kPlayersLimit);

  ASSERT_TRUE(loaded());
  EXPECT_TRUE(holds(GLOBAL::_layerWindows(), w)) << "on the windows layer once ready";
  EXPECT_FALSE(holds(GLOBAL::_layerTop(), w));
  EXPECT_EQ(MapRoom::currentView(), w->mv);
  EXPECT_EQ(played("click1"), 1) << "no click for the first view";
  EXPECT_EQ(w->mvBtn()->labelField()->text(), test::english("map_map_btn"));
  EXPECT_EQ(w->lvBtn()->labelField()->text(), test::english("map_list_btn"));
  EXPECT_TRUE(w->mvBtn()->Highlight());
  EXPECT_FALSE(w->lvBtn()->Highlight());
  // One opening sends one request, and its type asks for the realm's neighbours instead of the
  // surface list.
  const Json asked = posted("qf/neighbours/get");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["type"], "ashdeep");
  EXPECT_FALSE(w->players->basesForeign.empty());
  keepShot("realm-maproom-map");

  // Pressing the list button shows the list, clicks, highlights it and stores the choice.
  w->lvBtn()->dispatchEvent(Event(events::kMouseDown));
  EXPECT_EQ(MapRoom::currentView(), w->lv);
  // One click from opening the map plus one from the list button makes 2.
  EXPECT_EQ(played("click1"), 2);
  EXPECT_TRUE(w->lvBtn()->Highlight());
  EXPECT_FALSE(w->mvBtn()->Highlight());
  // In this stat 1 stands for the list and 0 for the map.
  EXPECT_EQ(GLOBAL::_otherStats()["mrlv"], 1);
  EXPECT_EQ(MAPROOM_ASHDEEP::_lastView(), 1);
  // The last child is drawn in front, so the button layer must hold index numChildren - 1 even
  // after the views are switched, or the new view could cover the buttons.
  EXPECT_EQ(w->getChildIndex(MapRoom::top().get()), w->numChildren() - 1) << "the buttons stay on top";
}

// The board is seen through its 700 by 385 view: the frame holds that view and no more, so no
// empty band stands below or beside the board, and the frame's close box closes the map.
TEST_F(RealmMapRoomTest, TheFrameHoldsTheBoardWithNoEmptyBandAndItsCloseBoxCloses) {
  openWith(Json::object(), 205);
  const auto w = window();
  ASSERT_TRUE(w);
  ASSERT_EQ(MapRoom::currentView(), w->mv);
  // Positions are measured only once the animations have ended, so that the bounds are those of
  // the window at rest.
  finishAnimations();
  test::ScreenPlayer player(stage);
  const auto border = w->child<frame>("mcFrame");
  const Rect drawn = border->getBounds(stage.get());
  EXPECT_GE(drawn.x, 0);
  EXPECT_GE(drawn.y, 0);
  EXPECT_LE(drawn.right(), stage->stageWidth());
  EXPECT_LE(drawn.bottom(), stage->stageHeight());
  // The layout rectangle is in the window's coordinates. Its corners are converted to the stage so
  // they can be compared with the mask's bounds, which are taken on the stage directly.
  const Rect inside = border->layoutRect();
  const Point topLeft = w->localToGlobal(Point{inside.x, inside.y});
  const Point bottomRight = w->localToGlobal(Point{inside.right(), inside.bottom()});
  // The mask is measured instead of the map view, since it marks the part of the board that can be
  // seen.
  const Rect board = w->mv->child<DisplayObject>("mask_mc")->getBounds(stage.get());
  EXPECT_LE(board.right(), bottomRight.x);
  EXPECT_LE(board.bottom(), bottomRight.y);
  // Together with the checks above, this allows a gap of 0 to 20 between the board and the frame's
  // inner edge.
  EXPECT_LE(bottomRight.x - board.right(), 20) << "the board reaches the frame's right side";
  EXPECT_LE(bottomRight.y - board.bottom(), 20) << "and its bottom: no empty band under the board";
  // Halfway across and 15 above the inner bottom edge, which is where an empty band under the
  // board would lie. The map view itself must be what a press reaches there.
  const Point nearBottom{(topLeft.x + bottomRight.x) / 2, bottomRight.y - 15};
  EXPECT_TRUE(player.reachesAt(*w->mv, nearBottom)) << player.describe(player.topAt(nearBottom));
  keepShot("realm-maproom-board-fills-its-frame");

  const auto close = border->closeHolder();
  ASSERT_TRUE(close);
  ASSERT_TRUE(player.press(*close)) << player.whyNotReached(*close);
  EXPECT_FALSE(MAPROOM_ASHDEEP::_open()) << "the close box closes the map";
}

// The list opens first only if it is stored, the stage is above 130 and there is no base to scroll
// to. With mrlv 1, stage 131 gives the list and stage 130 the map.
TEST_F(RealmMapRoomTest, TheFirstViewFollowsTheStoredViewTheTutorialAndTheBaseToScrollTo) {
  struct Case {
    const char* name;
    Json stats;
    int stage;
    std::int64_t scrollTo;
    bool list;
  } cases[] = {
      {"nothing stored", Json::object(), 205, 0, false},
      {"the list stored", Json{{"mrlv", 1}}, 205, 0, true},
      {"the map stored", Json{{"mrlv", 0}}, 205, 0, false},
      {"the list stored, stage 131", Json{{"mrlv", 1}}, 131, 0, true},
      {"the list stored, stage 130", Json{{"mrlv", 1}}, 130, 0, false},
      {"the list stored, a base to scroll to", Json{{"mrlv", 1}}, 205, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table's scrollTo is only a yes or no, because the player's id is not a constant. A 1
    // becomes me.id here.
    const std::int64_t scrollTo = c.scrollTo ? me.id : 0;
    openWith(c.stats, c.stage, scrollTo);
    ASSERT_TRUE(window());
    // The two views have different pointer types, so both are converted to the common display
    // object pointer for the conditional to compile.
    EXPECT_EQ(MapRoom::currentView(), c.list ? DisplayObjectPtr(window()->lv) : DisplayObjectPtr(window()->mv));
    // The view shown overwrites the stored choice: in the last two cases mrlv starts at 1 and ends
    // at 0.
    EXPECT_EQ(GLOBAL::StatGet("mrlv"), c.list ? 1 : 0) << "the view shown is stored";
    MAPROOM_ASHDEEP::Hide();
  }
}

// The limit lies one stage below the one for the first view: stage 129 has the reduced board,
// while stage 130 already has the full board but still opens on the map.
TEST_F(RealmMapRoomTest, EarlyInTheTutorialTheBoardHoldsOneTribeAndNoPlayers) {
  struct Case {
    int stage;
    bool reduced;
  } cases[] = {{129, true}, {130, false}, {131, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    openWith(Json::object(), c.stage);
    // This reference points into the window, which drops its player layer on closing, so it must
    // not be used after Hide.
    const auto& board = window()->players;
    EXPECT_EQ(board->_playersLimit, c.reduced ? 0 : PlayerLayer::kPlayersLimit);
    EXPECT_EQ(board->_wmbToDisplay, c.reduced ? 1 : PlayerLayer::kTribesToDisplay);
    EXPECT_EQ(board->basesForeign.empty(), c.reduced);
    // An upper bound only, as fewer tribes than the limit may be on the board.
    EXPECT_LE(board->basesWM.size(), c.reduced ? 1u : static_cast<std::size_t>(PlayerLayer::kTribesToDisplay));
    MAPROOM_ASHDEEP::Hide();
  }
}

TEST_F(RealmMapRoomTest, ClosingFromEitherSideDoesEachSidesWorkOnce) {
  struct Case {
    const char* name;
    std::function<void(MapRoom&)> close;
  } cases[] = {
      {"the facade", [](MapRoom&) { MAPROOM_ASHDEEP::Hide(); }},
      {"the window", [](MapRoom& w) { w.Hide(); }},
      {"the frame's close button",
       [](MapRoom& w) {
         // An ASSERT inside this lambda ends only the lambda. The checks after c.close would still
         // run and fail on a map that is still open.
         auto f = w.child<frame>("mcFrame");
         ASSERT_TRUE(f->closeHolder());
         f->BtnClose();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openWith(Json::object(), 205);
    // This copy of the pointer keeps the window alive after the facade lets go of it, so its
    // parent and layers can still be checked.
    const auto w = window();
    ASSERT_TRUE(w);
    // Without this, the "close" of the previous case would be counted again and the exact count of
    // 1 would fail from the second case on.
    SOUNDS::state().concurrent.clear();
    c.close(*w);
    EXPECT_FALSE(MAPROOM_ASHDEEP::_open());
    EXPECT_FALSE(MAPROOM_ASHDEEP::_mc());
    EXPECT_EQ(MAPROOM_ASHDEEP::loadState(), 0);
    EXPECT_EQ(windowBlockers(), 0);
    EXPECT_TRUE(GLOBAL::_blockerList().empty());
    EXPECT_EQ(played("close"), 1);
    EXPECT_FALSE(w->parent());
    EXPECT_FALSE(MapRoom::BRIDGE());
    EXPECT_FALSE(w->players);
    EXPECT_FALSE(MapView::existing()) << "the map view is cleared";
    EXPECT_TRUE(Obstruction::Obstructions().empty());
    // Either side closing again finds nothing to do.
    MAPROOM_ASHDEEP::Hide();
    w->Hide();
    EXPECT_EQ(played("close"), 1);
  }
}

TEST_F(RealmMapRoomTest, AYardLoadWhileTheBoardLoadsClosesTheMapForGood) {
  test::DevServer::Fault slow;
  // The delay must outlast the polling below, about 30 times 5 ms or 150 ms, so that the request
  // is sent but still unanswered when the yard load begins.
  slow.latencyMs = 600;
  server.inject("qf/neighbours/get", slow);
  GLOBAL::ShowMap();
  const auto w = window();
  ASSERT_TRUE(w && holds(GLOBAL::_layerTop(), w));
  for (int i = 0; i < 30; ++i) GameContext::current().http().poll(std::chrono::milliseconds(5));  // on the wire
  BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
  EXPECT_FALSE(MAPROOM_ASHDEEP::_open());
  EXPECT_FALSE(w->parent());
  EXPECT_FALSE(holds(GLOBAL::_layerTop(), w));
  EXPECT_EQ(windowBlockers(), 0);
  EXPECT_EQ(played("close"), 1);
  // The board's late reply moves nothing back up.
  ASSERT_TRUE(waitFor([&] { return posted("qf/neighbours/get").size() == 1; }));
  // The wait above shows that the request was made. Settling then lets the delayed reply come in,
  // so the checks below cover what happens after it.
  ASSERT_TRUE(settle());
  EXPECT_EQ(MAPROOM_ASHDEEP::loadState(), 0);
  EXPECT_FALSE(w->parent());
  EXPECT_FALSE(MAPROOM_ASHDEEP::_mc());
}

// Each case has one obstacle: the first has the flag on but the wrong mode, the second the right
// mode but the flag off. Only the second tells the player why.
TEST_F(RealmMapRoomTest, ASwitchedOffMapOrOneWithoutARecordOpensNothing) {
  struct Case {
    const char* name;
    const char* mode;
    int flag;
    std::vector<std::string> messages;
  } cases[] = {
      // In this order: the message boxes shown add up.
      {"outside build mode", "view", 1, {}},
      {"maps switched off", "build", 0, {test::english("map_msg_disabled")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is dropped before each attempt, so nothing set up earlier can stand in for it.
    MAPROOM_ASHDEEP::bridge_obj().reset();
    GLOBAL::setMode(c.mode);
    GLOBAL::_flags() = Json{{"maproom", c.flag}};
    GLOBAL::ShowMap();
    EXPECT_FALSE(MAPROOM_ASHDEEP::_open());
    EXPECT_FALSE(MAPROOM_ASHDEEP::_mc());
    EXPECT_EQ(windowBlockers(), 0);
    EXPECT_EQ(played("click1"), 0);
    EXPECT_EQ(test::messageBoxTexts(), c.messages);
  }
  // A request might go out only after ShowMap returns, so pending work is finished before checking
  // that none was made.
  ASSERT_TRUE(settle());
  EXPECT_TRUE(posted("qf/neighbours/get").empty());
}

TEST_F(RealmMapRoomTest, TheShareWindowsOfAnAcceptedAndARejectedTruce) {
  struct Case {
    const char* art;
    std::function<void()> open;
    std::string title;
    // The three icons show consecutive frames from this one: 4, 5, 6 for an accepted truce and 1,
    // 2, 3 for a rejected one.
    int firstFrame;
    Json feed;
  } cases[] = {
      {"popup_truce_accept", [] { MAPROOM_ASHDEEP::TruceAccepted("Ash"); }, test::english("popup_desc_truceaccept"), 4,
       Json::array({"Truce", test::english("map_truceaccept_streamtitle", {{"v1", "Ash"}}),
                    test::english("map_truceaccept_streambody"), "truceaccept2.png", 0})},
      {"popup_truce_sent", [] { MAPROOM_ASHDEEP::TruceRejected("Ash"); }, test::english("popup_desc_trucesent"), 1,
       Json::array({"Truce", test::english("map_trucerejected_streamtitle", {{"v1", "Ash"}}),
                    test::english("map_trucerejected_streambody"), "taunt2.png", 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    // feeds() is compared as a whole list, so the calls of the previous case have to go first.
    page->clearCalls();
    c.open();
    auto w = shown();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->artName(), c.art);
    EXPECT_EQ(w->child<TextField>("tTitle")->text(), c.title);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(w->child<Clip>("mcIcon" + std::to_string(i))->currentFrame(), c.firstFrame + i - 1);
    // The chosen icon decides the picture in the feed: the second one gives "truceaccept2.png" or
    // "taunt2.png".
    click(*w->child<Clip>("mcIcon2"));
    click(*w->child<Button>("bShare"));
    EXPECT_EQ(feeds(), std::vector<Json>{c.feed});
  }
}

TEST_F(RealmMapRoomTest, TheSettersStoreTheFieldAndItsStat) {
  struct Case {
    const char* stat;
    std::function<void(int)> set;
    std::function<int()> field;
  } cases[] = {
      {"mrlv", [](int n) { MAPROOM_ASHDEEP::setLastView(n); }, [] { return MAPROOM_ASHDEEP::_lastView(); }},
      {"mrls", [](int n) { MAPROOM_ASHDEEP::setLastSort(n); }, [] { return MAPROOM_ASHDEEP::_lastSort(); }},
      {"mrlsr", [](int n) { MAPROOM_ASHDEEP::setLastSortReversed(n); },
       [] { return MAPROOM_ASHDEEP::_lastSortReversed(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stat);
    // Taken anew for each case, since each setter raises the save counter by one.
    const auto saves = BASE::_saveCounterA();
    c.set(1);
    EXPECT_EQ(c.field(), 1);
    EXPECT_EQ(GLOBAL::_otherStats()[c.stat], 1);
    EXPECT_EQ(BASE::_saveCounterA(), saves + 1) << "a change is saved";
  }
  // Stored stats come back at the next opening, into the record.
  GLOBAL::_otherStats() = Json{{"mrlv", 0}, {"mrls", 2}, {"mrlsr", 1}};
  // A value unlike the stored 2, so that the 2 expected below can only have come from the stats.
  MAPROOM_ASHDEEP::_lastSort() = 3;
  MAPROOM_ASHDEEP::Setup();
  MAPROOM_ASHDEEP::Show();
  const auto bridge = MAPROOM_ASHDEEP::bridge_obj();
  EXPECT_EQ(bridge->_lastSort, 2);
  EXPECT_EQ(bridge->_lastSortReversed, 1);
  // The loop above left the field at 1, so this 0 shows that the stored stat replaced it.
  EXPECT_EQ(bridge->_lastView, 0);
  // The record's own setters reach this facade.
  bridge->setVisitingFriend(true);
  // Read from the facade, not the record, to show that the setter's change arrives on this side.
  EXPECT_TRUE(MAPROOM_ASHDEEP::_visitingFriend());
}

}  // namespace
}  // namespace qf::maproom_ashdeep
