// The hex map's bookmark lists against the devserver: the set a change posts and the next
// login hands back, how a saved set is read (tags, positions off the map, limits), what each
// change sends, one save on the wire at a time, and the server's own checks of the record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hud/hud_fixture.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/game_roots.hpp"
#include "support/message_boxes.hpp"

namespace qf {
namespace {

using Json = value::Json;
using BM = BookmarksManager;

// Runs the shared bookmarks manager against a seeded 50 by 50 hex world and judges it from
// outside, by the save forms the devserver recorded and by what a fresh login returns. A test
// hands a saved set to Setup, makes a change, and calls settle before it counts posts, because
// saves finish asynchronously. The manager is a singleton, so its lists outlive a test unless
// Cleanup runs. Cells come from the fixture's own store, which learns of records made on the
// server only when it loads and parses them.
constexpr const char* kSavePath = "/api/v1.0.7-beta/player/savebookmarks";

class HexBookmarksTest : public test::HudTest {
 protected:
  // Both the world's side and the first coordinate off the map: x and y run from 0 to 49. The id
  // arithmetic in cellOf and entries depends on it matching the seeded world.
  static constexpr int kSide = 50;
  // The order matters: the world is seeded before the player gets a home in it, and the header is
  // fetched only after that. The header is read with a plain request, so the store is ready when
  // SetUp returns.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    GLOBAL::_apiURL() = server.apiUrl();
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    store = std::make_shared<MapRoom3Data>(json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body));
    MapRoom3::current()->setData(store);
  }
  void TearDown() override {
    // Cleaned up while the store still exists, since the lists were built against its cells and
    // the manager lives on into the next test.
    BM::instance().Cleanup();
    HudTest::TearDown();
  }
  MapRoom3Cell* cell(int x, int y) { return store->GetMapRoom3Cell(x, y); }
  // Ids start at 1 and run along the rows: id 50 is (49, 0) and id 51 is (0, 1).
  MapRoom3Cell* cellOf(int id) { return cell((id - 1) % kSide, (id - 1) / kSide); }
  // The player's own cells as the map's opening brings them in.
  void openMap() {
    // Parsing has to wait for the asynchronous load. A failed ASSERT here leaves only this helper,
    // not the calling test.
    store->LoadInitialCellData();
    ASSERT_TRUE(waitFor([&] { return store->isInitialCellDataLoaded(); }));
    store->ParseInitialCellData();
  }
  // Gives the player the first few cells of a terrain type.
  std::vector<int> own(std::uint32_t type, int count) {
    // May come back shorter than asked if the terrain is scarce, so callers assert the size first.
    std::vector<int> out;
    for (int id = 1; id <= kSide * kSide && static_cast<int>(out.size()) < count; ++id) {
      // The home cell is passed over so that its record is not overwritten.
      if (cellOf(id)->cellType() != type || id == home) continue;
      // Written on the server only; the store sees the new owner after openMap. The 3 under "l" is
      // what later shows as "level 3" in a bookmark's name.
      server.control("hexworld", {{"cellid", std::to_string(id)},
                                  {"record", json::encode(Json{{"b", type}, {"bid", 9000 + id}, {"uid", owner.id}, {"l", 3}})}});
      out.push_back(id);
    }
    return out;
  }
  Json posts() { return test::postedForms(server, kSavePath); }
  // Returns at once if nothing is being saved, so it also suits cases that expect no post. Tests
  // with several quick changes need isSaving to stay true until the waiting set has gone out too.
  void settle() { ASSERT_TRUE(waitFor([] { return !BM::instance().isSaving(); })); }
  // The bookmarks the next login hands back.
  Json loginBookmarks() {
    // Asked of the server directly, so the answer is the stored record and owes nothing to the
    // client's lists.
    const auto r = test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/player/getinfo", "token=" + owner.token,
                                 {{"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body)["bookmarks"];
  }
  static std::vector<std::pair<int, int>> positions(int type) {
    std::vector<std::pair<int, int>> out;
    // The list pointer is null for a type that has no list, so pass only types that have one.
    for (const auto& b : *BM::instance().GetBookmarksOfType(type)) out.emplace_back(b->cellX(), b->cellY());
    return out;
  }
  // Makes n unnamed entries at consecutive positions along the rows, starting at index from. For
  // example entries(2, 60) gives (10, 1) and (11, 1), as 60 % 50 is 10 and 60 / 50 is 1.
  static Json entries(int n, int from = 0) {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(Json{{"x", (from + i) % kSide}, {"y", (from + i) / kSide}, {"n", ""}});
    return out;
  }

  // Cell id of the player's home, counted from 1 as cellOf expects.
  int home = 0;
  std::shared_ptr<MapRoom3Data> store;
};

TEST_F(HexBookmarksTest, AnAddedCellIsPostedAsTheWholeSetAndTheNextLoginRebuildsIt) {
  BM::instance().Setup(Json::object(), store);
  BM::instance().AddBookmark(cell(12, 40));
  settle();
  // Compared as text, so the order of the keys and the presence of the empty lists are part of the
  // check.
  const std::string expected = R"({"v":"mr3","c":[{"x":12,"y":40,"n":""}],"e":[],"f":[]})";
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(posts()[0]["bookmarks"], expected);
  EXPECT_EQ(json::encode(MapRoom3::current()->currentBookmarkData()), expected) << "the map holds the last save";

  // Emptying the lists first proves that what appears after the second Setup came from the login
  // reply.
  BM::instance().Cleanup();
  EXPECT_TRUE(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM)->empty());
  const Json saved = loginBookmarks();
  EXPECT_EQ(json::encode(saved), expected);
  BM::instance().Setup(saved, store);
  EXPECT_EQ(positions(BM::TYPE_CUSTOM), (std::vector<std::pair<int, int>>{{12, 40}}));
  EXPECT_TRUE(BM::instance().IsBookmarked(cell(12, 40)));
  EXPECT_EQ(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM)->front()->userDefinedName(), "");
}

TEST_F(HexBookmarksTest, ASavedSetIsReadByItsTagWithEntriesOffTheMapSkipped) {
  // Must come before openMap, or the store would load without these cells and the automatic list
  // would be empty.
  const std::vector<int> resources = own(EnumYardType::RESOURCE, 2);
  ASSERT_EQ(resources.size(), 2u);
  openMap();
  // One step outside on three sides, then a null, then one good entry. Only (3, 4) survives, which
  // is why this set counts as 1 in the table below.
  const Json offMap = Json::array({Json{{"x", -1}, {"y", 5}, {"n", ""}}, Json{{"x", kSide}, {"y", 5}, {"n", ""}},
                                   Json{{"x", 5}, {"y", kSide}, {"n", ""}}, nullptr, Json{{"x", 3}, {"y", 4}, {"n", "Mine"}}});
  const struct {
    const char* name;
    Json saved;
    std::size_t custom, enemies, friends;
  } cases[] = {
      {"no tag", Json{{"c", entries(2)}}, 0, 0, 0},
      {"the other map's tag", Json{{"v", "mr2"}, {"c", entries(2)}}, 0, 0, 0},
      {"not an object", Json::array({1, 2}), 0, 0, 0},
      {"sixty custom entries, no limit while reading", Json{{"v", "mr3"}, {"c", entries(60)}}, 60, 0, 0},
      {"duplicates are taken as they are", Json{{"v", "mr3"}, {"c", Json::array({entries(1)[0], entries(1)[0]})}}, 2, 0, 0},
      {"off the map and null entries skipped", Json{{"v", "mr3"}, {"c", offMap}, {"e", offMap}, {"f", entries(3)}}, 1, 1, 3},
      {"enemies and friends only", Json{{"v", "mr3"}, {"e", entries(4)}, {"f", entries(2, 10)}}, 0, 4, 2},
  };
  // The automatic resource list is expected in the reverse of the store's order, hence each cell
  // is inserted at the front.
  std::vector<std::pair<int, int>> reversedOwn;
  for (IMapRoomCell* c : store->playerOwnedCells())
    if (dynamic_cast<MapRoom3Cell*>(c)->cellType() == EnumYardType::RESOURCE)
      reversedOwn.insert(reversedOwn.begin(), {c->cellX(), c->cellY()});
  ASSERT_EQ(reversedOwn.size(), 2u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BM::instance().Setup(c.saved, store);
    EXPECT_EQ(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM)->size(), c.custom);
    EXPECT_EQ(BM::instance().GetBookmarksOfType(BM::TYPE_ENEMIES)->size(), c.enemies);
    EXPECT_EQ(BM::instance().GetBookmarksOfType(BM::TYPE_FRIENDS)->size(), c.friends);
    EXPECT_EQ(positions(BM::TYPE_PLAYER_RESOURCES), reversedOwn) << "the automatic list is built whatever the tag";
    BM::instance().Cleanup();
  }
  EXPECT_TRUE(posts().empty()) << "reading saves nothing";

  // What was skipped stays out of the next save; enemies and friends go back as read.
  BM::instance().Setup(Json{{"v", "mr3"}, {"c", offMap}, {"e", offMap}, {"f", entries(2, 7)}}, store);
  // The add is there to trigger a save, which carries all three lists. The new cell goes in front
  // of the one read from the saved set.
  BM::instance().AddBookmark(cell(20, 20));
  settle();
  const Json sent = json::decode(posts().back()["bookmarks"].get<std::string>());
  EXPECT_EQ(sent["c"], Json::array({Json{{"x", 20}, {"y", 20}, {"n", ""}}, Json{{"x", 3}, {"y", 4}, {"n", "Mine"}}}));
  EXPECT_EQ(sent["e"], Json::array({Json{{"x", 3}, {"y", 4}, {"n", "Mine"}}}));
  EXPECT_EQ(sent["f"], entries(2, 7));
}

TEST_F(HexBookmarksTest, EachChangeSendsOnlyWhenItChangesSomething) {
  // Each change runs after Setup has read its saved set. entries(1, 51) is the single cell (1, 1),
  // so adding (1, 1) is a duplicate and removing (2, 2) finds nothing. The limit of 50 applies to
  // adding only: sixty saved entries are read, but a sixty-first is turned down with a message.
  const struct {
    const char* name;
    Json saved;
    std::function<void()> change;
    std::size_t posted;
    std::vector<std::string> messages;
  } cases[] = {
      {"adding a new cell", Json::object(), [&] { BM::instance().AddBookmark(cell(1, 1)); }, 1, {}},
      {"adding a cell already there", Json{{"v", "mr3"}, {"c", entries(1, 51)}},
       [&] { BM::instance().AddBookmark(cell(1, 1)); }, 0, {}},
      {"one more after sixty saved", Json{{"v", "mr3"}, {"c", entries(60)}},
       [&] { BM::instance().AddBookmark(cell(30, 30)); }, 0, {"Your bookmarks are full. You can keep up to 50; remove one to add another."}},
      {"removing a cell that is there", Json{{"v", "mr3"}, {"c", entries(1, 51)}},
       [&] { BM::instance().RemoveBookmark(cell(1, 1)); }, 1, {}},
      {"removing a cell that is not there", Json{{"v", "mr3"}, {"c", entries(1, 51)}},
       [&] { BM::instance().RemoveBookmark(cell(2, 2)); }, 0, {}},
      {"adding without saving", Json::object(), [&] { BM::instance().AddBookmark(cell(1, 1), BM::TYPE_CUSTOM, false); }, 0, {}},
      {"clearing by default saves nothing", Json{{"v", "mr3"}, {"c", entries(3)}}, [&] { BM::instance().ClearBookmarks(); }, 0, {}},
      {"a type without a list", Json::object(),
       [&] {
         BM::instance().AddBookmark(cell(1, 1), 7);
         BM::instance().RemoveBookmark(cell(1, 1), 7);
         // Asks for a save, yet nothing may be sent because no list matches the type.
         BM::instance().ClearBookmarks(-1, true);
         EXPECT_FALSE(BM::instance().IsBookmarked(cell(1, 1), 7));
         EXPECT_EQ(BM::instance().GetBookmarksOfType(5), nullptr);
       },
       0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.resetInjections();
    // Taken before Setup, so a post made by merely reading the set would be counted as well. The
    // difference is used because posts of earlier cases may still be on record.
    const std::size_t before = posts().size();
    BM::instance().Setup(c.saved, store);
    c.change();
    settle();
    EXPECT_EQ(posts().size() - before, c.posted);
    EXPECT_EQ(test::messageBoxTexts(), c.messages);
    // Removes leftover message boxes, which would otherwise be read again in the next case. It
    // goes from the last child down because a removal shifts the ones after it.
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) GLOBAL::_layerTop()->removeChildAt(i);
    BM::instance().Cleanup();
  }
}

TEST_F(HexBookmarksTest, AnUnnamedBookmarkShowsTheDefaultNameOfItsCellAsItIsNow) {
  const std::vector<int> resources = own(EnumYardType::RESOURCE, 1);
  ASSERT_EQ(resources.size(), 1u);
  MapRoom3Cell* resource = cellOf(resources[0]);
  BM::instance().Setup(Json::object(), store);
  BM::instance().AddBookmark(resource, BM::TYPE_CUSTOM, false);
  // Refers into the list itself, so the list must stay unchanged until the last use of bookmark.
  const auto& bookmark = BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM)->front();
  EXPECT_EQ(bookmark->displayName(), "Resource Cell (level 0)") << "no record yet";
  openMap();  // the record arrives
  // The same bookmark now gives another name, so the name is worked out from the cell at each call
  // and not stored when the bookmark is made.
  EXPECT_EQ(bookmark->displayName(), "Resource Cell (level 3)");
  // A player's name from the server is shown as it stands.
  MapRoom3Cell* player = cellOf(home);
  EXPECT_EQ(Bookmark(player).displayName(), "Wren's Yard");
  EXPECT_EQ(Bookmark(player, "Mine").displayName(), "Mine");
  // The name holds both tags and an escaped ampersand, so stripping, escaping or unescaping it
  // would each show in the result.
  const auto marked = server.addPlayer("<b>x</b>&amp;");
  const int theirs =
      server.control("hexworld", {{"id", std::to_string(marked.id)}, {"version", "3"}})["home"]["cellid"].get<int>();
  // Another player's cell is fetched separately, since openMap brings in the player's own. The %5B
  // and %5D are the brackets of a JSON array holding one id.
  const auto r = test::rawHttp(server.port(), "POST", "/worldmapv3/getcells",
                               "cellids=%5B" + std::to_string(theirs) + "%5D",
                               {{"Authorization", "Bearer " + owner.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
  store->ParseCellData(json::decode(r.body));
  EXPECT_EQ(Bookmark(cellOf(theirs)).displayName(), "<b>x</b>&amp;'s Yard") << "kept as text, not markup";
  // A bookmark without a cell answers with -1, a position off the map.
  EXPECT_EQ(Bookmark(nullptr).cellX(), -1);
}

// Two quick changes while the first save is slow: the second waits for the first reply and
// then carries the latest set, so the server keeps the later one.
TEST_F(HexBookmarksTest, AChangeWhileASaveIsOnTheWireFollowsAsTheLatestSet) {
  BM::instance().Setup(Json::object(), store);
  // Set before the first add, so that save is still unanswered when the other two adds happen.
  // With a count of 1 the follow-up save is not delayed.
  server.inject("player/savebookmarks", {.latencyMs = 400, .count = 1});
  BM::instance().AddBookmark(cell(1, 1));
  BM::instance().AddBookmark(cell(2, 2));
  BM::instance().AddBookmark(cell(3, 3));
  EXPECT_TRUE(BM::instance().isSaveWaiting());
  settle();
  // Newest first. The first post can hold only (1, 1); the second and third adds share the
  // follow-up.
  const std::string latest = R"({"v":"mr3","c":[{"x":3,"y":3,"n":""},{"x":2,"y":2,"n":""},{"x":1,"y":1,"n":""}],"e":[],"f":[]})";
  ASSERT_EQ(posts().size(), 2u) << "the changes made meanwhile go as one";
  EXPECT_EQ(posts()[1]["bookmarks"], latest);
  EXPECT_EQ(json::encode(loginBookmarks()), latest);
}

TEST_F(HexBookmarksTest, ARefusedOrFailedSaveIsLoggedAndTheListsKeepTheChange) {
  // The second text extends the first, so the refused case runs first: in the other order an entry
  // left by the failed save would satisfy it.
  const struct {
    const char* name;
    test::DevServer::Fault fault;
    const char* logged;
  } cases[] = {
      {"refused", {.body = R"({"error":"nope"})"}, "BookmarksManager.SaveBookmarks"},
      {"failed", {.drop = true}, "BookmarksManager.SaveBookmarks HTTP"},
  };
  BM::instance().Setup(Json::object(), store);
  int x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.inject("player/savebookmarks", c.fault);
    // A fresh cell for each case, because adding one already in the list sends nothing.
    BM::instance().AddBookmark(cell(++x, 1));
    settle();
    EXPECT_TRUE(BM::instance().IsBookmarked(cell(x, 1)));
    // The log entry is itself posted to the server and may arrive after the save has ended, so it
    // is waited for separately.
    ASSERT_TRUE(waitFor([&] {
      for (const Json& f : test::postedForms(server, "/api/v1.0.7-beta/player/recorddebugdata"))
        if (f.value("value", Json("")).get<std::string>().find(c.logged) != std::string::npos) return true;
      return false;
    }));
    server.resetInjections();
  }
  EXPECT_TRUE(test::messageBoxTexts().empty()) << "the player is told nothing";
}

TEST_F(HexBookmarksTest, EmptyingOnRequestSavesTheEmptySetEvenWhenAlreadyEmpty) {
  // The first set fills two lists and the second none. Both must give exactly one post with all
  // three lists empty, unlike ClearBookmarks, which by default sends nothing.
  for (const Json& saved : {Json{{"v", "mr3"}, {"c", entries(3)}, {"e", entries(1)}}, Json::object()}) {
    BM::instance().Setup(saved, store);
    const std::size_t before = posts().size();
    BM::instance().ClearAndSave();
    settle();
    ASSERT_EQ(posts().size(), before + 1);
    EXPECT_EQ(posts().back()["bookmarks"], R"({"v":"mr3","c":[],"e":[],"f":[]})");
  }
}

TEST_F(HexBookmarksTest, TheMapSetsTheListsUpFromItsHeldSetAtOpeningAndDropsThemAtClosing) {
  const Json held{{"v", "mr3"}, {"c", entries(2, 60)}, {"e", Json::array()}, {"f", Json::array()}};
  // The held set must be in place before the map opens, as that is where the lists are built from.
  MapRoomManager::instance().setBookmarkData(held);
  MapRoom3::current()->ShowDelayed();
  EXPECT_EQ(positions(BM::TYPE_CUSTOM), (std::vector<std::pair<int, int>>{{10, 1}, {11, 1}}));
  MapRoom3::current()->Hide();
  EXPECT_TRUE(BM::instance().GetBookmarksOfType(BM::TYPE_CUSTOM)->empty());
  EXPECT_TRUE(posts().empty()) << "opening and closing save nothing";
  // Emptied on request (after a move of the home yard, say): the empty set is saved and held.
  MapRoom3::current()->ShowDelayed();
  MapRoomManager::instance().BookmarksClear();
  settle();
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(posts()[0]["bookmarks"], R"({"v":"mr3","c":[],"e":[],"f":[]})");
  // The held set has to follow the save, or the next opening would bring the old bookmarks back.
  EXPECT_EQ(json::encode(MapRoom3::current()->currentBookmarkData()), R"({"v":"mr3","c":[],"e":[],"f":[]})");
}

// The server keeps a hex record of up to 64 KiB and refuses anything else with a text; the
// older map's form goes on being checked as before.
TEST_F(HexBookmarksTest, TheServerKeepsARecordOfAtMost64KiB) {
  // Posts the text directly, because the client would not produce malformed records. Encoding
  // keeps characters such as & and = from splitting the form.
  auto save = [&](const std::string& text) {
    const auto r = test::rawHttp(server.port(), "POST", kSavePath, "bookmarks=" + net::urlEncode(text),
                                 {{"Authorization", "Bearer " + owner.token},
                                  {"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body);
  };
  const std::string kept = R"({"v":"mr3","c":[{"x":1,"y":2,"n":"a"}],"e":[],"f":[]})";
  // The name alone is 70 * 1024 = 71680 bytes, past the limit of 65536 before the rest of the
  // record is added.
  Json big{{"v", "mr3"}, {"c", Json::array({Json{{"x", 1}, {"y", 1}, {"n", std::string(70 * 1024, 'a')}}})}};
  const struct {
    const char* name;
    std::string text;
    bool refused;
  } cases[] = {
      {"a hex record", kept, false},
      {"over 64 KiB", json::encode(big), true},
      {"not an object", "[1,2]", true},
      {"not JSON", "{", true},
      {"the older map's form", R"({"mbms":1,"mbm0":10020,"mbmn0":"x"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case. The accepted record comes first, so the refused ones have something
    // stored that they could wrongly replace.
    const Json before = loginBookmarks();
    const Json reply = save(c.text);
    if (c.refused) {
      EXPECT_TRUE(reply["error"].is_string());
      EXPECT_EQ(loginBookmarks(), before) << "nothing kept";
    } else {
      // Success is the number 0 and a refusal is a string, so the type of "error" tells them
      // apart.
      EXPECT_EQ(reply["error"], 0);
      EXPECT_EQ(loginBookmarks(), json::decode(c.text));
    }
  }
}

}  // namespace
}  // namespace qf
