// The neighbour map opened from the map room against the devserver's neighbour list: the
// tutorial's limits and the first view, the two ways the map closes, the refetch clock, the
// failure roads, a truce asked by mail, and a neighbour's name shown as written.
#include <gtest/gtest.h>

#include "ready_to_attack.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "map_front_fixture.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/ListView.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "maproom/views/MapView.hpp"
#include "player/Player.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace neighbour_map_test {

using maptest::MapFrontTest;
using Json = value::Json;
using maproom::MapRoom;
using maproom::PlayerLayer;

TRIBES::Tribe namedTribe(int id, const char* name) {
  TRIBES::Tribe t;
  t.id = id;
  t.name = name;
  t.type = id;
  return t;
}

class NeighbourMapTest : public MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    tribes = {namedTribe(1, "Legion"), namedTribe(2, "Kozu"), namedTribe(3, "Abunakki"), namedTribe(4, "Dread")};
    // The yard's tribes by level; the yard is at 16, so level 5 is too far below.
    WMBASE::_bases() = {{101, &tribes[0], 6, 0}, {102, &tribes[1], 5, 0}, {103, &tribes[2], 7, 0},
                        {104, &tribes[3], 8, 0}};
    BASE::_baseLevel() = 16;
    mapRoom(true);
    MAPROOM::initMaproomSetup() = true;
    SOUNDS::state().concurrent.clear();
  }
  void TearDown() override {
    PlayerLayer::jitterSource() = nullptr;
    WMBASE::_bases().clear();
    MapFrontTest::TearDown();
  }
  // Opens the map and waits for its first list.
  std::shared_ptr<maproom::MapRoom> open() {
    GLOBAL::ShowMap();
    EXPECT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
    return MAPROOM::_mc();
  }
  void expectClosedOnce(const std::shared_ptr<maproom::MapRoom>& shell) {
    EXPECT_FALSE(MAPROOM::_open());
    EXPECT_FALSE(MapRoom::BRIDGE());
    EXPECT_FALSE(shell->parent());
    EXPECT_EQ(windowBlockers(), 0);
    EXPECT_EQ(played("close"), 1);
    shell->Hide();
    MAPROOM::Hide();
    EXPECT_EQ(played("close"), 1) << "a second close does nothing";
  }
  static int played(const char* sound) { return SOUNDS::state().concurrent[sound]; }
  static std::shared_ptr<maproom::ForeignBase> markerOf(const PlayerLayer& layer, std::int64_t baseid) {
    return std::dynamic_pointer_cast<maproom::ForeignBase>(layer.markerFor(baseid));
  }
  static void press(const std::shared_ptr<Button>& b) { b->dispatchEvent(Event(events::kClick)); }

  std::vector<TRIBES::Tribe> tribes;
};

TEST_F(NeighbourMapTest, TheTutorialStageSetsTheBoardsLimitsAndTheFirstView) {
  struct Case {
    int stage, lastView;
    std::size_t tribes;
    bool neighbours;
    bool listView;
    bool listButtonWorks;
  } cases[] = {
      {129, 0, 1, false, false, true},
      {109, 0, 1, false, false, false},
      {130, 1, 3, true, false, true},
      {131, 1, 3, true, true, true},
  };
  constexpr std::size_t kPlayers = 12;  // the other accounts, every one on the board
  for (std::size_t n = 0; n < kPlayers; ++n) server.addPlayer("Heath " + std::to_string(n + 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    TUTORIAL::_stage() = c.stage;
    GLOBAL::_otherStats() = Json{{"mrlv", c.lastView}};
    SOUNDS::state().concurrent.clear();
    const auto shell = open();
    ASSERT_TRUE(shell);
    const PlayerLayer& layer = *shell->players;
    EXPECT_EQ(layer.basesWM.size(), c.tribes);
    if (c.tribes == 3) {
      for (const auto& t : layer.basesWM) EXPECT_NE(t->data->baseid.Get(), 102) << "level 5 is left out";
    }
    EXPECT_EQ(layer.baseData.size(), c.tribes + (c.neighbours ? kPlayers : 0));
    EXPECT_LE(layer.basesForeign.size(), kPlayers);
    EXPECT_EQ(MapRoom::currentView(), c.listView ? DisplayObjectPtr(shell->lv) : DisplayObjectPtr(shell->mv));
    EXPECT_EQ(played("click1"), 1) << "the map button's click, none for the first view";
    if (c.listView) EXPECT_EQ(shell->lv->rows().size(), layer.baseData.size());

    shell->lvBtn()->dispatchEvent(MouseEvent(events::kMouseDown));
    EXPECT_EQ(MapRoom::currentView() == DisplayObjectPtr(shell->lv), c.listButtonWorks || c.listView);
    MAPROOM::Hide();
  }
}

TEST_F(NeighbourMapTest, ClosingThroughABaseActionLeavesNoBlockerAndPlaysCloseOnce) {
  TUTORIAL::_stage() = 200;
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  const auto shell = open();
  ASSERT_TRUE(shell);
  const auto marker = markerOf(*shell->players, ivo.id);
  ASSERT_TRUE(marker);
  press(marker->options()->helpBtn);
  expectClosedOnce(shell);
  ASSERT_TRUE(waitFor([&] { return !test::postedForms(server, "/base/load").empty(); }));
  const Json load = test::postedForms(server, "/base/load").back();
  EXPECT_EQ(load.value("type", ""), "view") << load.dump();
  EXPECT_EQ(load.value("baseid", ""), std::to_string(ivo.id)) << load.dump();
}

TEST_F(NeighbourMapTest, ClosingByAYardLoadLeavesNoBlockerAndPlaysCloseOnce) {
  TUTORIAL::_stage() = 200;
  const auto shell = open();
  ASSERT_TRUE(shell);
  BASE::LoadBase("", 0, 0, "build");
  expectClosedOnce(shell);
}

// The window on the small stage as the player meets it: the whole frame and its close box on
// the stage, the board filling the frame under the two buttons (and the list the same place),
// and a press on the close box closing the map. The picture is kept in the build's test-shots.
TEST_F(NeighbourMapTest, TheWindowStandsOnTheStageWithTheBoardFillingItAndItsCloseBoxCloses) {
  TUTORIAL::_stage() = 200;
  const auto shell = open();
  ASSERT_TRUE(shell);
  ASSERT_EQ(MapRoom::currentView(), DisplayObjectPtr(shell->mv));
  finishAnimations();
  test::ScreenPlayer player(stage);
  const double width = stage->stageWidth(), height = stage->stageHeight();
  // The frame as drawn, border and close box: the board beyond the view is masked.
  const auto border = shell->child<frame>("mcFrame");
  const Rect drawn = border->getBounds(stage.get());
  EXPECT_GE(drawn.x, 0);
  EXPECT_GE(drawn.y, 0) << "the top border is on the stage";
  EXPECT_LE(drawn.right(), width) << "the right border is on the stage";
  EXPECT_LE(drawn.bottom(), height);

  // The frame's inside, on the stage, and the board seen through the view.
  const Rect inside = border->layoutRect();
  const Point topLeft = shell->localToGlobal(Point{inside.x, inside.y});
  const Point bottomRight = shell->localToGlobal(Point{inside.right(), inside.bottom()});
  const Rect board = shell->mv->child<DisplayObject>("mask_mc")->getBounds(stage.get());
  EXPECT_GE(board.x, topLeft.x);
  EXPECT_LE(board.right(), bottomRight.x);
  EXPECT_LE(board.bottom(), bottomRight.y);
  EXPECT_LE(bottomRight.x - board.right(), 20) << "the board reaches the frame's right side";
  EXPECT_LE(bottomRight.y - board.bottom(), 20) << "and its bottom: no blank band under the map";
  // Just above the frame's bottom a press lands on the board.
  EXPECT_TRUE(player.reachesAt(*shell->mv, Point{(topLeft.x + bottomRight.x) / 2, bottomRight.y - 15}))
      << player.describe(player.topAt(Point{(topLeft.x + bottomRight.x) / 2, bottomRight.y - 15}));
  presenter->present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  EXPECT_TRUE(presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/neighbour-map-window.png"));

  // The list's page fits the same place.
  ASSERT_TRUE(player.press(*shell->lvBtn()));
  ASSERT_EQ(MapRoom::currentView(), DisplayObjectPtr(shell->lv));
  const Rect page = shell->lv->child<DisplayObject>("mask_mc")->getBounds(stage.get());
  EXPECT_LE(page.bottom(), bottomRight.y);
  EXPECT_LE(page.right(), bottomRight.x);
  ASSERT_TRUE(player.press(*shell->mvBtn()));

  const auto close = border->closeHolder();
  ASSERT_TRUE(close);
  const Rect box = close->getBounds(stage.get());
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.right(), width) << "the close box is whole on the stage";
  ASSERT_TRUE(player.press(*close)) << player.whyNotReached(*close);
  EXPECT_FALSE(MAPROOM::_open()) << "the close box closes the map";
  EXPECT_FALSE(shell->parent());
  EXPECT_EQ(windowBlockers(), 0);
}

TEST_F(NeighbourMapTest, TheNextFetchComesSixteenToTwentySecondsAfterTheLastReply) {
  TUTORIAL::_stage() = 200;
  PlayerLayer::jitterSource() = [] { return 3; };
  GLOBAL::t() = 1000;
  open();
  ASSERT_EQ(MAPROOM::_mc()->players->lastMerge(), 1003);
  for (std::int64_t t = 1000; t <= 1018; ++t) {
    GLOBAL::t() = t;
    MAPROOM::Tick();
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("qf/neighbours/get").size(), 1u);
  GLOBAL::t() = 1019;
  MAPROOM::Tick();
  MAPROOM::Tick();  // the fetch is outstanding: one request
  ASSERT_TRUE(waitFor([&] { return posted("qf/neighbours/get").size() == 2; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("qf/neighbours/get").size(), 2u);
  MAPROOM::Hide();
}

TEST_F(NeighbourMapTest, AnErrorReplyOrAFailedTransferHaltsWithItsOwnBox) {
  TUTORIAL::_stage() = 200;
  struct Case {
    const char* name;
    test::DevServer::Fault fault;
    const char* box;
  };
  test::DevServer::Fault refused;
  refused.body = R"({"error":"boom"})";
  test::DevServer::Fault dropped;
  dropped.drop = true;
  for (const Case& c : {Case{"error reply", refused, "MAPROOMPOPUP.Get 1"}, Case{"dropped", dropped, "MAPROOMPOPUP.Get 2"}}) {
    SCOPED_TRACE(c.name);
    server.resetInjections();
    server.inject("qf/neighbours/get", c.fault);
    ERRORMESSAGE::state().shown.clear();
    GLOBAL::ShowMap();
    ASSERT_TRUE(waitFor([] { return !ERRORMESSAGE::state().shown.empty(); }));
    EXPECT_EQ(ERRORMESSAGE::state().shown.front().message, c.box);
    EXPECT_NE(MAPROOM::loadState(), 2) << "never ready";
    ASSERT_TRUE(settle());
    const std::size_t asked = posted("qf/neighbours/get").size();
    GLOBAL::t() += 60;
    MAPROOM::Tick();
    ASSERT_TRUE(settle());
    EXPECT_EQ(posted("qf/neighbours/get").size(), asked) << "no refetch";
    MAPROOM::Hide();
    server.control("reset");
    GLOBAL::_halt() = false;
  }
}

TEST_F(NeighbourMapTest, ATruceAskedByMailReadsRequestedInTheNextReply) {
  TUTORIAL::_stage() = 200;
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  const auto shell = open();
  ASSERT_TRUE(shell);
  const auto record = shell->players->recordFor(ivo.id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->trucestate, "");
  const auto marker = markerOf(*shell->players, ivo.id);
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->options()->truceBtn->Enabled());

  // The mail the compose window sends for a truce.
  const Json sent = raw(me, "player/sendmessage",
                        {{"threadid", "0"}, {"targetid", std::to_string(ivo.id)}, {"targetbaseid", "0"},
                         {"type", "trucerequest"}, {"subject", "<b>Truce?</b>"}, {"message", "Peace for now"}});
  EXPECT_EQ(sent.value("error", Json(1)), 0) << sent.dump();
  shell->Get();
  ASSERT_TRUE(waitFor([&] { return record->trucestate == "requested"; }));
  EXPECT_EQ(marker->status().relation, test::english("map_status_trequested"));
  EXPECT_FALSE(marker->options()->truceBtn->Enabled());
  // Asked twice is refused by the server.
  const Json again = raw(me, "player/sendmessage", {{"targetid", std::to_string(ivo.id)}, {"type", "trucerequest"}});
  EXPECT_NE(again.value("error", Json(0)), 0);
  MAPROOM::Hide();
}

TEST_F(NeighbourMapTest, ANeighboursNameWithMarkupShowsAsWrittenInTheAttackConfirmation) {
  TUTORIAL::_stage() = 200;
  test::readyToAttack();
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(ivo.id)},
                                     {"fields", R"({"basename":"<b>x</b>&amp;'s Yard","saved":0,"attackpermitted":1})"}});
  const auto shell = open();
  ASSERT_TRUE(shell);
  const auto marker = markerOf(*shell->players, ivo.id);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->data->ownerName, "<b>x</b>&amp;");
  EXPECT_EQ(marker->look.nameText->text(), "<B>X</B>&AMP;") << "in the marker's name box as written";
  ASSERT_TRUE(marker->options()->attackBtn->Enabled());
  press(marker->options()->attackBtn);
  EXPECT_EQ(test::messageBoxTexts(),
            std::vector<std::string>{test::english("map_msg_attackconfirm", {{"v1", "<b>x</b>&amp;"}})});
  MAPROOM::Hide();
}

// A marker's options panel by the view's foot and beside the mini map, a marker added later
// over where it opens: the panel is drawn whole inside the view, over the markers and the mini
// map, each of its buttons is what the pointer reaches all over it, and the pointer on the
// panel keeps it open; its view button, pressed there, visits the yard.
TEST_F(NeighbourMapTest, AMarkersOptionsAreDrawnWholeOverTheBoardItsMarkersAndItsMiniMap) {
  TUTORIAL::_stage() = 200;
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  const test::DevServer::Player bea = server.addPlayer("Bea");
  const auto shell = open();
  ASSERT_TRUE(shell);
  finishAnimations();
  const maproom::MapView& view = *shell->mv;
  PlayerLayer& layer = *shell->players;
  const auto marker = markerOf(layer, ivo.id);
  const auto later = markerOf(layer, bea.id);
  ASSERT_TRUE(marker && later);
  const Rect seen = view.shell->mask()->getBounds(stage.get());
  const Rect mini = view.miniMap->background()->getBounds(stage.get());
  struct Spot {
    const char* name;
    Point pin;  // where the marker's pin meets the board, on the stage
  } const spots[] = {
      {"by the view's foot", {seen.x + 200, seen.bottom() - 50}},
      {"beside the mini map", {mini.x - 70, mini.y + 10}},
  };
  test::ScreenPlayer player(stage);
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.name);
    const Point pin = layer.globalToLocal(s.pin);
    marker->setPosition(pin.x, pin.y);
    ASSERT_TRUE(player.press(*marker)) << player.whyNotReached(*marker);
    ASSERT_EQ(marker->state(), maproom::BoardMarker::kDown);
    // A marker the next list adds goes on top of the layer, where the panel opened.
    later->setPosition(marker->x() + 100, marker->y() + 10);
    layer.setChildIndex(later.get(), layer.numChildren() - 1);
    finishAnimations();
    nextFrame();
    const auto& panel = marker->options();
    ASSERT_TRUE(player.draws(*panel));
    EXPECT_EQ(test::cutTexts(player, panel.get()), std::vector<std::string>{});
    for (const auto& b : {panel->attackBtn, panel->helpBtn, panel->truceBtn, panel->msgBtn}) {
      SCOPED_TRACE(b->label());
      const Rect r = b->getBounds(stage.get());
      EXPECT_TRUE(r.x >= seen.x && r.y >= seen.y && r.right() <= seen.right() && r.bottom() <= seen.bottom())
          << "cut by the view at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      for (const Point p : {Point{r.x + r.width / 2, r.y + r.height / 2}, Point{r.x + 4, r.y + 4},
                            Point{r.right() - 4, r.bottom() - 4}})
        EXPECT_TRUE(player.reachesAt(*b, p)) << "covered by " << player.describe(player.topAt(p));
    }
    // The pointer on the panel's last button: the leave poll keeps the marker open.
    ASSERT_TRUE(player.hover(*panel->msgBtn));
    pass(900);
    EXPECT_EQ(marker->state(), maproom::BoardMarker::kDown);
    if (&s != &spots[std::size(spots) - 1]) {
      player.hoverAt({seen.x + 5, seen.y + 5});
      pass(450);
      ASSERT_EQ(marker->state(), maproom::BoardMarker::kOff);
      EXPECT_FALSE(panel->onStage()) << "the panel leaves with its marker";
    }
  }
  ASSERT_TRUE(player.press(*marker->options()->helpBtn));
  EXPECT_FALSE(MAPROOM::_open());
  ASSERT_TRUE(waitFor([&] { return !test::postedForms(server, "/base/load").empty(); }));
  EXPECT_EQ(test::postedForms(server, "/base/load").back().value("type", ""), "view");
}

// While the player's own yard is protected, the attack's confirmation says how long is left
// with one space between its words.
TEST_F(NeighbourMapTest, TheAttackConfirmationWhileProtectedReadsTheTimeLeftInOneRun) {
  TUTORIAL::_stage() = 200;
  test::readyToAttack();
  const test::DevServer::Player ivo = server.addPlayer("Ivo");
  server.control("neighbourfields", {{"userid", std::to_string(me.id)},
                                     {"baseid", std::to_string(ivo.id)},
                                     {"fields", R"({"saved":0,"attackpermitted":1})"}});
  BASE::_isProtected() = GLOBAL::Timestamp() + 2 * 3600;
  const auto shell = open();
  ASSERT_TRUE(shell);
  finishAnimations();
  const auto marker = markerOf(*shell->players, ivo.id);
  ASSERT_TRUE(marker);
  const Rect seen = shell->mv->shell->mask()->getBounds(stage.get());
  const Point pin = shell->players->globalToLocal({seen.x + 150, seen.y + 80});
  marker->setPosition(pin.x, pin.y);
  test::ScreenPlayer player(stage);
  ASSERT_TRUE(player.press(*marker));
  finishAnimations();
  nextFrame();
  ASSERT_TRUE(player.press(*marker->options()->attackBtn));
  finishAnimations();
  const auto shown = player.findTextContaining("protection");
  ASSERT_TRUE(shown) << "no confirmation drawn";
  EXPECT_EQ(shown->text(), "Attacking ends your own protection (2 hrs 0 min left). Attack anyway?");
  MAPROOM::Hide();
}

}  // namespace neighbour_map_test
}  // namespace qf
