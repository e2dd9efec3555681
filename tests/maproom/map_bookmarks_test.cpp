// The map room's bookmarks: the flat record and its one save per change, the checks of a
// new bookmark, removal, the rebuild after a restart from the login's record, and the
// devserver refusing records the client could not have made.
#include <gtest/gtest.h>

#include "support/english.hpp"
#include "support/devserver_process.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Records compared whatever the order of their keys.
nlohmann::json keyed(const Json& j) { return nlohmann::json::parse(j.dump()); }

class BookmarksTest : public test::WorldMovesTest {
 protected:
  // Each save is let come back before the next change: saves sent at once may arrive in
  // any order, and the last to arrive is what the server keeps.
  static MapRoom::AddResult add(Point at, const std::string& name) {
    MapRoom::_currentPosition() = at;
    const MapRoom::AddResult r = MapRoom::AddBookmark(name);
    EXPECT_TRUE(settle());
    return r;
  }
  static void remove(std::size_t i) {
    MapRoom::RemoveBookmark(i);
    EXPECT_TRUE(settle());
  }
  // The records the server was sent, oldest first.
  Json saves() {
    EXPECT_TRUE(settle());
    Json out = Json::array();
    for (const Json& f : forms("/api/v1.0.7-beta/player/savebookmarks")) out.push_back(Json::parse(f["bookmarks"].get<std::string>()));
    return out;
  }
  static Json login() { return post(GLOBAL::_apiURL() + "player/getinfo", {{"token", LOGIN::token()}}); }
};

TEST(BookmarkPacking, CellsPackAsColumnTimesTenThousandPlusRow) {
  const struct {
    Point at;
    std::int64_t packed;
  } cases[] = {{{12, 345}, 120345}, {{0, 0}, 0}, {{99, 99}, 990099}, {{12, 34}, 120034}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapRoom::packLocation(c.at), c.packed);
    EXPECT_EQ(MapRoom::unpackLocation(c.packed), c.at);
  }
}

TEST_F(BookmarksTest, AnAddWritesItsThreeKeysInOneSave) {
  const MapRoom::AddResult r = add({12, 34}, "Quarry");
  EXPECT_TRUE(r.hide);
  EXPECT_EQ(r.message, "SUCCESS");
  // (0, 0) packs to 0, which the record keeps as an absent key.
  add({0, 0}, "Origin");
  const Json sent = saves();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(keyed(sent[0]), keyed(Json{{"mbm0", 120034}, {"mbmn0", "Quarry"}, {"mbms", 1}}));
  EXPECT_EQ(keyed(sent[1]), keyed(Json{{"mbm0", 120034}, {"mbmn0", "Quarry"}, {"mbmn1", "Origin"}, {"mbms", 2}}));
  ASSERT_EQ(MapRoom::_bookmarks().size(), 2u);
  EXPECT_EQ(MapRoom::_bookmarks()[1].location, (Point{0, 0}));
  EXPECT_EQ(MapRoom::unpackLocation(MapRoom::BookmarkDataGet("mbm1")), (Point{0, 0}));
}

TEST_F(BookmarksTest, ANewBookmarksNameAndPlaceAreChecked) {
  const struct {
    const char* typed;
    Point at;
    bool hide;
    std::string message;
    const char* kept;  // the name in the list, "" when refused
  } cases[] = {
      {"Twenty characters ok", {1, 1}, true, "SUCCESS", "Twenty characters ok"},
      {"Twenty-one characters", {2, 2}, false, test::english("newmap_bm_long"), ""},
      {"<b>Home</b>", {3, 3}, true, "SUCCESS", "Home"},
      {"<font color='#f00'>Rock &amp; Ash</font>", {4, 4}, true, "SUCCESS", "Rock & Ash"},
      {"<b></b>", {5, 5}, true, "SUCCESS", "Untitled"},  // an empty name is stored as the blank name
      {"Off the map", {100, 5}, true, "ERROR: Bookmark point is not on the map.", ""},
      {"Above the map", {5, -1}, true, "ERROR: Bookmark point is not on the map.", ""},
      {"Edge", {99, 99}, true, "SUCCESS", "Edge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = MapRoom::_bookmarks().size();
    const MapRoom::AddResult r = add(c.at, c.typed);
    EXPECT_EQ(r.hide, c.hide);
    EXPECT_EQ(r.message, c.message);
    ASSERT_EQ(MapRoom::_bookmarks().size(), before + (*c.kept ? 1 : 0));
    if (*c.kept) EXPECT_EQ(MapRoom::_bookmarks().back().name, c.kept);
  }
  // Only the five added ones were saved, the blank name's among them.
  EXPECT_EQ(saves().size(), 5u);
}

TEST_F(BookmarksTest, ANinthAndASecondOnTheSameCellAreRefused) {
  for (int i = 0; i < 8; ++i) ASSERT_EQ(add({static_cast<double>(i), 7}, "Spot " + std::to_string(i)).message, "SUCCESS");
  EXPECT_EQ(add({50, 50}, "Ninth").message, test::english("newmap_bm_full"));
  remove(7);
  EXPECT_EQ(add({3, 7}, "Again").message, test::english("newmap_bm_done"));
  EXPECT_EQ(MapRoom::_bookmarks().size(), 7u);
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbms"), 7);
}

TEST_F(BookmarksTest, RemovingTheSecondOfThreeMovesTheThirdUp) {
  add({1, 2}, "One");
  add({3, 4}, "Two");
  add({5, 6}, "Three");
  remove(1);
  const Json sent = saves();
  ASSERT_EQ(sent.size(), 4u);  // three adds, one removal
  EXPECT_EQ(keyed(sent[3]), keyed(Json{{"mbm0", 10002},
                           {"mbmn0", "One"},
                           {"mbm1", 50006},
                           {"mbmn1", "Three"},
                           {"mbm2", 50006},
                           {"mbmn2", "Three"},
                           {"mbms", 2}}));
  ASSERT_EQ(MapRoom::_bookmarks().size(), 2u);
  EXPECT_EQ(MapRoom::_bookmarks()[1].name, "Three");
  // The next bookmark takes index 2 over.
  add({7, 8}, "Four");
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbm2"), 70008);
  EXPECT_EQ(MapRoom::BookmarkDataGetStr("mbmn2"), "Four");
  // A new name under a kept key replaces it; the same name changes nothing and saves nothing.
  const std::size_t before = saves().size();
  MapRoom::BookmarkDataSetStr("mbmn2", "Four");
  MapRoom::BookmarkDataSetStr("mbmn0", "Uno");
  ASSERT_TRUE(settle());
  EXPECT_EQ(MapRoom::BookmarkDataGetStr("mbmn0"), "Uno");
  EXPECT_EQ(saves().size(), before + 1);
  // Removing what is left clears the record.
  for (int i = 0; i < 3; ++i) remove(0);
  EXPECT_EQ(saves().back(), Json::object());
  EXPECT_TRUE(MapRoom::_bookmarks().empty());
}

TEST_F(BookmarksTest, AfterARestartTheLoginsRecordRebuildsTheSameList) {
  add({12, 34}, "Quarry");
  add({0, 0}, "Origin");
  add({60, 7}, "<i>Tribe</i>");
  ASSERT_TRUE(settle());
  const std::vector<MapRoom::Bookmark> before = MapRoom::_bookmarks();

  // A new program run: nothing kept but what the server hands the login.
  const std::string token = LOGIN::token();
  GameContext::reset();
  LOGIN::token() = token;
  test::pointGameAtServer(server);
  GLOBAL::_apiURL() = server.apiUrl();
  GLOBAL::player() = std::make_shared<Player>();
  MapRoomManager::instance().init(false, "");
  const Json reply = login();
  MapRoomManager::instance().setBookmarkData(reply["bookmarks"]);
  MapRoom::LoadBookmarks();
  MapRoom::LoadBookmarks();  // a second window set-up adds nothing
  ASSERT_EQ(MapRoom::_bookmarks().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(MapRoom::_bookmarks()[i].name, before[i].name);
    EXPECT_EQ(MapRoom::_bookmarks()[i].location, before[i].location);
  }
}

TEST_F(BookmarksTest, AWindowWithoutBookmarksClearsAndSavesTheRecord) {
  MapRoomManager::instance().setBookmarkData(Json{{"mbms", 0}, {"mbm0", 10002}});
  MapRoom::LoadBookmarks();
  EXPECT_EQ(MapRoom::_bookmarkData(), Json::object());
  EXPECT_EQ(saves(), Json::array({Json::object()}));
}

TEST_F(BookmarksTest, ARefusedSaveIsReportedAndTheBookmarkStaysUsable) {
  test::DevServer::Fault refused;
  refused.body = R"({"error":"Storage is full"})";
  server.inject("player/savebookmarks", refused);
  EXPECT_EQ(add({12, 34}, "Quarry").message, "SUCCESS");
  ASSERT_TRUE(settle());
  bool reported = false;
  for (const Json& f : forms("/api/v1.0.7-beta/player/recorddebugdata"))
    reported |= f.value("key", Json("")) == "err" &&
                f.value("value", Json("")).get<std::string>().find("MapRoom.BookmarksSave") != std::string::npos;
  EXPECT_TRUE(reported);
  ASSERT_EQ(MapRoom::_bookmarks().size(), 1u);
  EXPECT_EQ(MapRoom::BookmarkDataGet("mbm0"), 120034);
}

TEST_F(BookmarksTest, TheServerKeepsOnlyARecordTheClientCouldMake) {
  const char* good = R"({"mbms":2,"mbm0":120034,"mbmn0":"Quarry","mbmn1":"Origin","mbm2":5,"mbmn2":"left over"})";
  const auto save = [&](const std::string& record) {
    return post(GLOBAL::_apiURL() + "player/savebookmarks", {{"bookmarks", record}});
  };
  ASSERT_EQ(save(good)["error"], 0);
  const char* forged[] = {
      R"({"mbms":9})",
      R"({"mbms":1,"mbmn0":"twenty-one characters"})",
      R"({"mbms":1,"mbm0":1000000})",
      R"({"mbms":1,"mbm0":120100})",
      R"({"mbms":1,"mbm8":5})",
      R"({"mbms":1,"note":"x"})",
      R"([1,2])",
  };
  for (const char* record : forged) {
    SCOPED_TRACE(record);
    EXPECT_TRUE(save(record)["error"].is_string());
  }
  EXPECT_EQ(keyed(login()["bookmarks"]), keyed(Json::parse(good)));
}

}  // namespace
}  // namespace qf
