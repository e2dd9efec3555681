#pragma once
// A fresh game context pointed at a devserver over loopback, and the helpers the request,
// language and log tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "support/devserver_process.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

struct ShellFixture : ::testing::Test {
  using Json = qf::json::Json;

  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }

  // Game server, content server and API root all on this devserver.
  static void useServer(const DevServer& server) {
    Settings s;
    s.serverUrl = server.baseUrl();
    s.contentUrl = server.baseUrl();
    GameContext::current().setSettings(s);
    GLOBAL::_apiURL() = server.apiUrl();
    KEYS::_storageURL() = server.baseUrl() + "gamestage/assets/";
  }

  static bool pollUntil(const std::function<bool()>& done, int timeoutMs = 4000) {
    auto until = qf::test::waitLimit(std::chrono::milliseconds(timeoutMs));
    while (std::chrono::steady_clock::now() < until) {
      GameContext::current().http().poll(std::chrono::milliseconds(5));
      if (done()) return true;
    }
    return done();
  }
  // Until every transfer (the diagnostic posts included) has ended.
  static bool drain() {
    return pollUntil([] { return GameContext::current().http().pending() == 0; });
  }

  // The devserver's log entries of one request path suffix, forms as {name: value}.
  static Json requestsTo(DevServer& server, const std::string& suffix) {
    Json out = Json::array();
    for (const auto& e : server.log()) {
      std::string path = e["path"];
      if (path.size() < suffix.size() ||
          path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
        continue;
      }
      Json form = Json::object();
      for (const auto& f : e["form"]) form[f["name"].get<std::string>()] = f["value"];
      out.push_back(Json{{"form", form}, {"bearer", e["bearer"]}, {"path", path}});
    }
    return out;
  }
  static Json debugLines(DevServer& server) {
    Json out = Json::array();
    for (const auto& r : requestsTo(server, "player/recorddebugdata")) out.push_back(r["form"]);
    return out;
  }
};

}  // namespace qf::test
