// A save is stored whole or not at all, and once: the same save sent again after a lost reply,
// the client's rebuilt retry, and a save the server dies in between two of its statements each
// leave the yard's resources, the Radud and the quest's reward exactly as one save does.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;
using test::DevServer;
using test::FormPairs;

class SaveOnceTest : public ::testing::Test {
 protected:
  // A player whose yard holds 100 Radud and 1,000 of the first resource, a fan of the game, so
  // collecting the fan quest pays its 50 Radud.
  DevServer::Player player() {
    DevServer::Player p = server.addPlayer("Ona");
    server.control("player", {{"id", std::to_string(p.id)}, {"fan", "1"}});
    server.control("yard", {{"userid", std::to_string(p.id)},
                            {"record", Json{{"credits", 100},
                                            {"resources", Json{{"r1", 1000}, {"r1max", 100000}}},
                                            {"buildingdata", Json{{"b1", Json{{"t", 14}, {"l", 1}, {"id", 1}}}}}}
                                           .dump()}});
    return p;
  }
  test::RawReply post(const DevServer::Player& p, const std::string& path, const FormPairs& fields) {
    return test::rawHttp(server.port(), "POST", path, net::encodeForm(fields),
                         {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // The save that collects the fan quest and banks 500 of the first resource.
  static FormPairs collectingSave(const std::string& clientTime = "1000") {
    return {{"basesaveid", "7"},
            {"resources", R"({"r1":500})"},
            {"quests", R"({"FAN":2})"},
            {"purchase", R"(["QFAN",1])"},
            {"clienttime", clientTime}};
  }
  // What a save leaves: the Radud, the first resource and the quest's mark.
  Json state(const DevServer::Player& p) {
    const Json load = json::decode(post(p, "/base/load", {{"baseid", "0"}}).body);
    return Json{{"credits", load["credits"]}, {"r1", load["resources"]["r1"]}, {"FAN", load["quests"].value("FAN", Json(0))}};
  }
  const Json once{{"credits", 150}, {"r1", 1500}, {"FAN", 2}};

  DevServer server;
};

TEST_F(SaveOnceTest, OneSaveCollectsTheQuestAndBanksOnce) {
  const DevServer::Player p = player();
  const test::RawReply r = post(p, "/base/save", collectingSave());
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(json::decode(r.body)["credits"], 150);
  EXPECT_EQ(state(p), once);
}

TEST_F(SaveOnceTest, TheSameSaveSentAgainIsAnsweredWithTheFirstReply) {
  const DevServer::Player p = player();
  const test::RawReply first = post(p, "/base/save", collectingSave());
  const test::RawReply again = post(p, "/base/save", collectingSave());
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(json::decode(again.body), json::decode(first.body));
  EXPECT_EQ(state(p), once);
}

// The client's retry is built anew: the same save id, carrying what the lost save did.
TEST_F(SaveOnceTest, ARebuiltRetryReplacesTheSaveWithItsQuestReward) {
  const DevServer::Player p = player();
  ASSERT_EQ(post(p, "/base/save", collectingSave("1000")).status, 200);
  const test::RawReply retry = post(p, "/base/save", collectingSave("1003"));
  ASSERT_EQ(retry.status, 200);
  EXPECT_EQ(json::decode(retry.body)["credits"], 150);
  EXPECT_EQ(state(p), once);
  // A retry that no longer collects the quest takes its reward back.
  FormPairs without = collectingSave("1004");
  without.erase(without.begin() + 2, without.end() - 1);
  ASSERT_EQ(post(p, "/base/save", without).status, 200);
  EXPECT_EQ(state(p), (Json{{"credits", 100}, {"r1", 1500}, {"FAN", 0}}));
}

// The fault hook kills the save at each of its writes in turn; the client, seeing no reply,
// sends it again.
TEST_F(SaveOnceTest, ASaveKilledBetweenItsStatementsLeavesWhatOneSaveDoes) {
  int killed = 0;
  for (int write = 1; write < 50; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    const DevServer::Player p = player();
    server.control("storefault", {{"writes", std::to_string(write)}});
    const test::RawReply dead = post(p, "/base/save", collectingSave());
    server.control("storefault", {{"writes", "0"}});
    if (dead.status != 0) break;  // the save has fewer writes than that
    ++killed;
    EXPECT_EQ(state(p), (Json{{"credits", 100}, {"r1", 1000}, {"FAN", 0}})) << "nothing of it stored";
    const test::RawReply retry = post(p, "/base/save", collectingSave());
    ASSERT_EQ(retry.status, 200);
    EXPECT_EQ(state(p), once);
  }
  EXPECT_GE(killed, 3) << "the yard, its last save and the quest's mark are written apart";
}

}  // namespace
}  // namespace qf
