#pragma once
// A visited wild-monster yard without a server: the screen layers and a recording page, the
// main building table, buildings made as the yard makes them, and the tribes' texts.
#include <memory>
#include <string>

#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/english.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class WildYardTest : public UiTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::SetBuildingProps();
    GLOBAL::_catchup() = false;
    GLOBAL::t() = 1000;
    MapRoomManager::instance().setMapRoomVersion(1);
    BASE::yardType() = EnumYardType::MAIN_YARD;
    QUESTS::Setup();
    test::useEnglish();
    TRIBES::Setup();
  }
  void TearDown() override {
    for (auto* layer : {&GLOBAL::_layerWindows(), &GLOBAL::_layerTop()})
      if (*layer) (*layer)->removeChildren();
    UiTest::TearDown();
  }
  // Visiting a wild-monster yard of the base id in the mode.
  static void visit(int wmID, const std::string& mode = "wmattack") {
    GLOBAL::setMode(mode);
    GLOBAL::_loadmode() = mode;
    BASE::_wmID() = wmID;
  }
  // A finished building of the type at full health unless given less.
  static BFOUNDATION& building(int type, double health = 1000, double maximum = 1000) {
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    b.Setup(Json{{"t", type}, {"id", static_cast<int>(BASE::_buildingCount()++)}, {"X", 0}, {"Y", 0}, {"l", 1}});
    b.maxHealth = maximum;
    b.health = health;
    return b;
  }
};

}  // namespace qf::test
