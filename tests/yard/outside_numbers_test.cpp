// Numbers a server should never send, through the yard load and its update records: each
// lands as the value module reads it, none aborts the sanitizer build or stalls the client,
// and a record whose count is beyond what storage holds is logged and skipped.
#include <chrono>
#include <functional>
#include <string>

#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "yard/UPDATES.hpp"
#include "yard/inventory/InventoryManager.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

using Json = json::Json;

class OutsideNumbersTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    owner = server.addPlayer("Ann");
    server.setClock(kNow);
  }
  // A new session, logged in, pointed at the server.
  void freshSession() {
    GameContext::reset();
    YardTest::SetUp();
    test::pointGameAtServer(server);
    stage = test::stageWithRoot();
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    GLOBAL::_apiURL() = server.apiUrl();
  }
  // Stores the yard record as this text, exactly.
  void seed(const std::string& record) {
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", record}});
  }
  void loadOwnYard() {
    ASSERT_TRUE(BASE::LoadBase());
    auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (BASE::loadObject().empty() && !GLOBAL::_halt() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    ASSERT_FALSE(BASE::loadObject().empty());
  }
  // The client's log lines the server received that hold this text.
  int loggedLinesWith(const std::string& text) {
    auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    int n = 0;
    for (const auto& form : test::postedForms(server, "/api/v1.0.7-beta/player/recorddebugdata"))
      n += form.value("value", "").find(text) != std::string::npos;
    return n;
  }

  static constexpr std::int64_t kNow = 3000000;
  // gamedebug on, so the client's log lines are written.
  test::DevServer server{{.extraArgs = {"--flag", "gamedebug=1"}}};
  test::DevServer::Player owner;
  StagePtr stage;
};

struct Hostile {
  const char* json;
  std::int64_t whole;   // a 64-bit field
  std::int32_t int32;   // a 32-bit field
  int stored;           // what a "BS" record of this count puts into storage; -1: skipped
};
const Hostile kHostile[] = {
    {"1e300", 0, 0, -1},
    {"-1e300", 0, 0, 0},
    {R"("NaN")", 0, 0, 0},
    {"9007199254740993", 9007199254740993, 0, -1},
    {"9223372036854775808", 0, 0, -1},
    {"-0", 0, 0, 0},
    {R"("12abc")", 0, 0, 0},
    {"100000000000", 100000000000, 1215752192, -1},  // 1e11
    {"3", 3, 3, 3},
};

TEST_F(OutsideNumbersTest, HostileNumbersThroughTheLoadAndAnUpdateRecord) {
  const std::string marker = "UPDATES.BS count out of range";
  for (const Hostile& c : kHostile) {
    SCOPED_TRACE(c.json);
    const std::string n = c.json;
    // Two storage records: the hostile count for type 12, then a plain one for type 13.
    const std::string data = Json("[[3000000,\"BS\",12," + n + "],[3000000,\"BS\",13,2]]").dump();
    seed(R"({"savetime":3000000,"lastupdate":)" + n + R"(,"id":)" + n + R"(,"baseseed":)" + n +
         R"(,"unreadmessages":)" + n + R"(,"updates":[{"id":)" + n + R"(,"fbid":"7","name":"Bo","data":)" + data +
         "}]}");
    freshSession();
    loadOwnYard();

    EXPECT_EQ(UPDATES::_lastUpdateID(), c.whole);
    EXPECT_EQ(BASE::_lastSaveID(), c.whole);
    EXPECT_EQ(BASE::_baseSeed(), c.int32);
    EXPECT_EQ(GLOBAL::_unreadMessages(), c.int32);

    const int logged = loggedLinesWith(marker);
    GLOBAL::t() = kNow;
    UPDATES::Check();
    EXPECT_TRUE(UPDATES::_updates().empty());
    EXPECT_EQ(InventoryManager::buildingStorageCount(12), std::max(c.stored, 0));
    EXPECT_EQ(InventoryManager::buildingStorageCount(13), 2) << "the next record still applies";
    EXPECT_EQ(loggedLinesWith(marker) - logged, c.stored < 0 ? 1 : 0);
  }
}

// The devserver's save reads the client's numbers by the same rules: an id at the top of
// the 64-bit range, numbers beyond it and a negative price change nothing they should not.
TEST_F(OutsideNumbersTest, HostileNumbersInASaveReachTheDevserverSafely) {
  const std::string body = net::encodeForm({{"baseid", "0"},
                                            {"basesaveid", "9223372036854775807"},
                                            {"timeplayed", "1e300"},
                                            {"lastupdate", "-1e300"},
                                            {"clienttime", "NaN"},
                                            {"resources", R"({"r1":1e300,"r2":-1e300,"r3":5})"}});
  const auto post = [&](const std::string& form) {
    return test::rawHttp(server.port(), "POST", "/base/save", form,
                         {{"Authorization", "Bearer " + owner.token},
                          {"Content-Type", "application/x-www-form-urlencoded"}});
  };
  // A negative price for an instant upgrade the save shows none of: refused, nothing stored.
  const auto forged = post(net::encodeForm({{"baseid", "0"}, {"basesaveid", "0"},
                                            {"resources", R"({"r3":5})"}, {"purchase", R"(["IU",-1e300])"}}));
  ASSERT_EQ(forged.status, 200) << forged.body;
  EXPECT_NE(json::decode(forged.body)["error"], 0);
  const auto r = post(body);
  ASSERT_EQ(r.status, 200) << r.body;
  const Json reply = json::decode(r.body);
  EXPECT_EQ(reply["error"], 0);
  EXPECT_EQ(reply["basesaveid"], 9223372036854775807);  // not one past the top
  EXPECT_EQ(reply["resources"]["r1"], 0);
  EXPECT_EQ(reply["resources"]["r2"], 0);
  EXPECT_EQ(reply["resources"]["r3"], 5);
  EXPECT_EQ(reply["credits"], 0);

  const auto load = test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                                  {{"Authorization", "Bearer " + owner.token},
                                   {"Content-Type", "application/x-www-form-urlencoded"}});
  const Json yard = json::decode(load.body);
  EXPECT_EQ(yard["timeplayed"], 0);
  EXPECT_EQ(yard["lastupdate"], 0);
  EXPECT_EQ(yard["savetime"], kNow);  // unreadable: the server's own time
}

}  // namespace
}  // namespace qf
