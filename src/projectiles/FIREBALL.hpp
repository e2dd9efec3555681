#pragma once
// A homing shot of a monster, a champion or an Ashdeep tower, in one of four looks. It flies
// at a monster, a building, a fixed point or the vacuum hose, may heal instead of hurt,
// splash over nearby monsters and bounce on to further buildings, and announces its landing
// ("fireballCollided") before any damage so its shooter can add its own effects.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "monsters/DummyTarget.hpp"
#include "platform/display/bitmap_data.hpp"
#include "projectiles/ProjectileBase.hpp"

namespace qf {

class BFOUNDATION;
class FIREBALL;

// A building that hears its shots land, before their damage, without a listener of its own
// for each flight (a cannon spraying a blob every few steps would make one a shot).
class IFireballLanding {
 public:
  virtual ~IFireballLanding() = default;
  virtual void collidedWithTarget(FIREBALL& shot) = 0;
};

class FIREBALL : public ProjectileBase {
 public:
  static constexpr std::string_view TYPE_FIREBALL = "fireball";
  static constexpr std::string_view TYPE_MISSILE = "missile";
  static constexpr std::string_view TYPE_MAGMA = "magma";
  static constexpr std::string_view TYPE_SPURTZ = "spurtz";
  static constexpr std::string_view COLLIDED = "fireballCollided";
  static constexpr std::string_view ROCKET_GRAPHIC_NAME = "rocket";
  static constexpr std::string_view SPRUTZ_GRAPHIC_NAME = "IC1";
  static constexpr bool DO_ROCKETS_ACCELERATE = false;
  // Target kinds.
  static constexpr std::int32_t k_TARGET_CREEP = 1, k_TARGET_BUILDING = 2, k_TARGET_POINT = 3, k_TARGET_HOSE = 4;
  // The clip's frames: the fireball, the heal ball and the champions' ball.
  static constexpr int k_FRAME_FIREBALL = 1, k_FRAME_HEAL = 2, k_FRAME_CHAMPION = 3;

  FIREBALL();

  BuildingHandle _targetBuilding;
  BuildingHandle _previousTarget;
  // The building told of the landing (an IFireballLanding); none after it has heard it.
  BuildingHandle _landingListener;
  ShotTarget _targetCreep;
  std::string _type{TYPE_FIREBALL};
  BitmapDataPtr _bitmapData;

  // Makes the picture of the look; an empty look is "fireball".
  void Setup(std::string_view look = TYPE_FIREBALL);
  // One simulation step; the shot removes itself when it lands without a building to bounce
  // to, or when its monster target is missing.
  void Tick();
  // The area damage over the monsters around the landing point.
  void Splash();
  // The next building of a bounce, or none.
  void FindGlaiveTarget();

  // The building's aim point: its picture position, half its first footprint lower.
  static Point buildingAimPoint(const BFOUNDATION& building);
  // Whether the monster is a champion (its id begins with "G").
  static bool isChampion(const MonsterBase& monster);
  double acceleration() const { return _acceleration; }
  const std::string& graphicName() const { return _graphicName; }
  // The fixed point a building hit is sourced from: the launch point.
  DummyTarget& launchSource() { return launchSource_; }
  // The clip frame (1 fireball, 2 heal ball, 3 champions' ball).
  void showFrame(int frame);
  // The pool: a shot taken from it starts like a new one.
  void resetForFlight();
  bool hadCreepTarget() const { return hadCreepTarget_; }
  void setHadCreepTarget(bool had) { hadCreepTarget_ = had; }

 private:
  // Lands the shot; false when it is removed.
  bool land();
  void hitTarget();
  void drawSprite();
  void makePicture(std::string_view look);

  double _acceleration = 0.5;
  std::string _graphicName;
  DummyTarget launchSource_{0, 0};
  bool hadCreepTarget_ = false;
  std::string pictureLook_;  // the look the current picture was made for
  BitmapPtr canvas_;         // shows _bitmapData for the sprite looks
  int lastSpriteFrame_ = -1;
};

}  // namespace qf
