// The siege lab and factory against the devserver, on a main yard its test control seeds with
// both: an unlock survives a restart and ends in the catch-up of the offline time, a build
// follows it, the save carries the stock and the jobs, and the server prices the siege
// purchases itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "buildings/SiegeBuilding.hpp"
#include "shell/SOUNDS.hpp"
#include "hud/hud_fixture.hpp"
#include "siege/SiegeWeapons.hpp"
#include "store/STORE.hpp"
#include "support/popups.hpp"

namespace qf {
namespace {

using Json = value::Json;

class SiegeYardServerTest : public test::HudTest {
 protected:
  static constexpr std::int64_t kNow = 2000000;
  static constexpr double kStock = 5000000;

  void SetUp() override {
    HudTest::SetUp();
    SOUNDS::state().setup = true;  // no sound files to fetch
    server.setClock(kNow);
  }

  void seed(std::int64_t credits = 0) {
    Json ash{{"r1", kStock}, {"r2", kStock}, {"r3", kStock}, {"r4", 0}};
    for (const char* r : {"r1max", "r2max", "r3max", "r4max"}) ash[r] = 1e8;
    const Json record{{"savetime", kNow},
                      {"credits", credits},
                      {"iresources", ash},
                      {"buildingdata", Json{{"1", Json{{"id", 1}, {"t", 14}, {"X", 0}, {"Y", 0}, {"l", 2}}}}}};
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", record.dump()}});
    const Json ids = server.control("siegeyard", {{"userid", std::to_string(owner.id)}, {"lablevel", "2"}});
    labId = ids["lab"].get<std::int64_t>();
    factoryId = ids["factory"].get<std::int64_t>();
  }
  // Opens the own yard from the server at the server's clock (the offline time caught up).
  void open(std::int64_t at) {
    server.setClock(at);
    clock->setAutoAdvance(1);  // the catch-up's slices end
    BASE::loadObject() = Json::object();
    openOwnYard();
    ASSERT_NE(SiegeBuilding::lab(), nullptr);
    ASSERT_NE(SiegeBuilding::factory(), nullptr);
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  }
  // After a restart the server has a new port.
  void reconnect() {
    test::pointGameAtServer(server);
    net::HttpSettings hs;
    hs.allowedOrigins = {server.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
  }
  Json storedYard() {
    test::RawReply r = test::rawHttp(
        server.port(), "POST", "/base/load", "baseid=0",
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  Json jobsStored(const Json& yard, std::int64_t id) {
    return yard["buildingdata"][std::to_string(id)].value("unlockingWeapons2", Json());
  }
  static SiegeWeapon& weapon(const std::string& id) { return *SiegeWeapons::getWeapon(id); }

  std::int64_t labId = 0, factoryId = 0;
};

TEST_F(SiegeYardServerTest, AnUnlockSurvivesARestartEndsInTheCatchupAndABuildFollows) {
  seed();
  open(kNow);
  EXPECT_EQ(weapon("decoy").level(), 0);
  SiegeBuilding::lab()->StartUpgradingWeapon("decoy");
  saveNow();
  Json yard = storedYard();
  EXPECT_EQ(jobsStored(yard, labId), (Json{{"decoy", 14400}}));
  EXPECT_EQ(jobsStored(yard, factoryId), Json::object());
  EXPECT_EQ(yard["iresources"]["r1"], kStock - 37599);

  server.restart();
  reconnect();
  open(kNow + 20000);  // the unlock ended offline
  EXPECT_EQ(weapon("decoy").level(), 1);
  EXPECT_FALSE(SiegeBuilding::lab()->upgradingWeapon());
  saveNow();
  yard = storedYard();
  EXPECT_EQ(yard["siege"], (Json{{"decoy", {{"level", 1}, {"quantity", 0}}}}));
  EXPECT_EQ(jobsStored(yard, labId), Json::object());

  SiegeBuilding::factory()->StartUpgradingWeapon("decoy");
  saveNow();
  EXPECT_EQ(jobsStored(storedYard(), factoryId), (Json{{"decoy", 3000}}));
  open(kNow + 20000 + 1000);  // a third of the build, offline
  EXPECT_EQ(SiegeBuilding::factory()->UpgradeTimeLeft("decoy"), 2000);
  saveNow();
  EXPECT_EQ(jobsStored(storedYard(), factoryId), (Json{{"decoy", 2000}}));
  open(kNow + 20000 + 3000);
  EXPECT_EQ(weapon("decoy").quantity(), 1);
  EXPECT_EQ(test::popupsOfArt("popup_siegebrag"), 1);
  saveNow();
  yard = storedYard();
  EXPECT_EQ(yard["siege"], (Json{{"decoy", {{"level", 1}, {"quantity", 1}}}}));
  EXPECT_EQ(jobsStored(yard, factoryId), Json::object());
  EXPECT_EQ(yard["iresources"]["r1"], kStock - 37599 - 14324);
}

// Each purchase as the client sends it, and the Radud the server takes for it: its own price,
// the same as the client's, and the same whatever quantity the client names.
TEST_F(SiegeYardServerTest, TheServerPricesTheSiegePurchasesItself) {
  seed(100000);
  open(kNow);
  SiegeLab& lab = *SiegeBuilding::lab();
  SiegeFactory& factory = *SiegeBuilding::factory();
  struct Case {
    const char* what;
    const char* code;
    std::function<std::int64_t()> act;  // does it; answers the client's price
  };
  const Case cases[] = {
      {"finishing a running unlock", "IBSW",
       [&] {
         lab.StartUpgradingWeapon("jars");
         saveNow();
         const std::int64_t price = lab.getInstantUpgradeCost("jars");
         EXPECT_EQ(price, STORE::GetTimeCost(8100));
         lab.InstantUpgrade("jars");
         return price;
       }},
      {"building at once with no job", "IBSW",
       [&] {
         const std::int64_t price = factory.getInstantUpgradeCost("jars");
         EXPECT_EQ(price, weapon("jars").instantBuildCost());
         factory.InstantUpgrade("jars");
         return price;
       }},
      {"buying the shortfall of an upgrade", "BRAU",
       [&] {
         BASE::Charge(1, static_cast<double>(BASE::_iresources().get(1) - 1000), false, true);
         saveNow();  // the server's stock is the client's
         const std::int64_t price = weapon("jars").instantUpgradeResourceCost();
         weapon("jars").buyResourcesAndUpgrade();
         return price;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t before = storedYard()["credits"].get<std::int64_t>();
    const std::int64_t price = c.act();
    ASSERT_TRUE(waitFor([] { return BASE::saveSettled() && !BASE::_pendingPurchase(); }));
    const Json yard = storedYard();
    EXPECT_GT(price, 0);
    EXPECT_EQ(yard["purchases"].back(), Json::array({c.code, price}));
    EXPECT_EQ(yard["credits"], before - price);
    EXPECT_EQ(BASE::_credits().Get(), before - price);
  }
  EXPECT_EQ(weapon("jars").level(), 1);
  EXPECT_EQ(weapon("jars").quantity(), 1);
  EXPECT_TRUE(lab.IsUpgrading("jars"));

  // A save naming a price of its own is charged the server's: the upgrade just started
  // (13500 s) finished for 1 Radud.
  saveNow();
  const std::int64_t before = storedYard()["credits"].get<std::int64_t>();
  Json buildings = storedYard()["buildingdata"];
  buildings[std::to_string(labId)]["unlockingWeapons2"] = Json::object();
  test::RawReply r = test::rawHttp(
      server.port(), "POST", "/base/save",
      "baseid=0&basesaveid=" + std::to_string(BASE::_lastSaveID()) + "&purchase=" + json::encode(Json::array({"IBSW", 1})) +
          "&buildingdata=" + json::encode(buildings),
      {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(storedYard()["credits"], before - STORE::GetTimeCost(13500));
}

}  // namespace
}  // namespace qf
