#pragma once
// A fresh game context with the main building table of a home yard in build mode.
#include <gtest/gtest.h>

#include <memory>

#include "buildings/BuildingClasses.hpp"
#include "platform/display/stage.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/WORKERS.hpp"

namespace qf::test {

// The yard on a 760 by 670 stage: a 1000 by 1000 yard, the map layer, a grass scene and the
// placement grid. The test clears the scene (MAP::Clear) when it ends.
inline void showYardScene() {
  GLOBAL::stage() = std::make_shared<Stage>(760, 670);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
  GLOBAL::_mapWidth() = 1000;
  GLOBAL::_mapHeight() = 1000;
  GLOBAL::_layerMap() = std::make_shared<Sprite>();
  GLOBAL::stage()->addChild(GLOBAL::_layerMap());
  MAP::Build("grass");
  GRID::CreateGrid();
}

class BuildingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";  // the player's own yard, as a load sets both
    GLOBAL::SetBuildingProps();
    QUESTS::Setup();  // a loaded yard has its quest counters
  }
  void TearDown() override { GameContext::reset(); }

  // The yard's workers: n idle ones and no other.
  static void workers(int n) {
    WORKERS::Setup();
    QUEUE::Setup();
    if (n > 0) QUEUE::Spawn(n);
  }
  // A building of the type as the yard model makes it: owned by the yard, registered.
  static BFOUNDATION& make(int type) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    EXPECT_TRUE(made) << type;
    BFOUNDATION& b = BASE::adopt(std::move(made));
    InstanceManager::addInstance(b);
    return b;
  }
  static void showYard() { showYardScene(); }
  static BFOUNDATION& restore(const value::Json& record) {
    BFOUNDATION& b = make(record.at("t").get<int>());
    b.Setup(record);
    return b;
  }
};

}  // namespace qf::test
