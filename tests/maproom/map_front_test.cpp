// The first-generation map's front against the devserver: the map button's opening of its
// view through the bridge record, the refusals, the remembered view, closing while the view
// loads, and the truce request with its share windows; the windows drawn headless.
#include "map_front_fixture.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using maptest::MapFrontTest;
using Json = value::Json;
using clips::LibraryClip;

TEST_F(MapFrontTest, TheMapButtonOpensAWorkingRoomsViewWhichMovesUpOnceItsNeighboursArrive) {
  mapRoom(true);
  // In play the room's own tick raises this flag. No building ticks here, so the test raises it.
  MAPROOM::initMaproomSetup() = true;
  // Raised so that the opening can be seen to clear it.
  MAPROOM::_visitingFriend() = true;
  GLOBAL::ShowMap();
  // Set-up leaves the room's ready flag, so the button opens the map.
  EXPECT_TRUE(MAPROOM::initMaproomSetup());
  EXPECT_FALSE(MAPROOM::_visitingFriend());
  ASSERT_TRUE(MAPROOM::_open());
  // A copy of the pointer keeps the view alive after closing, so its parent can still be checked
  // at the end.
  const auto view = MAPROOM::_mc();
  ASSERT_TRUE(view);
  EXPECT_TRUE(holds(GLOBAL::_layerTop(), view)) << "on the top layer while it loads";
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  // The blocker goes straight to the windows layer, although the view itself is still on the top
  // layer.
  EXPECT_EQ(windowBlockers(), 1);

  // The view got the front's record and reaches the game through it.
  const MapRoomBridge& bridge = *maproom::MapRoom::BRIDGE();
  // Compared by address: the view must hold the very record the front made, not a copy, or changes
  // made through one would not reach the other.
  EXPECT_EQ(&bridge, MAPROOM::bridge_obj().get());
  EXPECT_EQ(bridge.playerBaseID, 77);
  EXPECT_EQ(bridge.playerBaseSeed, 1234);
  EXPECT_EQ(bridge._playerName, "Mara");
  EXPECT_EQ(bridge.GLOBAL._apiURL(), server.apiUrl());
  EXPECT_EQ(bridge.Timestamp(), 5000);
  EXPECT_TRUE(bridge.MAPROOM._open());
  EXPECT_EQ(bridge.scrollToBaseID, 0);

  // State 2 is reached once the neighbours have arrived, and by then the view has changed layers.
  ASSERT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
  EXPECT_TRUE(holds(GLOBAL::_layerWindows(), view)) << "on the windows layer once ready";
  EXPECT_FALSE(holds(GLOBAL::_layerTop(), view));
  EXPECT_EQ(maproom::MapRoom::currentView(), view->mv);
  EXPECT_EQ(posted("qf/neighbours/get"), Json::parse(R"([{"baseid":"0"}])"));

  // The front ticks the view each frame; it asks again only after its refetch time.
  MAPROOM::Tick();
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("qf/neighbours/get").size(), 1u);
  // The refetch time may be lengthened by a jitter, so the clock moves past the sum of both plus
  // one second. The request is then due whatever jitter was drawn.
  GLOBAL::t() += maproom::PlayerLayer::kRefetchAfter + maproom::PlayerLayer::kMergeJitter + 1;
  MAPROOM::Tick();
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted("qf/neighbours/get").size(), 2u);

  MAPROOM::Hide();
  EXPECT_FALSE(MAPROOM::_open());
  EXPECT_FALSE(view->parent());
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
  EXPECT_EQ(MAPROOM::loadState(), 0);
}

// Each refusal is set up so that its own reason decides. The switched-off case has a working,
// ready room, and the last two build-mode cases differ in the ready flag alone: without it the
// room is still being set up, with it the room is damaged. Visiting is refused without a message.
TEST_F(MapFrontTest, EveryOtherRoadIsAMessageAndOpensNothing) {
  struct Case {
    const char* name;
    const char* mode;
    bool flag, room, works, ready;
    std::string message;  // "" : none
  } cases[] = {
      {"maps switched off", "build", false, true, true, true, test::english("map_msg_disabled")},
      {"no map room", "build", true, false, false, false, test::english("map_msg_notbuilt")},
      {"a room that never worked", "build", true, true, false, false, test::english("newmap_init_setup")},
      {"a room damaged since", "build", true, true, false, true, test::english("map_msg_damaged")},
      {"visiting", "view", true, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Message boxes of the round before are removed, since their texts would be counted again
    // below.
    GLOBAL::_layerTop()->removeChildren();
    GLOBAL::setMode(c.mode);
    GLOBAL::_flags() = Json{{"maproom", c.flag ? 1 : 0}};
    // Cleared first because the room of an earlier round would otherwise still be found in the
    // case that has none.
    GLOBAL::_bMap() = nullptr;
    if (c.room) mapRoom(c.works);
    MAPROOM::initMaproomSetup() = c.ready;
    // Planted again in each round. No reversed flag is given, so that one has to come back as 0.
    GLOBAL::_otherStats() = Json{{"mrlv", 1}, {"mrls", 5}};
    // The visiting case relies on a record made by the build-mode cases before it, so it has to
    // stay behind them in the table.
    const auto bridgeBefore = MAPROOM::bridge_obj();
    MAPROOM::Setup();
    MAPROOM::Show();
    if (std::string(c.mode) != "build") {
      EXPECT_EQ(MAPROOM::bridge_obj(), bridgeBefore) << "only build mode makes a new record";
      ASSERT_TRUE(bridgeBefore);
      EXPECT_EQ(bridgeBefore->_lastView, 1) << "the remembered values still go into it";
    }
    EXPECT_FALSE(MAPROOM::_open());
    EXPECT_FALSE(MAPROOM::_mc());
    // The refusals do put up blockers, but message boxes place theirs on the top layer, which this
    // count leaves out.
    EXPECT_EQ(windowBlockers(), 0);
    const auto texts = test::messageBoxTexts();
    EXPECT_EQ(texts, !c.message.empty() ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The remembered view and sort are restored on every road.
    EXPECT_EQ(MAPROOM::_lastView(), 1);
    EXPECT_EQ(MAPROOM::_lastSort(), 5);
    EXPECT_EQ(MAPROOM::_lastSortReversed(), 0);
  }
  // The requests are checked once for all rounds: none of the refusals may have asked for
  // neighbours.
  ASSERT_TRUE(settle());
  EXPECT_TRUE(posted("qf/neighbours/get").empty());
}

TEST_F(MapFrontTest, ARememberedListViewOpensTheListAndZeroForgetsIt) {
  mapRoom(true);
  MAPROOM::initMaproomSetup() = true;
  // Saves are compared with the count before the change, since set-up may already have moved it.
  const auto saves = BASE::_saveCounterA();
  MAPROOM::setLastView(1);
  EXPECT_EQ(GLOBAL::_otherStats()["mrlv"], 1);
  EXPECT_EQ(BASE::_saveCounterA(), saves + 1) << "a change is saved";
  MAPROOM::_lastView() = 0;  // the stat, not the field, is what the next opening reads
  GLOBAL::ShowMap();
  ASSERT_TRUE(MAPROOM::_mc());
  EXPECT_EQ(MAPROOM::bridge_obj()->_lastView, 1);
  ASSERT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
  // The remembered 1 selects the list; without a remembered value the map is shown, as the end of
  // this test checks.
  EXPECT_EQ(maproom::MapRoom::currentView(), MAPROOM::_mc()->lv);

  // The view sets it back through the bridge: the stat goes and the save no longer has it.
  MAPROOM::bridge_obj()->setLastView(0);
  EXPECT_EQ(MAPROOM::_lastView(), 0);
  EXPECT_FALSE(GLOBAL::_otherStats().contains("mrlv"));
  // Without this flag the test would pass even if the save had no stats entry, because the check
  // inside the loop would never run.
  bool sawStats = false;
  for (const auto& [name, value] : BASE::BuildSaveRecord())
    if (name == "stats") {
      sawStats = true;
      // The entry may hold the stats as encoded text or as an object; both forms are brought to an
      // object before the look inside.
      const Json stats = value.is_string() ? JSON::decode(value.get<std::string>()) : value;
      EXPECT_FALSE(stats["other"].contains("mrlv")) << stats.dump();
    }
  EXPECT_TRUE(sawStats);
  MAPROOM::Hide();
  GLOBAL::ShowMap();
  ASSERT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
  EXPECT_EQ(maproom::MapRoom::currentView(), MAPROOM::_mc()->mv);
}

TEST_F(MapFrontTest, ClosingWhileTheViewLoadsTakesItDownForGood) {
  test::DevServer::Fault slow;
  // The delay must outlast the polling before the close. Thirty polls of 5 ms come to 150 ms, well
  // short of 600, so the map closes with the reply still to come.
  slow.latencyMs = 600;
  server.inject("qf/neighbours/get", slow);
  mapRoom(true);
  MAPROOM::initMaproomSetup() = true;
  GLOBAL::ShowMap();
  const auto view = MAPROOM::_mc();
  ASSERT_TRUE(view && holds(GLOBAL::_layerTop(), view));
  for (int i = 0; i < 30; ++i) GameContext::current().http().poll(std::chrono::milliseconds(5));  // on the wire
  MAPROOM::Hide();
  EXPECT_FALSE(MAPROOM::_open());
  EXPECT_FALSE(view->parent());
  EXPECT_FALSE(maproom::MapRoom::BRIDGE()) << "told to close";
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
  // The reply still comes, and nothing comes back with it.
  ASSERT_TRUE(waitFor([&] { return posted("qf/neighbours/get").size() == 1; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(MAPROOM::loadState(), 0);
  EXPECT_FALSE(maproom::MapRoom::currentView());
  EXPECT_FALSE(view->parent());
  EXPECT_FALSE(MAPROOM::_mc());
}

// Here the close starts in the view and not in the front. Both sides take part in closing, so this
// checks that the blocker and the view are gone after one pass.
TEST_F(MapFrontTest, TheViewStartingTheCloseClosesTheMapOnce) {
  mapRoom(true);
  MAPROOM::initMaproomSetup() = true;
  GLOBAL::ShowMap();
  ASSERT_TRUE(waitFor([] { return MAPROOM::loadState() == 2; }));
  const auto view = MAPROOM::_mc();
  view->Hide();
  EXPECT_FALSE(MAPROOM::_open());
  EXPECT_FALSE(view->parent());
  EXPECT_FALSE(MAPROOM::_mc());
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
  EXPECT_EQ(MAPROOM::loadState(), 0);
  // A later close finds the map closed.
  MAPROOM::Hide();
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
}

TEST_F(MapFrontTest, ATruceRequestCarriesTheYardTheFourteenDaysAndTheMessageAndIsThenShared) {
  const auto ash = server.addPlayer("Ash");
  // The name contains a "<" on purpose. The window must show it as plain text and not treat it as
  // markup.
  MAPROOM::RequestTruce("Ash <3", ash.id);
  auto w = shown();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->artName(), "popup_truce");
  EXPECT_EQ(w->child<TextField>("tA")->text(), test::english("map_trucerequest") + " Ash <3.");
  EXPECT_EQ(w->child<TextField>("tB")->text(), test::english("map_trucerequest_desc"));
  EXPECT_EQ(w->child<Button>("bSend")->labelField()->text(), test::english("map_trucereq_btn"));
  EXPECT_EQ(w->child<TextField>("bMessage")->text(), "");
  w->child<TextField>("bMessage")->setText("Let us grow in peace");
  keepShot("truce-request");
  click(*w->child<Button>("bSend"));
  // The request window has closed by now, but w still holds it, so its button can be pressed
  // again.
  click(*w->child<Button>("bSend"));  // a second press sends nothing more
  EXPECT_NE(shown(), w) << "the request window closes";
  // No poll has run since the press, so the answer cannot have been handled yet.
  EXPECT_EQ(test::popupsOfArt("popup_truce_sent"), 0) << "not before the server's answer";
  ASSERT_TRUE(settle());
  // The duration is fourteen days in seconds: 14 * 86400 = 1209600. The list holds exactly one
  // form, which also proves that the second press sent nothing.
  EXPECT_EQ(posted("player/requesttruce"),
            (Json::array({Json{{"baseid", std::to_string(ash.id)}, {"duration", "1209600"},
                               {"message", "Let us grow in peace"}}})));
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->artName(), "popup_truce_sent");
  EXPECT_EQ(shown()->child<TextField>("tTitle")->text(), test::english("popup_desc_trucesent"));
}

TEST_F(MapFrontTest, ARefusedRequestShowsTheServersTextAndNoSharePopup) {
  const auto ash = server.addPlayer("Ash");
  struct Case {
    const char* name;
    std::int64_t baseid;
    const char* refusal;
  } cases[] = {
      {"yourself", me.id, "You cannot ask yourself for a truce"},
      {"nobody", 987654, "No such player"},
      {"again while one waits", ash.id, "A truce request is already waiting"},
  };
  // Sent ahead of the table so that the last case finds a request to Ash already waiting.
  ASSERT_EQ(raw(me, "player/requesttruce", {{"baseid", std::to_string(ash.id)}, {"duration", "1209600"}}),
            (Json{{"error", 0}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_layerTop()->removeChildren();
    // The popups start afresh in each round, so the window pressed below is the one this round
    // opened.
    POPUPS::Setup();
    MAPROOM::RequestTruce("Someone", c.baseid);
    click(*shown()->child<Button>("bSend"));
    ASSERT_TRUE(settle());
    // The refusal is shown word for word as the server sent it, in a message box and not in the
    // share window.
    EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(test::popupsOfArt("popup_truce_sent"), 0);
  }
  // A reply that is no answer is a message too.
  test::DevServer::Fault garbage;
  garbage.garbage = true;
  // One bad reply is enough, and it is used up by the press below. The raw request at the end then
  // gets a real answer.
  garbage.count = 1;
  server.inject("player/requesttruce", garbage);
  GLOBAL::_layerTop()->removeChildren();
  POPUPS::Setup();
  MAPROOM::RequestTruce("Ash", ash.id);
  click(*shown()->child<Button>("bSend"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{test::english("map_truce_failed")});
  EXPECT_EQ(test::popupsOfArt("popup_truce_sent"), 0);
  // The length is the server's: another one is refused whoever sends it.
  EXPECT_EQ(raw(me, "player/requesttruce", {{"baseid", "1"}, {"duration", "86400"}}),
            (Json{{"error", "Invalid truce duration"}}));
}

TEST_F(MapFrontTest, OnlyTheAskedPlayerAnswersAndTheTruceThenShowsOnBothSidesOfTheMap) {
  const auto ash = server.addPlayer("Ash");
  const auto third = server.addPlayer("Kit");
  // Both homes are placed on the world map first, so that each player has a cell the other can
  // look at.
  for (auto id : {me.id, ash.id}) server.control("world", {{"home", std::to_string(id)}});
  ASSERT_EQ(raw(me, "player/requesttruce", {{"baseid", std::to_string(ash.id)}, {"duration", "1209600"}}),
            (Json{{"error", 0}}));
  // The answer names the player who asked. Ash and the third player send the same fields, so the
  // token alone decides who may accept.
  const net::Pairs accept{{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"type", "truceaccept"}};
  const Json none{{"error", "No truce request to answer"}};
  EXPECT_EQ(raw(me, "player/sendmessage",
                {{"threadid", "0"}, {"targetid", std::to_string(ash.id)}, {"type", "truceaccept"}}),
            none)
      << "the asker cannot accept";
  EXPECT_EQ(raw(third, "player/sendmessage", accept), none) << "nor can a third player";
  EXPECT_EQ(raw(ash, "player/sendmessage", accept)["error"], 0);
  // Accepting uses the request up, so the same answer sent again finds nothing to accept.
  EXPECT_EQ(raw(ash, "player/sendmessage", accept), none) << "answered once";

  // Each sees the other's home cell under the truce, and its own without one.
  const auto homeOf = [&](std::int64_t id) { return server.control("world", {{"home", std::to_string(id)}})["home"]; };
  // Fetches the zone around a home as the given player sees it. Integer division finds the zone's
  // origin, for example 37 / 10 * 10 = 30, while the reply is indexed by the full map coordinates
  // as text, column first and then row.
  const auto cellOf = [&](const test::DevServer::Player& viewer, const Json& home) {
    const int x = home[0].get<int>(), y = home[1].get<int>();
    const Json area = rawAt(viewer, "/worldmapv2/getarea",
                          {{"x", std::to_string(x / 10 * 10)}, {"y", std::to_string(y / 10 * 10)},
                           {"width", "10"}, {"height", "10"}, {"sendresources", "0"}});
    return area["data"][std::to_string(x)][std::to_string(y)];
  };
  const Json ashSeen = cellOf(me, homeOf(ash.id));
  const Json meSeen = cellOf(ash, homeOf(me.id));
  // The owners are checked before the truce is compared, so a wrong cell cannot pass for a match.
  ASSERT_EQ(ashSeen["uid"], ash.id);
  ASSERT_EQ(meSeen["uid"], me.id);
  ASSERT_TRUE(ashSeen.contains("t")) << ashSeen.dump();
  // Both sides must see the same value, so the truce is one shared fact and not two separate ones.
  EXPECT_EQ(ashSeen["t"], meSeen["t"]);
  EXPECT_GT(ashSeen["t"].get<std::int64_t>(), 0);
  EXPECT_FALSE(cellOf(me, homeOf(me.id)).contains("t"));
}

TEST_F(MapFrontTest, EachShareWindowSendsThePictureChosen) {
  struct Case {
    const char* art;
    std::function<void()> open;
    std::string title, feedTitle, feedBody;
  } cases[] = {
      {"popup_truce_accept", [] { MAPROOM::TruceAccepted("Ash"); }, test::english("popup_desc_truceaccept"),
       test::english("map_truceaccept_streamtitle", {{"v1", "Ash"}}), test::english("map_truceaccept_streambody")},
      {"popup_truce_sent", [] { MAPROOM::TruceSent("Ash"); }, test::english("popup_desc_trucesent"),
       test::english("map_truceproposed_streamtitle", {{"v1", "Ash"}}), test::english("map_truceproposed_streambody")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    // Feeds are read from the page's recorded calls, so the calls of the window before are
    // cleared.
    page->clearCalls();
    c.open();
    auto w = shown();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->artName(), c.art);
    EXPECT_EQ(w->child<TextField>("tTitle")->text(), c.title);
    auto share = w->child<Button>("bShare");
    EXPECT_EQ(share->labelField()->text(), test::english("btn_share"));
    EXPECT_TRUE(share->Highlight());
    // The chosen picture is fully opaque and the other two are dimmed to 0.4, so the three values
    // together tell which one is selected.
    const auto alphas = [&] {
      std::vector<double> a;
      for (int i = 1; i <= 3; ++i) a.push_back(w->child<Clip>("mcIcon" + std::to_string(i))->alpha());
      return a;
    };
    // The icons show frames 4, 5 and 6 for pictures 1, 2 and 3.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w->child<Clip>("mcIcon" + std::to_string(i))->currentFrame(), i + 3);
    EXPECT_EQ(alphas(), (std::vector<double>{1.0, 0.4, 0.4})) << "the first picture at first";
    keepShot(std::string(c.art) + "-first");
    // The third picture is not the default, so the feed below proves that the choice is sent and
    // not a fixed picture.
    click(*w->child<Clip>("mcIcon3"));
    EXPECT_EQ(alphas(), (std::vector<double>{0.4, 0.4, 1.0}));
    keepShot(std::string(c.art) + "-third");
    click(*share);
    // Both windows share pictures from the same set, so the third choice is truceaccept3.png even
    // when a request was only sent. Comparing the whole list also shows that one press makes one
    // feed.
    EXPECT_EQ(feeds(), std::vector<Json>{Json::array({"Truce", c.feedTitle, c.feedBody, "truceaccept3.png", 0})});
    EXPECT_NE(shown(), w) << "sharing closes the window";
  }
}

}  // namespace
}  // namespace qf
