/*
 * Turns a type number or a class name into a new building. createBuilding looks at the type's
 * record first: a decoration gets a decoration class, a record naming a class goes through
 * createBuildingOfClass, and the rest use the fixed type table. It then sets the type and runs
 * SetProps, which createBuildingOfClass alone does not do. The path cost helpers serve the
 * constructors of the building classes.
 */
#include "buildings/BuildingClasses.hpp"

#include <functional>
#include <map>

#include "catalogue/building_props.hpp"
#include "pathing/PATHING.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

const catalogue::BuildingProps* recordOf(int type) { return GLOBAL::buildingRecord(type); }

using Maker = std::function<std::unique_ptr<BFOUNDATION>()>;
template <class T>
Maker maker() {
  return [] { return std::make_unique<T>(); };
}

// Built on the first call and kept, so it does not depend on the order in which the program's
// statics are set up. Some types share this table with named classes, such as 114 for
// CHAMPIONCAGE.
const std::map<int, Maker>& byType() {
  static const std::map<int, Maker> table = {
      {1, maker<BUILDING1>()},    {2, maker<BUILDING2>()},     {3, maker<BUILDING3>()},
      {4, maker<BUILDING4>()},    {5, maker<BUILDING5>()},     {6, maker<BUILDING6>()},
      {7, maker<BUILDING7>()},    {8, maker<BUILDING8>()},     {9, maker<BUILDING9>()},
      {10, maker<BUILDING10>()},  {11, maker<BUILDING11>()},   {12, maker<BUILDING12>()},
      {13, maker<BUILDING13>()},  {14, maker<BUILDING14>()},   {15, maker<BUILDING15>()},
      {16, maker<BUILDING16>()},  {17, maker<BUILDING17>()},   {18, maker<BUILDING18>()},
      {19, maker<BUILDING19>()},  {20, maker<BUILDING20>()},   {21, maker<BUILDING21>()},
      {22, maker<BUILDING22>()},  {23, maker<BUILDING23>()},   {24, maker<BUILDING24>()},
      {25, maker<BUILDING25>()},  {26, maker<BUILDING26>()},   {27, maker<BUILDING27>()},
      {51, maker<BUILDING51>()},  {52, maker<BUILDING52>()},   {112, maker<BUILDING112>()},
      {113, maker<BUILDING113>()}, {115, maker<BUILDING115>()}, {117, maker<BUILDING117>()},
      {118, maker<BUILDING118>()}, {114, maker<CHAMPIONCAGE>()}, {116, maker<MONSTERLAB>()},
      {119, maker<CHAMPIONCHAMBER>()}, {127, maker<ASHDEEPPORTAL>()}, {128, maker<HOUSINGBUNKER>()},
      {129, maker<ASHDEEPQUAKETOWER>()}, {130, maker<ASHDEEP_CANNON_TOWER>()},
      {132, maker<ASHDEEP_MAGMA_TOWER>()},
  };
  return table;
}

const std::map<std::string, Maker>& byClassName() {
  static const std::map<std::string, Maker> table = {
      {"SiegeFactory", maker<SiegeFactory>()},       {"SiegeLab", maker<SiegeLab>()},
      {"SpurtzCannon", maker<SpurtzCannon>()},       {"BlackSpurtzCannon", maker<BlackSpurtzCannon>()},
      {"GuardTower", maker<GuardTower>()},           {"ResourceOutpost", maker<ResourceOutpost>()},
      {"OutpostDefender", maker<OutpostDefender>()}, {"ASHDEEPQUAKETOWER", maker<ASHDEEPQUAKETOWER>()},
      {"ASHDEEP_CANNON_TOWER", maker<ASHDEEP_CANNON_TOWER>()},
      {"ASHDEEP_MAGMA_TOWER", maker<ASHDEEP_MAGMA_TOWER>()}, {"HOUSINGBUNKER", maker<HOUSINGBUNKER>()},
      {"CHAMPIONCAGE", maker<CHAMPIONCAGE>()},       {"CHAMPIONCHAMBER", maker<CHAMPIONCHAMBER>()},
      {"MONSTERLAB", maker<MONSTERLAB>()},           {"ASHDEEPPORTAL", maker<ASHDEEPPORTAL>()},
  };
  return table;
}

}  // namespace

BDECORATION::BDECORATION(int type) {
  const catalogue::BuildingProps* props = recordOf(type);
  // Without a record or a size the side is 0, which leaves an empty footprint.
  const double side = props && props->size ? *props->size : 0;
  _footprint = {Rect{0, 0, side, side}};
  _gridCost = {{Rect{0, 0, side, side}, 2}};
}

// A cheap rim 10 units wide around a dear core: a side of 80 gives a core of 60 starting at 10.
// The side must be above 20 for a core to remain.
GridCosts squareGridCost(double side) { return {{Rect{0, 0, side, side}, 10}, {Rect{10, 10, side - 20, side - 20}, 200}}; }

// Five dear bars fence a square from 10 to 150. The two lower bars end at x 60 and begin at x 100,
// leaving an opening 40 units wide.
GridCosts penGridCost() {
  return {{Rect{10, 10, 140, 20}, 400}, {Rect{130, 30, 20, 120}, 400}, {Rect{10, 30, 20, 120}, 400},
          {Rect{30, 130, 30, 20}, 400}, {Rect{100, 130, 30, 20}, 400}};
}

std::unique_ptr<BFOUNDATION> createBuildingOfClass(const std::string& cls) {
  auto it = byClassName().find(cls);
  // The digits are checked before std::stoi, which throws on text that is no number. "BUILDING9"
  // gives type 9, while "BUILDING" alone or "BUILDING9x" falls through to none.
  if (it != byClassName().end()) return it->second();
  // "BUILDING" followed by a type number of the fixed table.
  if (cls.rfind("BUILDING", 0) == 0 && cls.size() > 8 && cls.find_first_not_of("0123456789", 8) == std::string::npos) {
    auto t = byType().find(std::stoi(cls.substr(8)));
    if (t != byType().end()) return t->second();
  }
  return nullptr;
}

std::unique_ptr<BFOUNDATION> createBuilding(int type) {
  std::unique_ptr<BFOUNDATION> made;
  const catalogue::BuildingProps* props = recordOf(type);
  // The order matters: a decoration ignores its record's class name, and an unknown class name
  // gives no building even when the type table has the number.
  if (props && props->isDecoration()) {
    made = BTOTEM::IsTotem2(type) ? std::make_unique<BTOTEM>(type) : std::make_unique<BDECORATION>(type);
  } else if (props && props->cls) {
    made = createBuildingOfClass(*props->cls);
  } else if (auto it = byType().find(type); it != byType().end()) {
    made = it->second();
  }
  if (!made) return nullptr;
  // Replaces whatever type the constructor set, as a record may name a class for a different type,
  // and comes before SetProps takes the record.
  made->_type = type;
  made->SetProps();
  return made;
}

}  // namespace qf
