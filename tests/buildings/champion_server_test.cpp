// The champions of the developed yard against the devserver: the server prices a champion
// feed, an evolution and a heal from the stored champion and refuses any other price; and, through
// the client, a Radud feed, a freeze, a reload that rebuilds the chamber, a thaw that keeps
// the hunger time, and a forged feed price refused with the balance kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "hud/developed_own_yard_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/net/http.hpp"
#include "shell/LOGGER.hpp"
#include "store/STORE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// These tests compare what the client holds with what the devserver has stored. The price test
// skips the client: it writes champion records into the stored yard, posts a bare purchase and
// checks the reply and the balance. The other two open the yard in the client, one to see how
// records are loaded, the other to carry a champion through feeding, freezing, reloading and
// thawing. State is read back from the server with storedYard() after a finished save, so the
// order of saves matters throughout.
constexpr std::int64_t kCredits = 5000;

class ChampionServerTest : public test::DevelopedOwnYardTest {
 protected:
  ChampionServerTest() : DevelopedOwnYardTest(kCredits) {}

  // The stored yard's champion records.
  Json storedChampions() {
    Json text = storedYard()["champion"];
    // The champion field may arrive as encoded text or as a ready value; both give the same list
    // of records.
    return text.is_string() ? json::decode(text.get<std::string>()) : text;
  }
  static Json storedOf(const Json& champions, int type) {
    for (const Json& g : champions)
      if (g["t"] == type) return g;
    // A kind without a record gives null, so a comparison on one of its fields fails instead of
    // matching another champion.
    return Json();
  }
  void storeChampions(const Json& records) {
    // The records are written through the server's control call under the owner's id, encoded as
    // text, without going through a client save.
    server.control("champions", {{"userid", std::to_string(owner.id)}, {"champion", json::encode(records)}});
  }
  // A save carrying only a purchase, as the client posts one; its reply.
  Json postPurchase(const std::string& code, std::int64_t price) {
    const Json reply = post("baseid=0&basesaveid=" + std::to_string(saveId) +
                            "&purchase=" + net::urlEncode(json::encode(Json::array({code, price}))));
    // The save id from each reply goes into the next post. A reply without one leaves the last
    // known id in place, so the following case still continues from it.
    if (reply.contains("basesaveid")) saveId = value::toInt64(reply["basesaveid"]);
    return reply;
  }
  std::int64_t saveId = 0;
  // The feed time is a point in time for a champion that is out, but the seconds left for a frozen
  // one, which is why the frozen cases pass a plain 500.
  static Json champion(int type, int level, std::int64_t feeds, std::int64_t feedTime, int foodBonus = 0,
                       int status = 0, std::int64_t health = 1000) {
    return Json{{"t", type}, {"l", level}, {"hp", health}, {"fd", feeds}, {"ft", feedTime},
                {"fb", foodBonus}, {"pl", 1}, {"status", status}, {"log", std::to_string(status)}};
  }
};

TEST_F(ChampionServerTest, TheServerChargesTheStoredChampionsPriceAndRefusesAnyOther) {
  struct Case {
    const char* what;
    Json champions;
    const char* code;
    std::int64_t named;
    bool taken;
  };
  // A level-3 feed costs 75. With 2 feeds given and 7 missing, the evolution costs 2 * 75 * 7 =
  // 1050. Six missing (900) is too low, eight (1200) is accepted, and ten (1500) exceeds the nine
  // feeds the level takes in all. At level 6 a feed costs 136 when hungry and 272 before.
  const Case cases[] = {
      {"a level-3 feed", Json::array({champion(1, 3, 2, kNow + 500)}), "IFD", 75, true},
      {"a level-3 feed named twice its price", Json::array({champion(1, 3, 2, kNow + 500)}), "IFD", 150, false},
      {"a top-level feed before hunger costs twice", Json::array({champion(1, 6, 0, kNow + 5000, 1)}), "IFD", 272,
       true},
      {"... not once", Json::array({champion(1, 6, 0, kNow + 5000, 1)}), "IFD", 136, false},
      {"a hungry top-level feed costs once", Json::array({champion(1, 6, 0, kNow - 5000, 1)}), "IFD", 136, true},
      {"... or twice, the client having seen it starve since the save",
       Json::array({champion(1, 6, 0, kNow - 5000, 1)}), "IFD", 272, true},
      {"the evolution: twice the feed price for each missing feed",
       Json::array({champion(1, 3, 2, kNow + 500)}), "IEV", 2 * 75 * 7, true},
      {"an evolution priced from fewer missing feeds", Json::array({champion(1, 3, 2, kNow + 500)}), "IEV",
       2 * 75 * 6, false},
      {"... or from more, a feed having starved away since the save", Json::array({champion(1, 3, 2, kNow + 500)}),
       "IEV", 2 * 75 * 8, true},
      {"but never more than all of them", Json::array({champion(1, 3, 2, kNow + 500)}), "IEV", 2 * 75 * 10, false},
      {"no evolution past the top level", Json::array({champion(1, 6, 0, kNow + 500)}), "IEV", 0, false},
      {"no champion out, only a frozen one",
       Json::array({champion(2, 3, 0, 500, 0, GuardianRecord::k_CHAMPION_STATUS_FROZEN)}), "IFD", 75, false},
      {"a Vodudaz is no basic champion", Json::array({champion(5, 3, 0, kNow + 500)}), "IFD", 45, false},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // The heal's price as the client shows it: the missing share of Vedar's level-3 health
  // (120000) times its heal time (14400 s), at the store's time price.
  const auto healPrice = [](double health) {
    return STORE::GetTimeCost(std::trunc((120000 - health) / 120000 * 14400), false);
  };
  const Json hurt = Json::array({champion(1, 3, 2, kNow + 500, 0, 0, 110000)});
  // At 110000 of 120000 health a twelfth is missing, about 1200 seconds of healing; from zero
  // health the whole 14400 seconds are charged.
  const std::int64_t atStored = healPrice(110000), whole = healPrice(0);
  // The two prices must lie more than 1 apart, or the case at whole - 1 would merely repeat the
  // one at the stored health's price.
  ASSERT_LT(atStored + 1, whole);
  // The accepted range runs from the price at the stored health up to a whole heal, since the
  // champion may have been hurt further after the last save. The cases stand at or next to both
  // ends.
  all.push_back({"a heal at the stored health", hurt, "IHE", atStored, true});
  all.push_back({"a heal below what the stored health costs", hurt, "IHE", atStored - 1, false});
  all.push_back({"a heal of a champion hurt since the save", hurt, "IHE", whole - 1, true});
  all.push_back({"a heal above a whole heal", hurt, "IHE", whole + 1, false});
  all.push_back({"no champion out to heal",
                 Json::array({champion(1, 3, 2, 500, 0, GuardianRecord::k_CHAMPION_STATUS_FROZEN, 110000)}), "IHE",
                 atStored, false});
  for (const Case& k : all) {
    SCOPED_TRACE(k.what);
    storeChampions(k.champions);
    // The balance is read again for each case, because accepted purchases keep lowering it. Those
    // in the table above come to 3005 of the 5000 credits, and the heals must fit into the rest.
    const std::int64_t before = value::toInt64(storedYard()["credits"]);
    const Json reply = postPurchase(k.code, k.named);
    EXPECT_EQ(reply["error"] == 0, k.taken) << reply.dump();
    // A refused purchase has to leave the balance untouched, not merely answer with an error.
    EXPECT_EQ(value::toInt64(storedYard()["credits"]), before - (k.taken ? k.named : 0));
  }
}

TEST_F(ChampionServerTest, ARecordOfATypeTheTableLacksIsDroppedAtTheLoadAndLogged) {
  std::vector<std::string> errors;
  // The sink is set before open(), because the line it waits for is logged during the load.
  LOGGER::localSinks().file = [&errors](const std::string& line) {
    if (line.find("unknown type") != std::string::npos) errors.push_back(line);
  };
  // The type without table stats comes first, so the test also shows that dropping it does not
  // stop the record after it from loading.
  storeChampions(Json::array({champion(7, 3, 0, kNow + 500), champion(1, 3, 2, kNow + 500)}));
  open();
  std::vector<int> types;
  // An empty entry is counted as -1, so it is neither dereferenced nor mistaken for type 7 or 1.
  for (const GuardianRecordPtr& g : BASE::_guardianData()) types.push_back(g ? g->t : -1);
  EXPECT_EQ(std::count(types.begin(), types.end(), 7), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), 1), 1);
  EXPECT_EQ(CREATURES::getGuardian(7), nullptr) << "no champion without table stats";
  ASSERT_NE(CREATURES::_guardian(), nullptr);
  EXPECT_EQ(CREATURES::_guardian()->_type, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("7"), std::string::npos) << errors[0];
}

TEST_F(ChampionServerTest, FeedFreezeReloadAndThawOnTheDevelopedYard) {
  std::vector<std::string> errors;
  // Save errors are gathered over the whole test: the list must be empty up to the thaw and hold
  // exactly one line after the mismatched purchase.
  LOGGER::localSinks().file = [&errors](const std::string& line) {
    if (line.find("Base.Save") != std::string::npos) errors.push_back(line);
  };
  open();
  auto* cage = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get());
  ASSERT_NE(cage, nullptr) << "the developed yard has a cage";
  ASSERT_NE(CHAMPIONCHAMBER::yardChamber(), nullptr) << "and a chamber";
  ChampionBase* vedar = CREATURES::_guardian();
  ASSERT_NE(vedar, nullptr);
  EXPECT_EQ(vedar->_type, 1);
  EXPECT_EQ(vedar->_level.Get(), 3);
  EXPECT_TRUE(CHAMPIONCHAMBER::HasFrozen(2)) << "Rurid waits in the chamber";

  // A feed for Radud, charged by the server at the table's price.
  cage->FeedGuardian("G1", 3, true);
  // The purchase went with the save made at once, the fed champion goes with the next.
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
  saveNow();
  Json yard = storedYard();
  EXPECT_EQ(yard["purchases"].back(), Json::array({"IFD", 75}));
  EXPECT_EQ(yard["credits"], kCredits - 75);
  EXPECT_EQ(storedOf(storedChampions(), 1)["fd"], 3);

  // Frozen with its hunger time left, then the yard is loaded again.
  const std::int64_t hungryAt = vedar->_feedTime.Get();
  CHAMPIONCHAMBER::yardChamber()->FreezeGuardian();
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr);
  saveNow();
  // What is stored must be the span left until hunger, not the moment itself, or the time spent in
  // the chamber would count.
  const std::int64_t left = hungryAt - kNow;
  EXPECT_EQ(storedOf(storedChampions(), 1)["status"], GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  EXPECT_EQ(storedOf(storedChampions(), 1)["ft"], left);

  // Three days are 259200 seconds, longer than a feed period of 82800, so a hunger time kept as a
  // fixed moment would have passed by now.
  constexpr std::int64_t kLater = kNow + 3 * 86400;
  open(kLater);
  // The chamber is looked up again, since the reload builds the yard anew and earlier building
  // pointers no longer apply.
  CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber();
  ASSERT_NE(chamber, nullptr);
  std::vector<int> frozen;
  for (const GuardianRecordPtr& g : chamber->_frozen) frozen.push_back(g->t);
  // Rurid was in the chamber before Vedar was frozen, and the rebuilt list keeps that order.
  EXPECT_EQ(frozen, (std::vector<int>{2, 1})) << "the reload rebuilds the frozen list";
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr);

  chamber->ThawGuardian(1);
  ChampionBase* thawed = CREATURES::_guardian();
  ASSERT_NE(thawed, nullptr);
  EXPECT_EQ(thawed->_feedTime.Get(), GLOBAL::Timestamp() + left) << "the days frozen do not count";
  EXPECT_EQ(thawed->_feeds.Get(), 3);
  saveNow();
  EXPECT_EQ(storedOf(storedChampions(), 1)["status"], GuardianRecord::k_CHAMPION_STATUS_NORMAL);
  EXPECT_TRUE(errors.empty());

  // A feed purchase of another price: the save is refused and the balance kept.
  const std::int64_t balance = value::toInt64(storedYard()["credits"]);
  // The client accepts the price of 10 and returns true, so the refusal has to come from the
  // server; it shows as the game halting.
  ASSERT_TRUE(BASE::Purchase("IFD", 10, "cage"));
  ASSERT_TRUE(waitFor([] { return GLOBAL::_halt(); }));
  EXPECT_EQ(storedYard()["credits"], balance);
  // The list was empty just before the purchase, so this single line belongs to the refused save.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("does not match its price"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace qf
