// The devserver's price for the store items the client prices from its yard: forged saves
// naming a resource pack, wall upgrades, repairs, an instant finish or an instant upgrade at
// 1 Radud are charged what the stored yard makes them cost, or refused when it gives them no
// price; and the worker window's finish-now is charged the server's price.
#include <gtest/gtest.h>

#include <string>

#include "buildings/BMUSHROOM.hpp"
#include "platform/core/clock.hpp"
#include "rendering/GRID.hpp"
#include "store/store_server_fixture.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/QUEUE.hpp"

namespace qf {
namespace {

using Json = value::Json;

class StoreYardPricesTest : public test::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    open();
  }
  std::int64_t storedCredits() { return storedYard()["credits"].get<std::int64_t>(); }
  Json storedBuildings() {
    const Json b = storedYard()["buildingdata"];
    return b.is_string() ? json::decode(b.get<std::string>()) : b;
  }
  static std::string field(const char* name, const Json& j) { return std::string("&") + name + "=" + net::urlEncode(json::encode(j)); }
  // Stores these buildings as the yard's, with the save time at the server's clock.
  void storeBuildings(const Json& buildings) {
    const Json reply = postSave(field("buildingdata", buildings) + "&clienttime=" + std::to_string(kNow));
    ASSERT_EQ(reply["error"], 0) << reply.dump();
  }
  // The key of the stored record of a building the client has.
  static std::string keyOf(const Json& buildings, const BFOUNDATION& b) {
    for (const auto& [key, r] : buildings.items())
      if (r.is_object() && r.value("id", Json(0)) == Json(b._id)) return key;
    return {};
  }
  // A forged purchase at 1 Radud; the Radud it took, or -1 when it was refused (and took none).
  std::int64_t charged(const std::string& code, const std::string& extra = "") {
    const std::int64_t before = storedCredits();
    const Json reply = postPurchase(Json::array({code, 1}), extra);
    if (reply["error"] != 0) {
      EXPECT_EQ(storedCredits(), before) << code << ": a refused purchase takes nothing";
      return -1;
    }
    return before - storedCredits();
  }
};

TEST_F(StoreYardPricesTest, AForgedFinishIsChargedTheWorkItEnds) {
  Json buildings = storedBuildings();
  BFOUNDATION* b = anyBuilding();
  ASSERT_NE(b, nullptr);
  const std::string key = keyOf(buildings, *b);
  ASSERT_FALSE(key.empty());
  buildings[key]["cU"] = 7200;  // 40 Radud of upgrade left
  storeBuildings(buildings);

  EXPECT_EQ(charged("SP4"), -1) << "a save that ends no work gives the finish no price";
  buildings[key].erase("cU");
  buildings[key]["l"] = buildings[key].value("l", Json(1)).get<int>() + 1;
  EXPECT_EQ(charged("SP4", field("buildingdata", buildings)), 40);
  EXPECT_EQ(storedYard()["purchases"].back(), Json::array({"SP4", 1})) << "the save's record is kept as sent";
}

TEST_F(StoreYardPricesTest, AForgedFinishOfTheLockerAcademyOrLabIsChargedTheirWork) {
  const std::int64_t end = kNow + 7200;  // 40 Radud of work left in each
  Json buildings = storedBuildings();
  Json lab = buildings;
  lab["lab"] = Json{{"id", 92000}, {"t", 116}, {"X", 0}, {"Y", 400}, {"upg", "C5"}, {"upt", end}, {"upl", 1}};
  Json labDone = lab;
  labDone["lab"].erase("upt");
  labDone["lab"].erase("upg");
  struct Case {
    const char* what;
    std::string before, after;
  };
  const Case cases[] = {
      {"an unlock", field("lockerdata", Json{{"C5", {{"t", 1}, {"s", kNow}, {"e", end}}}}),
       field("lockerdata", Json{{"C5", {{"t", 2}}}})},
      {"a training", field("academy", Json{{"C5", {{"level", 1}, {"time", end}}}}),
       field("academy", Json{{"C5", {{"level", 1}, {"time", kNow + 1}}}})},
      {"a power-up", field("buildingdata", lab), field("buildingdata", labDone)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(postSave(c.before + "&clienttime=" + std::to_string(kNow))["error"], 0);
    EXPECT_EQ(charged("SP4", c.before), -1) << "the work still runs";
    EXPECT_EQ(charged("SP4", c.after), 40);
  }
}

TEST_F(StoreYardPricesTest, AForgedInstantUpgradeIsChargedItsPrice) {
  BFOUNDATION* b = nullptr;
  for (BFOUNDATION* c : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (c && !dynamic_cast<BWALL*>(c) && c->InstantUpgradeCost() > 1 && c->InstantUpgradeCost() <= 300) b = c;
  ASSERT_NE(b, nullptr);
  const std::int64_t price = b->InstantUpgradeCost();
  Json buildings = storedBuildings();
  const std::string key = keyOf(buildings, *b);
  buildings[key]["l"] = b->_lvl.Get() + 1;
  EXPECT_EQ(charged("IU", field("buildingdata", buildings)), price) << "the client's own price for the step";
}

TEST_F(StoreYardPricesTest, AForgedPackIsChargedForWhatFitsUnderTheCap) {
  // The stored purse: 9,000 of a 10,000 cap in the yard's, none of a 10,000 cap in the realm's.
  const Json r = storedYard()["resources"];
  const double held = r.contains("r1") ? r["r1"].get<double>() : 0;
  const Json ir = storedYard()["iresources"];
  const double iheld = ir.contains("r1") ? ir["r1"].get<double>() : 0;
  ASSERT_EQ(postSave(field("resources", Json{{"r1", 9000 - held}, {"r1max", 10000}}) +
                     field("iresources", Json{{"r1", -iheld}, {"r1max", 10000}}))["error"],
            0);
  struct Case {
    const char* code;
    std::int64_t radud;  // -1: refused
  };
  const Case cases[] = {
      {"BR11", -1},   // 1,000 more would reach the cap: no room
      {"BR12", -1},   // 5,000 more
      {"BR13", 11},   // the 1,000 that fill it
      {"BR11I", 11},  // a tenth of the realm's cap into an empty purse
      {"BR13I", 25},  // all 10,000 of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(charged(c.code), c.radud);
  }
}

TEST_F(StoreYardPricesTest, ForgedWallUpgradesAreChargedPerMissingStep) {
  Json buildings = storedBuildings();
  int walls = 0;
  for (auto& [key, b] : buildings.items())
    if (b.is_object() && (b.value("t", Json(0)) == Json(17) || b.value("t", Json(0)) == Json(18))) {
      b["l"] = 3;
      ++walls;
    }
  for (int i = 0; i < 2; ++i, ++walls)  // two more, so the count is known to be at least two
    buildings["w" + std::to_string(i)] = Json{{"id", 90000 + i}, {"t", 17}, {"l", 3}, {"X", 10 * i}, {"Y", 0}};
  storeBuildings(buildings);
  server.control("credit", {{"id", std::to_string(owner.id)}, {"amount", "100000"}});
  struct Case {
    const char* code;
    std::int64_t radud;
  };
  const Case cases[] = {{"BLK2", -1}, {"BLK3", -1}, {"BLK4", 10 * walls}, {"BLK5", 25 * walls}, {"BLK2I", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(charged(c.code), c.radud);
  }
}

TEST_F(StoreYardPricesTest, AForgedRepairOfEverythingIsChargedTheLongRepairs) {
  EXPECT_EQ(charged("FIX"), -1) << "nothing repairing: nothing to sell";
  // Cannons at level 5: 26,460 health back at 8 a second (its repair time held to an hour).
  Json buildings = storedBuildings();
  const int left[] = {200, 400, 500, 1000};
  for (int i = 0; i < 4; ++i)
    buildings["r" + std::to_string(i)] =
        Json{{"id", 91000 + i}, {"t", 20}, {"l", 5}, {"X", 40 * i}, {"Y", 200}, {"rE", 1}, {"hp", 26460 - 8 * left[i]}};
  storeBuildings(buildings);
  // 1,900 s of the three longer than 300 s: 11, and 10 for each of them.
  EXPECT_EQ(charged("FIX"), 41);
}

TEST_F(StoreYardPricesTest, AForgedHealAllWithNothingHurtIsRefused) { EXPECT_EQ(charged("HAMS"), -1); }

TEST_F(StoreYardPricesTest, TheWorkerWindowsFinishNowIsChargedTheServersPrice) {
  BFOUNDATION* b = anyBuilding();
  ASSERT_NE(b, nullptr);
  b->_countdownUpgrade.Set(7200);
  ASSERT_TRUE(QUEUE::Add("building" + std::to_string(b->_id), b));
  saveNow();
  ASSERT_EQ(storedCredits(), 300);
  for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();  // the yard's own windows
  POPUPS::DisplayWorker(-1, 0);
  auto window = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  ASSERT_EQ(window->artName(), "popup_noworker");
  Event click(events::kClick);
  window->child<Button>("bGet")->dispatchEvent(click);
  EXPECT_EQ(b->_countdownUpgrade.Get(), 0) << "the job finished";
  settle();
  const Json y = storedYard();
  ASSERT_FALSE(y["purchases"].empty());
  EXPECT_EQ(y["purchases"].back()[0], "SP4");
  // The client's clock may have run on a little since the save: 7,020 s or more is still 40.
  EXPECT_EQ(y["credits"], 260);
  EXPECT_EQ(credits(), 260) << "the save's reply brings the server's balance";
}

// A golden mushroom's pick pays 3 or 8 Radud once, and only for a golden mushroom the server saw
// grow that the save no longer holds; one put back at once has not grown and pays nothing; a
// code no road of the game sends is refused.
TEST_F(StoreYardPricesTest, AGoldenMushroomPaysOnceAndAnUnknownCodeIsRefused) {
  // A yard point of each kind as the client judges a mushroom standing there.
  Json golden, plain;
  for (int x = 100; golden.is_null() || plain.is_null(); x += 10) {
    const Point at = GRID::ToISO(x, 300, 0);
    (MUSHROOMS::IsRadudSpot(at.x, at.y) ? golden : plain) = Json::array({1, x, 300});
  }
  const auto list = [](Json items) { return Json{{"l", std::move(items)}, {"s", kNow}}; };
  ASSERT_EQ(postSave(field("mushrooms", list(Json::array({golden, plain}))))["error"], 0);

  const auto pays = [&](const char* code, const Json& left) {
    const std::int64_t before = storedCredits();
    const Json reply = postPurchase(Json::array({code, 1}), field("mushrooms", list(left)));
    EXPECT_EQ(reply["error"], 0) << code;
    return storedCredits() - before;
  };
  EXPECT_EQ(pays("MUSHROOM2", Json::array({golden})), 0) << "the plain one picked pays nothing";
  EXPECT_EQ(pays("MUSHROOM2", Json::array()), 8);
  EXPECT_EQ(pays("MUSHROOM1", Json::array()), 0) << "the same mushroom pays once";
  ASSERT_EQ(postSave(field("mushrooms", list(Json::array({golden}))))["error"], 0);
  EXPECT_EQ(pays("MUSHROOM1", Json::array()), 0) << "planted again, never grown";

  for (const char* code : {"FREERADUD", "MUSHROOM3", ""}) EXPECT_EQ(charged(code), -1) << code;
}

}  // namespace
}  // namespace qf
