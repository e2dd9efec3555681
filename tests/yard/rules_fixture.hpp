#pragma once
// A yard in build mode over the real building tables, with a small language table whose
// texts show their placeholders, and helpers that stand buildings on the yard.
#include <gtest/gtest.h>

#include <memory>

#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"
#include "yard_fixture.hpp"

namespace qf::test {

class RulesTest : public YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    TUTORIAL::_stage() = 205;
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
    useEnglish();
    onYard(EnumYardType::MAIN_YARD);
  }

 public:
  // Switches the yard type and its building table.
  static void onYard(std::uint32_t yardType) {
    BASE::yardType() = yardType;
    GLOBAL::SetBuildingProps();
  }

  // A building of the type standing on the yard at the level; a core building becomes the
  // yard's town hall.
  static BFOUNDATION& stand(int type, int level) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    EXPECT_TRUE(made) << type;
    BFOUNDATION* b = &BASE::adopt(std::move(made));
    InstanceManager::addInstance(*b);
    b->_id = static_cast<std::uint32_t>(++BASE::_buildingCount());
    b->_lvl.Set(level);
    BASE::addToYardMaps(*b);
    if (auto* core = dynamic_cast<ICoreBuilding*>(b)) GLOBAL::setTownHall(core);
    return *b;
  }

  static void rich(ResourceSet& set) {
    for (int n = 1; n <= 4; ++n) set.amount(n).Set(1e9);
  }
  static void afterDescent(int underhallLevel) {
    MAPROOM_DESCENT::SetDescentLevel(14, false);
    GLOBAL::StatSet("underhalLevel", underhallLevel);
  }
  // The live record of a type in the yard's table.
  static catalogue::BuildingProps& record(int type) {
    return (*GLOBAL::_buildingProps())[static_cast<std::size_t>(type - 1)];
  }
};

}  // namespace qf::test
