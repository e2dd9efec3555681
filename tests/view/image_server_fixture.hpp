#pragma once
// The image cache against a real devserver: HTTP over loopback, the 100 ms tick on a fake
// clock that the test moves by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/timers.hpp"
#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"
#include "support/devserver_process.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

// The devserver, the fake clock and the cache's timers; `attach` points the current game
// context's image cache at the server.
struct ImageServer {
  ImageServer() = default;
  explicit ImageServer(DevServer::Options options) : server(std::move(options)) {}
  DevServer server;
  FakeClock clock;
  std::unique_ptr<Timers> timers;

  void attach() {
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    timers = std::make_unique<Timers>(clock);
    ImageCache::useTimers(*timers);
  }

  // One firing of the cache's timer.
  void tick() {
    clock.advance(ImageCache::loadTickMs);
    timers->poll();
  }
  net::HttpClient& http() { return GameContext::current().http(); }
  bool pollUntil(const std::function<bool()>& done) {
    auto end = qf::test::waitLimit(std::chrono::seconds(10));
    while (!done() && std::chrono::steady_clock::now() < end) http().poll(std::chrono::milliseconds(10));
    return done();
  }
  // Ticks and delivers until nothing waits or runs.
  bool drain() {
    auto end = qf::test::waitLimit(std::chrono::seconds(10));
    while (!(ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty()) &&
           std::chrono::steady_clock::now() < end) {
      tick();
      http().poll(std::chrono::milliseconds(10));
    }
    return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty();
  }
  int requestsFor(const std::string& key) {
    int n = 0;
    for (const auto& e : server.log()) n += e["path"] == "/assets/" + key;
    return n;
  }
};

struct ImageServerFixture : ::testing::Test, ImageServer {
  void SetUp() override {
    GameContext::reset();
    attach();
  }
  void TearDown() override { GameContext::reset(); }
};

}  // namespace qf::test
