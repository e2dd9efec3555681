// No save makes Radud from nothing: a golden mushroom pays once and only when the server has
// seen it grow, and a quest pays its Radud only when the server's own records meet its rules.
#include <gtest/gtest.h>

#include <string>

#include "buildings/MushroomSpots.hpp"
#include "platform/net/http.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

using Json = json::Json;
using test::DevServer;
using test::FormPairs;

constexpr std::int64_t kNow = 1700000000;
constexpr std::int64_t kPeriod = 17280;  // one mushroom grows in that many seconds

class RadudFromNothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setClock(kNow);
    p = server.addPlayer("Ide");
    server.control("yard", {{"userid", std::to_string(p.id)},
                            {"record", Json{{"credits", 100}, {"buildingdata", Json{{"b1", Json{{"t", 14}, {"l", 2}, {"id", 1}}}}}}
                                           .dump()}});
  }
  Json save(const FormPairs& fields) {
    FormPairs all = fields;
    all.emplace_back("basesaveid", std::to_string(++saveId));
    const test::RawReply r =
        test::rawHttp(server.port(), "POST", "/base/save", net::encodeForm(all),
                      {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  std::int64_t credits() {
    const test::RawReply r =
        test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                      {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    return json::decode(r.body)["credits"].get<std::int64_t>();
  }
  // A save's mushroom record; `grown` the client's time of the last growth.
  static std::string mushrooms(const Json& list, std::int64_t grown = kNow) { return Json{{"l", list}, {"s", grown}}.dump(); }
  // A yard point where a mushroom is golden, and one where it is plain.
  static Json spot(bool golden, int from = 100) {
    for (int x = from;; x += 10)
      if (mushrooms::isRadudYardPoint(x, 300) == golden) return Json::array({1, x, 300});
  }

  DevServer server;
  DevServer::Player p;
  int saveId = 0;
};

TEST_F(RadudFromNothingTest, AGoldenMushroomPaysOnceWhenItsPickedMushroomIsGone) {
  const Json golden = spot(true), plain = spot(false);
  ASSERT_EQ(save({{"mushrooms", mushrooms(Json::array({golden, plain}))}})["error"], 0) << "the first crop";
  // The pick's purchase travels while the mushroom still stands, the next save drops it.
  ASSERT_EQ(save({{"mushrooms", mushrooms(Json::array({golden, plain}))}, {"purchase", R"(["MUSHROOM2",1])"}})["error"], 0);
  EXPECT_EQ(credits(), 100);
  save({{"mushrooms", mushrooms(Json::array({plain}))}});
  EXPECT_EQ(credits(), 108);
  struct Case {
    const char* what;
    FormPairs fields;
  };
  const Case nothing[] = {
      {"the same pick claimed again", {{"mushrooms", mushrooms(Json::array({plain}))}, {"purchase", R"(["MUSHROOM2",1])"}}},
      {"a plain one picked", {{"mushrooms", mushrooms(Json::array())}, {"purchase", R"(["MUSHROOM2",1])"}}},
      {"the golden spot planted again", {{"mushrooms", mushrooms(Json::array({golden}))}}},
      {"and picked", {{"mushrooms", mushrooms(Json::array())}, {"purchase", R"(["MUSHROOM1",1])"}}},
      {"golden spots never grown", {{"mushrooms", mushrooms(Json::array({golden, spot(true, 1000), spot(true, 2000)}))}}},
      {"and picked", {{"mushrooms", mushrooms(Json::array())}, {"purchase", R"(["MUSHROOM2",1])"}}},
  };
  for (const Case& c : nothing) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(save(c.fields)["error"], 0);
    EXPECT_EQ(credits(), 108);
  }
  // A period later one mushroom may have grown there again.
  server.setClock(kNow + kPeriod);
  save({{"mushrooms", mushrooms(Json::array({golden}))}});
  save({{"mushrooms", mushrooms(Json::array())}, {"purchase", R"(["MUSHROOM1",1])"}});
  EXPECT_EQ(credits(), 111);
}

// The client grows its mushrooms when the yard loads and saves them a little later: the growth
// counts from the load, and no period grows twice.
TEST_F(RadudFromNothingTest, AMushroomGrownAtALoadIsTakenByTheSaveAfterIt) {
  const Json golden = spot(true), plain = spot(false), another = spot(true, 3000);
  const std::int64_t loaded = kNow - 30;
  ASSERT_EQ(save({{"mushrooms", mushrooms(Json::array({plain}), loaded)}})["error"], 0) << "the first crop";
  const std::int64_t nextLoad = loaded + kPeriod;
  server.setClock(nextLoad + 10);
  save({{"mushrooms", mushrooms(Json::array({plain, golden}), nextLoad)}});
  save({{"mushrooms", mushrooms(Json::array({plain, golden}), nextLoad)}, {"purchase", R"(["MUSHROOM2",1])"}});
  save({{"mushrooms", mushrooms(Json::array({plain}), nextLoad)}});
  EXPECT_EQ(credits(), 108);
  // Told an earlier growth time, the same period grows nothing more.
  save({{"mushrooms", mushrooms(Json::array({plain, another}), loaded)}});
  save({{"mushrooms", mushrooms(Json::array({plain}), loaded)}, {"purchase", R"(["MUSHROOM2",1])"}});
  EXPECT_EQ(credits(), 108);
}

TEST_F(RadudFromNothingTest, AnInvitationQuestPaysOnlyForTheInstallsTheServerCounted) {
  struct Case {
    const char* what;
    int installs;
    const char* quest;
    std::int64_t paid;
  };
  const Case cases[] = {
      {"no invitations", 0, "INVITE1", 0},
      {"one install", 1, "INVITE1", 25},
      {"one install, five asked", 1, "INVITE5", 0},
      {"five installs", 5, "INVITE5", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.control("player", {{"id", std::to_string(p.id)}, {"installsgenerated", std::to_string(c.installs)}});
    const std::int64_t before = credits();
    const Json reply = save({{"quests", Json{{c.quest, 2}}.dump()}, {"purchase", Json::array({std::string("Q") + c.quest, 1}).dump()}});
    EXPECT_EQ(reply["error"], 0) << "the client may count the quest done: the save stands";
    EXPECT_EQ(credits() - before, c.paid);
  }
}

// A fill of the purse: the save brings it to the cap, so its start is told only by the stored
// purse and what the yard's harvesters could have brought in since.
TEST_F(RadudFromNothingTest, AFillNamedBelowWhatThePurseCouldHaveLackedIsRefused) {
  // 9,000 of a 10,000 cap, saved now, and one twig snapper (it holds at most 720).
  server.control("yard", {{"userid", std::to_string(p.id)},
                          {"record", Json{{"credits", 100},
                                          {"savetime", kNow},
                                          {"resources", Json{{"r1", 9000}, {"r1max", 10000}}},
                                          {"buildingdata", Json{{"b1", Json{{"t", 14}, {"l", 2}, {"id", 1}}},
                                                                {"b2", Json{{"t", 1}, {"l", 1}, {"id", 2}}}}}}
                                         .dump()}});
  struct Case {
    const char* what;
    std::int64_t asked;
    bool sold;
  };
  const Case cases[] = {
      {"the 1,000 it lacked", 11, true},
      {"the 280 it lacked had the snapper brought in all it holds", 7, true},
      {"less than it could have lacked", 6, false},
      {"1 Radud", 1, false},
      {"more than any fill", 26, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = save({{"resources", R"({"r1":1000,"r1max":10000})"}, {"purchase", Json::array({"BR13", c.asked}).dump()}});
    const test::RawReply load =
        test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                      {{"Authorization", "Bearer " + p.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    const Json yard = json::decode(load.body);
    EXPECT_EQ(reply["error"] == 0, c.sold) << reply.dump();
    EXPECT_EQ(yard["credits"], c.sold ? 100 - c.asked : 100);
    EXPECT_EQ(yard["resources"]["r1"], c.sold ? 10000 : 9000) << "a refused save stores nothing";
    // Back to 9,000 and 100 Radud.
    save({{"resources", Json{{"r1", 9000 - yard["resources"]["r1"].get<std::int64_t>()}}.dump()}});
    server.control("credit", {{"id", std::to_string(p.id)}, {"amount", std::to_string(100 - yard["credits"].get<std::int64_t>())}});
  }
}

}  // namespace
}  // namespace qf
