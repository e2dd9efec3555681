#pragma once
// A yard's HUD against a devserver: the screen layers on a stage, the player's own yard loaded
// and opened from the server, the image cache on the server's content with its timer on the
// fake clock, and the hub's tweens moved by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/timers.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/image_drain.hpp"
#include "support/wait_limit.hpp"
#include "yard/open_fixture.hpp"

namespace qf::test {

class HudTest : public OpenYardTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    OpenYardTest::SetUp();
    useEnglish();
    pointGameAtServer(server);
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
    owner = server.addPlayer("Wren");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    GLOBAL::player() = std::make_shared<Player>();
  }
  void TearDown() override {
    GLOBAL::tweener().killAll();
    OpenYardTest::TearDown();
  }

  // Loads the player's own yard from the server and opens it; the clock then stands still
  // unless the test moves it.
  void openOwnYard() {
    BASE::_loading() = false;  // the load sets its own flags
    GLOBAL::_catchup() = false;
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    ASSERT_FALSE(GLOBAL::_halt());
    ASSERT_GT(framesUntilOpen(), 0);
    clock->setAutoAdvance(0);
  }
  // A yard opened without the server (the numbers the test sets).
  void openEmptyYard() {
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    clock->setAutoAdvance(0);
  }

  // A second reachable host, allowed by the HTTP client like the game's own.
  DevServer& startOther() {
    other = std::make_unique<DevServer>();
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl(), other->baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    return *other;
  }

  static bool waitFor(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  // Moves the hub's clock and its tweens.
  void advance(std::int64_t ms) {
    clock->advance(ms);
    GLOBAL::tweener().update();
  }
  // Runs the image cache until nothing waits or loads.
  void drainImages() { test::drainImageCache(*clock, *timers); }
  static int asked(DevServer& s, const std::string& path) {
    int n = 0;
    for (const auto& e : s.log()) n += e["path"] == path;
    return n;
  }
  // The text of the message box shown last, or "".
  static std::string lastMessage() {
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    return found ? found->child<TextField>("tMessage")->text() : "";
  }

  DevServer server;
  std::unique_ptr<DevServer> other;
  DevServer::Player owner;
  std::unique_ptr<Timers> timers;
};

}  // namespace qf::test
