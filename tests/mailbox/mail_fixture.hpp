#pragma once
// A logged-in player on a devserver with the game's layers made, for the mail model and the
// mail windows: each text names its key, and a second player can write as a real client would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/display/image_codec.hpp"

#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/http_wait.hpp"
#include "yard/BASE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

class MailTest : public YardTest {
 protected:
  using Json = value::Json;
  void SetUp() override {
    YardTest::SetUp();
    pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    stage = stageWithRoot();
    BASE::Cleanup();  // the screen layers
    useEnglish();
    me = server.addPlayer("Mara");
    LOGIN::token() = me.token;
    LOGIN::_playerID() = me.id;
    LOGIN::_playerPic() = "http://pictures.example/me";
  }
  static bool waitFor(const std::function<bool()>& done, int seconds = 5) { return pollHttpUntil(done, seconds); }
  static bool settle() { return settleHttp(); }
  // A request of another player's client.
  Json as(const DevServer::Player& who, const std::string& route, const net::Pairs& fields) {
    const RawReply r = rawHttp(server.port(), "POST", "/api/v1.0.7-beta/" + route, net::encodeForm(fields),
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  // A new thread from one player to another, as the compose window sends it.
  Json write(const DevServer::Player& from, std::int64_t to, const std::string& subject,
             const std::string& body = "Hello there") {
    return as(from, "player/sendmessage",
              {{"threadid", "0"}, {"targetid", std::to_string(to)}, {"targetbaseid", "0"}, {"type", "message"},
               {"subject", subject}, {"message", body}});
  }
  Json forms(const std::string& route) { return postedForms(server, "/api/v1.0.7-beta/" + route); }
  // The stage as drawn once the slides have ended, kept under the build's screenshots.
  void keepShot(const std::string& name) {
    clock->advance(1000);
    GLOBAL::tweener().update();
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  Json storedThreads(std::int64_t player) {
    return server.control("mailthreads", {{"id", std::to_string(player)}})["threads"];
  }

  DevServer server;
  std::shared_ptr<Stage> stage;
  DevServer::Player me;
};

}  // namespace qf::test
