// Moving the main yard: a friend's invitation accepted for Radud or resources or declined,
// the price and the cool-down kept by the devserver, the one blocker of the acceptance on
// every road, and the flight of a destroyed main yard from the lost-main-yard popup.
#include <gtest/gtest.h>

#include "support/english.hpp"
#include "support/alliances.hpp"
#include "alliances/ALLIANCES.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/Thread.hpp"
#include "maproom_advanced/MapRoomOverlays.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "platform/text/text_field.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "world_moves_fixture.hpp"
#include "shell/TimeInText.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Enough for either price: 1,200 Radud leaves 3,800, and 10,000,000 of each resource leaves
// 10,000,000. The forged requests also compare the stored yard with this whole text, so a change
// here shifts several expected values.
constexpr const char* kRich = R"({"credits":5000,"resources":{"r1":20000000,"r2":20000000,"r3":20000000,"r4":20000000}})";

// Fixture for moving the main yard. The devserver holds the real state (yard, outpost,
// invitation), and SetUp copies what the client needs into GLOBAL and MapRoom, so a test can
// change one side alone and see which of them stops the move. Tests drive the move through accept,
// then compare the requests sent, the server's home and the client's globals.
class RelocationTest : public test::WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
    inviter = server.addPlayer("Ivo").id;
    server.seedYard(playerId, 0, kRich);
    // The player owns an outpost on both sides, so that the tests which expect an empty outpost
    // list after a move have something to lose.
    const Json o = server.control("world", {{"outpost", std::to_string(playerId)}});
    GLOBAL::_mapOutpost() = {Point{o["x"].get<double>(), o["y"].get<double>()}};
    GLOBAL::_mapOutpostIDs() = {o["id"].get<double>()};
    invite = server.control("invitation", {{"from", std::to_string(inviter)}, {"to", std::to_string(playerId)}});
    thread = std::make_shared<Thread>();
    thread->data = Json{{"threadid", invite["threadid"]}, {"baseID", invite["baseid"]}};
    // PreAcceptInvitation is given only the container. The thread and the inviter's yard have to
    // be in MapRoom beforehand.
    MapRoom::_migrateThread() = thread;
    MapRoom::_inviteBaseID() = invite["baseid"].get<std::int64_t>();
    // Matches the server's balance. The client checks these numbers before it sends anything, so
    // with less here the request would never leave.
    GLOBAL::_credits().Set(5000);
    for (const char* r : {"r1", "r2", "r3", "r4"}) (*GLOBAL::_resources())[r].Set(20000000);
    // The mailbox's place: the windows layer, under the popups.
    container = std::make_shared<Sprite>();
    GLOBAL::_layerWindows()->addChild(container);
  }
  // The acceptance as the conversation's accept button and the offer's button make it.
  void accept(bool useRadud, const std::function<void()>& whileOffered = {}) {
    MapRoom::PreAcceptInvitation(container);
    // Runs with the offer already open, so a balance or an alliance changed here is met by the
    // button's own checks and not by those made at opening.
    if (whileOffered) whileOffered();
    const auto offer = MapRoom::_popupRelocateMe();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->parent(), container.get());
    // Pressed where the player sees the offer's button.
    const Rect r = (useRadud ? offer->bRadud() : offer->bResources())->getBounds(stage.get());
    // The click goes through the stage at the middle of the button's bounds, not straight to its
    // handler, so a button hidden under something else would fail the test.
    stage->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->injectClick(r.x + r.width / 2, r.y + r.height / 2);
    // Checked before settle: the offer closes on the press, without waiting for the server's
    // reply.
    EXPECT_EQ(offer->parent(), nullptr);
    ASSERT_TRUE(settle());
  }
  static std::size_t blockers() { return GLOBAL::_blockerList().size(); }
  // The home as the server has it, to be held against GLOBAL::_mapHome, which is only the client's
  // copy.
  Point homeOnServer() {
    const Json h = server.control("world", {{"home", std::to_string(playerId)}})["home"];
    return Point{h[0].get<double>(), h[1].get<double>()};
  }

  std::int64_t inviter = 0;
  Json invite;
  std::shared_ptr<Thread> thread;
  std::shared_ptr<Sprite> container;
};

TEST_F(RelocationTest, AnAcceptanceForRadudMovesTheHomeBesideTheInviter) {
  const Point before = GLOBAL::_mapHome();
  const std::size_t start = blockers();
  // A bookmark made before the move, so that the empty list expected afterwards shows it was
  // cleared.
  MapRoom::_currentPosition() = Point{3, 3};
  MapRoom::AddBookmark("Old place");
  accept(true);
  closeMessages();
  EXPECT_EQ(blockers(), start);
  const Json sent = forms("/base/migratetofriend");
  ASSERT_EQ(sent.size(), 1u);
  // Form fields arrive as text, which is why the ids are dumped and the price is "1200" and not a
  // number.
  EXPECT_EQ(sent[0], (Json{{"baseid", invite["baseid"].dump()}, {"threadid", invite["threadid"].dump()}, {"radud", "1200"}}));
  // The server charged its own price from its own balance.
  EXPECT_EQ(storedYard()["credits"], 3800);
  const Point moved = homeOnServer();
  EXPECT_NE(moved, before);
  EXPECT_EQ(GLOBAL::_mapHome(), moved);
  const Json at = invite["coords"];
  // Beside means at most 6 steps, counted along both axes: 3 across and 3 down from the inviter
  // still passes.
  EXPECT_LE(std::abs(moved.x - at[0].get<double>()) + std::abs(moved.y - at[1].get<double>()), 6);
  EXPECT_TRUE(GLOBAL::_mapOutpost().empty());
  EXPECT_TRUE(MapRoom::_bookmarks().empty());
  EXPECT_EQ(GLOBAL::_homeBaseID(), 0);
  EXPECT_TRUE(MapRoom::_reposition());
  // The map is not opened by the reply itself; this flag asks for it, and ShowDelayed below does
  // the opening.
  EXPECT_EQ(GLOBAL::_showMapWaiting(), 1);
  // The opening the tick makes is built around the new home.
  GLOBAL::setMode("build");
  MapRoomManager::instance().ShowDelayed();
  ASSERT_NE(MapRoom::_mc(), nullptr);
  EXPECT_EQ(MapRoom::_mc()->centre, moved);
  // The outpost is gone from the world, and the invitation is spent.
  EXPECT_EQ(server.control("world", {{"home", std::to_string(playerId)}})["home"], Json::array({moved.x, moved.y}));
  const Json again = post(GLOBAL::_baseURL() + "migratetofriend",
                          {{"baseid", invite["baseid"]}, {"threadid", invite["threadid"]}, {"radud", 1200}});
  EXPECT_TRUE(again["error"].is_string());
}

TEST_F(RelocationTest, AnAcceptedMoveWhoseCoordinatesNameNoCellOfTheMapKeepsTheHome) {
  // A usable pair is two whole numbers from 0 to 99. [0,99] sits on both limits and is taken,
  // while 100, -1, 2.5, 1e300, a lone number and a number in quotes are each refused.
  const struct {
    const char* coords;
    bool moves;
  } cases[] = {{"[37,60]", true},  {"[0,99]", true},       {"[100,5]", false}, {"[5,100]", false},
               {"[-1,5]", false},  {"[2.5,5]", false},     {"[5,1e300]", false}, {"[5]", false},
               {"[\"5\",6]", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coords);
    const Point before{11, 12};
    // Put back for every case. (11, 12) is in none of the replies, so a kept home can't be
    // mistaken for a moved one.
    GLOBAL::_mapHome() = before;
    GLOBAL::_showMapWaiting() = 0;
    test::DevServer::Fault fault;
    // The reply is made up and reports success, so the coordinates are the only thing that differs
    // between the cases.
    fault.body = std::string(R"({"error":0,"currenttime":1700000000,"coords":)") + c.coords + "}";
    fault.count = 1;
    server.inject("base/migratetofriend", fault);
    accept(true);
    closeMessages();
    const Json sent = Json::parse(c.coords);
    // The coordinates are read only for the cases that move; reading [5] or ["5",6] as two numbers
    // would break the test itself.
    const Point expected = c.moves ? Point{sent[0].get<double>(), sent[1].get<double>()} : before;
    EXPECT_EQ(GLOBAL::_mapHome(), expected);
    EXPECT_EQ(GLOBAL::_showMapWaiting(), 1) << "the move itself went through";
    // Hands the invitation and its thread to MapRoom again, since the acceptance just made used
    // them up.
    MapRoom::_Setup(GLOBAL::_mapHome(), 0, invite["baseid"].get<std::int64_t>(), false, thread);
  }
}

TEST_F(RelocationTest, ResourcesPayTenMillionOfEach) {
  accept(false);
  const Json sent = forms("/base/migratetofriend");
  ASSERT_EQ(sent.size(), 1u);
  // The four amounts travel as JSON text inside a single form field, so they are parsed before
  // comparing.
  EXPECT_EQ(Json::parse(sent[0]["resources"].get<std::string>()),
            (Json{{"r1", 10000000}, {"r2", 10000000}, {"r3", 10000000}, {"r4", 10000000}}));
  EXPECT_EQ(storedYard()["resources"], (Json{{"r1", 10000000}, {"r2", 10000000}, {"r3", 10000000}, {"r4", 10000000}}));
  EXPECT_EQ(storedYard()["credits"], 5000);
}

TEST_F(RelocationTest, EveryRoadEndsWithTheBlockerStackWhereItBegan) {
  // One row for each way an acceptance can end. before runs while the offer is open, and sends
  // tells whether a request may reach the server. The first four rows are stopped by the client;
  // the last four get as far as a request.
  const struct {
    const char* name;
    std::function<void(test::DevServer&, std::int64_t)> before;
    bool useRadud;
    bool sends;
    std::string shown;  // the last message box, "" for none
  } roads[] = {
      {"in an alliance", [](test::DevServer&, std::int64_t) { test::joinAlliance(3); }, true,
       false, test::english("msg_mustleavealliance")},
      {"no conversation", [](test::DevServer&, std::int64_t) { MapRoom::_migrateThread().reset(); }, true, false, ""},
      {"1,199 Radud", [](test::DevServer&, std::int64_t) { GLOBAL::_credits().Set(1199); }, true, false, ""},
      {"9,999,999 of one resource", [](test::DevServer&, std::int64_t) { (*GLOBAL::_resources())["r3"].Set(9999999); },
       false, false, test::english("map_rel_res")},
      {"not yet", [](test::DevServer& s, std::int64_t id) {
         // The clock is set to 100000 for each road, so a cool-down until 103600 leaves 3,600
         // seconds, the time named in the expected text.
         s.control("invitation", {{"id", std::to_string(id)}, {"cantmovetill", "103600"}});
       }, true, true, test::english("movebase_warning", {{"v1", ToTimeInText(3600)}})},
      {"refused", [](test::DevServer& s, std::int64_t id) { s.seedYard(id, 0, R"({"credits":10})"); }, true, true,
       "Not enough Radud."},
      {"the request fails", [](test::DevServer& s, std::int64_t) {
         // The connection is dropped without any reply, so the client must take down its wait box
         // and blocker on the error path too.
         test::DevServer::Fault drop;
         drop.drop = true;
         s.inject("base/migratetofriend", drop);
       }, true, true, test::english("msg_err_relocate")},
      {"moved", [](test::DevServer&, std::int64_t) {}, false, true, ""},
  };
  // A window already dimmed underneath (the mailbox's), so that a blocker taken away twice
  // shows in the count.
  GLOBAL::BlockerAdd(container);
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    server.setClock(100000);
    // Both counts are taken before the offer opens. Requests pile up over the roads, so only the
    // growth during this one tells anything.
    const std::size_t start = blockers(), sentBefore = forms("/base/migratetofriend").size();
    accept(road.useRadud, [&] { road.before(server, playerId); });
    // (A dropped connection may be tried again.)
    if (road.sends) {
      EXPECT_GT(forms("/base/migratetofriend").size(), sentBefore);
    } else {
      EXPECT_EQ(forms("/base/migratetofriend").size(), sentBefore);
    }
    // The empty case needs its own check, because every text starts with "" and the comparison
    // below would pass whatever was shown.
    if (road.shown.empty()) {
      EXPECT_EQ(lastMessage(), "");
    } else {
      // Only the beginning is compared, which lets the message carry more text after it.
      EXPECT_TRUE(lastMessage().starts_with(road.shown)) << lastMessage();
    }
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr) << "no wait box left up";
    // Too little Radud is answered with a popup of its own and not a message box, which is why
    // that road's expected message is empty.
    EXPECT_EQ(test::popupsOfArt("popup_noradud"), std::string(road.name) == "1,199 Radud" ? 1 : 0);
    closeMessages();
    EXPECT_EQ(blockers(), start);
    EXPECT_EQ(MapRoom::_popupRelocateMe(), nullptr);
    // What the road changed goes back for the next one, with a fresh invitation.
    ALLIANCES::Clear();
    // A road may have spent the invitation, so the next one gets a new thread id. The inviter's
    // yard is the same, and baseID stays.
    invite = server.control("invitation", {{"from", std::to_string(inviter)}, {"to", std::to_string(playerId)}});
    thread->data["threadid"] = invite["threadid"];
    MapRoom::_migrateThread() = thread;
    GLOBAL::_credits().Set(5000);
    (*GLOBAL::_resources())["r3"].Set(20000000);
    // Restores the balance on the server, which the refused road cut to 10 Radud and a completed
    // move reduces.
    server.seedYard(playerId, 0, kRich);
    // Lifts the cool-down; without this every road after "not yet" would be turned away for the
    // same reason.
    server.control("invitation", {{"id", std::to_string(playerId)}, {"cantmovetill", "0"}});
    server.resetInjections();
  }
}

TEST_F(RelocationTest, TheServerChargesOnlyItsOwnPrice) {
  const Json base = invite["baseid"], id = invite["threadid"];
  // Requests the game's own offer would not send, posted directly so that the client's checks play
  // no part. Each differs from a valid one in a single respect; "both prices" is refused although
  // either price alone would do.
  const struct {
    const char* name;
    URLLoaderApi::Pairs fields;
  } forged[] = {
      {"1 Radud", {{"baseid", base}, {"threadid", id}, {"radud", 1}}},
      {"resources short of the price", {{"baseid", base}, {"threadid", id},
                                        {"resources", R"({"r1":1,"r2":1,"r3":1,"r4":1})"}}},
      {"both prices", {{"baseid", base}, {"threadid", id}, {"radud", 1200},
                       {"resources", R"({"r1":10000000,"r2":10000000,"r3":10000000,"r4":10000000})"}}},
      {"no price", {{"baseid", base}, {"threadid", id}}},
      {"another thread", {{"baseid", base}, {"threadid", id.get<std::int64_t>() + 1}, {"radud", 1200}}},
      {"another yard", {{"baseid", playerId}, {"threadid", id}, {"radud", 1200}}},
  };
  const Point home = homeOnServer();
  for (const auto& f : forged) {
    SCOPED_TRACE(f.name);
    // A refusal carries its reason as text in error, where a success has the number 0.
    EXPECT_TRUE(post(GLOBAL::_baseURL() + "migratetofriend", f.fields)["error"].is_string());
  }
  // Compared once after all the requests, and as a whole yard, so that even a small charge made by
  // any of them shows.
  EXPECT_EQ(storedYard(), Json::parse(kRich));
  EXPECT_EQ(homeOnServer(), home);
}

TEST_F(RelocationTest, DecliningFromTheMailboxReopensIt) {
  // The thread is on display, as it is when the player declines from the mailbox, so its removal
  // can be seen.
  container->addChild(thread);
  MapRoom::RejectInvitation();
  // These checks come before settle: the thread is taken down, marked changed and forgotten at
  // once, and only the mailbox is checked after the reply.
  EXPECT_EQ(thread->parent(), nullptr);
  EXPECT_EQ(thread->changes, 1);
  EXPECT_EQ(MapRoom::_migrateThread(), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms("/base/rejectmigratetofriend"),
            Json::array({Json{{"baseid", invite["baseid"].dump()}, {"threadid", invite["threadid"].dump()}}}));
  EXPECT_TRUE(MAILBOX::_mc());
  // The invitation is gone on the server.
  EXPECT_TRUE(post(GLOBAL::_baseURL() + "rejectmigratetofriend",
                   {{"baseid", invite["baseid"]}, {"threadid", invite["threadid"]}})["error"]
                  .is_string());
}

TEST_F(RelocationTest, ADeclineWhoseRequestFailsSaysSoAndClosesTheWaitBox) {
  test::DevServer::Fault drop;
  drop.drop = true;
  server.inject("base/rejectmigratetofriend", drop);
  container->addChild(thread);
  MapRoom::RejectInvitation();
  // The wait box has to be seen up first, or finding none after the failure would prove nothing.
  EXPECT_NE(PLEASEWAIT::_mc(), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  EXPECT_EQ(lastMessage(), test::english("msg_err_processinginvite_short"));
}

TEST_F(RelocationTest, DecliningDuringAVisitReturnsToTheHomeYard) {
  // The invitation was being looked at on the map, opened for viewing only, so declining has a map
  // to close and a yard to go back to.
  GLOBAL::setMode("view");
  MapRoom::_Setup(Point{invite["coords"][0].get<double>(), invite["coords"][1].get<double>()}, 0,
                  invite["baseid"].get<std::int64_t>(), true, thread);
  MapRoomManager::instance().ShowDelayed(true);
  // Makes sure the map was open, so that the closed map below is the result of declining.
  ASSERT_TRUE(MapRoomManager::instance().isOpen);
  MapRoom::RejectInvitation();
  ASSERT_TRUE(waitFor([&] { return !forms("/base/load").empty(); }));
  EXPECT_FALSE(MapRoomManager::instance().isOpen);
  EXPECT_FALSE(MapRoom::_viewOnly());
  // Unlike a decline from the mailbox, this one leads home and leaves the mailbox shut.
  EXPECT_FALSE(MAILBOX::_mc());
  EXPECT_EQ(forms("/base/load").back()["baseid"], value::numberToText(GLOBAL::_homeBaseID()));
}

// Takes over the whole setup, including the one outpost, which the flight must lose.
class LostMainYardTest : public RelocationTest {};

TEST_F(LostMainYardTest, TheTextsFollowTheOutposts) {
  // None, one and several outposts each have their own text, and only the last names the number.
  // The warning appears as soon as there is one to lose.
  const struct {
    std::size_t outposts;
    std::string desc;
    bool warning;
  } cases[] = {{0, test::english("empiredestroyed1"), false},
                  {1, test::english("empiredestroyed2"), true},
                  {3, test::english("empiredestroyed3", {{"v1", "3"}}), true}};
  for (const auto& c : cases) {
    // Replaces the fixture's own outpost, so the count is exactly the case's.
    GLOBAL::_mapOutpost().assign(c.outposts, Point{1, 1});
    const auto popup = PopupLostMainBase::Create();
    EXPECT_EQ(popup->child<TextField>("tDesc")->text(), c.desc);
    EXPECT_EQ(popup->child<TextField>("tWarning")->visible(), c.warning);
    if (c.warning) EXPECT_EQ(popup->child<TextField>("tWarning")->text(), test::english("msg_moveyard_warn2"));
  }
}

TEST_F(LostMainYardTest, FleeingMovesADestroyedYardAndOpensTheMapThere) {
  // The server lets only a destroyed yard flee, so it has to be marked there before the popup
  // asks.
  server.seedYard(playerId, 0, R"({"destroyed":1})");
  const Point before = homeOnServer();
  GLOBAL::setMode("view");
  PopupLostMainBase::Queue();
  ASSERT_EQ(test::popupsOfArt(PopupLostMainBase::kArt), 1);
  std::dynamic_pointer_cast<PopupLostMainBase>(POPUPS::currentWindow())->bYes()->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([] { return MapRoomManager::instance().isOpen; }));
  // Fleeing is free and the place is the server's choice: type random, 0 Radud, and no yard named.
  EXPECT_EQ(forms("/base/migrate"), Json::array({Json{{"type", "random"}, {"baseid", "0"}, {"radud", "0"}}}));
  const Point moved = homeOnServer();
  EXPECT_NE(moved, before);
  EXPECT_EQ(GLOBAL::_mapHome(), moved);
  EXPECT_TRUE(GLOBAL::_mapOutpost().empty());
  EXPECT_EQ(MapRoom::_mc()->centre, moved);
  EXPECT_EQ(lastMessage(), test::english("empiredestroyed_newbase"));
  // A yard that still stands may not flee, nor one that just moved.
  EXPECT_TRUE(post(GLOBAL::_baseURL() + "migrate", {{"type", "random"}, {"baseid", 0}, {"radud", 0}})["error"].is_string());
  // Destroyed again, so that the recent move is the only reason left to refuse; the reply then
  // gives the time as cantMoveTill.
  server.seedYard(playerId, 0, R"({"destroyed":1})");
  EXPECT_TRUE(post(GLOBAL::_baseURL() + "migrate", {{"type", "random"}, {"baseid", 0}, {"radud", 0}}).contains("cantMoveTill"));
}

TEST_F(LostMainYardTest, ARefusedFlightHaltsTheGame) {
  PopupLostMainBase::Queue();
  // The yard seeded by SetUp is not destroyed, so the server refuses this flight.
  std::dynamic_pointer_cast<PopupLostMainBase>(POPUPS::currentWindow())->Relocate();
  ASSERT_TRUE(settle());
  // Stops here when nothing was shown, because back() on an empty list is undefined.
  ASSERT_FALSE(ERRORMESSAGE::state().shown.empty());
  EXPECT_EQ(ERRORMESSAGE::state().shown.back().message, "PopupLostMainBase.Relocate 1");
  // The client must not have taken a new home from a refused reply.
  EXPECT_EQ(homeOnServer(), GLOBAL::_mapHome());
}

}  // namespace
}  // namespace qf
