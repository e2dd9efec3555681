// The champion's Radud heal against the devserver: the purchase reaches the save and the
// server takes its price off the stored balance; a purchase above the balance is refused
// whole, and the client reports the server's reason.
#include <string>
#include <vector>

#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/display/event.hpp"
#include "platform/net/http.hpp"
#include "shell/LOGGER.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class ChampionHealServerTest : public test::YardServerTest {
 protected:
  void SetUp() override {
    YardServerTest::SetUp();
    LOGGER::localSinks().file = [this](const std::string& line) { lines.push_back(line); };
  }
  // The yard's stored champion is the half-healthy level-1 Vedar the server prices the heal of.
  void open(std::int64_t credits) {
    const Json champion = Json::array({Json{{"t", 1}, {"l", 1}, {"hp", 20000}, {"fd", 0}, {"status", 0}}});
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"record", Json{{"credits", credits},
                                            {"resources", {{"r1", 500}}},
                                            {"champion", JSON::encode(champion)}}
                                           .dump()}});
    loadThroughClient();
    for (int i = 0; i < 1000 && GLOBAL::_catchup(); ++i) EventDispatcher::broadcast(events::kEnterFrame);
    ASSERT_FALSE(GLOBAL::_catchup());
    ASSERT_TRUE(settle());
  }
  // A level-1 Vedar in the pen at half health, the yard's basic champion.
  ChampionBase& halfVedar() {
    ChampionArgs a;
    a.behaviour = "pen";
    a.friendly = true;
    a.health = 20000;
    vedar = std::make_unique<ChampionBase>(a);
    CREATURES::_guardian() = vedar.get();
    return *vedar;
  }
  test::RawReply rawSave(const std::vector<std::pair<std::string, std::string>>& fields) {
    return test::rawHttp(server.port(), "POST", "/base/save", net::encodeForm(fields),
                         {{"Authorization", "Bearer " + owner.token},
                          {"Content-Type", "application/x-www-form-urlencoded"}});
  }
  void TearDown() override {
    CREATURES::removeAllGuardians();
    vedar.reset();
    YardServerTest::TearDown();
  }

  std::unique_ptr<ChampionBase> vedar;
  std::vector<std::string> lines;
};

TEST_F(ChampionHealServerTest, TheHealsPurchaseReachesTheSaveAndTheServerTakesItsPrice) {
  open(30);
  ASSERT_EQ(BASE::_credits().Get(), 30);
  ChampionBase& g = halfVedar();
  g.healB();
  ASSERT_TRUE(settle());
  const Json saves = posted("/base/save");
  ASSERT_FALSE(saves.empty());
  const Json purchase = JSON::decode(saves.back()["purchase"].get<std::string>());
  EXPECT_EQ(purchase[0], "IHE");
  EXPECT_EQ(purchase[1], 10);
  EXPECT_EQ(loadReply()["credits"], 20);
  EXPECT_EQ(BASE::_credits().Get(), 20);
  EXPECT_EQ(g.health(), 40000);
}

TEST_F(ChampionHealServerTest, AForgedPurchaseAboveTheBalanceIsRefusedAndNothingIsApplied) {
  open(20);
  const test::RawReply r = rawSave({{"baseid", "0"},
                                    {"basesaveid", std::to_string(BASE::_lastSaveID())},
                                    {"resources", R"({"r1":100})"},
                                    {"purchase", R"(["IHE",21])"}});
  ASSERT_EQ(r.status, 200) << r.body;
  const Json reply = JSON::decode(r.body);
  ASSERT_TRUE(reply["error"].is_string()) << r.body;
  EXPECT_FALSE(reply["error"].get<std::string>().empty());
  const Json stored = loadReply();
  EXPECT_EQ(stored["credits"], 20) << "not clamped at 0";
  EXPECT_EQ(stored["resources"]["r1"], 500) << "nothing of the save applied";

  // At the balance it goes through.
  const test::RawReply ok = rawSave({{"baseid", "0"},
                                     {"basesaveid", std::to_string(BASE::_lastSaveID())},
                                     {"purchase", R"(["IHE",20])"}});
  EXPECT_EQ(JSON::decode(ok.body)["error"], 0) << ok.body;
  EXPECT_EQ(loadReply()["credits"], 0);
}

TEST_F(ChampionHealServerTest, AClientThatBelievesItHasMoreRadudGetsTheServersReason) {
  open(5);
  BASE::_credits().Set(50);  // out of step with the server
  halfVedar().healB();
  ASSERT_TRUE(settle());
  bool reported = false;
  for (const std::string& line : lines)
    reported = reported || (line.find("Base.Save: ") != std::string::npos && line.find("Not enough Radud") != std::string::npos);
  EXPECT_TRUE(reported);
  EXPECT_EQ(loadReply()["credits"], 5);
}

}  // namespace
}  // namespace qf
