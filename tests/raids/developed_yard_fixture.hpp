#pragma once
// The devserver's developed yard loaded through the client: the server's clock at a real
// date, the client's requests allowed to it, the screen layers on a stage, and the opening
// that runs the catch-up and closes the windows it brings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf::test {

class DevelopedYardTest : public YardServerTest {
 protected:
  static constexpr std::int64_t kNow = 1800000000;

  void SetUp() override {
    YardServerTest::SetUp();
    server.setClock(kNow);
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    stage = std::make_shared<Stage>();
    GLOBAL::stage() = stage;
    auto root = std::make_shared<Sprite>();
    stage->addChild(root);
    GLOBAL::_ROOT() = root;
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()})
      *layer = std::make_shared<Sprite>();
  }
  void TearDown() override {
    InstanceManager::removeAll();
    YardServerTest::TearDown();
  }
  // Puts the screen layers on the root, for tests that look at what is on the screen.
  static void showLayers() {
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()})
      GLOBAL::_ROOT()->addChild(*layer);
  }
  // The test control's developed yard (seed 3) at the town-hall level.
  void develop(int townHall) {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "3"},
                            {"townhall", std::to_string(townHall)}});
  }
  // Loads and opens the yard, with the windows of its opening closed.
  void open() {
    GLOBAL::_catchup() = true;
    loadThroughClient();
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
    POPUPS::Setup();
  }

  StagePtr stage;
};

}  // namespace qf::test
