#pragma once
// The whole client against the devserver for attacks: the attacker's home resources as the
// server keeps them (the open yard and playing game seconds come with the game fixture).
#include "app/game_fixture.hpp"
#include "support/game_roots.hpp"

namespace qf::test {

class ServerAttackTest : public GameFixture {
 protected:
  using Json = json::Json;

  // The resources of the player's main yard as the server holds them.
  static Json homeResources(DevServer& server, const DevServer::Player& who) {
    return ownYardReply(server, who).value("resources", Json::object());
  }
};

}  // namespace qf::test
