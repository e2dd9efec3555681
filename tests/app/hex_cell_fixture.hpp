#pragma once
// A player on the hex map against the devserver, and the attack on a wild cell beside her home
// as the visitor panel starts it, the cell's buildings then wrecked.
#include <string>
#include <utility>

#include "ai/ATTACK.hpp"
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf::test {

struct HexCellFixture : GameFixture {
  DevServer* server = nullptr;
  DevServer::Player player;

  json::Json post(const std::string& path, const std::string& body) {
    const RawReply r = rawHttp(server->port(), "POST", path, body,
                               {{"Authorization", "Bearer " + player.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body);
  }
  // A wild cell of the building type beside the player's home, as the server has it; cell 0
  // when none is.
  std::pair<int, json::Json> cellBesideHome(int home, int width, int type) {
    const int x = (home - 1) % width, y = (home - 1) / width, s = y % 2;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x - 1 + s, y - 1}, {x + s, y - 1}, {x - 1 + s, y + 1},
                          {x + s, y + 1}}) {
      const int id = ny * width + nx + 1;
      const json::Json cells = post("/worldmapv3/getcells", "cellids=%5B" + std::to_string(id) + "%5D");
      const json::Json& r = cells["celldata"][0];
      if (r.value("b", 0) == type && r.value("uid", -1) == 0) return {id, r};
    }
    return {0, json::Json()};
  }
  // The attack on the cell's tribe yard, as the visitor panel starts it, and every building
  // there wrecked once its first save is settled.
  void attackAndWreck(double bid, int yardType, int cell) {
    ASSERT_TRUE(BASE::LoadBase("", 0, bid, "wmattack", false, yardType, cell));
    // Monsters to fling from the first frame the yard is open: a slow reply later must not let
    // the attack's once-a-second check find none and end it as lost.
    ASSERT_TRUE(runUntil([] {
      if (GLOBAL::mode() != "wmattack" || !yardOpen()) return false;
      ATTACK::_curCreaturesAvailable() = json::Json{{"C1", 5}};
      return true;
    }, 20000));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(playUntil([] { return BASE::saveSettled(); }));
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) b->health = 0;
  }
};

}  // namespace qf::test
