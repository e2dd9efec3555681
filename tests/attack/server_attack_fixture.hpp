#pragma once
// The whole client against the devserver for attacks: the open yard, playing game seconds
// until something holds, and the attacker's home resources as the server keeps them.
#include <functional>

#include "app/game_fixture.hpp"
#include "support/game_roots.hpp"

namespace qf::test {

class ServerAttackTest : public GameFixture {
 protected:
  using Json = json::Json;

  static bool yardOpen() { return !BASE::loadObject().empty() && !GLOBAL::_catchup() && !BASE::_loading(); }
  // Frames for up to a second, then one game second, until done.
  bool playUntil(const std::function<bool()>& done, int seconds = 30) {
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 1000)) return true;
      GLOBAL::Tick();
    }
    return done();
  }
  // The resources of the player's main yard as the server holds them.
  static Json homeResources(DevServer& server, const DevServer::Player& who) {
    const RawReply r = rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    const Json reply = json::decode(r.body);
    return reply.value("resources", Json::object());
  }
};

}  // namespace qf::test
