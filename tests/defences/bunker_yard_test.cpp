// The devserver's developed yard with its monster bunker, loaded by the client: the counts of
// its record in the count form, and on the third map generation the roster records carrying
// the bunker's id; saved again, the bunker's store goes back as it came.
#include <gtest/gtest.h>

#include "buildings/BUILDING22.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/display/event.hpp"
#include "player/Player.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf {
namespace {

class BunkerYardTest : public test::YardServerTest {
 protected:
  void TearDown() override {
    InstanceManager::removeAll();
    YardServerTest::TearDown();
  }
  void develop(int generation) {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"developed", "1"},
                            {"seed", "3"},
                            {"townhall", "6"},
                            {"generation", std::to_string(generation)}});
  }
  static BUILDING22* theBunker() {
    for (BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>())
      if (b) return b;
    return nullptr;
  }
};

TEST_F(BunkerYardTest, ADevelopedYardsBunkerHoldsTheCountsOfItsRecord) {
  develop(1);
  const Json reply = loadReply();
  loadThroughClient();
  BUILDING22* b = theBunker();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->_recordForm);
  const Json& m = reply["buildingdata"][std::to_string(b->_id)]["m"];
  ASSERT_TRUE(m.is_object());
  ASSERT_FALSE(m.empty());
  std::int64_t used = 0;
  for (const auto& [id, count] : m.items()) {
    EXPECT_EQ(b->numMonsters(id), count.get<std::int64_t>()) << id;
    used += static_cast<std::int64_t>(CREATURES::GetProperty(id, "cStorage")) * count.get<std::int64_t>();
  }
  EXPECT_LE(used, b->_capacity);
  const Json saved = (*b->Export())["m"];
  EXPECT_EQ(saved.size(), m.size());
  for (const auto& [id, count] : m.items()) EXPECT_EQ(saved.value(id, Json()), count) << id;
}

TEST_F(BunkerYardTest, OnTheThirdGenerationTheRosterRecordsCarryTheBunkersId) {
  develop(3);
  const Json reply = loadReply();
  MapRoomManager::instance().setMapRoomVersion(3);
  loadThroughClient();
  BUILDING22* b = theBunker();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->_recordForm);
  std::int64_t owned = 0;
  for (const auto& [id, records] : reply["monsters"]["housed"].items()) {
    std::int64_t mine = 0;
    for (const Json& r : records) mine += r["ownerID"].get<std::int64_t>() == b->_id;
    EXPECT_EQ(b->numMonsters(id), mine) << id;
    owned += mine;
  }
  EXPECT_GT(owned, 0);
}

}  // namespace
}  // namespace qf
