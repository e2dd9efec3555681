#pragma once
// A player on the second-generation world of a devserver, for the map room's bookmarks,
// transfers and moves: logged in, the map room made, the game's roots pointed at the server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "support/english.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/http_wait.hpp"
#include "support/message_boxes.hpp"
#include "ui/POPUPS.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

class WorldMovesTest : public YardTest {
 protected:
  using Json = value::Json;
  void SetUp() override {
    YardTest::SetUp();
    server.resetInjections();
    pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    stage = stageWithRoot();
    BASE::Cleanup();  // the screen layers
    useEnglish();
    const auto p = server.addPlayer("Mara");
    playerId = p.id;
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    GLOBAL::player() = std::make_shared<Player>();
    CREATURELOCKER::_mainCreatures() = masterCreatureTable();
    MapRoomManager::instance().init(false, "");
    MapRoomManager::instance().setMapRoomVersion(2);
    const Json home = server.control("world", {{"home", std::to_string(playerId)}})["home"];
    GLOBAL::_mapHome() = Point{home[0].get<double>(), home[1].get<double>()};
    GLOBAL::_homeBaseID() = static_cast<double>(playerId);
    GLOBAL::_mr2TutorialId() = 2;  // the map's help seen: openings show no dialogs
  }
  static bool waitFor(const std::function<bool()>& done, int seconds = 5) {
    return test::pollHttpUntil(done, seconds);
  }
  // Lets every request on the wire come back.
  static bool settle() { return test::settleHttp(); }
  // A request as a tampered client would send it: the reply, or the failure's text.
  static Json post(const std::string& url, const URLLoaderApi::Pairs& fields) {
    Json reply;
    URLLoaderApi().load(url, fields, [&](const Json& r) { reply = r; },
                        [&](const std::string& failure) { reply = Json{{"failure", failure}}; });
    EXPECT_TRUE(waitFor([&] { return !reply.is_null(); }));
    return reply;
  }
  Json forms(const std::string& path) { return postedForms(server, path); }
  Json storedYard(std::int64_t base = 0) {
    return server.control("storedyard", {{"userid", std::to_string(playerId)}, {"baseid", std::to_string(base)}});
  }
  // A map window on the UI layer, as an opening leaves it.
  static void openMap() {
    GLOBAL::setMode("view");
    MapRoomManager::instance().ShowDelayed(true);
    settle();
  }
  // Closes every message box (each holds a blocker of its own while it is up).
  static void closeMessages() {
    std::vector<std::shared_ptr<MESSAGE>> boxes;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) boxes.push_back(box);
    for (const auto& box : boxes) box->Hide();
    if (POPUPS::currentWindow()) POPUPS::Next();
  }
  static std::string lastMessage() {
    const auto texts = messageBoxTexts();
    return texts.empty() ? "" : texts.back();
  }

  DevServer server;
  std::shared_ptr<Stage> stage;
  std::int64_t playerId = 0;
};

}  // namespace qf::test
