// The devserver answers a neighbour's yard where each map names it, in the client's own request
// shapes: the first-generation board by the player's id as "baseid" with an empty "userid", the
// second map by the yard's map id, the hex map by the cell and its yard. A base id that names no
// yard is refused; an attack starts only where the map offers it and ends the attacker's
// protection; every player the board lists can be written to; yards are read only with a login.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"
#include "platform/core/value.hpp"
#include "yard/LevelPoints.hpp"

namespace qf {
namespace neighbour_yards_server_test {

using Json = json::Json;

constexpr const char* kApi = "/api/v1.0.7-beta/";

class NeighbourYardsServerTest : public ::testing::Test {
 protected:
  // The player `scripts/play --map N` plays (N 0: a new account), made on the command line
  // with its neighbours, the server started again on that data.
  void makePlayer(int map) {
    server.stop();
    std::vector<std::string> args{"--data", server.dataDir().string(), "--new-player", "Ash"};
    if (map == 0) {
      args.push_back("--tutorial");
    } else {
      for (const char* a : {"--yard", "developed", "--map"}) args.push_back(a);
      args.push_back(std::to_string(map));
    }
    const test::CommandResult made = test::runDevServerCommand(args);
    ASSERT_EQ(made.exitCode, 0) << made.out;
    me.token = made.out.substr(0, made.out.find('\n'));
    server.startAgain();
    me.id = post("/base/load", "baseid=0&type=build").value("userid", std::int64_t{0});
    ASSERT_GT(me.id, 0);
  }
  Json post(const std::string& path, const std::string& body, const std::string& token) {
    test::FormPairs headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    if (!token.empty()) headers.push_back({"Authorization", "Bearer " + token});
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, body, headers);
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  Json post(const std::string& path, const std::string& body) { return post(path, body, me.token); }
  // The client's load of a yard named on a map: no user id, the base id the map gave.
  Json visit(std::int64_t baseid, const std::string& type, const std::string& extra = "") {
    return post("/base/load", "userid=&baseid=" + std::to_string(baseid) + "&type=" + type + extra);
  }
  std::string tokenOf(std::int64_t id) {
    return server.control("token", {{"userid", std::to_string(id)}})["token"].get<std::string>();
  }
  // The yard as its owner loads it.
  Json ownYard(std::int64_t id) { return post("/base/load", "baseid=0&type=build", tokenOf(id)); }
  Json board(const std::string& extra = "") { return post(std::string(kApi) + "qf/neighbours/get", "baseid=0" + extra); }
  // The first entry of the board that `pick` takes, its base id (0 when none).
  std::int64_t onBoard(const std::function<bool(const Json&)>& pick) {
    const Json list = board();
    for (const Json& e : list["bases"])
      if (pick(e)) return e["baseid"].get<std::int64_t>();
    return 0;
  }
  std::int64_t friendOnBoard() {
    return onBoard([](const Json& e) { return e.value("friend", 0) == 1; });
  }
  // One the board offers to attack: open, or higher.
  std::int64_t attackableOnBoard() {
    return onBoard([](const Json& e) { return e.value("attackpermitted", 0) == 1 || e.value("attackpermitted", 0) == 2; });
  }
  // On the hex map the cell holding a player's home goes with the load.
  std::string cellOf(int map, std::int64_t player) {
    if (map != 3) return "";
    return "&cellid=" + std::to_string(homeCell(player));
  }
  std::int64_t homeCell(std::int64_t player) {
    return server.control("hexworld", {{"id", std::to_string(player)}, {"version", "3"}})["home"]["cellid"].get<std::int64_t>();
  }
  // The player's home yard stood on the cell beside the caller's home, within its reach: an
  // attack there needs no payment.
  std::string besideMe(std::int64_t player) {
    const std::int64_t theirs = homeCell(player), beside = homeCell(me.id) + 1;
    Json cell = post("/worldmapv3/getcells", "cellids=%5B" + std::to_string(theirs) + "%5D")["celldata"][0];
    for (const char* shown : {"x", "y", "rel", "fr", "r"}) cell.erase(shown);
    server.control("hexworld", {{"cellid", std::to_string(beside)}, {"record", cell.dump()}});
    return "&cellid=" + std::to_string(beside);
  }
  std::int64_t protectedUntil() { return post("/base/load", "baseid=0&type=build").value("protected", std::int64_t{0}); }
  static bool refused(const Json& reply) { return reply["error"] != 0 && !reply.contains("buildingdata"); }

  test::DevServer server;
  test::DevServer::Player me;
};

// Each map's way of naming the neighbour's yard answers that yard, as its owner has it.
TEST_F(NeighbourYardsServerTest, ViewHelpAndAttackAnswerTheNeighboursStoredYardOnEveryMap) {
  struct Case {
    const char* name;
    int map;
  } cases[] = {{"new account", 0}, {"first map", 1}, {"second map", 2}, {"hex map", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makePlayer(c.map);
    // Help goes to the friend; the attack to one the first map's levels offer.
    const std::int64_t mate = c.map == 0 ? attackableOnBoard() : friendOnBoard();
    const std::int64_t target = c.map < 2 ? attackableOnBoard() : mate;
    ASSERT_GT(mate, 0);
    ASSERT_GT(target, 0);
    const struct {
      const char* type;
      std::int64_t whose;
    } loads[] = {{"view", mate}, {"help", mate}, {"attack", target}};
    for (const auto& load : loads) {
      SCOPED_TRACE(load.type);
      const Json owned = ownYard(load.whose);
      ASSERT_FALSE(owned["buildingdata"].empty()) << "the neighbour has a yard of its own";
      const Json yard =
          visit(load.whose, load.type, c.map == 3 && load.type == std::string("attack") ? besideMe(load.whose) : cellOf(c.map, load.whose));
      ASSERT_EQ(yard["error"], 0) << yard.dump();
      EXPECT_EQ(yard["userid"], load.whose);
      EXPECT_EQ(yard["baseid"], 0);
      EXPECT_EQ(yard["buildingdata"], owned["buildingdata"]);
      EXPECT_EQ(std::string(load.type) == "attack", yard.contains("attackid"));
      EXPECT_NE(ownYard(me.id)["buildingdata"], owned["buildingdata"]) << "the caller's own yard is its own";
    }
  }
}

// A neighbour's level on the board is the level its own yard shows its owner: the points its
// record holds, read through the client's level table.
TEST_F(NeighbourYardsServerTest, TheBoardShowsEachNeighboursOwnLevel) {
  ASSERT_NO_FATAL_FAILURE(makePlayer(1));
  const Json bases = board()["bases"];
  ASSERT_FALSE(bases.empty());
  for (const Json& e : bases) {
    SCOPED_TRACE(e.dump());
    const Json yard = ownYard(e["baseid"].get<std::int64_t>());
    const double points = value::toNumber(yard.value("points", Json(0))) + value::toNumber(yard.value("basevalue", Json(0)));
    EXPECT_EQ(e["level"].get<int>(), levels::levelForPoints(points));
    EXPECT_LE(e["level"].get<int>(), 99);
  }
}

TEST_F(NeighbourYardsServerTest, ABaseIdNamingNothingIsRefused) {
  makePlayer(1);
  struct Case {
    const char* name;
    std::string path, body;
  } cases[] = {
      {"no player of that id", "/base/load", "userid=&baseid=987654&type=view"},
      {"an attack on it", "/base/load", "userid=&baseid=987654&type=attack"},
      {"a help", "/base/load", "userid=&baseid=987654&type=help"},
      {"a made-up neighbour's old id", "/base/load", "userid=&baseid=800001001&type=view"},
      {"a user id naming nobody", "/base/load", "userid=987654&baseid=0&type=view"},
      {"another player's base that is not there", "/base/load",
       "userid=" + std::to_string(friendOnBoard()) + "&baseid=21&type=attack"},
      {"a realm yard never made", std::string(kApi) + "qf/base/load",
       "userid=&baseid=" + std::to_string(friendOnBoard()) + "&type=iview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json reply = post(c.path, c.body);
    EXPECT_TRUE(refused(reply)) << reply.dump();
    EXPECT_TRUE(reply["error"].is_string()) << "a text the client's error box shows";
  }
  // None of them started an attack.
  EXPECT_FALSE(visit(me.id, "view").contains("attackid"));
}

// The protection is the player's, whichever map the attack is launched from: the realm board's
// attack ends it as the first map's does.
TEST_F(NeighbourYardsServerTest, AttackingANeighbourEndsTheAttackersProtectionOnEveryMap) {
  struct Case {
    const char* name;
    int map;
    bool realm;
  } cases[] = {{"first map", 1, false}, {"second map", 2, false}, {"hex map", 3, false}, {"realm", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makePlayer(c.map);
    std::int64_t mate = c.map < 2 ? attackableOnBoard() : friendOnBoard();
    std::string path = "/base/load", view = "view", attack = "attack";
    if (c.realm) {
      // Both below, at one level, the neighbour away from its yard.
      const test::DevServer::Player below = server.addPlayer("Bryn");
      for (std::int64_t id : {me.id, below.id})
        server.control("yard", {{"userid", std::to_string(id)}, {"root", "ashdeep"},
                                {"record", Json{{"level", 20}, {"savetime", 1}}.dump()}});
      mate = below.id;
      path = std::string(kApi) + "qf/base/load";
      view = "iview";
      attack = "iattack";
    }
    server.control("player", {{"id", std::to_string(me.id)}, {"protectedfor", "86400"}});
    ASSERT_GT(protectedUntil(), 0);
    const std::string cell = c.map == 3 ? besideMe(mate) : "";
    const auto load = [&](const std::string& type) {
      return post(path, "userid=&baseid=" + std::to_string(mate) + "&type=" + type + cell);
    };
    // Viewing keeps it.
    ASSERT_EQ(load(view)["error"], 0);
    EXPECT_GT(protectedUntil(), 0);
    const Json started = load(attack);
    ASSERT_TRUE(started.contains("attackid")) << started.dump();
    EXPECT_EQ(protectedUntil(), 0) << "the confirmation's word kept";
    if (c.realm) EXPECT_EQ(post(path, "baseid=0&type=ibuild").value("protected", std::int64_t{-1}), 0) << "below too";
  }
}

// Every entry of the board is a player the client's compose window can write to.
TEST_F(NeighbourYardsServerTest, AMessageToEveryBoardEntryIsDelivered) {
  makePlayer(1);
  server.addPlayer("Wren");
  const Json bases = board()["bases"];
  ASSERT_GE(bases.size(), 4u);
  for (const Json& e : bases) {
    const std::string to = json::encode(e["userid"]);
    SCOPED_TRACE(to);
    const Json sent = post(std::string(kApi) + "player/sendmessage",
                           "threadid=0&targetid=" + to + "&targetbaseid=0&type=message&subject=Hello&message=Well met");
    ASSERT_EQ(sent["error"], 0) << sent.dump();
    const Json threads = post(std::string(kApi) + "player/getmessagethreads", "", tokenOf(e["userid"].get<std::int64_t>()));
    ASSERT_EQ(threads["threads"].size(), 1u) << threads.dump();
    EXPECT_EQ(threads["threads"][0]["subject"], "Hello");
  }
}

// An attack starts only where the board's entry offers one; a refused start changes nothing.
TEST_F(NeighbourYardsServerTest, AnAttackStartsOnlyOnATargetTheMapOffers) {
  makePlayer(1);
  const std::int64_t now = post("/base/load", "baseid=0&type=build")["currenttime"].get<std::int64_t>();
  const test::DevServer::Player rival = server.addPlayer("Rook"), kite = server.addPlayer("Kite");
  // The attacker's level as the others' boards show it.
  std::int64_t level = 0;
  const Json kites = post(std::string(kApi) + "qf/neighbours/get", "baseid=0", kite.token);
  for (const Json& e : kites["bases"])
    if (e["userid"] == me.id) level = e["level"].get<std::int64_t>();
  ASSERT_GT(level, 6);
  const Json yard{{"buildingdata", Json{{"0", Json{{"t", 14}, {"l", 1}, {"X", 0}, {"Y", 0}, {"id", 0}}}}},
                  {"level", level}};
  const auto seed = [&](const Json& fields) {
    Json record = yard;
    for (const auto& [k, v] : fields.items()) record[k] = v;
    server.seedYard(rival.id, 0, record.dump());
  };
  struct Case {
    const char* name;
    Json fields;  // over the rival's yard
    bool allowed;
    Json shown = Json::object();  // what the board's entry shows besides
  } cases[] = {
      {"protected", Json{{"protected", now + 3600}}, false},
      {"its owner in it", Json{{"savetime", now - 10}}, false},
      {"protection over, owner away", Json{{"protected", now - 10}, {"savetime", now - 600}}, true},
      {"far above", Json{{"level", level + 6}}, true},
      {"a truce with it", Json::object(), false, Json{{"attackpermitted", 9}, {"trucestate", "accepted"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seed(c.fields);
    server.control("neighbourfields",
                   {{"userid", std::to_string(me.id)}, {"baseid", std::to_string(rival.id)}, {"fields", c.shown.dump()}});
    const Json reply = visit(rival.id, "attack");
    EXPECT_EQ(reply.contains("attackid"), c.allowed) << reply.dump();
    if (!c.allowed) EXPECT_TRUE(refused(reply));
  }
  // Under attack by another player: a second attacker is refused while it runs.
  const test::DevServer::Player vane = server.addPlayer("Vane");
  server.seedYard(vane.id, 0, yard.dump());
  const Json first = post("/base/load", "userid=&baseid=" + std::to_string(vane.id) + "&type=attack", kite.token);
  ASSERT_TRUE(first.contains("attackid")) << first.dump();
  EXPECT_TRUE(refused(visit(vane.id, "attack")));
}

// A whole yard goes only to a caller with a login: its own, or one its map offers.
TEST_F(NeighbourYardsServerTest, ForgedReadsAreRefused) {
  makePlayer(2);
  const std::int64_t mate = friendOnBoard();
  struct Case {
    const char* name;
    std::string body, token;
  } cases[] = {
      {"no login, a user id", "userid=" + std::to_string(mate) + "&baseid=0&type=view", ""},
      {"no login, own id", "userid=" + std::to_string(me.id) + "&baseid=0", ""},
      {"a plain load of another's yard", "userid=" + std::to_string(mate) + "&baseid=0", me.token},
      {"a wild-monster load of another's yard", "userid=" + std::to_string(mate) + "&baseid=0&type=wmattack", me.token},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(refused(post("/base/load", c.body, c.token)));
  }
  // What the map shows of players stays readable.
  EXPECT_FALSE(board()["bases"].empty());
}

}  // namespace neighbour_yards_server_test
}  // namespace qf
