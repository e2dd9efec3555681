// The hex map's move of the main yard against the devserver: the friend list (one request a
// showing, a late list dropped, six rows seen at once, the world and coordinates of each
// friend), the server flag that decides the question, rows that cannot offer a move, and the
// move itself: the server's checks and cool-down, the map built anew from the header it
// answers (or the current one), the empty bookmark set saved and the home yard loaded again.
#include "maproom3/MapRoom3RelocatePopup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3FriendData.hpp"
#include "maproom3/MapRoom3RelocatePopupDisplayList.hpp"
#include "maproom3/MapRoom3RelocatePopupItemDisplay.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/core/settings.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/game_roots.hpp"
#include "support/loads_asked.hpp"
#include "support/message_boxes.hpp"
#include "support/wait_limit.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Popup = MapRoom3RelocatePopup;

// The counting and reading helpers, asked() and postedForms(), take these paths with the leading
// slash, while server.inject() is given the same paths without it.
constexpr const char* kFriendsPath = "/worldmapv3/getfriendinfo";
constexpr const char* kRelocatePath = "/worldmapv3/relocate";
constexpr const char* kBookmarksPath = "/api/v1.0.7-beta/player/savebookmarks";

// --- the friend record ---

TEST(MapRoom3FriendData, EachFieldTakesItsKeyOrItsDefault) {
  // The user id has three outcomes to tell apart: an absent key gives -1, a null or unreadable
  // value gives 0, and a value such as 2.5 or true still converts (to 2 and 1) yet leaves
  // hasUserId false. Only a whole number above zero, also when written as text like "12", sets
  // hasUserId. inWorld asks only whether both the x and y keys are there, so null coordinates
  // count and read as 0.
  const struct {
    const char* name;
    const char* entry;
    std::string socialId, friendName;
    int userId, level, world, x, y;
    bool inWorld, hasUserId;
  } cases[] = {
      {"a whole entry", R"({"fbid":"77","name":"Ada","userid":77,"level":12,"worldid":3,"x":12,"y":40})", "77", "Ada",
       77, 12, 3, 12, 40, true, true},
      {"an empty entry", "{}", "", "", -1, 0, 0, 0, 0, false, false},
      {"x without y", R"({"userid":5,"x":4})", "", "", 5, 0, 0, 4, 0, false, true},
      {"y without x", R"({"userid":5,"y":4})", "", "", 5, 0, 0, 0, 4, false, true},
      {"null coordinates are still given", R"({"userid":5,"x":null,"y":null})", "", "", 5, 0, 0, 0, 0, true, true},
      {"numbers as text", R"({"fbid":123,"userid":"12","level":"7"})", "123", "", 12, 7, 0, 0, 0, false, true},
      {"user id 0", R"({"userid":0})", "", "", 0, 0, 0, 0, 0, false, false},
      {"a negative user id", R"({"userid":-3})", "", "", -3, 0, 0, 0, 0, false, false},
      {"a fraction of a user id", R"({"userid":2.5})", "", "", 2, 0, 0, 0, 0, false, false},
      {"a user id that is no number", R"({"userid":"abc"})", "", "", 0, 0, 0, 0, 0, false, false},
      {"a user id that is a Boolean", R"({"userid":true})", "", "", 1, 0, 0, 0, 0, false, false},
      {"a null user id", R"({"userid":null})", "", "", 0, 0, 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MapRoom3FriendData f(Json::parse(c.entry));
    EXPECT_EQ(f.socialId, c.socialId);
    EXPECT_EQ(f.name, c.friendName);
    EXPECT_EQ(f.userId, c.userId);
    EXPECT_EQ(f.level, c.level);
    EXPECT_EQ(f.world, c.world);
    EXPECT_EQ(f.baseX, c.x);
    EXPECT_EQ(f.baseY, c.y);
    EXPECT_EQ(f.isInPlayersWorld, c.inWorld);
    EXPECT_EQ(f.hasUserId, c.hasUserId);
  }
}

// --- the window against the devserver ---

class RelocatePopupTest : public test::HudTest {
 protected:
  // Width and height of the square test map. Cell ids are worked out from it, so the world made in
  // SetUp and the id arithmetic in the tests must use the same value.
  static constexpr int kSide = 30;
  // The order matters: the hex world is made first, then the player is put on it and its home
  // kept, and only then does the map manager start on that world's header.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_apiURL() = server.apiUrl();
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    home = homeOf(owner.id, true);
    MapRoomManager::instance().init(true, headerUrl());
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    // With 1 the window offers a move by default; tests about other flag values replace the whole
    // flags object afterwards.
    GLOBAL::_flags() = Json{{"nwm_relocate", 1}};
    // The sink keeps a pointer to this fixture, so it has to be taken out again in TearDown before
    // the fixture is gone.
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
    test::traceLoads();
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that a line logged from then on does not write
    // into this fixture's vector.
    LOGGER::localSinks().file = nullptr;
    HudTest::TearDown();
  }
  std::string headerUrl() const { return server.baseUrl() + "worldmapv3/header.json"; }
  // The player's home cell as the devserver has it (put on the hex map first when asked).
  Json homeOf(std::int64_t id, bool onMap = false) {
    // The two branches use different controls: this one changes the server's state by placing the
    // player, the one below only asks. Tests pass true once for a player and later call without
    // it, so the answer can be compared with the home kept earlier.
    if (onMap) return server.control("hexworld", {{"id", std::to_string(id)}, {"version", "3"}})["home"];
    return server.control("relocation", {{"id", std::to_string(id)}})["home"];
  }
  // A friend of the player on the hex map, and where its home stands.
  struct Friend {
    test::DevServer::Player player;
    Json home;
  };
  // The three steps build on each other: the account is made, then given a home on the map, then
  // paired with the owner as "owner,friend". The home is a snapshot from that moment and does not
  // follow later changes made through the server's controls.
  Friend friendOnMap(const std::string& name) {
    Friend f{server.addPlayer(name), Json()};
    f.home = homeOf(f.player.id, true);
    server.control("hexworld", {{"friends", std::to_string(owner.id) + "," + std::to_string(f.player.id)}});
    return f;
  }
  // Lets replies arrive for a while.
  static void pollFor(int ms) {
    // This runs for the whole time and has no condition to end it early, which is what a check
    // needs when it claims that something does not happen.
    const auto until = qf::test::waitLimit(std::chrono::milliseconds(ms));
    while (std::chrono::steady_clock::now() < until) GameContext::current().http().poll(std::chrono::milliseconds(5));
  }
  // Shows the window and waits until the server answered its friend request.
  void showAnswered() {
    // The server's count runs on through the whole test, so a window shown several times has to
    // compare with the count from just before this showing.
    const int before = asked(server, kFriendsPath);
    popup().Show();
    ASSERT_TRUE(waitFor([&] { return asked(server, kFriendsPath) > before; }));
    // The count rises when the request reaches the server, which can be before the game has the
    // reply. The extra polling lets the reply be handled before a test looks at the window.
    pollFor(50);
  }
  // Empties the cells around a home of what stands on them.
  void clearAround(const Json& at) {
    // A home at the edge has neighbours outside the map, hence the range check. Cell ids start at
    // 1 and run row by row: on a map 30 wide, cell (2,1) is 1 * 30 + 2 + 1 = 33.
    for (const auto& [x, y] : around(at))
      if (x >= 0 && y >= 0 && x < kSide && y < kSide)
        server.control("hexworld", {{"cellid", std::to_string(y * kSide + x + 1)}, {"record", "{}"}});
  }
  static Popup& popup() { return Popup::instance(); }
  // Shows the window and waits for its list.
  void showList() {
    // Use this only when the reply holds at least one friend. An empty list never makes a display
    // list, so the wait would run out; showAnswered is the helper for that case.
    popup().Show();
    ASSERT_TRUE(waitFor([] { return popup().displayList() != nullptr; }));
  }
  // This goes through the current display list, so it may be called only while a list is shown,
  // which means after showList and before Hide.
  const std::vector<std::shared_ptr<MapRoom3RelocatePopupItemDisplay>>& rows() {
    return popup().displayList()->rows();
  }
  // The friends' list answered with these entries.
  void answerFriends(const Json& entries) {
    // The reply is made up whole, so the user ids in the entries need not belong to accounts on
    // the server.
    test::DevServer::Fault fault;
    fault.body = json::encode(Json{{"error", 0}, {"friends", entries}});
    server.inject("worldmapv3/getfriendinfo", fault);
  }
  // The event goes straight to the given object, without a pointer position, so a test can also
  // press a button that looks disabled.
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // Presses the button of the message box shown last.
  static void confirm() {
    // The loop runs on without a break, so when several boxes lie on the top layer the last child
    // wins.
    std::shared_ptr<MESSAGE> box;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) box = m;
    ASSERT_TRUE(box);
    box->Action();
  }
  // Confirms the move shown and waits until the game asked for a yard or stopped.
  void confirmMove() {
    // A move ends in one of two ways, a yard load or the error window, and the wait accepts
    // either, so callers check lastError() or the recorded loads next. Traces of an earlier move
    // in the same test would end the wait at once and must be cleared first.
    confirm();
    ASSERT_TRUE(waitFor([] { return !test::loadsAsked().empty() || !ERRORMESSAGE::state().shown.empty(); }));
  }
  Json relocationPosts() { return test::postedForms(server, kRelocatePath); }
  // An empty string means that no error window was shown, which is how the tests of a successful
  // move check it.
  std::string lastError() {
    const auto& shown = ERRORMESSAGE::state().shown;
    return shown.empty() ? "" : shown.back().message;
  }
  bool loggedLine(const std::string& part) {
    return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // The six cells around a home; odd rows sit half a cell to the right.
  static std::vector<std::pair<int, int>> around(const Json& at) {
    // For (4,3) the row is odd, so s is 1 and the rows above and below give x 4 and 5; for (4,2) s
    // is 0 and they give x 3 and 4. The result is not cut to the map, so callers that turn cells
    // into ids must check the range themselves.
    const int x = at["x"].get<int>(), y = at["y"].get<int>();
    const int s = y % 2 != 0 ? 1 : 0;
    return {{x - 1, y}, {x + 1, y}, {x - 1 + s, y - 1}, {x + s, y - 1}, {x - 1 + s, y + 1}, {x + s, y + 1}};
  }
  // True only for the six neighbours; a cell does not count as beside itself.
  static bool beside(const Json& a, const Json& b) {
    const std::vector<std::pair<int, int>> cells = around(b);
    return std::find(cells.begin(), cells.end(), std::pair{a["x"].get<int>(), a["y"].get<int>()}) != cells.end();
  }

  // Where the owner stood when SetUp ended. Tests compare it with a fresh homeOf(owner.id) to see
  // whether the server moved the yard.
  Json home;
  std::vector<std::string> logged;
};

TEST_F(RelocatePopupTest, ShowingTwiceAsksOnceAndEachFriendShowsItsWorldAndHome) {
  const Friend near = friendOnMap("Ada");
  const Friend far = friendOnMap("Bo<b>b</b>");
  // Done before the window is shown, because the list is what the server answers at that moment.
  // The friendship stays, so this friend is still listed, but with another world.
  server.control("relocation", {{"id", std::to_string(far.player.id)}, {"worldid", "4"}});
  const auto stranger = server.addPlayer("Cy");
  homeOf(stranger.id, true);  // on the map but no friend

  popup().Show();
  popup().Show();
  EXPECT_TRUE(popup().m_IsShowing);
  EXPECT_EQ(POPUPS::currentWindow(), Popup::window());
  ASSERT_TRUE(waitFor([] { return popup().displayList() != nullptr; }));
  // Counted after the list has arrived, when the first showing's request is certain to be
  // included, so exactly 1 means the second Show added none.
  EXPECT_EQ(asked(server, kFriendsPath), 1);
  ASSERT_EQ(rows().size(), 2u);
  ASSERT_EQ(popup().displayList()->parent(), popup().contentsContainer().get());

  // A friend with both coordinates gets two lines: the name, and below it the text for the same
  // world with the coordinates as "(x,y)".
  const auto& inWorld = rows()[0];
  EXPECT_EQ(inWorld->record()->userId, near.player.id);
  EXPECT_EQ(inWorld->nameText()->text(), "Ada");
  EXPECT_EQ(inWorld->levelText()->text(), "10");
  EXPECT_EQ(inWorld->worldText()->text(), test::english("mr3_relocate_main_yard_same"));
  EXPECT_EQ(inWorld->coordinatesText()->text(),
            "(" + std::to_string(near.home["x"].get<int>()) + "," + std::to_string(near.home["y"].get<int>()) + ")");
  EXPECT_TRUE(inWorld->coordinatesText()->visible());
  EXPECT_NE(inWorld->worldText()->y(), inWorld->nameText()->y());
  EXPECT_EQ(inWorld->relocateButton()->labelField()->text(), test::english("btn_moveHere"));
  EXPECT_TRUE(inWorld->relocateButton()->Enabled());

  const auto& elsewhere = rows()[1];
  // Taken as markup the name would read "Bob", so this check fails if the text field ever
  // interprets what a player typed.
  EXPECT_EQ(elsewhere->nameText()->text(), "Bo<b>b</b>") << "a name shows as typed";
  EXPECT_EQ(elsewhere->worldText()->text(), test::english("mr3_relocate_main_yard_world", {{"v1", "4"}}));
  EXPECT_FALSE(elsewhere->coordinatesText()->visible());
  EXPECT_EQ(elsewhere->worldText()->y(), elsewhere->nameText()->y()) << "the world text moves up to the name's line";
  EXPECT_EQ(popup().randomButton()->labelField()->text(), test::english("btn_random"));
}

TEST_F(RelocatePopupTest, AFriendWithoutCoordinatesShowsTheWorldOnTheNameLineEvenInThePlayersWorld) {
  // Each entry lacks one of the two coordinates. One alone does not count as a place in the
  // player's world, so both rows fall back to the numbered world text although a coordinate was
  // sent.
  answerFriends(Json::array({Json{{"fbid", "1"}, {"name", "Ada"}, {"userid", 5}, {"worldid", 1}, {"x", 3}},
                             Json{{"fbid", "2"}, {"name", "Bo"}, {"userid", 6}, {"worldid", 1}, {"y", 3}}}));
  showList();
  ASSERT_EQ(rows().size(), 2u);
  for (const auto& row : rows()) {
    EXPECT_EQ(row->worldText()->text(), test::english("mr3_relocate_main_yard_world", {{"v1", "1"}}));
    EXPECT_EQ(row->worldText()->y(), row->nameText()->y());
    EXPECT_FALSE(row->coordinatesText()->visible());
  }
}

TEST_F(RelocatePopupTest, APortraitComesFromThePictureServiceAndAFailedOneLeavesTheHolderEmpty) {
  Settings settings = GameContext::current().settings();
  // Points the portraits at the devserver, so their requests can be counted and can fail on
  // purpose. It is set before the window is shown because the rows ask for their pictures once
  // they are listed.
  settings.extra["profilePictureUrl"] = server.baseUrl() + "social/";
  GameContext::current().settings() = settings;
  const Friend ada = friendOnMap("Ada");
  // The fbid values differ from the user ids 5 and 6, so the requests checked below show that a
  // portrait is looked up by fbid.
  answerFriends(Json::array({Json{{"fbid", std::to_string(ada.player.id)}, {"name", "Ada"}, {"userid", 5}},
                             Json{{"fbid", "99999999"}, {"name", "Nobody"}, {"userid", 6}}}));
  showList();
  ASSERT_EQ(rows().size(), 2u);
  const auto& portrait = rows()[0]->portrait();
  ASSERT_TRUE(waitFor([&] { return portrait->visible(); }));
  EXPECT_EQ(portrait->parent(), rows()[0]->child<Sprite>("imageHolder").get());
  EXPECT_DOUBLE_EQ(portrait->width(), MapRoom3RelocatePopupItemDisplay::kPortraitSize);
  // Waiting for the request first gives the invisible portrait below a meaning: without it the
  // check would also pass when nothing had been asked yet.
  ASSERT_TRUE(waitFor([&] { return asked(server, "/social/99999999/picture") == 1; }));
  pollFor(50);
  EXPECT_FALSE(rows()[1]->portrait()->visible());
  // The portrait that did load was fetched by a single request.
  EXPECT_EQ(asked(server, "/social/" + std::to_string(ada.player.id) + "/picture"), 1);
}

TEST_F(RelocatePopupTest, ALateListIsDroppedAndHidingTakesTheListAway) {
  friendOnMap("Ada");
  test::DevServer::Fault slow;
  slow.latencyMs = 300;
  // Only the first request is held back, so the next showing in this test gets its answer at
  // normal speed.
  slow.count = 1;
  server.inject("worldmapv3/getfriendinfo", slow);
  popup().Show();
  pollFor(100);  // the request is at the server, which holds it
  // The window is hidden about 100 ms into the 300 ms delay, so the reply arrives when nobody is
  // waiting for it; the 600 ms of polling below covers the rest.
  popup().Hide();
  EXPECT_FALSE(popup().m_IsShowing);
  EXPECT_NE(POPUPS::currentWindow(), Popup::window());
  pollFor(600);  // well past the slow reply
  EXPECT_EQ(popup().displayList(), nullptr);
  EXPECT_EQ(popup().contentsContainer()->numChildren(), 0);

  // The next showing asks again and lists; hiding clears the rows and drops the records.
  const int before = asked(server, kFriendsPath);
  showList();
  EXPECT_EQ(asked(server, kFriendsPath), before + 1);
  // The list and a row are held here by shared pointers of their own, so the test can still look
  // into them after the window has let go of them.
  const auto list = popup().displayList();
  const auto row = rows().front();
  click(popup().child<frame>("mcFrame")->closeHolder());  // the frame's close hides it
  EXPECT_FALSE(popup().m_IsShowing);
  // A second Hide on a window already closed by its frame has to be harmless; the checks below
  // hold after both.
  popup().Hide();
  EXPECT_EQ(popup().displayList(), nullptr);
  EXPECT_EQ(popup().loadedFriendData(), nullptr);
  EXPECT_EQ(popup().contentsContainer()->numChildren(), 0);
  EXPECT_TRUE(list->rows().empty());
  EXPECT_EQ(row->record(), nullptr);
  EXPECT_EQ(row->portrait(), nullptr);
}

TEST_F(RelocatePopupTest, AnEmptyOrMissingListLeavesTheListEmptyAndTheRandomMoveOnOffer) {
  // Three ways to have no friends: an empty array, no friends key, and an error text with an
  // object where the array should be. Each has to end without a display list and without stopping
  // the random move.
  const char* replies[] = {R"({"error":0,"friends":[]})", R"({"error":0})", R"({"error":"broken","friends":{}})"};
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    test::DevServer::Fault fault;
    fault.body = reply;
    server.inject("worldmapv3/getfriendinfo", fault);
    // showList would wait here for a list that never comes, so only the answer to the request is
    // awaited.
    showAnswered();
    EXPECT_EQ(popup().displayList(), nullptr);
    click(popup().randomButton());
    EXPECT_EQ(test::messageBoxTexts().size(), 1u);
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) m->Hide();
    popup().Hide();
  }
}

TEST_F(RelocatePopupTest, SixFriendsShowWithoutScrollingAndSevenShowSixRowsAndScroll) {
  // Six is the last count that fits and seven the first that does not, so the pair pins down the
  // limit.
  for (const int count : {6, 7}) {
    SCOPED_TRACE(count);
    Json entries = Json::array();
    for (int i = 0; i < count; ++i) entries.push_back(Json{{"name", "F" + std::to_string(i)}, {"userid", 100 + i}});
    answerFriends(entries);
    showList();
    const auto& list = *popup().displayList();
    ASSERT_EQ(rows().size(), static_cast<std::size_t>(count));
    // The height is taken from a row itself, so the checks hold for any row layout; with height h
    // the third row stands at 2h and the view is 6h tall for both counts.
    const double rowHeight = rows().front()->height();
    ASSERT_GT(rowHeight, 0);
    for (int i = 0; i < count; ++i) EXPECT_DOUBLE_EQ(rows()[static_cast<std::size_t>(i)]->y(), i * rowHeight);
    EXPECT_DOUBLE_EQ(list.visibleHeight(), 6 * rowHeight);
    EXPECT_DOUBLE_EQ(list.listMask()->height(), 6 * rowHeight);
    // The bar shows only for seven rows, where one row lies outside the mask; with six the same
    // view holds them all.
    EXPECT_EQ(list.scrollBar()->visible(), count > 6);
    EXPECT_DOUBLE_EQ(list.scrollBar()->x(), list.content()->width() - ScrollBarBase::kBarWidth);
    EXPECT_EQ(list.content()->mask(), list.listMask());
    EXPECT_FALSE(list.listMask()->mouseEnabled());
    // The list has to go before the next count, because showList stops waiting as soon as any
    // display list is there and a left-over one would be measured instead.
    popup().Hide();
  }
}

TEST_F(RelocatePopupTest, TheServerFlagDecidesTheQuestionAndAnyOtherValueOffersNoMove) {
  answerFriends(Json::array({Json{{"name", "Ada"}, {"userid", 5}}}));
  showList();
  const struct {
    const char* name;
    Json flags;
    const char* question;  // its key; "" : nothing happens
    // The label on the box's button, which changes with the question: the flag value 0 and the
    // value 1 each have their own pair.
    const char* button;
  } cases[] = {
      {"0", Json{{"nwm_relocate", 0}}, "mr3_relocate_confirmationOFF", "mr3_relocate_confirmation_OK"},
      {"\"0\"", Json{{"nwm_relocate", "0"}}, "mr3_relocate_confirmationOFF", "mr3_relocate_confirmation_OK"},
      {"1", Json{{"nwm_relocate", 1}}, "mr3_relocate_confirmation", "mr3_relocate_confirmationyes"},
      {"\"1\"", Json{{"nwm_relocate", "1"}}, "mr3_relocate_confirmation", "mr3_relocate_confirmationyes"},
      {"absent", Json::object(), "", ""},
      {"2", Json{{"nwm_relocate", 2}}, "", ""},
      {"empty text", Json{{"nwm_relocate", ""}}, "", ""},
      {"true", Json{{"nwm_relocate", true}}, "", ""},
      {"null", Json{{"nwm_relocate", nullptr}}, "", ""},
      {"no flags at all", Json(), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is shown once, before the loop, and the flags change under it, so these cases
    // pass only if the flag is read at the click and not when the window opens.
    GLOBAL::_flags() = c.flags;
    // The random button and a friend's row have to follow the same decision, so every flag value
    // is tried on both.
    for (const DisplayObjectPtr& button : {DisplayObjectPtr(popup().randomButton()),
                                           DisplayObjectPtr(rows().front()->relocateButton())}) {
      click(button);
      const std::vector<std::string> shown = test::messageBoxTexts();
      // No question is expected for values that only resemble 0 or 1: a loose comparison could
      // take true for 1 or empty text for 0, and these cases rule that out.
      if (!*c.question) {
        EXPECT_TRUE(shown.empty());
        continue;
      }
      ASSERT_EQ(shown, std::vector<std::string>{test::english(c.question)});
      std::shared_ptr<MESSAGE> box;
      for (const auto& child : GLOBAL::_layerTop()->children())
        if (auto m = std::dynamic_pointer_cast<MESSAGE>(child)) box = m;
      EXPECT_EQ(box->bAction()->child<TextField>("tLabel")->text(), test::english(c.button));
      // The box is closed without pressing its button, so no move starts, and the next click again
      // finds exactly one box.
      box->Hide();
    }
  }
  EXPECT_TRUE(popup().m_IsShowing) << "a question not yet answered keeps the window";
  // Many questions were put but none confirmed, and a question alone must not send anything to the
  // server.
  EXPECT_EQ(asked(server, kRelocatePath), 0);
}

TEST_F(RelocatePopupTest, AFriendWithoutAUsableUserIdGetsAnInertButton) {
  // The first three ids are absent, zero and not a number, so all three records have hasUserId
  // false; the fourth is there to show that a usable id in the same list still works.
  answerFriends(Json::array({Json{{"name", "No id"}},
                             Json{{"name", "Zero"}, {"userid", 0}},
                             Json{{"name", "Text"}, {"userid", "x1"}},
                             Json{{"name", "Whole"}, {"userid", 9}}}));
  showList();
  ASSERT_EQ(rows().size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows()[i]->nameText()->text());
    EXPECT_FALSE(rows()[i]->relocateButton()->Enabled()) << "it looks disabled";
    // A request without a user id means a random move, so a row without one has to do nothing;
    // passing the click on would offer the player a different move from the one the row stands
    // for.
    click(rows()[i]->relocateButton());
    EXPECT_TRUE(test::messageBoxTexts().empty()) << "and offers no move, not even a random one";
  }
  EXPECT_TRUE(rows()[3]->relocateButton()->Enabled());
  click(rows()[3]->relocateButton());
  EXPECT_EQ(test::messageBoxTexts().size(), 1u);
  EXPECT_EQ(asked(server, kRelocatePath), 0);
}

TEST_F(RelocatePopupTest, AMoveBesideAFriendLoadsHomeOnTheNewMapAndTheServerMovedTheHome) {
  const Friend ada = friendOnMap("Ada");
  clearAround(ada.home);  // its wild neighbours go: there is room beside it
  // Holding the old map keeps its address in use, so the new map cannot be placed there, and the
  // pointer comparison after the move really tells two maps apart.
  const std::shared_ptr<IMapRoom> before = MapRoomManager::instance().map;
  const auto* hex = dynamic_cast<MapRoom3*>(before.get());
  // The cell below is taken from the map's data, which arrives by request, so the data has to be
  // there first.
  ASSERT_TRUE(waitFor([&] { return hex->data() != nullptr; }));
  // A current cell is set on purpose, so that finding it empty later shows that the move cleared
  // it and did not merely find it unset.
  GLOBAL::_currentCell() = hex->GetMapRoom3Cell(1, 1);
  showList();
  click(rows().front()->relocateButton());
  ASSERT_EQ(test::messageBoxTexts(), std::vector<std::string>{test::english("mr3_relocate_confirmation")});
  confirmMove();
  EXPECT_EQ(lastError(), "");
  EXPECT_FALSE(popup().m_IsShowing);

  const Json posted = relocationPosts();
  ASSERT_EQ(posted.size(), 1u);
  // The friend's id is the only field sent, and it is compared as text because it was posted as a
  // form.
  EXPECT_EQ(posted[0], (Json{{"userid", std::to_string(ada.player.id)}}));
  // The map is made anew from the header the server answered.
  ASSERT_NE(MapRoom3::current(), nullptr);
  EXPECT_NE(MapRoom3::current(), before.get());
  EXPECT_EQ(MapRoom3::current()->headerUrl(), headerUrl());
  EXPECT_EQ(MapRoomManager::instance().mapRoomVersion(), 3);
  EXPECT_EQ(GLOBAL::_currentCell().get(), nullptr);
  const std::vector<test::LoadAsked> loads = test::loadsAsked();
  ASSERT_EQ(loads.size(), 1u);
  // No address, zero ids, "build" mode and the player yard type together ask for the player's own
  // home yard.
  EXPECT_EQ(loads[0].url, "");
  EXPECT_EQ(loads[0].userid, 0);
  EXPECT_EQ(loads[0].baseid, 0);
  EXPECT_EQ(loads[0].mode, "build");
  EXPECT_FALSE(loads[0].reloadOnError);
  EXPECT_EQ(loads[0].yardType, EnumYardType::PLAYER);
  // The old map's bookmarks went, and the empty set was saved.
  ASSERT_TRUE(waitFor([&] { return !test::postedForms(server, kBookmarksPath).empty(); }));
  // The last save is looked at, since what counts is the state the server was left with: all three
  // lists empty under the "mr3" mark.
  EXPECT_EQ(test::postedForms(server, kBookmarksPath).back()["bookmarks"], R"({"v":"mr3","c":[],"e":[],"f":[]})");

  // Read from the server again, so the checks rest on where it keeps the home and not on what the
  // game believes.
  const Json moved = homeOf(owner.id);
  EXPECT_NE(moved["cellid"], home["cellid"]);
  EXPECT_TRUE(beside(moved, ada.home)) << json::encode(moved) << " beside " << json::encode(ada.home);
  // The new home is answered as the player's own cell, the old one is empty.
  const auto cells = test::rawHttp(server.port(), "POST", "/worldmapv3/getcells",
                                   "cellids=%5B" + json::encode(moved["cellid"]) + "%2C" + json::encode(home["cellid"]) + "%5D",
                                   {{"Authorization", "Bearer " + owner.token},
                                    {"Content-Type", "application/x-www-form-urlencoded"}});
  // The records come in the order the cells were asked for: the new home first, then the old one.
  const Json records = json::decode(cells.body)["celldata"];
  EXPECT_EQ(records[0]["uid"], owner.id);
  EXPECT_EQ(records[0]["b"], 101);
  EXPECT_FALSE(records[1].contains("uid"));
}

TEST_F(RelocatePopupTest, ARandomMoveSendsNoUserIdAndASecondMoveDuringTheCooldownIsRefused) {
  showAnswered();  // no friends: the list stays empty
  EXPECT_EQ(popup().displayList(), nullptr);
  // The flag value 0 asks a different question, yet confirming it sends the move all the same.
  GLOBAL::_flags() = Json{{"nwm_relocate", "0"}};
  click(popup().randomButton());
  ASSERT_EQ(test::messageBoxTexts(), std::vector<std::string>{test::english("mr3_relocate_confirmationOFF")});
  confirmMove();
  EXPECT_EQ(lastError(), "");
  ASSERT_EQ(relocationPosts().size(), 1u);
  EXPECT_EQ(relocationPosts()[0], Json::object()) << "a random move names nobody";
  const Json moved = homeOf(owner.id);
  EXPECT_NE(moved["cellid"], home["cellid"]);
  // The accepted move started the cool-down, which is what makes the server refuse the second one
  // below.
  EXPECT_GT(server.control("relocation", {{"id", std::to_string(owner.id)}})["cooldown"].get<int>(), 0);

  // Again, within the cool-down: the server refuses and the game stops with the error window.
  CallTrace::state().calls.clear();
  popup().Show();
  click(popup().randomButton());
  // The first move's load was cleared from the trace above; otherwise this wait would end on it
  // before the refusal had come.
  confirmMove();
  EXPECT_EQ(lastError(), Popup::kRelocationRefused);
  // The error window shows only the fixed text, while the log line adds the reason the server
  // gave.
  EXPECT_TRUE(loggedLine(std::string(Popup::kRelocationRefused) + " You moved your yard recently"));
  EXPECT_TRUE(test::loadsAsked().empty());
  // Compared with the place after the first move, not with the starting home, since the first move
  // did go through.
  EXPECT_EQ(homeOf(owner.id), moved);
}

TEST_F(RelocatePopupTest, TheServerRefusesAMoveBesideSomeoneWhoIsNoFriendInTheWorld) {
  const auto stranger = server.addPlayer("Cy");
  homeOf(stranger.id, true);
  const Friend elsewhere = friendOnMap("Di");
  // Still a friend, but in another world, so friendship alone is not enough for the server.
  server.control("relocation", {{"id", std::to_string(elsewhere.player.id)}, {"worldid", "2"}});
  // Befriended below but never put on the hex map, so there is no home to move beside.
  const auto offMap = server.addPlayer("Ed");
  server.control("hexworld", {{"friends", std::to_string(owner.id) + "," + std::to_string(offMap.id)}});
  // Posts straight to the server with the owner's login, past the window, so the server's own
  // checks are tested even for ids the window would not offer.
  const auto post = [&](const std::string& form) {
    return json::decode(test::rawHttp(server.port(), "POST", kRelocatePath, form,
                                      {{"Authorization", "Bearer " + owner.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  // In order: a stranger, a friend in another world, a friend without a home on the map, the
  // player itself, text, a negative number and an empty value. The last is not the same as leaving
  // userid out, which asks for a random move.
  const std::string refusals[] = {"userid=" + std::to_string(stranger.id), "userid=" + std::to_string(elsewhere.player.id),
                                  "userid=" + std::to_string(offMap.id),    "userid=" + std::to_string(owner.id),
                                  "userid=abc",                              "userid=-4",
                                  "userid="};
  for (const std::string& form : refusals) {
    SCOPED_TRACE(form);
    const Json reply = post(form);
    // A refusal carries its reason as text, where an accepted move has the number 0, and it brings
    // no map header.
    EXPECT_TRUE(reply["error"].is_string()) << json::encode(reply);
    EXPECT_FALSE(reply.contains("mapheaderurl"));
  }
  // The owner has not moved in this test, so no cool-down is running that could have caused the
  // refusals.
  EXPECT_EQ(homeOf(owner.id), home) << "nothing moved";
  // Without a login nothing moves either.
  EXPECT_TRUE(json::decode(test::rawHttp(server.port(), "POST", kRelocatePath, "").body)["error"].is_string());
}

TEST_F(RelocatePopupTest, AFriendWithNoFreeCellAroundGivesARandomFreeCell) {
  const Friend ada = friendOnMap("Ada");
  // Every neighbour inside the map gets a record of its own, so no free cell is left beside the
  // friend and the server has to look elsewhere.
  for (const auto& [x, y] : around(ada.home))
    if (x >= 0 && y >= 0 && x < kSide && y < kSide)
      server.control("hexworld", {{"cellid", std::to_string(y * kSide + x + 1)},
                                  {"record", json::encode(Json{{"b", 102}, {"bid", 9000 + x}, {"uid", 0}, {"l", 1}})}});
  showList();
  click(rows().front()->relocateButton());
  confirmMove();
  EXPECT_EQ(lastError(), "");
  const Json moved = homeOf(owner.id);
  EXPECT_NE(moved["cellid"], home["cellid"]);
  // All six places beside the friend are taken, so a home found there would mean that the server
  // had overwritten an occupied cell.
  EXPECT_FALSE(beside(moved, ada.home));
}

TEST_F(RelocatePopupTest, AMoveAnsweredWithoutAHeaderBuildsTheMapAnewFromTheCurrentHeader) {
  test::DevServer::Fault fault;
  // The reply reports success but names no map header, so the game has to fall back on the header
  // address it already uses.
  fault.body = R"({"error":0})";
  server.inject("worldmapv3/relocate", fault);
  const std::shared_ptr<IMapRoom> before = MapRoomManager::instance().map;
  popup().Show();
  click(popup().randomButton());
  confirmMove();
  EXPECT_EQ(lastError(), "");
  // The address is the same as before, so only the different map object shows that the map was
  // really made again.
  EXPECT_NE(MapRoom3::current(), before.get());
  EXPECT_EQ(MapRoom3::current()->headerUrl(), headerUrl());
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::PLAYER);
}

TEST_F(RelocatePopupTest, AFailedOrRefusedMoveStopsTheGameAndLoadsNothing) {
  // An answer that cannot be read shows the "failed" text; one that can be read but does not say
  // error 0 shows the "refused" text. The header in the last two replies must not be used, since a
  // missing error field counts as a refusal too.
  const struct {
    const char* name;
    test::DevServer::Fault fault;
    const char* shown;
    const char* log;
  } cases[] = {
      {"no readable answer", {.garbage = true}, Popup::kRelocationFailed, Popup::kRelocationFailed},
      {"an error code", {.body = R"({"error":3,"mapheaderurl":"x"})"}, Popup::kRelocationRefused,
       "MapRoom3RelocatePopup::OnRelocationSuccessful 3"},
      {"no error field", {.body = R"({"mapheaderurl":"x"})"}, Popup::kRelocationRefused, Popup::kRelocationRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed move stops the game, so each case needs a fresh fixture. The first round also
    // replaces the one the test framework has just set up, and the framework's own TearDown closes
    // the last.
    TearDown();
    SetUp();
    server.inject("worldmapv3/relocate", c.fault);
    // Taken after SetUp, because the map belongs to this round; further down the same pointer
    // shows that a failed move leaves the map in place.
    const std::shared_ptr<IMapRoom> before = MapRoomManager::instance().map;
    popup().Show();
    click(popup().randomButton());
    confirmMove();
    EXPECT_EQ(lastError(), c.shown);
    EXPECT_TRUE(loggedLine(c.log));
    EXPECT_TRUE(test::loadsAsked().empty());
    EXPECT_EQ(MapRoom3::current(), before.get());
    EXPECT_FALSE(PLEASEWAIT::_mc()) << "the wait box is gone";
  }
}

TEST_F(RelocatePopupTest, TheCommandLinesHexPlayerHasAFriendOnTheMapToMoveBeside) {
  // The command works on the server's data directory, so the server is stopped first and started
  // again afterwards, when it answers for the player the command made.
  server.stop();
  const test::CommandResult made =
      test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "Hexa", "--map", "3"});
  ASSERT_EQ(made.exitCode, 0) << made.out;
  server.startAgain();
  // The command prints the new player's login token on its first line; whatever follows the line
  // break is not part of it.
  const std::string token = made.out.substr(0, made.out.find('\n'));
  const Json reply = json::decode(test::rawHttp(server.port(), "POST", kFriendsPath, "",
                                                {{"Authorization", "Bearer " + token},
                                                 {"Content-Type", "application/x-www-form-urlencoded"}})
                                      .body);
  ASSERT_EQ(reply["friends"].size(), 1u) << json::encode(reply);
  const Json& mate = reply["friends"][0];
  EXPECT_EQ(mate["name"], "Hexa friend");
  // Both coordinates have to be present, since the friend record counts as being in the player's
  // world only with x and y together.
  EXPECT_TRUE(mate.contains("x") && mate.contains("y"));
  // The same id is sent in two forms, fbid as text and userid as a number: a userid of 12 goes
  // with the fbid "12".
  EXPECT_EQ(mate["fbid"], json::encode(mate["userid"]));
}

}  // namespace
}  // namespace qf
