// The housed monsters' Radud heals against the devserver: the server prices the top-up, the
// finish of one kind and the heal of all from its own monster records, charges an honest
// price and refuses one the stored monsters cannot cost, also when the heal itself was saved
// just before its purchase, as the window does.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "store/STORE.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// On the third-generation map a level-1 C12 has 3200 health, heals in a quarter of its tripled
// hatch time (1615 s -> 1211 s) for a quarter of its tripled price (181000 -> 135750 goo); a
// level-1 C1 has 200 health, 11 s and 187 goo.
constexpr double kC12Health = 3200;
// Five C12 at 1 health: 5 x 3199 x 1211 / 3200 s to heal, 135750 x (5 - 5 / 3200) goo.
constexpr double kC12Seconds = 6053, kC12Goo = 678537;
// Two C1 at 1 health: 2 x 199 x 11 / 200 s, 187 x (2 - 2 / 200) goo.
constexpr double kC1Seconds = 21, kC1Goo = 372;
constexpr std::int64_t kCredits = 500;
constexpr double kGoo = 500, kGooCap = 1000;

Json creeps(int n, double health, bool queued) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(Json{{"health", health}, {"ownerID", 0}, {"q", queued ? 1 : 0}});
  return list;
}

// The hurt C12 (queued for healing or not) and the two hurt C1, never queued.
Json hurtMonsters(bool c12Queued) {
  Json m{{"C12", creeps(5, 1, c12Queued)}, {"C1", creeps(2, 1, false)}};
  if (c12Queued) m["Q"] = Json::array({"C12"});
  return m;
}

// The client's prices for that much heal time or goo, by the logged-in player's test group.
std::int64_t timePrice(double seconds) {
  const double price = static_cast<double>(STORE::GetTimeCost(seconds, false)) * GLOBAL::ABTestHealingTimeRadudMod();
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(price));
}
std::int64_t gooPrice(double goo) { return GLOBAL::getRadudCostFromResourceAmt(goo); }

class HealPriceServerTest : public test::YardServerTest {
 protected:
  void seed(const Json& monsters) {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"record", Json{{"credits", kCredits},
                                            {"resources", {{"r1", 100}, {"r4", kGoo}, {"r4max", kGooCap}}},
                                            {"monsters", monsters}}
                                           .dump()}});
    saveId = 0;
  }
  // A save with the fields given, as the client sends it; the reply.
  Json save(Fields fields) {
    fields.emplace_back("baseid", "0");
    fields.emplace_back("basesaveid", std::to_string(saveId));
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/save", net::encodeForm(fields),
                                           {{"Authorization", "Bearer " + owner.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    const Json reply = JSON::decode(r.body);
    if (reply["error"] == 0) ++saveId;
    return reply;
  }
  Json buy(const std::string& code, std::int64_t price, Fields also = {}) {
    also.emplace_back("purchase", Json::array({code, price}).dump());
    return save(also);
  }
  void expectRefused(const Json& reply) {
    EXPECT_EQ(reply["error"], "This heal purchase does not match its price.") << reply.dump();
    const Json stored = loadReply();
    EXPECT_EQ(stored["credits"], kCredits);
    EXPECT_EQ(stored["resources"]["r1"], 100) << "nothing of the save applied";
  }

  std::int64_t saveId = 0;
};

struct HealCase {
  const char* code;
  bool c12Queued;
  Json healed;  // the monsters the heal's save sends
  const char* resources;
  std::int64_t honest;
};

// What the window asks for each: finish the queued C12; heal all (C12's time, C1's time and
// goo, C12 being queued pays no goo); top up the C12's goo beyond the purse, which it empties.
std::vector<HealCase> healCases() {
  const Json c12Healed{{"C12", creeps(5, kC12Health, false)}, {"C1", creeps(2, 1, false)}};
  const Json allHealed{{"C12", creeps(5, kC12Health, false)}, {"C1", creeps(2, 200, false)}};
  return {
      {"HSM", true, c12Healed, R"({"r1":50})", timePrice(kC12Seconds)},
      {"HAM", true, allHealed, R"({"r1":50})", timePrice(kC12Seconds) + timePrice(kC1Seconds) + gooPrice(kC1Goo)},
      {"MHTOPUP", false, hurtMonsters(true), R"({"r1":50,"r4":-500})", gooPrice(kC12Goo - kGoo)},
  };
}

TEST_F(HealPriceServerTest, TheHonestPriceIsChargedAndAForgedOneRefused) {
  for (const HealCase& c : healCases()) {
    SCOPED_TRACE(c.code);
    ASSERT_GT(c.honest, 10);
    const Fields heal{{"monsters", c.healed.dump()}, {"resources", c.resources}};
    for (std::int64_t forged : {std::int64_t{1}, c.honest / 2}) {
      SCOPED_TRACE(forged);
      seed(hurtMonsters(c.c12Queued));
      expectRefused(buy(c.code, forged, heal));
    }
    // The honest price for a save that heals (or queues) nothing.
    seed(hurtMonsters(c.c12Queued));
    expectRefused(buy(c.code, c.honest, {{"resources", R"({"r1":50})"}}));
    seed(hurtMonsters(c.c12Queued));
    EXPECT_EQ(buy(c.code, c.honest, heal)["error"], 0);
    EXPECT_EQ(loadReply()["credits"], kCredits - c.honest);
  }
}

// The window saves the heal at once and its purchase goes with the next save.
TEST_F(HealPriceServerTest, APurchaseAfterTheHealsOwnSaveIsPricedFromTheYardBeforeIt) {
  for (const HealCase& c : healCases()) {
    SCOPED_TRACE(c.code);
    const Fields heal{{"monsters", c.healed.dump()}, {"resources", c.resources}};
    const Fields again{{"monsters", c.healed.dump()}};
    for (std::int64_t forged : {std::int64_t{1}, c.honest / 2}) {
      SCOPED_TRACE(forged);
      seed(hurtMonsters(c.c12Queued));
      ASSERT_EQ(save(heal)["error"], 0);
      EXPECT_EQ(buy(c.code, forged, again)["error"], "This heal purchase does not match its price.");
      EXPECT_EQ(loadReply()["credits"], kCredits);
    }
    seed(hurtMonsters(c.c12Queued));
    ASSERT_EQ(save(heal)["error"], 0);
    EXPECT_EQ(buy(c.code, c.honest, again)["error"], 0);
    EXPECT_EQ(loadReply()["credits"], kCredits - c.honest);
    // Sent again (its reply lost), it replaces itself: charged once.
    --saveId;
    EXPECT_EQ(buy(c.code, c.honest, again)["error"], 0);
    EXPECT_EQ(loadReply()["credits"], kCredits - c.honest);
    // Two saves on, the heal is no longer the purchase's.
    seed(hurtMonsters(c.c12Queued));
    ASSERT_EQ(save(heal)["error"], 0);
    ASSERT_EQ(save(again)["error"], 0);
    EXPECT_EQ(buy(c.code, c.honest, again)["error"], "This heal purchase does not match its price.");
  }
}

TEST_F(HealPriceServerTest, AHealOfMonstersThatAreNotHurtIsRefused) {
  const Json atFull[] = {
      Json{{"C12", creeps(5, kC12Health, true)}, {"C1", creeps(2, 200, false)}, {"Q", Json::array({"C12"})}},
      Json{{"C12", 5}, {"C1", 2}},  // kept as counts: all at full health
      Json::object(),
  };
  for (const Json& monsters : atFull) {
    SCOPED_TRACE(monsters.dump());
    for (const char* code : {"HSM", "HAM", "MHTOPUP"})
      for (std::int64_t price : {1, 20}) {
        SCOPED_TRACE(std::string(code) + " " + std::to_string(price));
        seed(monsters);
        const Json healed{{"C12", creeps(5, kC12Health, false)}, {"C1", creeps(2, 200, false)}, {"Q", Json::array({"C12"})}};
        expectRefused(buy(code, price, {{"resources", R"({"r1":50})"}, {"monsters", healed.dump()}}));
      }
  }
}

// The time price's factor is the buyer's test group's: each group's honest price passes.
TEST_F(HealPriceServerTest, TheTimePriceFollowsTheBuyersTestGroup) {
  std::vector<double> seen;
  for (int n = 0; n < 40 && seen.size() < 3; ++n) {
    const double factor = GLOBAL::ABTestHealingTimeRadudMod();
    if (std::find(seen.begin(), seen.end(), factor) == seen.end()) {
      seen.push_back(factor);
      SCOPED_TRACE(factor);
      seed(hurtMonsters(true));
      const std::int64_t honest = timePrice(kC12Seconds);
      const Json healed{{"C12", creeps(5, kC12Health, false)}};
      EXPECT_EQ(buy("HSM", honest, {{"monsters", healed.dump()}})["error"], 0);
      EXPECT_EQ(loadReply()["credits"], kCredits - honest);
    }
    owner = server.addPlayer("Wren" + std::to_string(n));
    LOGIN::_playerID() = owner.id;
  }
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace qf
