#pragma once
// The quake tower: fired by the tower base, it charges for its animation's frames and then
// shakes the ground, hurting every ground monster in range by its distance (and the vacuum
// hose when it is near). The shake moves its pictures, so it saves its rest position.
#include <optional>

#include "buildings/BTOWER.hpp"
#include "catalogue/hooks.hpp"
#include "pathing/Targeting.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class ASHDEEPQUAKETOWER : public BTOWER {
  QF_REGISTRY_CLASS(ASHDEEPQUAKETOWER, BTOWER)

 public:
  static constexpr int TYPE = 129;
  // The requirement type standing for the realm's town hall in the records' lists.
  static constexpr int UNDERHALL_ID = catalogue::kUnderhallId;
  static constexpr int kShakeFrames = 10;
  static constexpr int kChargeStepsPerFrame = 6;
  // The charge's last frames run on consecutive steps; the sound comes two frames earlier.
  static constexpr int kFastFrames = 4, kSoundFramesBefore = 6;

  ASHDEEPQUAKETOWER();

  bool _shouldAnimate = false;  // the charge is running
  // Frames of the charge animation, from the record's picture data (not from an arrived
  // picture, so a battle charges as long whether it is drawn or not).
  int _animFrames = 0;

  // The level's stats and the charge's frame count.
  void Props() override;
  void PlaceB() override;
  void FollowMouseB(Event* event = nullptr) override;
  void StopMoveB() override;
  void TickFast() override;
  void TickAttack() override;
  void Fire(IAttackable* target) override;
  void Upgraded() override;
  void Constructed() override;
  void Setup(const Json& record) override;
  std::optional<Json> Export() override;
  // The strike at the charge's end: into the jar while jarred, else the quake.
  void DelayedFire();
  // Every ground monster in range takes its share of `d` by distance; the hose its own.
  void Quake(int d);
  // The hit of a monster at a (whole) yard distance: linear, at least a third, at most its health.
  static int hitAt(int d, int range, double distance, double health);

 private:
  void readAnimFrames();
  void restAtClip();
  void drawChargeFrame();
  void addQuakeRing();
  void brag(const char* bodyKey, const char* streamTitleKey, const char* streamBodyKey);
  TargetsInRange shaken_;  // the strike's monsters, kept for its room
  fx::TweenScope ringTweens_;
};

}  // namespace qf
