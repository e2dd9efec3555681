#pragma once
// The ordinary monster: every creature of the creature table that is not a champion. Built
// from its table row by the two registries, it runs one behaviour state machine for every
// situation a monster can be in (landing, attacking, hunting, healing, defending, walking
// back to a bunker, following a decoy, housing, the pen, the juicer, feeding, retreating).
//
// Construction and dispatch live in CreepBase.cpp; the fighting, its reach tests, movement
// and sprites in CreepBase_combat.cpp; the other behaviour ticks in CreepBase_behaviours.cpp.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "buildings/BuildingHandle.hpp"
#include "monsters/CreepClasses.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

class BFOUNDATION;
class ITargetable;

class CreepBase : public MonsterBase {
  QF_REGISTRY_CLASS(CreepBase, MonsterBase)

 public:
  static constexpr int DEFENSE_RANGE = 30;
  static constexpr int DEFENSE_RANGE_SQUARED = 900;
  static constexpr std::int32_t kNoHealthCap = std::numeric_limits<std::int32_t>::max();

  // Arguments in the order the registries pass them. A rotation of 0 or not a number faces 0;
  // level 0 takes the academy level; the target centre is the flat point of the creep's home.
  CreepBase(const std::string& creatureID, const std::string& behaviour, Point position, double rotation,
            int level = 0, std::int32_t healthCap = kNoHealthCap, std::optional<Point> targetCenter = std::nullopt,
            bool friendly = false, BFOUNDATION* house = nullptr, double strength = 1, bool goEasy = false);
  // The same arguments as one record (the class table's makers).
  explicit CreepBase(const CreepArgs& args);
  ~CreepBase() override;
  // Makes the search list the defenders share, ahead of the first one let out.
  static void WarmSearches();

  std::int32_t _lastFrame = -1;
  bool _defenderRemoved = false;
  std::int32_t _healerGiveUpTimer = 800;
  bool m_bAshdeepCreep = false;
  std::int32_t m_altitudeMax = 108;
  std::int32_t m_altitudeMin = 60;

  // --- dispatch and entries (CreepBase.cpp) ---
  bool tickState(int n = 1) override;
  void changeModeJuice() override;
  virtual void changeModeHeal();
  virtual void changeModeDefend();
  virtual void changeModeHunt();
  virtual void changeModeBunker();
  virtual void changeModeDecoy();
  virtual void flyerLanded();
  virtual void flyerTakeOff();
  // The venom of the Ashdeep realm on a surface attacker.
  virtual void applyAshdeepVenom();

  // --- attack and defence (CreepBase_combat.cpp) ---
  virtual bool tickBAttack();
  virtual bool tickBDefend();
  virtual void findDefenseTargets();
  virtual void interceptTarget();
  bool canShootCreep() const override;
  virtual bool canShootBuilding() const;
  // After every blow: the attack components' hook and the melee draw-in of the struck creep.
  virtual void attacked(ITargetable* target, double amount, ITargetable* projectile = nullptr);
  // The blow sound by the creature id (the Ashdeep creeps' own set, else by the id's number).
  void playHitSound() const;
  // Counts a defender off its home bunker, at most once (the defence tick, blasts, the decoy).
  void releaseHomeBunker();
  // Unlinks the creep from its roster entry (third-generation map); the roster's own step.
  void unlinkFromRoster();
  // The sound of a creep going down: the dive's own, else one of the three landings.
  void playDownSound();
  // --- movement and sprites (CreepBase_combat.cpp) ---
  void move() override;
  void getNextSprite() override;

  // --- the other behaviours (CreepBase_behaviours.cpp) ---
  virtual void findHealingTargets();
  // The attacking blast: the damage value, or 0 while a powered-up eye's jump is on.
  virtual double explode();
  virtual void airburst();
  virtual bool tickBDecoy();
  virtual bool tickBDeathRun();
  virtual bool tickBHeal();
  virtual bool tickBPen();
  virtual bool tickBHousing();
  virtual bool tickBBunker();

  // --- exploding creeps (CreepBase_explode.cpp) ---
  // A powered-up eye rises for its air burst, which comes when the rise ends.
  void startAirburstJump();
  // A defending exploder's blast at its target, and the one at its death without a bunker.
  void defenderBlast();
  void deathBlast();

 protected:
  // The size of the picture canvas, settled before the pictures are made: a kind may draw larger.
  struct CanvasSize {
    int width = 52, height = 50;
  };
  CreepBase(const CreepArgs& args, CanvasSize canvas);
  std::string textForm() const override { return "[object CreepBase]"; }

 private:
  // Construction steps that need the level and side.
  void setUpStats(int level, std::int32_t healthCap, double strength);
  void setUpPictures();
  void setUpAltitudes(int level);
  void enterBehaviour();
  // A surface creep lands with a tween and attacks when it ends; an Ashdeep one digs out.
  void land();
  void enterAtOnce();
  // The Ashdeep housing rule: removed at health 0, into the pen at its target.
  bool tickAshdeepHousing();
  void hover();
  void walkInToBunker(BFOUNDATION& bunker);

  bool targetCenterGiven_ = false;
  // An eye bursts in the air once, whichever of its jump's end and its death comes first.
  bool burst_ = false;
  CanvasSize canvas_;
};

}  // namespace qf
