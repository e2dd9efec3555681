// The siege stock in the yard save by mode and yard, and on the devserver: the home load
// registers it, and an attack save's "attackersiege" comes back to the attacker's own yard.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "shell/JSON.hpp"
#include "siege_fixture.hpp"
#include "support/support.hpp"
#include "support/wait_limit.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

std::string field(const BASE::SaveRecord& r, const std::string& name) {
  for (const auto& [n, v] : r)
    if (n == name) return v.get<std::string>();
  ADD_FAILURE() << name << " is missing";
  return "";
}

class SiegeStockTest : public test::SiegeTest {
 protected:
  void SetUp() override {
    SiegeTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
  }
};

TEST_F(SiegeStockTest, BothSaveKeysFollowTheModeAndTheYard) {
  stock(Json{{"decoy", {{"level", 3}, {"quantity", 1}}}});
  const std::string own = R"({"decoy":{"level":3,"quantity":1})";
  const std::string visited = R"({"jars":{"level":7,"quantity":1}})";
  BASE::loadObject() = Json{{"siege", JSON::decode(visited)}};
  struct Case {
    const char* what;
    const char* mode;
    std::uint32_t yard;
    std::string siege, attackersiege;
  };
  const Case cases[] = {
      {"home, build", "build", EnumYardType::MAIN_YARD, own + "}", "null"},
      {"Ashdeep home, build", "build", EnumYardType::ASHDEEP_YARD, own + "}", "null"},
      {"outpost, build", "build", EnumYardType::OUTPOST, visited, own + "}"},
      {"attack on a main yard", "attack", EnumYardType::MAIN_YARD, visited, own + "}"},
      {"raid view", "wmattack", EnumYardType::MAIN_YARD, visited, own + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::setMode(c.mode);
    GLOBAL::_loadmode() = c.mode;
    BASE::yardType() = c.yard;
    const BASE::SaveRecord r = BASE::BuildSaveRecord();
    EXPECT_EQ(field(r, "siege"), c.siege);
    EXPECT_EQ(field(r, "attackersiege"), c.attackersiege);
  }
  // Every level at 0: the stock record is null.
  stock(Json());
  GLOBAL::setMode("build");
  BASE::yardType() = EnumYardType::MAIN_YARD;
  EXPECT_EQ(field(BASE::BuildSaveRecord(), "siege"), "null");
}

class SiegeServerTest : public test::YardServerTest {
 protected:
  static bool waitFor(const std::function<bool()>& done) {
    auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return done();
  }
  void seed(const Json& siege) {
    Json record{{"savetime", 2000000},
                {"buildingdata", Json{{"1", Json{{"t", 14}, {"X", 0}, {"Y", 0}, {"l", 2}}}}},
                {"siege", siege}};
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", record.dump()}});
  }
  void postSiege(const std::string& attackersiege) { postAttackSave("&attackersiege=" + net::urlEncode(attackersiege)); }
};

TEST_F(SiegeServerTest, TheHomeLoadRegistersTheStockAndAnAttackSaveReturnsWhatWasLeft) {
  server.setClock(2000000);
  seed(Json{{"decoy", {{"level", 2}, {"quantity", 1}}}, {"jars", {{"level", 1}, {"quantity", 0}}}});
  BASE::loadObject() = Json::object();
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  ASSERT_TRUE(settle());
  SiegeWeapon* decoy = SiegeWeapons::getWeapon("decoy");
  EXPECT_EQ(decoy->level(), 2);
  EXPECT_EQ(decoy->quantity(), 1);
  EXPECT_EQ(SiegeWeapons::getWeapon("vacuum")->level(), 0);

  // The attack used the decoy: the stock it sends back holds none, and the levels stay.
  postSiege(R"({"decoy":{"level":2,"quantity":0},"jars":{"level":1,"quantity":0}})");
  EXPECT_EQ(loadReply()["siege"], (Json{{"decoy", {{"level", 2}, {"quantity", 0}}}, {"jars", {{"level", 1}, {"quantity", 0}}}}));

  // A stock that would raise a count or a level, or a null one, changes nothing the attack
  // could not have spent.
  seed(Json{{"decoy", {{"level", 2}, {"quantity", 1}}}});
  postSiege(R"({"decoy":{"level":9,"quantity":5},"vacuum":{"level":10,"quantity":3}})");
  EXPECT_EQ(loadReply()["siege"], (Json{{"decoy", {{"level", 2}, {"quantity", 1}}}}));
  postSiege("null");
  EXPECT_EQ(loadReply()["siege"], (Json{{"decoy", {{"level", 2}, {"quantity", 1}}}}));
}

}  // namespace
}  // namespace qf
