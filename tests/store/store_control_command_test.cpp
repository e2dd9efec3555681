// The store's test controls run from the command line on a stopped server's data folder, as
// scripts set a scene before play: Radud credited, an item record set over the table's, an
// owned record and a held item; and the failures a script must see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;

// Each test gets its own server and player. Controls run as separate commands on the server's data
// folder, and load() then reads the result over HTTP, so a test has to stop the server, run its
// controls and start it again before loading.
class StoreControlCommandTest : public ::testing::Test {
 protected:
  test::DevServer server;
  // Must stay declared after the server, because members are initialised in that order and this
  // one calls addPlayer on it.
  test::DevServer::Player owner = server.addPlayer("Ash");

  // The arguments after --control are the control's name followed by its fields as name=value.
  test::CommandResult control(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--data", server.dataDir().string(), "--control"};
    all.insert(all.end(), args.begin(), args.end());
    return test::runDevServerCommand(all);
  }
  Json load() {
    // Needs a running server, and signs in with the player's token. A wrong status is reported but
    // does not stop the test, so the body is decoded either way.
    test::RawReply r = test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                                     {{"Authorization", "Bearer " + owner.token},
                                      {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
};

TEST_F(StoreControlCommandTest, TheStoreControlsRunOnTheDataFolderAndLast) {
  server.stop();
  const std::string id = "id=" + std::to_string(owner.id);
  const test::CommandResult credit = control({"credit", id, "amount=500"});
  ASSERT_EQ(credit.exitCode, 0) << credit.out;
  EXPECT_EQ(json::decode(credit.out)["credits"], 500);
  ASSERT_EQ(control({"credit", id, "amount=25"}).exitCode, 0);
  ASSERT_EQ(control({"storeitem", "code=BEW", R"(record={"c":[7],"t":"BEW","d":""})"}).exitCode, 0);
  ASSERT_EQ(control({"owned", id, "code=BST", R"(record={"q":1,"s":10,"e":20})"}).exitCode, 0);
  ASSERT_EQ(control({"owned", id, "code=SP2", "held=3"}).exitCode, 0);

  // The restarted server can know the values only from the folder, so the checks below also prove
  // that they were stored.
  server.startAgain();
  const Json y = load();
  // The two credits add up, 500 + 25 = 525; a control that set the balance would leave 25.
  EXPECT_EQ(y["credits"], 525) << "each run adds to the balance";
  EXPECT_EQ(y["storeitems"]["BEW"]["c"], Json::array({7}));
  EXPECT_EQ(y["storedata"]["BST"]["q"], 1);
  EXPECT_EQ(y["inventory"]["SP2"], 3);
}

TEST_F(StoreControlCommandTest, AControlThatFailsOrIsUnknownExitsWithAFailure) {
  server.stop();
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  // Each case fails for a different reason, so one general check could not cover them all.
  const Case cases[] = {
      {"no such player", {"credit", "id=99999", "amount=5"}},
      {"no item code", {"storeitem", R"(record={"c":[1]})"}},
      {"an amount that is no number", {"credit", "id=" + std::to_string(owner.id), "amount=lots"}},
      {"no such control", {"nosuchcontrol"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(control(c.args).exitCode, 0);
  }
  EXPECT_NE(test::runDevServerCommand({"--data", server.dataDir().string(), "--control", "credit", "amount"}).exitCode, 0)
      << "a field without a value is a bad command line";
  server.startAgain();
  const Json y = load();
  // A yard without a credits field counts as zero, so the check holds whether the server leaves
  // the field out or sends 0.
  EXPECT_EQ(y.value("credits", Json(0)), Json(0)) << "nothing was credited";
}

}  // namespace
}  // namespace qf
