// The devserver's yards with this subsystem's newer towers, loaded by the client: a developed
// yard with the realm below open carries the realm's towers (none without it), and the test
// control's third-generation stronghold and outpost come with their core buildings.
#include <gtest/gtest.h>

#include <map>

#include "buildings/BuildingClasses.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/enums/EnumBaseRelationship.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

// Asks the devserver to set up a yard, loads it through the client and counts the buildings found.
// The developed yard is checked twice, by type number in the server's reply and by class among the
// client's instances; the cell yards are checked by class. A test must send its control request
// before it loads, since the load fetches what the server then holds.
class CoreYardsTest : public test::YardServerTest {
 protected:
  void TearDown() override {
    // The registry is shared between tests, so buildings left in it would turn up in the next
    // test's loaded().
    InstanceManager::removeAll();
    YardServerTest::TearDown();
  }
  std::map<int, int> typesOf(const Json& reply) {
    std::map<int, int> counts;
    for (const auto& [id, b] : reply["buildingdata"].items()) ++counts[b["t"].get<int>()];
    return counts;
  }
  template <class T>
  static std::vector<T*> loaded() {
    std::vector<T*> out;
    for (T* b : InstanceManager::getInstancesByClass<T>())
      if (b) out.push_back(b);
    return out;
  }
  // A cell yard of the player's, loaded through the client as the third map generation does.
  void loadCell(std::int64_t baseId, std::uint32_t yardType) {
    MapRoomManager::instance().setMapRoomVersion(3);
    // Emptied first, so that the wait below ends on this load's reply and not on what an earlier
    // load left.
    BASE::loadObject() = Json::object();
    ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(owner.id), static_cast<double>(baseId), "view", false,
                               static_cast<int>(yardType)));
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
    ASSERT_TRUE(settle());
  }
};

TEST_F(CoreYardsTest, ADevelopedYardCarriesTheRealmsTowersOnlyWithTheRealmOpen) {
  struct Case {
    const char* underhall;
    int quake, spurtz, black;
  };
  // The order matters: the client load after the loop gets the yard of the last case, the one with
  // the realm open.
  for (const Case& c : {Case{"0", 0, 0, 0}, Case{"2", 1, 2, 2}}) {
    SCOPED_TRACE(c.underhall);
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "3"},
                            {"townhall", "6"},
                            {"underhall", c.underhall}});
    std::map<int, int> counts = typesOf(loadReply());
    // A type missing from the reply reads as 0, because operator[] adds it with that count.
    EXPECT_EQ(counts[129], c.quake);
    EXPECT_EQ(counts[136], c.spurtz);
    EXPECT_EQ(counts[137], c.black);
    EXPECT_EQ(counts[20], 6) << "the other towers as before";
  }
  loadThroughClient();
  EXPECT_EQ(loaded<ASHDEEPQUAKETOWER>().size(), 1u);
  // Instances are found by base class too: the 2 of type 136 and the 2 of type 137 make 4.
  EXPECT_EQ(loaded<SpurtzCannon>().size(), 4u) << "the black cannons among them";
  EXPECT_EQ(loaded<BlackSpurtzCannon>().size(), 2u);
  for (SpurtzCannon* cannon : loaded<SpurtzCannon>()) EXPECT_EQ(cannon->_maxTargets, 10);
}

TEST_F(CoreYardsTest, AThirdGenerationStrongholdIsLedByItsGuardTower) {
  server.control("thirdgencore",
                 {{"userid", std::to_string(owner.id)}, {"baseid", "7"}, {"core", "stronghold"}, {"level", "2"}});
  loadCell(7, EnumYardType::STRONGHOLD);
  const std::vector<GuardTower*> cores = loaded<GuardTower>();
  ASSERT_EQ(cores.size(), 1u);
  GuardTower& core = *cores.front();
  EXPECT_EQ(core._lvl.Get(), 2);
  // The guard tower itself serves as the stronghold's town hall.
  EXPECT_EQ(GLOBAL::townHall(), &core);
  ASSERT_EQ(core.m_teslas.size(), 4u);
  for (const GuardTowerTesla& tesla : core.m_teslas) {
    EXPECT_EQ(tesla.m_damage, 1000);
    EXPECT_EQ(tesla.m_range, 380);
    EXPECT_EQ(tesla.m_attackSpeed, 1);
  }
  EXPECT_EQ(loaded<BUILDING20>().size(), 4u);
  // An outpost asked for with base id 0 is refused, and control reports that by throwing.
  EXPECT_THROW(server.control("thirdgencore", {{"userid", std::to_string(owner.id)}, {"baseid", "0"}, {"core", "outpost"}}),
               std::exception);
}

TEST_F(CoreYardsTest, ADefendedOutpostShowsTheVisitorsRelationship) {
  server.control("thirdgencore", {{"userid", std::to_string(owner.id)},
                                  {"baseid", "8"},
                                  {"core", "outpost"},
                                  {"relationship", std::to_string(EnumBaseRelationship::k_RELATIONSHIP_ALLY)}});
  loadCell(8, EnumYardType::FORTIFICATION);
  ASSERT_EQ(loaded<OutpostDefender>().size(), 1u);
  EXPECT_TRUE(loaded<GuardTower>().empty());
  // loadCell emptied the load object, so this value came with the load; the light's picture is
  // then chosen from it.
  ASSERT_EQ(BASE::loadObject().value("relationship", Json()), EnumBaseRelationship::k_RELATIONSHIP_ALLY);
  EXPECT_EQ(OutpostDefender::lightImage(BASE::loadObject()["relationship"].get<int>()),
            "buildings/outpostdefender/ally.light.png");
}

}  // namespace
}  // namespace qf
