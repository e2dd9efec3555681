#pragma once
// The building class tree. Each concrete class sets its footprint and path costs; what
// each kind does beyond the base is added with its own behaviour.
#include <memory>
#include <string>

#include "buildings/ACADEMY.hpp"
#include "buildings/BDECORATION.hpp"
#include "buildings/BEXPIRABLE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BSTORAGE.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/BUILDING11.hpp"
#include "buildings/BUILDING15.hpp"
#include "buildings/BUILDING22.hpp"
#include "buildings/BUILDING27.hpp"
#include "buildings/BUILDING5.hpp"
#include "buildings/BUILDING51.hpp"
#include "buildings/BUILDING6.hpp"
#include "buildings/BUILDING8.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/BWALL.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CoreBuildings.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/GuardTower.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "buildings/QuakeTower.hpp"
#include "buildings/ServiceBuildings.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "buildings/SpurtzCannon.hpp"
#include "champions/ChampionBase.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"

namespace qf {

// A concrete class: its footprint is a square of `Side` yard units with the path costs
// `Costs`.
#define QF_BUILDING_CLASS(Name, Base, Side, Costs)                \
  class Name : public Base {                                      \
    QF_REGISTRY_CLASS(Name, Base)                                 \
                                                                  \
   public:                                                        \
    Name() {                                                      \
      _footprint = {Rect{0, 0, Side, Side}};                      \
      _gridCost = Costs;                                          \
    }                                                             \
  };
#define QF_CORE_BUILDING_CLASS(Name, Base, Side, Costs)           \
  class Name : public Base, public ICoreBuilding {                \
    QF_REGISTRY_CLASS(Name, Base)                                 \
                                                                  \
   public:                                                        \
    Name() {                                                      \
      _footprint = {Rect{0, 0, Side, Side}};                      \
      _gridCost = Costs;                                          \
    }                                                             \
  };
#define QF_SQUARE(Side) squareGridCost(Side)
// A class whose base already set its path costs.
#define QF_BUILDING_CLASS_KEEPING_COSTS(Name, Base, Side)         \
  class Name : public Base {                                      \
    QF_REGISTRY_CLASS(Name, Base)                                 \
                                                                  \
   public:                                                        \
    Name() { _footprint = {Rect{0, 0, Side, Side}}; }             \
  };

// Walls (BWALL, BUILDING17, BUILDING18): BWALL.hpp. Traps (BTRAP, BHEAVYTRAP, BUILDING24,
// BUILDING117): BTRAP.hpp.

// Harvesters (BRESOURCE.hpp), the silo (BUILDING6.hpp) and the cores (CoreBuildings.hpp).
// Towers.
// The projectile towers (ProjectileTowers.cpp): one shell or fireball per shot.
// The cannon: a shell whose splash hits ground monsters, invisible ones included.
class BUILDING20 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING20, BTOWER)
 public:
  static constexpr int TYPE = 20;
  BUILDING20();
  void Fire(IAttackable* target) override;
};
// The sniper: a shell on one target, ground or flying, or the vacuum hose.
class BUILDING21 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING21, BTOWER)
 public:
  BUILDING21();
  void TickAttack() override;
  void AnimFrame(bool advance = true) override;
  void Fire(IAttackable* target) override;
};
QF_BUILDING_CLASS(BUILDING23, BTOWER, 70, QF_SQUARE(70))
QF_BUILDING_CLASS(BUILDING25, BTOWER, 70, QF_SQUARE(70))
QF_BUILDING_CLASS(BUILDING115, BTOWER, 70, QF_SQUARE(70))
QF_BUILDING_CLASS(BUILDING118, BTOWER, 70, QF_SQUARE(70))
// The quake tower: QuakeTower.hpp.
// The Ashdeep cannon: the cannon's shell from a turning turret; its jar never wears down.
class ASHDEEP_CANNON_TOWER : public BTOWER {
  QF_REGISTRY_CLASS(ASHDEEP_CANNON_TOWER, BTOWER)
 public:
  static constexpr int TYPE = 130;
  ASHDEEP_CANNON_TOWER();
  void TickAttack() override;
  void AnimFrame(bool advance = true) override;
  void Fire(IAttackable* target) override;
};
// The magma tower: a homing magma fireball; like the Ashdeep cannon it shoots through a jar.
class ASHDEEP_MAGMA_TOWER : public BTOWER {
  QF_REGISTRY_CLASS(ASHDEEP_MAGMA_TOWER, BTOWER)
 public:
  static constexpr int ID = 132;
  ASHDEEP_MAGMA_TOWER();
  std::string _projectileType = "magma";
  int _projectile = -1;  // id of the last fireball launched
  static constexpr int _targetArray[6] = {4, 4, 6, 8, 10, 12};
  void TickAttack() override;
  void AnimFrame(bool advance = true) override;
  void Fire(IAttackable* target) override;
  void Setup(const Json& record) override;
  void Description() override;
};
// The spurtz cannons: SpurtzCannon.hpp. The guard tower and the outpost defender: GuardTower.hpp.
// Bunkers and hatcheries.
// The monster bunker: BUILDING22.hpp.
// The hatchery and the control centre: HATCHERY.hpp.
// Mushrooms, expiring buildings and siege buildings.
QF_BUILDING_CLASS_KEEPING_COSTS(BUILDING7, BMUSHROOM, 20)
// The siege factory and lab: SiegeBuilding.hpp.
// Direct subclasses of the base.
// The locker (BUILDING8.hpp) and the academy (ACADEMY.hpp).
// The champion cage, and the champion table's class types.
class CHAMPIONCAGE : public BFOUNDATION {
  QF_REGISTRY_CLASS(CHAMPIONCAGE, BFOUNDATION)
 public:
  static constexpr int CLASS_TYPE_BASIC = 1;
  static constexpr int CLASS_TYPE_SPECIAL = 2;
  CHAMPIONCAGE() {
    _footprint = {Rect{0, 0, 160, 160}};
    _gridCost = penGridCost();
  }
  // "G1".."G4" are basic; "G5" (the Vodudaz) is special.
  static int getGuardianClassType(int type);
  static bool isBasicGuardian(const std::string& id);
  // The class that builds the champion of the type.
  static ChampionMaker getGuardianSpawnClass(int type);
  // The champion table's display name of "G1".."G5" (plain text), and a number of its row at
  // the level (the last level past the end); "" and 0 for what the table lacks. Only the
  // names and the flinger space are in the table so far.
  static std::string guardianName(const std::string& id);
  static double GetGuardianProperty(const std::string& id, int level, const std::string& key);
};
// The monster lab: MONSTERLAB.hpp.
QF_BUILDING_CLASS(CHAMPIONCHAMBER, BFOUNDATION, 100, QF_SQUARE(100))
class ASHDEEPPORTAL : public BFOUNDATION {
  QF_REGISTRY_CLASS(ASHDEEPPORTAL, BFOUNDATION)
 public:
  ASHDEEPPORTAL() {
    _footprint = {Rect{0, 0, 190, 160}};
    _gridCost = {{Rect{0, 0, 190, 160}, 200}};
  }
};

#undef QF_BUILDING_CLASS
#undef QF_CORE_BUILDING_CLASS
#undef QF_SQUARE
#undef QF_BUILDING_CLASS_KEEPING_COSTS

// The type-to-class table: a new building of the type, its type set and its record taken
// (SetProps run), not yet registered or placed; none for a type without a class.
std::unique_ptr<BFOUNDATION> createBuilding(int type);
// A new building of the class named by a record's `cls`; none for an unknown name.
std::unique_ptr<BFOUNDATION> createBuildingOfClass(const std::string& cls);

}  // namespace qf
