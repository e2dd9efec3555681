// The run's local log file: what the diagnostic log says lands in it, redacted as for the
// server; the error box's text goes to the console as well; no secret of the run reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "platform/core/log_file.hpp"
#include "shell/LOGGER.hpp"

namespace qf::test {
namespace {

using RunLog = GameFixture;

TEST_F(RunLog, HoldsTheRunsLinesAndTheErrorButNoTokenOrPassword) {
  const std::string plantedToken = "planted-token-5e1f9a";
  const std::string plantedPassword = "Planted!pw77";
  struct Case {
    const char* name;
    std::string secret;
    std::function<void(RunLog&, DevServer&)> run;
  };
  const Case cases[] = {
      {"a refused token", plantedToken,
       [&](RunLog& t, DevServer& server) {
         t.start(t.settingsFor(server, plantedToken));
         ASSERT_TRUE(t.runUntil([] { return !errors().empty(); }));
         // Whatever mentions the token is logged without it.
         LOGGER::Log("err", "the token was " + plantedToken);
       }},
      {"a wrong password", plantedPassword,
       [&](RunLog& t, DevServer& server) {
         server.addPlayer("bob", "bob@example.com", "Secret!pw1");
         t.start(t.settingsFor(server));
         auto form = t.builtForm();
         ASSERT_TRUE(form);
         t.type(form->emailInput(), "bob@example.com");
         t.type(form->passwordInput(), plantedPassword);
         t.click(form->submitButton());
         ASSERT_TRUE(t.runUntil([] { return !errors().empty(); }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext::reset();
    LogFile file;
    const std::string dir = (data.path() / c.name).string();
    ASSERT_TRUE(file.open(dir));
    std::vector<std::string> console;
    LOGGER::localSinks() = {[&file](const std::string& line) { file.write(line); },
                            [&console](const std::string& line) { console.push_back(line); }};
    DevServer& server = serve();
    c.run(*this, server);
    settle();
    const std::string log = readFile(file.path());
    const std::string shown = errors().at(0).message;
    EXPECT_NE(log.find("[v128r"), std::string::npos) << log;  // the diagnostic lines, as formatted
    EXPECT_NE(log.find("! error: " + shown), std::string::npos) << log;
    EXPECT_EQ(log.find(c.secret), std::string::npos) << log;
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console[0], "error: " + shown);
    for (const std::string& line : console) EXPECT_EQ(line.find(c.secret), std::string::npos) << line;
    if (c.secret == plantedToken) {
      EXPECT_NE(log.find("the token was [token]"), std::string::npos) << log;
    }
    LOGGER::localSinks() = {};  // the file and the list go with this pass
    stage->removeChildren();
  }
}

}  // namespace
}  // namespace qf::test
