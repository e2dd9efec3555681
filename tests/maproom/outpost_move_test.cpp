// Moving the main yard onto an own outpost from its card: the price checked before anything
// is sent, the reply's roads, one move for one press, and the devserver's own price, its
// cool-down and the list of outposts that loses exactly the one moved onto.
#include <gtest/gtest.h>

#include "maproom_advanced/PopupRelocateMe.hpp"
#include "maproom_advanced/MapCellPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupInfoViewOnly.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "cell_cards_fixture.hpp"
#include "shell/TimeInText.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Exercises the paid move of a main yard onto an outpost the player already owns, first through
// the map's popups and then by posting forms straight at the devserver. The fixture gives the
// devserver and the client the same balances and the same two outposts, because the client checks
// the price against its own copy and the server against the stored yard. A client test opens an
// outpost's card, goes on to the relocation offer and presses a price button, then compares the
// sent forms, the client's globals and the messages. A successful move also closes the map and
// starts a home yard load, which some tests delay so that the client's own changes can be read
// first.
constexpr const char* kRichForOutposts = R"({"credits":5000,"resources":{"r1":40000000,"r2":40000000,"r3":40000000,"r4":40000000}})";

class OutpostMoveTest : public test::CellCardsTest {
 protected:
  // The yard is seeded before the outposts are created, and resetClient comes last because it
  // copies their places and ids out of the devserver's answers.
  void SetUp() override {
    CellCardsTest::SetUp();
    server.seedYard(playerId, 0, kRichForOutposts);
    for (int i = 0; i < 2; ++i) {
      const Json o = server.control("world", {{"outpost", std::to_string(playerId)}});
      outposts.push_back(o);
    }
    resetClient();
  }
  // The client's balances and list as a build load of the seeded yard leaves them.
  void resetClient() {
    // The two lists run in parallel: the same index in both means the same outpost, so they are
    // cleared and filled together.
    GLOBAL::_mapOutpost().clear();
    GLOBAL::_mapOutpostIDs().clear();
    for (const Json& o : outposts) {
      GLOBAL::_mapOutpost().push_back(Point{o["x"].get<double>(), o["y"].get<double>()});
      GLOBAL::_mapOutpostIDs().push_back(o["id"].get<double>());
    }
    GLOBAL::_credits().Set(5000);
    for (const char* r : {"r1", "r2", "r3", "r4"}) (*GLOBAL::_resources())[r].Set(40000000);
    // The storage limits stand above the balances and still count both outposts. The move's loss
    // of one outpost is later read from r1max.
    for (const char* r : {"r1max", "r2max", "r3max", "r4max"}) (*GLOBAL::_resources())[r].Set(50000000);
  }
  // Builds a cell from the devserver's answer for outpost i, with the real id as bid, so that a
  // move sent from its card names a yard the server knows.
  std::shared_ptr<MapRoomCell> outpostCell(std::size_t i) {
    const Json& o = outposts[i];
    return cellAt(o["x"].get<int>(), o["y"].get<int>(),
                  {{"b", 3}, {"bid", o["id"]}, {"i", 130}, {"mine", 1}, {"n", "Mara"}});
  }
  // The card's relocation button, then the offer's button.
  std::shared_ptr<PopupRelocateMe> offer(const std::shared_ptr<MapRoomCell>& cell) {
    // Needs an open map, since both popups are reached through it.
    qf::MapRoom::_mc()->ShowInfoMine(cell.get());
    qf::MapRoom::_mc()->_popupInfoMine->button("bRelocate")->dispatchEvent(Event(events::kClick));
    return qf::MapRoom::_mc()->_popupRelocateMe;
  }
  static void press(const std::shared_ptr<Button>& b) { b->dispatchEvent(Event(events::kClick)); }
  // Asks the devserver rather than GLOBAL::_mapHome, so a test can tell a move that was stored
  // from one only the client shows.
  Point homeOnServer() {
    const Json h = server.control("world", {{"home", std::to_string(playerId)}})["home"];
    return Point{h[0].get<double>(), h[1].get<double>()};
  }
  std::vector<Json> outposts;
};

TEST_F(OutpostMoveTest, TheOfferShowsTheOutpostPrice) {
  const auto popup = offer(outpostCell(0));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->parent(), qf::MapRoom::_mc()->mc.get());
  EXPECT_EQ(text(*popup, "tDescription"), test::english("msg_movetooutpost_warn"));
  EXPECT_EQ(popup->bRadud()->label(), test::english("btn_useradud", {{"v1", "1,500"}}));
  EXPECT_EQ(text(*popup, "mcResources.mcR2.tValue"), "30,000,000");
  EXPECT_FALSE(popup->path<DisplayObject>("mcResources.mcTime")->visible());
  // Each open popup holds one entry in the blocker list, so a card left open beneath the offer
  // makes two.
  EXPECT_EQ(GLOBAL::_blockerList().size(), 2u) << "the card's and the offer's";
}

TEST_F(OutpostMoveTest, PricesAndRepliesBeforeAndAfterTheMove) {
  const Point home = GLOBAL::_mapHome();
  // Of the replies with times, cantMoveTill 1000 less currenttime 400 leaves 600 seconds and stops
  // the move, while 0 lies before 400 and lets it pass.
  const struct {
    const char* name;
    std::function<void()> before;
    bool useRadud;
    std::string reply;  // the devserver's reply replaced, "" for its own
    // A form that was sent does not imply a move: the wait and the refusal reach the server and
    // still leave everything in place.
    bool sends, moves;
    std::string shown;  // the last message, "" for none
  } cases[] = {
      {"exactly 1,500 Radud", [] { GLOBAL::_credits().Set(1500); }, true, R"({"error":0})", true, true, ""},
      {"1,499 Radud", [] { GLOBAL::_credits().Set(1499); }, true, "", false, false, ""},
      {"three resources in full, one short", [] { (*GLOBAL::_resources())["r4"].Set(29999999); }, false, "", false,
       false, test::english("map_relocate_notenoughresources")},
      {"a wait of 600 seconds", [] {}, true, R"({"error":0,"cantMoveTill":1000,"currenttime":400})", true, false,
       test::english("movebase_warning", {{"v1", ToTimeInText(600)}})},
      {"a wait of 0 is none", [] {}, true, R"({"error":0,"cantMoveTill":0,"currenttime":400})", true, true, ""},
      {"no coordinates", [] {}, false, R"({"error":0})", true, true, ""},
      {"a coordinate of -1", [] {}, false, R"({"error":0,"coords":[-1,4]})", true, true, ""},
      {"refused", [] {}, true, R"({"error":"Too far"})", true, false, test::english("msg_err_relocate") + "Too far"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case did to the balances and the outpost list. It has to run before
    // c.before(), which sets the one balance the case is about.
    resetClient();
    // A case that moved has closed the map, so the next one needs it opened again.
    if (!qf::MapRoom::_mc()) openMap();
    // Sent forms pile up over the whole test, so each case compares with the count taken before
    // its own press.
    const std::size_t sentBefore = forms("/base/migrate").size();
    const int noRadud = test::popupsOfArt("popup_noradud");
    if (!c.reply.empty()) server.inject("base/migrate", {.count = 1, .body = c.reply});
    c.before();
    // Read after c.before(), so the first case starts from 1500 and must end at 0.
    const double credits = static_cast<double>(GLOBAL::_credits().Get());
    const auto popup = offer(outpostCell(1));
    ASSERT_TRUE(popup);
    // The home yard's load that follows a move waits at the devserver: what the reply
    // changed is read before that load's reply rebuilds it.
    server.inject("base/load", {.latencyMs = 2000, .count = 1});
    press(c.useRadud ? popup->bRadud() : popup->bResources());
    // Three endings to wait for: a move closes the map, a refusal by the server shows a message,
    // and a press that sends nothing has no later event, so the wait ends at once.
    ASSERT_TRUE(waitFor([&] { return c.moves ? qf::MapRoom::_mc() == nullptr : !c.sends || !lastMessage().empty(); }));
    EXPECT_EQ(forms("/base/migrate").size(), sentBefore + (c.sends ? 1 : 0));
    EXPECT_EQ(lastMessage(), c.shown);
    // Too little Radud is answered by a popup of its own and not by a message, which is why that
    // row expects an empty text.
    EXPECT_EQ(test::popupsOfArt("popup_noradud") - noRadud, std::string(c.name) == "1,499 Radud" ? 1 : 0);
    EXPECT_EQ(GLOBAL::_mapHome(), home) << "no coordinates of the reply's own";
    if (c.moves) {
      EXPECT_EQ(GLOBAL::_mapOutpost().size(), 1u);
      EXPECT_EQ(GLOBAL::_credits().Get(), c.useRadud ? credits - 1500 : credits);
      // From 50,000,000 down to 48,000,000: one outpost accounts for 2,000,000 of capacity.
      EXPECT_EQ(GLOBAL::_resources()->get("r1max"), 48000000) << "one outpost's capacity less";
      EXPECT_EQ(qf::MapRoom::_mc(), nullptr) << "the map closed for the home yard";
    } else {
      EXPECT_EQ(GLOBAL::_mapOutpost().size(), 2u);
      EXPECT_EQ(GLOBAL::_credits().Get(), credits) << "nothing charged";
    }
    // Lets the delayed yard load finish here, or it would rebuild the globals in the middle of the
    // next case.
    ASSERT_TRUE(settle());
    closeMessages();
    if (POPUPS::currentWindow()) POPUPS::Next();
    // A case without a move leaves the base/load delay unused, and it would otherwise hit a later
    // load.
    server.resetInjections();
    GLOBAL::WaitHide();
    if (qf::MapRoom::_mc()) qf::MapRoom::_mc()->HideRelocateMePopup();
    if (qf::MapRoom::_mc()) qf::MapRoom::_mc()->HideInfoMine();
  }
}

TEST_F(OutpostMoveTest, OpeningClosingAndReopeningThenOnePressSendsOneMove) {
  const auto cell = outpostCell(0);
  offer(cell);
  // Closing and reopening is the point of the test: a click handler added at each opening would
  // send the form twice on one press.
  qf::MapRoom::_mc()->HideRelocateMePopup();
  const auto popup = offer(cell);
  press(popup->bResources());
  // Waits for the traffic to end before counting, so that a late second form would be seen.
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms("/base/migrate").size(), 1u);
}

TEST_F(OutpostMoveTest, TheDevserverChargesItsPriceAndTheOutpostMovedOntoLeavesTheList) {
  const Json target = outposts[1];
  const Point onto{target["x"].get<double>(), target["y"].get<double>()};
  // The home yard's load waits at the devserver, so the list read meanwhile is the client's own.
  server.inject("base/load", {.latencyMs = 1500, .count = 1});
  // The second outpost is chosen on purpose: code that simply dropped the first entry would pass
  // with outpost 0.
  press(offer(outpostCell(1))->bResources());
  ASSERT_TRUE(waitFor([&] { return GLOBAL::_mapOutpost().size() == 1; }));
  ASSERT_EQ(GLOBAL::_mapOutpost().size(), 1u);
  EXPECT_EQ(GLOBAL::_mapOutpost()[0], (Point{outposts[0]["x"].get<double>(), outposts[0]["y"].get<double>()}))
      << "the entry at the target's place goes, not the first";
  EXPECT_EQ(GLOBAL::_mapOutpostIDs(), (hub::Reals{outposts[0]["id"].get<double>()}));
  EXPECT_EQ(GLOBAL::_mapHome(), onto);
  ASSERT_TRUE(settle());
  const Json sent = forms("/base/migrate");
  ASSERT_EQ(sent.size(), 1u);
  // The id travels as text, and the price as a JSON string inside one form field, not as a nested
  // object.
  EXPECT_EQ(sent[0], (Json{{"type", "outpost"}, {"baseid", target["id"].dump()},
                           {"resources", R"({"r1":30000000,"r2":30000000,"r3":30000000,"r4":30000000})"}}));
  // 40,000,000 less the price of 30,000,000 leaves 10,000,000 of each resource, and the credits
  // below stay at 5000 because this road costs no Radud.
  EXPECT_EQ(storedYard()["resources"], (Json{{"r1", 10000000}, {"r2", 10000000}, {"r3", 10000000}, {"r4", 10000000}}));
  EXPECT_EQ(storedYard()["credits"], 5000);
  EXPECT_EQ(homeOnServer(), onto);
  // The home build load that followed has the home on the outpost's cell, one outpost left.
  const Json loads = forms("/base/load");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(GLOBAL::_mapHome(), onto);
  ASSERT_EQ(GLOBAL::_mapOutpost().size(), 1u);
  EXPECT_EQ(GLOBAL::_mapOutpostIDs()[0], outposts[0]["id"].get<double>());
}

// Posts the forms directly, past the client's own checks, so the refusals here are the
// devserver's. Each forged row breaks one condition: the amount paid, the owner of the target or
// the kind of yard.
TEST_F(OutpostMoveTest, TheDevserverRefusesForgedMovesAndKeepsItsCoolDown) {
  const Json id = outposts[0]["id"];
  const auto other = server.addPlayer("Ola");
  const Json foreign = server.control("world", {{"outpost", std::to_string(other.id)}})["id"];
  const struct {
    const char* name;
    URLLoaderApi::Pairs fields;
  } forged[] = {
      {"1 Radud", {{"type", "outpost"}, {"baseid", id}, {"radud", 1}}},
      {"the invitation's price", {{"type", "outpost"}, {"baseid", id}, {"radud", 1200}}},
      {"resources short of the price",
       {{"type", "outpost"}, {"baseid", id}, {"resources", R"({"r1":10000000,"r2":10000000,"r3":10000000,"r4":10000000})"}}},
      {"another player's outpost", {{"type", "outpost"}, {"baseid", foreign}, {"radud", 1500}}},
      {"the main yard", {{"type", "outpost"}, {"baseid", playerId}, {"radud", 1500}}},
  };
  const Point home = homeOnServer();
  for (const auto& f : forged) {
    SCOPED_TRACE(f.name);
    // A refusal carries its reason as text, whereas an accepted request has the number 0 as its
    // error.
    EXPECT_TRUE(post(GLOBAL::_baseURL() + "migrate", f.fields)["error"].is_string());
  }
  // Compares the whole stored yard with the seed, so a partial charge by one of the five requests
  // would show.
  EXPECT_EQ(storedYard(), Json::parse(kRichForOutposts));
  EXPECT_EQ(homeOnServer(), home);
  // A move, then another within the day: refused with the time it may move again.
  server.setClock(200000);
  const Json first = post(GLOBAL::_baseURL() + "migrate", {{"type", "outpost"}, {"baseid", id}, {"radud", 1500}});
  EXPECT_EQ(first["error"], 0);
  EXPECT_EQ(first["coords"], (Json::array({outposts[0]["x"], outposts[0]["y"]})));
  const Json second =
      post(GLOBAL::_baseURL() + "migrate", {{"type", "outpost"}, {"baseid", outposts[1]["id"]}, {"radud", 1500}});
  // The cool-down is no error: the reply keeps error 0 and tells of the wait through the two
  // times.
  EXPECT_EQ(second["error"], 0);
  // 200000 plus a day of 86400 seconds gives 286400.
  EXPECT_EQ(second["cantMoveTill"], 200000 + 24 * 3600);
  EXPECT_EQ(second["currenttime"], 200000);
  // One charge of 1500 from 5000 leaves 3500; a second would have left 2000.
  EXPECT_EQ(storedYard()["credits"], 3500) << "the refused move is not charged";
}

}  // namespace
}  // namespace qf
