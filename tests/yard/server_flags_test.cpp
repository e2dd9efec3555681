// The devserver's --flag options: every yard load answers with them, whole numbers as numbers,
// over the yard's own flags, and so does every refresh; a bad option is refused.
#include <gtest/gtest.h>

#include <string>

#include "shell/JSON.hpp"
#include "support/devserver_process.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

using Json = value::Json;

TEST(ServerFlags, EveryYardLoadCarriesTheFlagsTheServerWasStartedWith) {
  test::DevServer server(
      test::DevServer::Options{.extraArgs = {"--flag", "mushrooms=1", "--flag", "motd=hello"}});
  const test::DevServer::Player p = server.addPlayer("Fern");
  test::RawReply r = test::rawHttp(
      server.port(), "POST", "/base/load", "baseid=0",
      {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(r.status, 200) << r.body;
  const Json reply = JSON::decode(r.body);
  ASSERT_TRUE(reply["flags"].is_object()) << r.body;
  EXPECT_EQ(reply["flags"]["mushrooms"], 1);
  EXPECT_EQ(reply["flags"]["motd"], "hello");
}

// The yard's refresh answers with the same flags: it must not switch off the realm or the map
// that the load switched on.
TEST(ServerFlags, TheRefreshCarriesThemToo) {
  test::DevServer server(test::DevServer::Options{.extraArgs = {"--flag", "ashdeep=1"}});
  const test::DevServer::Player p = server.addPlayer("Fern");
  for (const char* route : {"/base/updatesaved", "/api/v1.0.7-beta/qf/base/updatesaved"}) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", route, "baseid=0",
        {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(JSON::decode(r.body)["flags"]["ashdeep"], 1) << route << " " << r.body;
  }
}

TEST(ServerFlags, AFlagWithoutANameIsRefused) {
  for (const char* bad : {"=1", "mushrooms"}) {
    test::CommandResult r = test::runDevServerCommand({"--data", "/nonexistent", "--flag", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;  // a bad command line
  }
}

}  // namespace
}  // namespace qf
