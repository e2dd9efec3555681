#pragma once
// An open second-generation map against the devserver's world, for the map window's tests:
// a logged-in player, the map room open, the zone requests polled until answered.
#include <chrono>
#include <memory>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/stage.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

class OpenMapTest : public YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();  // where the diagnostic lines go, as the login sets it
    stage = stageWithRoot();
    const auto p = server.addPlayer("Tamsin");
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    GLOBAL::player() = std::make_shared<Player>();
    MapRoomManager::instance().init(false, "");
    MapRoomManager::instance().setMapRoomVersion(2);
    MapRoom::_open() = true;
    MapRoomManager::instance().isOpen = true;
    GLOBAL::t() = 1000;
    GLOBAL::_mr2TutorialId() = 2;  // the map's help seen: openings show no dialogs
  }
  // Polls until no zone request waits, at most 10 seconds.
  static bool settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(10));
    while (!MapRoom::_pendingMapCellDataRequests().empty() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return MapRoom::_pendingMapCellDataRequests().empty();
  }

  DevServer server;
  std::shared_ptr<Stage> stage;
};

}  // namespace qf::test
