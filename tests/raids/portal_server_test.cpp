// The portal's raid on a yard the devserver seeds: the developed yard with the portal at a
// level, loaded through the client; its warning, the raid it starts and its end, and the
// emergence planner's raid carried to the server by the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_EMERGENCE_PROCESS.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "developed_yard_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/display/event.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/popups.hpp"

namespace qf {
namespace {

using Json = value::Json;

class PortalServerTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    showLayers();  // the warning is seen being put on the screen
  }
  void TearDown() override {
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    DevelopedYardTest::TearDown();
  }
  // The developed yard with the portal at the level, as the test control seeds it.
  void seed(int townHall, int portalLevel) {
    develop(townHall);
    server.control("portal", {{"userid", std::to_string(owner.id)}, {"level", std::to_string(portalLevel)}});
  }
  static int portalLevel() {
    for (ASHDEEPPORTAL* p : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>()) return static_cast<int>(p->_lvl.Get());
    return -1;
  }
};

TEST_F(PortalServerTest, TheSeededPortalsWarningStartsItsRaidAndItsEndShowsTheStage) {
  seed(8, 3);
  open();
  ASSERT_EQ(portalLevel(), 3);
  const std::vector<RaidSpawnRow> rows = ASHDEEP_PORTAL_ATTACK::GetVariableCreeps();
  const auto counts = [](const std::vector<RaidSpawnRow>& of) {
    std::vector<std::pair<std::string, int>> out;
    for (const RaidSpawnRow& r : of) out.emplace_back(r.id, r.count);
    return out;
  };
  EXPECT_EQ(counts(rows), counts(ASHDEEP_PORTAL_ATTACK::RowsFor(3, BASE::BaseLevel().level)));
  // The level-3 rows that round up are always there, in the table's order.
  std::vector<std::string> kinds;
  for (const RaidSpawnRow& r : rows) kinds.push_back(r.id);
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), "IC1");
  EXPECT_EQ(kinds[1], "IC2");
  EXPECT_EQ(kinds.back(), "IC4");

  ASHDEEP_EMERGENCE_POPUPS::ShowWarning(3);
  const auto window =
      std::dynamic_pointer_cast<ASHDEEP_EMERGENCE_ATTACKPOPUP>(ASHDEEP_EMERGENCE_POPUPS::state().warning);
  ASSERT_TRUE(window);
  for (int n = 1; n <= ASHDEEP_EMERGENCE_ATTACKPOPUP::kCards; ++n)
    EXPECT_EQ(bool(window->card(n)), n <= int(rows.size())) << n;
  ASSERT_TRUE(settle());

  MouseEvent click(events::kClick);
  window->bAction()->dispatchEvent(click);
  EXPECT_TRUE(WMATTACK::_inProgress());
  EXPECT_TRUE(BASE::_blockSave());
  int monsters = 0;
  for (const RaidSpawnRow& r : rows) monsters += r.count;
  EXPECT_EQ(CREEPS::_creepCount(), monsters);

  CREEPS::Clear();
  WMATTACK::Tick();
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive());
  EXPECT_EQ(test::popupsOfArt(ASHDEEP_EMERGENCE_POPUPS::kRoundOverArt), 1);
}

TEST_F(PortalServerTest, TheEmergencePlannersRaidTravelsWithTheSave) {
  seed(10, 2);
  open();
  ASHDEEP_EMERGENCE_EVENT::state().lastLevel = 4;
  WMATTACK::TriggerType(ASHDEEP_EMERGENCE_PROCESS::TYPE);
  const std::shared_ptr<IPROCESS> planner = WMATTACK::processor();
  ASSERT_TRUE(std::dynamic_pointer_cast<ASHDEEP_EMERGENCE_PROCESS>(planner));
  for (int i = 0; i < 20000 && planner->_inProgress; ++i) PATHING::Tick();
  ASSERT_FALSE(planner->_inProgress);
  const Json raid = WMATTACK::_queued();
  ASSERT_TRUE(raid.is_object());
  ASSERT_FALSE(raid["attack"].empty());
  for (const auto& [kind, count] : raid["attack"].items()) {
    EXPECT_EQ(kind.rfind("IC", 0), 0u) << kind;
    EXPECT_TRUE(raid["distances"].contains(kind)) << kind;
  }
  ASSERT_TRUE(settle());
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json stored = loadReply()["aiattacks"]["queued"];
  EXPECT_EQ(stored["attack"], raid["attack"]);
  EXPECT_EQ(stored["type"], WMATTACK::TYPE_TOWERS);
  EXPECT_EQ(stored["t"], 1);
}

}  // namespace
}  // namespace qf
