#pragma once
// The whole client against the devserver for attacks: the attacker's home resources as the
// server keeps them (the open yard and playing game seconds come with the game fixture).
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"
#include "support/game_roots.hpp"

namespace qf::test {

class ServerAttackTest : public GameFixture {
 protected:
  using Json = json::Json;

  // The resources of the player's main yard as the server holds them.
  static Json homeResources(DevServer& server, const DevServer::Player& who) {
    return ownYardReply(server, who).value("resources", Json::object());
  }

  // A player with a developed yard at town hall 6 and a neighbour of its board at the town hall
  // given; the neighbour's base id is 0 when the server made none.
  struct Sides {
    DevServer::Player attacker;
    std::int64_t defender = 0;
  };
  static Sides developedAttackerAndNeighbour(DevServer& server, const char* neighbourTownhall) {
    server.setClock(3000000);
    Sides sides{server.addPlayer("ada")};
    const std::string id = std::to_string(sides.attacker.id);
    server.seedPlayer(sides.attacker.id, 1, 205);
    server.control("yard", {{"userid", id}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
    const Json made = server.control("neighbours", {{"userid", id}, {"townhall", neighbourTownhall}, {"seed", "5"}});
    EXPECT_FALSE(made["ids"].empty());
    if (!made["ids"].empty()) sides.defender = made["ids"][0].get<std::int64_t>();
    return sides;
  }
  // The attacker's home opened in the client, its flinger working.
  void openHomeWithAWorkingFlinger(DevServer& server, const DevServer::Player& attacker) {
    runTimers();
    start(settingsFor(server, attacker.token));
    ASSERT_TRUE(runUntil(yardOpen, 30000));
    ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));
  }
};

}  // namespace qf::test
