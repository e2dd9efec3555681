#pragma once
// The champion monster: a monster with a level, a feeding state, a food bonus and a power
// level whose stats all come from the champion table on the cage, and the base of the
// champion kinds. Built into "pen" by the cage, "cage" by the chamber and "bounce" when
// dropped into a yard.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION;

// A champion's construction arguments, in the constructor's order.
struct ChampionArgs {
  std::string behaviour;
  Point position;
  double rotation = 0;
  std::optional<Point> targetCenter;
  bool friendly = false;
  BFOUNDATION* house = nullptr;
  int level = 1;
  int feeds = 0;
  double feedTime = 0;  // 0 or less: now + the level's feed time
  int type = 1;
  std::int32_t health = 20000;
  int foodBonus = 0;
  int powerLevel = 0;
};

class ChampionBase : public MonsterBase {
 public:
  static constexpr int k_CHAMPION_STATUS_NORMAL = 0;
  static constexpr std::int32_t kFlyingAltitude = 108;
  static constexpr double kAttackDelay = 56;
  // The drop into a yard: the picture falls from this far up over this long.
  static constexpr double kDropHeight = 90, kDropSeconds = 0.6;

  // An unbuilt champion with no table stats (for stand-ins that script their own steps).
  ChampionBase() = default;
  explicit ChampionBase(const ChampionArgs& args);
  ChampionBase(const std::string& behaviour, Point position, double rotation,
               std::optional<Point> targetCenter = std::nullopt, bool friendly = false, BFOUNDATION* house = nullptr,
               int level = 1, int feeds = 0, double feedTime = 0, int type = 1, std::int32_t health = 20000,
               int foodBonus = 0, int powerLevel = 0);

  int _type = 1;
  SecNum _level{1};  // 1 to 6
  SecNum _feeds;
  SecNum _feedTime;  // game time at which it becomes hungry
  SecNum _foodBonus;  // 0 to 3
  SecNum _powerLevel;
  std::optional<std::string> _name;  // given by the player
  std::string _spriteID;             // its sheet in the sprite table: id "_" level
  std::int32_t _regen = 0;           // seconds the pen needs to heal it from nothing
  double _buff = 0;
  double _buffRadius = 0;
  MonsterHandle _helpCreep;
  std::int32_t _lastHeal = 0;
  bool _warned = false;
  bool _warnStarve = false;

  // The longest catch-up step that passes none of its events: 1 while it is out of its cage.
  virtual int tickLimit() const;

  // Moves it to the level; the Radud figure is only reported. The same level changes nothing.
  virtual void levelSet(int level, int radud = 0);

  virtual void setupSprite();
  void clear() override;
  bool poweredUp() const override { return false; }
  // The stats of the level and food bonus, after the store overdrives.
  void updateBuffs() override;
  // One simulation step (n: the seconds of a catch-up step); true when the champion ends.
  bool tickState(int n = 1) override;
  void move() override;
  void getNextSprite() override;
  // The ends of the take-off and landing animations.
  void flyerTakeOff() { _altitude = kFlyingAltitude; }
  void flyerLanded() { _altitude = 0; }

  // --- the walks (ChampionBase_behaviours.cpp) ---
  void changeModeCage();
  // A champion idling in its pen stands at the middle of its pen, going nowhere, its step
  // count at 0: where it wandered before a raid came is no part of the raid.
  void settleInPen();
  void changeModeJuice() override;
  void changeModeFreeze();
  virtual bool tickBCage(int n = 1);
  virtual bool tickBJuice(int n = 1);
  virtual bool tickBFreeze(int n = 1);
  virtual bool tickBRetreat();

  // --- life in the cage and the Radud heal (ChampionBase_pen.cpp) ---
  virtual bool tickBPen(int n = 1);
  // The Radud price of healing the missing share of its health.
  std::int64_t getHealCost() const;
  // Asks the player with the price; healB heals once they agree.
  void heal();
  void healB();

  // --- searches and fighting (ChampionBase_combat.cpp) ---
  virtual void getTargetCreeps();
  void FindDefenseTargets();
  void interceptTarget();
  virtual bool tickBDefend();
  void aggro();
  virtual void doDefenseDamage();
  void changeModeAttack() override;
  void findTarget(std::int32_t group = 0) override;
  void setWaypoints(const std::vector<Point>& points, BFOUNDATION* building = nullptr, bool failed = false) override;
  virtual bool tickBAttack();
  virtual void doAttackDamage();
  bool canShootCreep() const override;
  bool canHitBuilding() const;
  // The champion's display name in the table.
  std::string tableName() const;

  // A building the attack search may go for, at its whole flat distance.
  struct BuildingChoice {
    BFOUNDATION* building;
    double distance;
  };
  // The search list every champion fills in turn (one thread, each search done before the next).
  static std::vector<BuildingChoice>& choiceScratch();
  // The flat distance from a flat point to the building's middle, less its middle offset, whole.
  static double buildingDistance(const Point& flat, const BFOUNDATION& b);
  // A tower under a jar (a bunker never counts as one).
  static bool isJarredTower(const BFOUNDATION& b);

  // Writes its state into its save records (the record's `export`; the word is taken in C++).
  // `yard`: it counts as the loaded yard's own (its friendliness on every step).
  void exportRecord(bool yard = true);

 protected:
  // For the kinds: builds everything up to the sprite; the kind's constructor ends with
  // finishConstruction(), so its own setupSprite is the one that runs.
  struct DeferSprite {};
  ChampionBase(const ChampionArgs& args, DeferSprite);
  void finishConstruction();
  // Sorts the choices nearest first and goes for the nearest (a walker asks paths to the
  // nearest two outside catch-up); none left: it retreats.
  void goForNearest(std::vector<BuildingChoice>& found);
  // The level whose sheet and offsets it is drawn with.
  virtual int spriteLevel() const;
  // A beaten champion's report falls due mid-step: its attack-log line and statistic are made
  // in room kept for them. The line is the key's text with v1 the escaped `who`, v2 the level
  // and v3 the table name; the statistic is [code, id, 1, level].
  void logBeaten(std::string_view key, std::string_view who) const;
  void statLost(int code) const;
  std::string textForm() const override { return "[object ChampionBase]"; }

 private:
  // A table number of the champion at a level (or food bonus).
  double stat(const char* key, int level) const;
  double bonus(const char* key) const;
  // Move speed, maximum health, damage and range of the level, with or without the food
  // bonus (damage as the whole part of each).
  void applyStats(int level, bool withBonus);
  double buffAt(int level, bool withBonus) const;
  Movement movementAt(int level) const;
  // A fresh picture of the sheet's frame size at the level's offsets, handed to the renderer.
  void makeGraphic();
  // The drop's fall and landing, on the battle's step clock.
  void land();
  bool flier() const { return isFlier(_movement); }

 protected:
  // The waypoint follows the target monster while it is the live position of that monster.
  bool liveWaypoint_ = false;
  // The picture's vertical offset tweened on the step clock; the action runs at its end while
  // the champion is still in the yard.
  void tweenPictureY(double seconds, double to, bool easeIn, std::function<void()> done);
  void takeOff();
  // One step along the facing.
  void stepAlongFacing();
  void face(const Point& to);
  // The configured frame rate, not a measured one: the same on every machine.
  static double frameRate();
  // The three ways a defender turns a monster on itself: every step it stands at its target,
  // when its walk ends beside the monster, and when it reaches the monster on the way.
  void provokeOnBlow(MonsterBase& monster);
  void provokeOnArrival(MonsterBase& monster);
  void provokeOnReach(MonsterBase& monster);
  // The monster's target becomes the champion: it stops to fight or walks to it.
  void provoke(MonsterBase& monster, bool stops);
  // Whether the monster could shoot the champion were it its target.
  bool monsterCanShootMe(MonsterBase& monster);
  // In the cage and on the walk back: the intruder search's cadence.
  static constexpr int kCageSearchEvery = 200;
};

using ChampionMaker = std::unique_ptr<ChampionBase> (*)(const ChampionArgs&);

}  // namespace qf
