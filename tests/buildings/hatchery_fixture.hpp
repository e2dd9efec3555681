#pragma once
// Hatcheries, the control centre and the juicer on a home yard in build mode, with the real
// creature table, a player roster and housing of a chosen room; the clock is the game time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {

class HatcheryTest : public BuildingTest {
 protected:
  using Json = value::Json;
  static constexpr std::int64_t kStart = 100000;

  void SetUp() override {
    BuildingTest::SetUp();
    house = nullptr;
    nextId = 100;
    player = std::make_shared<Player>();
    GLOBAL::player() = player;
    CREATURELOCKER::Setup();
    // Housing records the new monsters without drawing them.
    GLOBAL::_catchup() = true;
    GLOBAL::t() = kStart;
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    BFOUNDATION& hall = restore({{"t", 14}, {"id", 1}, {"X", -400}, {"Y", -400}, {"l", 5}});
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&hall));
  }

  // The purchase waiting for the next save, or already in the save on the wire.
  static std::optional<PendingPurchase> purchase() {
    if (BASE::_pendingPurchase()) return BASE::_pendingPurchase();
    return BASE::state().saveInFlight.purchase;
  }
  // Texts of the message boxes shown on the top layer, oldest first.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)))
        out.push_back(box->child<TextField>("tMessage")->text());
    return out;
  }
  // The newest message box on the top layer, or none.
  static std::shared_ptr<MESSAGE> lastMessageBox() {
    std::shared_ptr<MESSAGE> last;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) last = box;
    return last;
  }

  // Free housing room, in storage units: one house whose capacity is what the roster takes
  // now plus the units.
  void room(std::int64_t units) {
    HOUSING::HousingSpace();
    const std::int64_t used = HOUSING::_housingUsed().Get();
    (*GLOBAL::_buildingProps())[15 - 1].capacity = catalogue::IntList{static_cast<int>(used + units)};
    if (!house) house = &restore({{"t", 15}, {"id", 2}, {"X", 400}, {"Y", 400}});
    HOUSING::HousingSpace();
  }
  BFOUNDATION* house = nullptr;

  int nextId = 100;
  BUILDING13& hatchery(Json queue = Json::array(), Json extra = Json::object()) {
    Json r = {{"t", 13}, {"id", ++nextId}, {"X", 0}, {"Y", 0}};
    if (!queue.empty()) r["mq"] = std::move(queue);
    r.update(extra);
    return dynamic_cast<BUILDING13&>(restore(r));
  }
  BUILDING16& centre(Json queue = Json::array()) {
    Json r = {{"t", 16}, {"id", ++nextId}, {"X", 300}, {"Y", 300}};
    if (!queue.empty()) r["mq"] = std::move(queue);
    return dynamic_cast<BUILDING16&>(restore(r));
  }

  // Records of the kind in the roster.
  std::int64_t housed(const std::string& id) const {
    MonsterData* entry = player->monsterListByID(id);
    return entry ? entry->numCreeps() : 0;
  }
  // One game second for the given buildings, in their order.
  template <class... Buildings>
  static void second(Buildings&... buildings) {
    GLOBAL::t() += 1;
    (buildings.Tick(1), ...);
  }

  std::shared_ptr<Player> player;
};

}  // namespace qf::test
