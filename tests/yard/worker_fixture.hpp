#pragma once
// A main yard in build mode with the building table, an empty worker pool and queue, and
// helpers to place buildings and workers.
#include <memory>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/core/random.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKER.hpp"
#include "yard/WORKERS.hpp"
#include "yard_fixture.hpp"

namespace qf::test {

class WorkerTest : public YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::SetBuildingProps();
    resetRandomStreams(7);
    WORKERS::Setup();
    QUEUE::Setup();
  }

  // A building of the type at a screen point, owned by the yard.
  static BFOUNDATION& building(int type, Point at) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    EXPECT_TRUE(made) << type;
    BFOUNDATION& b = BASE::adopt(std::move(made));
    b._id = static_cast<std::uint32_t>(++BASE::_buildingCount());
    b.x = at.x;
    b.y = at.y;
    return b;
  }
  static std::string job(const BFOUNDATION& b) { return "building" + std::to_string(b._id); }
  // The player bought q extra workers.
  static void bought(int q) { STORE::_storeData()["BEW"] = {{"q", q}}; }
  static WORKER& figure(std::size_t slot) { return *QUEUE::_stack().at(slot).workermc; }
  // Which slot's figure went to the building (-1: none).
  static int slotOf(const BFOUNDATION& b) {
    for (std::size_t i = 0; i < QUEUE::_stack().size(); ++i)
      if (QUEUE::_stack()[i].building.is(&b) && QUEUE::_stack()[i].active) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace qf::test
