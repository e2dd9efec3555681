// What the client does with a hostile server: the login token and the password on a
// redirect to another host, and numbers no client should be sent, through the login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell_net_fixture.hpp"

namespace qf {
namespace {

using test::DevServer;
using Json = value::Json;

// The game server and, on another port, the content server.
struct TwoServers : test::ShellFixture {
  DevServer game, content;
  void SetUp() override {
    ShellFixture::SetUp();
    useServer(game);
    Settings s = GameContext::current().settings();
    s.contentUrl = content.baseUrl();
    GameContext::current().setSettings(s);
    GLOBAL::_local() = true;
  }
  void TearDown() override {
    GameContext::current().setHttp(nullptr);  // close its connections before the servers stop
    ShellFixture::TearDown();
  }
  // Every request the server saw, with its form as {name: value}.
  static Json everything(DevServer& server) { return requestsTo(server, ""); }
};

TEST_F(TwoServers, ALoginRedirectedToAnotherHostTakesNeitherTokenNorPassword) {
  const std::string token = game.newPlayer("ann");
  struct Case {
    int status;
    URLLoaderApi::Pairs identifying;
    bool followed;  // a 302 goes on as a GET without the bearer; a 307 is not posted again
  };
  const Case cases[] = {
      {302, {{"token", token}}, true},
      {307, {{"token", token}}, false},
      {302, {{"email", "ann@quillfen.test"}, {"password", "Secret!pass1"}}, true},
      {307, {{"email", "ann@quillfen.test"}, {"password", "Secret!pass1"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.identifying[0].first);
    game.resetInjections();
    for (DevServer* s : {&game, &content}) s->control("reset");
    game.inject("player/getinfo", {.status = c.status, .count = 1,
                                   .location = content.apiUrl() + "player/getinfo"});
    LOGIN::token() = token;  // a bearer is on the request too
    const std::size_t before = everything(content).size();
    LOGIN::OnGetNewMap(Json{{"newmap", 0}}, c.identifying);
    ASSERT_TRUE(drain());

    const Json seen = everything(content);
    ASSERT_EQ(seen.size() - before, c.followed ? 1u : 0u);
    for (const auto& r : seen) {
      EXPECT_EQ(r["bearer"], false) << r.dump();
      // The server's log masks secret values, so their names are what shows a leak.
      EXPECT_FALSE(r["form"].contains("token")) << r.dump();
      EXPECT_FALSE(r["form"].contains("password")) << r.dump();
      const std::string form = r["form"].dump();
      EXPECT_EQ(form.find(token), std::string::npos) << form;
      EXPECT_EQ(form.find("Secret!pass1"), std::string::npos) << form;
    }
    if (!c.followed) {
      // The refusal is logged, naming the host only.
      bool logged = false;
      for (const auto& line : debugLines(game)) {
        const std::string v = line["value"];
        EXPECT_EQ(v.find(token), std::string::npos) << v;
        EXPECT_EQ(v.find("Secret!pass1"), std::string::npos) << v;
        logged = logged || v.find("security error") != std::string::npos;
      }
      EXPECT_TRUE(logged);
    }
  }
}

TEST_F(TwoServers, ARedirectWithinTheGameServerKeepsTheBearerAndTheForm) {
  const DevServer::Player ann = game.addPlayer("ann");
  game.inject("player/getinfo", {.status = 307, .count = 1, .location = game.apiUrl() + "player/getinfo"});
  LOGIN::OnGetNewMap(Json{{"newmap", 0}}, {{"token", ann.token}});
  ASSERT_TRUE(pollUntil([&] { return LOGIN::_playerID() != 0; }));
  EXPECT_EQ(LOGIN::_playerID(), ann.id);
  const Json getinfo = requestsTo(game, "player/getinfo");
  ASSERT_EQ(getinfo.size(), 2u);
  EXPECT_EQ(getinfo[1]["bearer"], false);  // no bearer before the login
  EXPECT_TRUE(getinfo[1]["form"].contains("token"));  // posted again (its value is masked in the log)
}

// Numbers a server should never send, in the login reply: the player id is the game's
// 64-bit id, the counts 32-bit; none aborts the sanitizer build.
TEST_F(TwoServers, HostileNumbersInTheLoginReply) {
  struct Case {
    const char* json;
    std::int64_t id;
    int count;
  };
  const Case cases[] = {
      {"1e300", 0, 0},
      {"-1e300", 0, 0},
      {R"("NaN")", 0, 0},
      {"9007199254740993", 9007199254740993, 0},
      {"9223372036854775808", 0, 0},
      {"-0", 0, 0},
      {R"("12abc")", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameContext::reset();
    useServer(game);
    GLOBAL::_local() = true;
    const std::string n = c.json;
    game.inject("player/getinfo",
                {.count = 1,
                 .body = R"({"error":0,"version":128,"token":"t","username":"ann","userid":)" + n +
                         R"(,"friendcount":)" + n + R"(,"sessioncount":)" + n + R"(,"stats":{"ashdeep":)" + n +
                         "}}"});
    LOGIN::_playerID() = 5;
    GLOBAL::_friendCount() = 5;
    LOGIN::OnGetNewMap(Json{{"newmap", 0}}, {{"token", "t"}});
    ASSERT_TRUE(pollUntil([] { return LOGIN::_playerID() != 5; }));
    EXPECT_EQ(LOGIN::_playerID(), c.id);
    EXPECT_EQ(GLOBAL::_friendCount(), c.count);
    EXPECT_EQ(GLOBAL::_sessionCount(), c.count);
    EXPECT_EQ(LOGIN::_ashdeep(), c.count);
    ASSERT_TRUE(drain());
  }
}

}  // namespace
}  // namespace qf
