#pragma once
// The neighbour map's front against the devserver: a player logged in, in build mode, the
// English file, and helpers to open the map and read what it sent.
#include "maproom/MAPROOM.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/ListView.hpp"
#include "maproom/views/MapView.hpp"
#include "progression/TUTORIAL.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/http_wait.hpp"
#include "support/message_boxes.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf::maptest {

using Json = value::Json;
using clips::LibraryClip;

class MapFrontTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    server.resetInjections();
    test::pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    me = server.addPlayer("Mara");
    LOGIN::token() = me.token;
    LOGIN::_playerID() = me.id;
    LOGIN::_playerName() = "Mara";
    GLOBAL::SetBuildingProps();
    GLOBAL::_catchup() = false;
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";
    GLOBAL::t() = 5000;
    GLOBAL::_flags() = Json{{"maproom", 1}};
    BASE::_loadedBaseID() = 77;
    BASE::_baseSeed() = 1234;
    TUTORIAL::_stage() = 200;  // past the map's tutorial: the remembered view counts
    test::useEnglish();
  }
  void TearDown() override {
    for (auto* layer : {&GLOBAL::_layerWindows(), &GLOBAL::_layerTop()})
      if (*layer) (*layer)->removeChildren();
    UiTest::TearDown();
  }

  // A map room on the yard; a working one has set the front's ready flag in its tick.
  static BFOUNDATION& mapRoom(bool works) {
    BFOUNDATION& b = BASE::adopt(createBuilding(MAPROOM::TYPE));
    InstanceManager::addInstance(b);
    b._canFunction = works;
    GLOBAL::_bMap() = &b;
    return b;
  }
  static bool waitFor(const std::function<bool()>& done, int seconds = 5) {
    return test::pollHttpUntil(done, seconds);
  }
  static bool settle() { return test::settleHttp(); }
  static bool holds(const DisplayObjectPtr& layer, const DisplayObjectPtr& child) {
    return child && child->parent() == layer.get();
  }
  // The blockers on the windows layer (message boxes put theirs on the top layer).
  static int windowBlockers() {
    const auto& list = GLOBAL::_blockerList();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const DisplayObjectPtr& b) {
      return b->parent() == GLOBAL::_layerWindows().get();
    }));
  }
  Json posted(const std::string& route) { return test::postedForms(server, "/api/v1.0.7-beta/" + route); }
  static std::shared_ptr<LibraryClip> shown() {
    return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow());
  }
  std::vector<Json> feeds() const {
    std::vector<Json> out;
    for (const Json& c : page->callsTo("callFunc"))
      if (c.at(0) == "sendFeed") out.push_back(c.at(1));
    return out;
  }
  void keepShot(const std::string& name) {
    finishAnimations();
    shoot(name);
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
  }
  // A request as another client would send it, with that player's token: under the API root,
  // or at a path of its own.
  Json raw(const test::DevServer::Player& who, const std::string& route, const net::Pairs& fields) {
    return rawAt(who, "/api/v1.0.7-beta/" + route, fields);
  }
  Json rawAt(const test::DevServer::Player& who, const std::string& path, const net::Pairs& fields) {
    const test::RawReply r = test::rawHttp(server.port(), "POST", path, net::encodeForm(fields),
                                           {{"Authorization", "Bearer " + who.token}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }

  test::DevServer server;
  test::DevServer::Player me;
};

}  // namespace qf::maptest
