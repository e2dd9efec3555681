// The devserver's hex world over loopback: one seed gives one world (header and records), the
// kinds of cell it holds, the home cell a player moving to it gets, "getcells" worked out for
// the caller and its refusals, the switch replies, and a hex yard load by cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/md5.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

// Drives a real devserver over loopback HTTP, with each test starting from a 40 by 40 world of
// seed 7 and one player who has no home on it yet. Control requests arrange the server's state
// (world, homes, friends), while requests carrying a player's token read back what that player is
// told. Cells are named by ids counted from 1 along the rows, so cell id n is entry n - 1 both of
// the header's data and of the records answered for the whole map. Tests that need a home call
// moveToHexMap first, and the neighbour, friend and yard checks build on the cell id it answers.
class HexWorldServerTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 40;
  void SetUp() override {
    // The seed and both sides are fixed because the digest in the first test and the last cell id,
    // 1600, hold only for this world.
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    me = server.addPlayer("Oren");
  }
  Json post(const std::string& path, const std::string& body, const test::DevServer::Player& who) {
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, body,
                                           {{"Authorization", "Bearer " + who.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    // Refusals are expected with status 200 too. What tells them apart is the body, where error is
    // a text when refused and the number 0 when accepted.
    EXPECT_EQ(r.status, 200) << path;
    return json::decode(r.body);
  }
  Json header() { return json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body); }
  Json cells(const Json& ids, const test::DevServer::Player& who) {
    return post("/worldmapv3/getcells", "cellids=" + net::urlEncode(json::encode(ids)), who);
  }
  // Asks for ids 1 to 1600 in order, so record i belongs to cell id i + 1. The whole map fits in
  // one request, since up to 3721 ids are accepted.
  Json allCells(const test::DevServer::Player& who) {
    Json ids = Json::array();
    for (int id = 1; id <= kSide * kSide; ++id) ids.push_back(id);
    return cells(ids, who);
  }
  // Uses the control channel instead of the player's own setmapversion request, because the reply
  // names the home's cell id directly. Calling it again for the same player answers the same home.
  Json moveToHexMap(const test::DevServer::Player& who) {
    return server.control("hexworld", {{"id", std::to_string(who.id)}, {"version", "3"}})["home"];
  }
  // Turns zero-based coordinates into a one-based id: (0, 0) is 1, (0, 1) is 41 and (39, 39) is 39
  // * 40 + 39 + 1 = 1600.
  static int idOf(int x, int y) { return y * kSide + x + 1; }

  test::DevServer server;
  test::DevServer::Player me;
};

TEST_F(HexWorldServerTest, OneSeedGivesOneWorldWithEveryKindOfCell) {
  const Json h = header();
  ASSERT_EQ(h["width"], kSide);
  ASSERT_EQ(h["height"], kSide);
  ASSERT_EQ(h["data"].size(), static_cast<std::size_t>(kSide * kSide));
  const Json records = allCells(me)["celldata"];
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kSide * kSide));
  // Pins header and records together, so a change to how the world is made, or to how its JSON is
  // written, breaks this line even when the checks below still pass. It is taken before anyone has
  // a home, as a home would alter the records.
  EXPECT_EQ(md5Hex(json::encode(h) + json::encode(records)), "4ab4ebadc43fcfcb840bbb615ba1c264");

  std::set<int> kinds;
  int hills = 0, open = 0;
  for (const Json& cell : h["data"]) {
    kinds.insert(cell["t"].get<int>());
    (cell["h"].get<int>() >= 51 ? hills : open)++;
    // A height of 51 or more counts as a hill. The check runs one way only: a hill must have type
    // -1, but a cell of type -1 need not be a hill.
    if (cell["h"].get<int>() >= 51) EXPECT_EQ(cell["t"], -1) << "a hill holds nothing";
  }
  EXPECT_GT(hills, 0);
  EXPECT_GT(open, hills);
  for (int kind : {-1, 100, 102, 103, 104}) EXPECT_TRUE(kinds.count(kind)) << kind;
  // Every holding's record names its kind, and a wild one no owner; empty cells are bare.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Json& r = records[i];
    EXPECT_EQ(r["x"], static_cast<int>(i) % kSide);
    EXPECT_EQ(r["y"], static_cast<int>(i) / kSide);
    const int t = h["data"][i]["t"].get<int>();
    if (t == 100 || t == -1) {
      // The two fields are x and y, checked above, so a cell without a holding carries no owner,
      // kind or yard id.
      EXPECT_EQ(r.size(), 2u) << json::encode(r);
    } else {
      EXPECT_EQ(r["b"], t);
      EXPECT_EQ(r["uid"], 0);
      EXPECT_EQ(r["rel"], 1);
      EXPECT_GT(r["bid"].get<double>(), 0);
      // The yard id carries, units upward, the level's last digit, the tribe and the kind.
      const auto bid = r["bid"].get<std::int64_t>();
      // For example, level 12, tribe 3 and kind 104 give an id ending in 432: the 2 from the
      // level, the 3 for the tribe and the 4 from 104 - 100.
      EXPECT_EQ(bid % 10, r["l"].get<int>() % 10) << bid;
      EXPECT_EQ(bid / 10 % 10, r["tid"].get<int>()) << bid;
      EXPECT_EQ(bid / 100 % 10, t - 100) << bid;
    }
  }
  // The same seed again gives the same world.
  server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
  EXPECT_EQ(header(), h);
  EXPECT_EQ(allCells(me)["celldata"], records);
}

TEST_F(HexWorldServerTest, APlayerMovingToTheHexMapGetsAHomeBesideAFortificationAndAResourceCell) {
  EXPECT_EQ(post("/api/v1.0.7-beta/qf/getnewmap", "", me)["newmap"], 0);
  const Json refused = post("/worldmapv3/setmapversion", "version=2", me);
  EXPECT_TRUE(refused["error"].is_string());
  ASSERT_EQ(post("/worldmapv3/setmapversion", "version=3", me)["error"], 0);
  const Json newmap = post("/api/v1.0.7-beta/qf/getnewmap", "", me);
  EXPECT_EQ(newmap["newmap"], 1);
  EXPECT_EQ(newmap["mapheaderurl"], server.baseUrl() + "worldmapv3/header.json");

  // The player's own cells are listed with the home first, which is why own[0] is read as the home
  // below.
  const Json own = post("/worldmapv3/initworldmap", "", me)["celldata"];
  ASSERT_GE(own.size(), 1u);
  const Json& home = own[0];
  EXPECT_EQ(home["b"], 101);
  EXPECT_EQ(home["uid"], me.id);
  EXPECT_EQ(home["rel"], 0);
  EXPECT_GT(home["r"].get<int>(), 0) << "an own home cell reaches";
  const int x = home["x"].get<int>(), y = home["y"].get<int>();
  // The home must stand below hill height, and the header's list counts from 0 where ids count
  // from 1.
  EXPECT_LT(header()["data"][static_cast<std::size_t>(idOf(x, y) - 1)]["h"].get<int>(), 51);
  // Its six neighbours (odd rows sit half a cell right) hold the two wild holdings.
  const int s = y % 2;
  Json around = Json::array();
  // At (5, 3) s is 1, so the rows above and below give columns 5 and 6. At (5, 4) s is 0 and they
  // give columns 4 and 5.
  for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x - 1 + s, y - 1}, {x + s, y - 1},
                               {x - 1 + s, y + 1}, {x + s, y + 1}})
    if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide) around.push_back(idOf(nx, ny));
  std::multiset<int> beside;
  const Json near = cells(around, me)["celldata"];
  // Bare cells have neither b nor uid, so b is looked for before either is read. Holdings with an
  // owner are left out, as only wild ones count here.
  for (const Json& r : near)
    if (r.contains("b") && r["uid"] == 0) beside.insert(r["b"].get<int>());
  EXPECT_TRUE(beside.count(104));
  EXPECT_TRUE(beside.count(102));
  // Asked again, the home stays where it is.
  EXPECT_EQ(moveToHexMap(me)["cellid"], idOf(x, y));
}

TEST_F(HexWorldServerTest, RecordsAreWorkedOutForTheCaller) {
  const auto friendly = server.addPlayer("Fenn");
  const auto stranger = server.addPlayer("Ash");
  const int mine = moveToHexMap(me)["cellid"].get<int>();
  const int theirs = moveToHexMap(friendly)["cellid"].get<int>();
  const int other = moveToHexMap(stranger)["cellid"].get<int>();
  // One list of both ids makes the friendship mutual, which the friend's own view at the end
  // confirms.
  server.control("hexworld", {{"friends", std::to_string(me.id) + "," + std::to_string(friendly.id)}});
  // Records come back in the order the ids were asked, so index 0 is the caller's home, 1 the
  // friend's and 2 the stranger's.
  const Json seen = cells(Json::array({mine, theirs, other}), me)["celldata"];
  EXPECT_EQ(seen[0]["rel"], 0);
  EXPECT_EQ(seen[1]["fr"], 1);
  // Friendship shows in fr alone: a friend's cell still has rel 3, while the caller's own has 0.
  EXPECT_EQ(seen[1]["rel"], 3);
  EXPECT_FALSE(seen[1].contains("r")) << "another's reach is not told";
  EXPECT_EQ(seen[2]["fr"], 0);
  // The friend sees the same cells from its side.
  const Json back = cells(Json::array({mine, theirs}), friendly)["celldata"];
  EXPECT_EQ(back[0]["fr"], 1);
  EXPECT_EQ(back[1]["rel"], 0);
}

TEST_F(HexWorldServerTest, AListOfCellIdsThatIsNotWholeIdsOnTheMapIsRefused) {
  Json tooMany = Json::array();
  // Ids wrap after 1600, so entry 1600 is id 1 again. Every id is valid and only the length can
  // cause the refusal; the accepted list of 3721 also shows that repeated ids are allowed.
  for (int i = 0; i < 3722; ++i) tooMany.push_back(1 + i % (kSide * kSide));
  Json most = tooMany;
  most.erase(most.size() - 1);
  const struct {
    const char* name;
    std::string body;
    bool refused;
  } cases[] = {
      {"3721 ids", "cellids=" + net::urlEncode(json::encode(most)), false},
      {"3722 ids", "cellids=" + net::urlEncode(json::encode(tooMany)), true},
      {"id 0", "cellids=" + net::urlEncode("[0]"), true},
      {"past the last cell", "cellids=" + net::urlEncode("[1601]"), true},
      {"the last cell", "cellids=" + net::urlEncode("[1600]"), false},
      {"a fraction", "cellids=" + net::urlEncode("[2.5]"), true},
      {"a text", "cellids=" + net::urlEncode("[\"3\"]"), true},
      {"not a list", "cellids=" + net::urlEncode("{\"a\":1}"), true},
      {"not JSON", "cellids=nope", true},
      {"missing", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json reply = post("/worldmapv3/getcells", c.body, me);
    if (c.refused) {
      // One bad id refuses the whole request, with no partial list. The reply is cut to 200
      // characters to keep a failure message readable.
      EXPECT_TRUE(reply["error"].is_string()) << json::encode(reply).substr(0, 200);
      EXPECT_FALSE(reply.contains("celldata"));
    } else {
      EXPECT_EQ(reply["error"], 0);
    }
  }
}

TEST_F(HexWorldServerTest, AHexYardLoadAnswersTheCellsYardOnlyForTheYardOnIt) {
  const int home = moveToHexMap(me)["cellid"].get<int>();
  const auto stranger = server.addPlayer("Ash");
  const int other = moveToHexMap(stranger)["cellid"].get<int>();
  // A wild holding of the world.
  int wild = 0;
  // Kept as a number and written with json::encode below, since std::to_string on a double would
  // add six decimals to the id.
  double wildBase = 0;
  const Json all = allCells(me)["celldata"];
  for (const Json& r : all)
    if (r.contains("b") && r["uid"] == 0 && r["b"] == 104) {
      wild = idOf(r["x"].get<int>(), r["y"].get<int>());
      wildBase = r["bid"].get<double>();
      break;
    }
  // Cell ids start at 1, so 0 still means that no wild fortification was found.
  ASSERT_GT(wild, 0);
  // A home yard's id is its player's id. The refused rows pair a real yard with the wrong cell,
  // name a cell without a yard, and name an id beyond 1600.
  const struct {
    const char* name;
    std::string body;
    bool refused;
  } cases[] = {
      {"own home", "baseid=" + std::to_string(me.id) + "&cellid=" + std::to_string(home) + "&type=build", false},
      {"another's home", "baseid=" + std::to_string(stranger.id) + "&cellid=" + std::to_string(other) + "&type=view",
       false},
      {"a wild fortification", "baseid=" + json::encode(Json(wildBase)) + "&cellid=" + std::to_string(wild) + "&type=wmview",
       false},
      {"a yard not on the cell", "baseid=" + std::to_string(stranger.id) + "&cellid=" + std::to_string(home) + "&type=view",
       true},
      {"an empty cell", "baseid=5&cellid=1&type=view", true},
      {"off the map", "baseid=5&cellid=99999&type=view", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json reply = post("/base/load", c.body, me);
    if (c.refused) {
      EXPECT_TRUE(reply["error"].is_string());
      continue;
    }
    EXPECT_EQ(reply["error"], 0);
    EXPECT_EQ(reply["usemap"], 1);
    EXPECT_TRUE(reply["homebase"].is_array());
    // This is the caller's home whichever yard was loaded, a stranger's or a wild one included.
    EXPECT_EQ(reply["homebaseid"], me.id);
    EXPECT_TRUE(reply["canattack"].is_boolean());
  }
}

TEST_F(HexWorldServerTest, TheCommandLinesNewPlayerCanStartOnTheHexMap) {
  // The commands work on the same data directory, so the server is stopped first and started again
  // afterwards to serve the player they made.
  server.stop();
  const test::CommandResult made =
      test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "Hexa", "--map", "3"});
  ASSERT_EQ(made.exitCode, 0) << made.out;
  const test::CommandResult wrong =
      test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "Nope", "--map", "4"});
  EXPECT_NE(wrong.exitCode, 0);
  server.startAgain();
  // The command's first output line is the token. The id stays 0 because post uses only the token.
  const test::DevServer::Player hexa{0, made.out.substr(0, made.out.find('\n'))};
  EXPECT_EQ(post("/api/v1.0.7-beta/qf/getnewmap", "", hexa)["newmap"], 1);
  // No move is requested here: the home must already exist from the command line.
  const Json own = post("/worldmapv3/initworldmap", "", hexa)["celldata"];
  ASSERT_GE(own.size(), 1u);
  EXPECT_EQ(own[0]["b"], 101);
  EXPECT_EQ(own[0]["rel"], 0);
}

}  // namespace
}  // namespace qf
