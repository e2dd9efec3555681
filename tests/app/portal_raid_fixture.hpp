#pragma once
// A fresh player made as scripts/play makes its local one, past the tutorial, whose yard the
// portal's first raid comes to: opened, then played a game second at a time.
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"

namespace qf::test {

struct PortalRaidFixture : GameFixture {
  std::string token;

  // The player made with these yard options, at the tutorial's last stage, and the client
  // opened as her.
  void openFreshPlayer(const std::vector<std::string>& yardArgs) {
    DevServer& server = servePlayed();
    token = makeWren(server, yardArgs);
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    ASSERT_NO_FATAL_FAILURE(openAs(server, token));
  }
  // A game second of frames.
  void second() {
    frames(40);
    GLOBAL::Tick();
  }
  static const DisplayObjectPtr& warning() { return ASHDEEP_EMERGENCE_POPUPS::state().warning; }
};

}  // namespace qf::test
