#pragma once
// The champion cage and chamber restored from their building records in a champion yard, the
// yard's champion records as the test writes them, and the purchases and hatch counters read
// back.
#include <memory>
#include <string>
#include <vector>

#include "champion_fixture.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "progression/QUESTS.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf::test {

class CageTest : public ChampionTest {
 protected:
  static constexpr std::int64_t kNow = 1000;  // the game time of the creep fixture
  static constexpr std::int64_t kFeedPeriod = 82800;

  void SetUp() override {
    ChampionTest::SetUp();
    GLOBAL::SetBuildingProps();
    QUESTS::Setup();
  }

  // A building of the type as the yard load restores it from its record.
  static BFOUNDATION& restored(int type, Point at, Json extra = Json::object()) {
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    Json record{{"t", type}, {"id", 7 + type}, {"X", at.x}, {"Y", at.y}, {"l", 1}};
    for (const auto& [k, v] : extra.items()) record[k] = v;
    b.Setup(record);
    return b;
  }
  static CHAMPIONCAGE& cage(Point at = {0, 0}) {
    return dynamic_cast<CHAMPIONCAGE&>(restored(CHAMPIONCAGE::TYPE, at));
  }
  static CHAMPIONCHAMBER& chamber(Point at = {300, 0}, Json extra = Json::object()) {
    return dynamic_cast<CHAMPIONCHAMBER&>(restored(CHAMPIONCHAMBER::TYPE, at, std::move(extra)));
  }
  static GuardianRecordPtr record(int type, int level, int status = GuardianRecord::k_CHAMPION_STATUS_NORMAL,
                                  const std::string& log = "") {
    auto g = std::make_shared<GuardianRecord>(type, status);
    g->l.Set(level);
    g->hp.Set(5000);
    g->ft = 9000;
    g->fd = 2;
    g->log = log;
    return g;
  }
  // The purchases recorded for the page, each as [item code (lower case), quantity].
  std::vector<Json> purchases() const { return recordedEvents("store"); }
  static std::int64_t hatched(int type) { return QUESTS::counter("hatch_champ" + std::to_string(type)); }
  static double fullHealth(int type, int level) {
    return CHAMPIONCAGE::GetGuardianProperty("G" + std::to_string(type), level, "health").number();
  }
};

}  // namespace qf::test
