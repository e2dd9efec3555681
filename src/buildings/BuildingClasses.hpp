#pragma once
// The building class tree. Each concrete class sets its footprint and path costs; what
// each kind does beyond the base is added with its own behaviour.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CHAMPIONCHAMBER.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CoreBuildings.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/GuardTower.hpp"
#include "buildings/GuardianTable.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "buildings/QuakeTower.hpp"
#include "buildings/ServiceBuildings.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "buildings/SpurtzCannon.hpp"
#include "monsters/champions/ChampionBase.hpp"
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
// The laser and the tesla (LaserTesla.cpp): a sweeping beam, and bursts of lightning bolts.
// The laser: a beam that burns the ground monsters around the point it sweeps across; the
// turret follows the beam.
class BUILDING23 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING23, BTOWER)
 public:
  static constexpr int TYPE = 23;
  static constexpr int kTurretFrames = 54;
  BUILDING23();
  void Fire(IAttackable* target) override;
  // The beam's turning: the turret frame of the angle in degrees.
  void Track(double angle);
  void AnimFrame(bool advance = true) override;
  void Constructed() override;
};
// The tesla: a shot charges the coil, then `rate` bolts hit the target one every 4 cadence
// runs, then the coil discharges. The base's shots only start or retarget a burst.
class BUILDING25 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING25, BTOWER)
 public:
  static constexpr int TYPE = 25;
  static constexpr int kChargedFrame = 32, kBurstLoopEnd = 41, kDischargedFrame = 55;
  static constexpr int kIdle = 0, kCharging = 1, kBursting = 2, kDischarging = 3;
  BUILDING25();
  int _fireStage = kIdle;
  int _shotsFired = 0;
  MonsterHandle _laserTarget;  // the bolts' monster; none while aiming at the hose
  void Fire(IAttackable* target) override;
  // The stage machine, once per cadence run.
  void CadenceTick() override;
  void AnimFrame(bool advance = true) override;
  void Description() override;

 private:
  void bolt();
  void endBurst();
};
// The flak and the railgun (FlakRailgun.cpp).
// The flak: bursts of shells spread in turn over the flying monsters in range, each shell's
// splash hurting the fliers around its target; its own two-stage step.
class BUILDING115 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING115, BTOWER)
 public:
  static constexpr int TYPE = 115;
  static constexpr int kCountingDown = 1, kBursting = 2;
  static constexpr int kShellEverySteps = 4;
  static constexpr int _targetArray[8] = {4, 4, 6, 8, 10, 12, 14, 16};  // shells per burst by level
  BUILDING115();
  int _fireStage = kCountingDown;
  int _shotsFired = 0;
  // The shells of a burst at the tower's level; 0 past the table.
  int shellsPerBurst() const;
  void TickAttack() override;
  void AnimFrame(bool advance = true) override;
  void Fire(IAttackable* target) override;
  void Description() override;
  void Constructed() override;
};
// The railgun: a straight shot that hurts every ground monster near its line, invisible ones
// included; the drawn shot fades on the cadence.
class BUILDING118 : public BTOWER {
  QF_REGISTRY_CLASS(BUILDING118, BTOWER)
 public:
  static constexpr int TYPE = 118;
  static constexpr int kSegments = 50;
  static constexpr double kSegmentLength = 32;
  static constexpr double kHitRadius = 20;
  static constexpr int kFadeAfter = 10, kGoneAt = 16;
  BUILDING118();
  ~BUILDING118() override;
  Point _segment;      // one drawn segment's step
  Point _spot;         // where the last segment was drawn
  int _fireCount = 0;  // cadence runs since the shot
  int _spawnCount = 0;  // segments drawn
  // The drawn segments and their trail lines, made once and reused shot after shot.
  std::vector<std::shared_ptr<Shape>> _gunballs, _trail;
  // Whether the line from a to b passes within `radius` of the centre (its boundary crosses
  // the circle between a and b).
  static bool lineIntersectCircle(Point a, Point b, Point centre, double radius = kHitRadius);
  void TickAttack() override;
  void CadenceTick() override;
  void AnimFrame(bool advance = true) override;
  void Fire(IAttackable* target) override;
  void Destroyed(bool byAttack = true) override;
  void Constructed() override;
  // The segments drawn on the projectile layer now.
  int segmentsShown() const;

 private:
  void removeShot();
  void makeTrail();
  void drawShot(Point muzzle);
  TargetsInRange _onLine = targetsWithRoom(Targeting::kCrowdRoom);  // the line's search, kept from shot to shot
  bool _trailLit = false;  // the trail's glow given its looks (at the first shot)
};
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
// The champion cage: CHAMPIONCAGE.hpp; the champion chamber: CHAMPIONCHAMBER.hpp.
// The monster lab: MONSTERLAB.hpp.
class ASHDEEP_ASCENSION_POPUP;

class ASHDEEPPORTAL : public BFOUNDATION {
  QF_REGISTRY_CLASS(ASHDEEPPORTAL, BFOUNDATION)
 public:
  ASHDEEPPORTAL() {
    _footprint = {Rect{0, 0, 190, 160}};
    _gridCost = {{Rect{0, 0, 190, 160}, 200}};
  }
  static constexpr const char* ENTER_BUTTON = "btn_entercavern";
  static constexpr const char* EXIT_BUTTON = "btn_exitcavern";
  static constexpr const char* ASCENSION_BUTTON = "btn_ascendmonsters";
  // The yard's portal, or none.
  static BFOUNDATION* building();
  // The portal stands and has reached its last level.
  static bool isAboveMaxLevel();
  // The realm portal stands outside the grid, always at the same point.
  static constexpr double kPortalX = -1200, kPortalY = -150;
  // The town hall level from which a risen portal opens its information panel.
  static constexpr int TOWN_HALL_LEVEL_REQUIREMENT = 5;
  // Makes the yard's portal at the stage (a stage-0 portal is built at level 1, kept hidden
  // by the emergence) and raises it to that level.
  static ASHDEEPPORTAL* AddPortal(int level = 0);
  // Raises the portal to the level (never lowers it; at most the last level), unlocking the
  // realm's towers and siege buildings on the surface once it had risen fully.
  void SetLevel(int level);
  int GetMaxLevel() const;
  void Show();
  void Hide();
  void Click(Event* event = nullptr) override;
  // Never saved: the emergence creates the portal anew at every load, from its stats.
  std::optional<value::Json> Export() override { return std::nullopt; }
  // Enters the realm: the descent, or once it is passed the realm yard (or back home).
  static void EnterPortal(bool force = false);
  // Opens the descent once its rows have come in.
  static void EnterDescent();
  // Switches between the surface yard and the realm yard, after any save in flight.
  static void ToggleYard();
  // The switch itself: the player's realm yard from the surface, the surface yard from below.
  static void SwitchYard();

  // The ascension of realm monsters into the surface housing: what may still climb by kind
  // (none once sent back), what was offered, and the realm's roster as received.
  using AscensionData = std::map<std::string, SecNum>;
  static std::optional<AscensionData>& _ascensionData();
  static std::map<std::string, std::int64_t>& _ogAscensionData();
  static value::Json& _ogAshdeepData();
  static const std::shared_ptr<ASHDEEP_ASCENSION_POPUP>& _ascensionMc();
  // Asks the realm for its monsters and opens the window (surface main yard only).
  static void AscendMonsters();
  // Sends the realm the monsters left after an ascension, then saves the yard. A realm that
  // refuses the roster keeps its monsters: the climbers leave the surface and the player is told.
  static void PageAscensionData();
  // Houses one climber of the kind at the point (HousingStore), kept in mind until the realm
  // answers. False when the housing refused it.
  static bool HouseClimber(const std::string& id, Point at);
  static void ShowAscendMonstersDialog();
  static void HideAscendMonstersDialog();

 private:
  void setShown(bool shown);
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
