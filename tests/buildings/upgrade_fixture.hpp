#pragma once
// A home yard in build mode with a town hall, one worker, a filled purse and an open top
// layer, so the buildings' messages and queue jobs can be read back.
#include <memory>
#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "platform/core/random.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "yard/QUEUE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/WORKERS.hpp"

namespace qf::test {

class UpgradeTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    TUTORIAL::_stage() = 205;
    UPDATES::Setup();
    resetRandomStreams(7);
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(0);
    for (int n = 1; n <= 4; ++n) give(n, 1000000, 2000000);
    BFOUNDATION& hall = restore({{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 10}});
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&hall));
  }

  static void give(int n, double amount, double cap) {
    BASE::_resources().amount(n).Set(amount);
    BASE::_resources().cap(n) = cap;
  }
  static std::int64_t balance(int n) { return BASE::_resources().amount(n).Get(); }

  // The property record of a type in the live table (tests may change a row).
  static catalogue::BuildingProps& record(int type) {
    return (*GLOBAL::_buildingProps())[static_cast<std::size_t>(type - 1)];
  }
  static const catalogue::CostLevel& row(int type, int index) {
    return record(type).costs->at(static_cast<std::size_t>(index));
  }

  // A standing building of the type at the level, placed at a free spot.
  static BFOUNDATION& standing(int type, int level, std::uint32_t id = 2) {
    return restore({{"t", type}, {"id", id}, {"X", 100 * id}, {"Y", 0}, {"l", level}});
  }

  // Texts of the message boxes shown on the top layer, oldest first.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)))
        out.push_back(box->child<TextField>("tMessage")->text());
    return out;
  }
  static std::shared_ptr<MESSAGE> lastBox() {
    std::shared_ptr<MESSAGE> last;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) last = box;
    return last;
  }
  // The purchase waiting for the next save, or already in the save on the wire.
  static std::optional<PendingPurchase> purchase() {
    if (BASE::_pendingPurchase()) return BASE::_pendingPurchase();
    return BASE::state().saveInFlight.purchase;
  }
  static bool jobRunning(const BFOUNDATION& b) {
    const std::string id = "building" + std::to_string(b._id);
    for (const WorkerSlot& s : QUEUE::_stack())
      if (s.id && *s.id == id) return true;
    return false;
  }
};

}  // namespace qf::test
