#pragma once
// A yard open in build mode against a devserver, logged in as a fresh player: the save and
// page requests go to the server's roots, and the stored yard can be read back through "load".
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"
#include "yard_fixture.hpp"

namespace qf::test {

class YardServerTest : public YardTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    YardTest::SetUp();
    owner = server.addPlayer("Wren");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    GLOBAL::player() = std::make_shared<Player>();
    pointAtServer();
    BASE::_lastSaved() = GLOBAL::t();  // the yard has just opened
  }

  // After a restart the server listens on a new port.
  void pointAtServer() { pointGameAtServer(server); }

  // The load reply of the player's yard, asked for over HTTP.
  Json loadReply(const std::string& target = "/base/load", std::int64_t baseId = 0) {
    RawReply r = rawHttp(
        server.port(), "POST", target, "baseid=" + std::to_string(baseId),
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }

  // A save of the player's attack on a neighbour, as the client posts it: the attack is started
  // by its load at the first save, each save goes with the next save id.
  void postAttackSave(const std::string& fields) {
    const auto post = [&](const std::string& target, const std::string& body) {
      RawReply r = rawHttp(server.port(), "POST", target, body,
                           {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
      EXPECT_EQ(r.status, 200) << r.body;
      const Json reply = JSON::decode(r.body);
      EXPECT_EQ(reply.value("error", Json(0)), Json(0)) << r.body;
      return reply;
    };
    if (attackId == 0) {
      const Json made = server.control("neighbours", {{"userid", std::to_string(owner.id)}, {"townhall", "2"}, {"seed", "2"}});
      const Json load = post("/base/load", "userid=" + std::to_string(made["ids"][0].get<std::int64_t>()) + "&baseid=0&type=attack");
      attackId = load.value("attackid", Json(0)).get<std::int64_t>();
    }
    post("/base/save", "baseid=0&basesaveid=" + std::to_string(attackSaves++) + "&attackid=" + std::to_string(attackId) + fields);
  }
  std::int64_t attackId = 0, attackSaves = 0;

  // Lets the save or page on the wire finish (reply or failure).
  static bool settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (std::chrono::steady_clock::now() < until) {
      GameContext::current().http().poll(std::chrono::milliseconds(5));
      if (!BASE::_saving() && !BASE::_paging()) return true;
    }
    return false;
  }
  // Polls the client's requests until `done` holds, at most 5 seconds.
  static bool waitFor(const std::function<bool()>& done) {
    auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  // Loads the player's own yard through the client and lets what it posted settle.
  void loadThroughClient() {
    BASE::loadObject() = Json::object();
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
    ASSERT_TRUE(settle());
  }

  // Runs the loaded yard's catch-up to its end (the load finishes there) and settles.
  void finishCatchUp() {
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
  }

  // One game second through the hub's clock, with whatever it posted settled.
  void tick() {
    GLOBAL::Tick();
    EXPECT_TRUE(settle());
  }

  // Forms the server received on one path, as {name: value}.
  Json posted(const std::string& path) { return postedForms(server, path); }

  DevServer server;
  DevServer::Player owner;
};

}  // namespace qf::test
