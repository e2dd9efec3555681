#pragma once
// Floating numbers (damage, heal, loot) and the loot parcels that hop out of a looted building
// or are sucked up out of the town hall. Nothing is made during the catch-up simulation.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "platform/text/text_field.hpp"
#include "buildings/BuildingHandle.hpp"
#include "yard/BASE.hpp"

namespace qf {

class BFOUNDATION;
class ResourcePackage;

// One floating number: tLootA carries the kind's colour, tLootB the plain text over it.
class ParticleDamageItem : public Sprite {
 public:
  ParticleDamageItem();
  std::shared_ptr<TextField> tLootA, tLootB;
  // The HTML given to each field, as given.
  std::string htmlA, htmlB;
  ParticleDamageItem* _mc = this;

  void Init(Point point, double value, int kind);
  void Fill(double value, int kind);
  static std::string getLootColor(int kind);
  void Move(Point point);
  void Remove();
  // Adds a bracketed extra (such as "(+3)") to both texts.
  void appendExtra(const std::string& extra);
  // Its fields joined and laid out once with a long number, and its tween room made, ahead of
  // its first flight.
  void readyAhead();

 private:
  fx::TweenScope tweens_;
};
using ParticleDamageItemPtr = std::shared_ptr<ParticleDamageItem>;

class ParticleText {
 public:
  ParticleText() = delete;
  static constexpr int TYPE_DAMAGE = 10, TYPE_HEAL = 11;
  struct State {
    std::vector<ParticleDamageItemPtr> pool;
    int currentCount = 0;
  };
  static constexpr int _currentMax = 20;
  static State& state();
  static int& _currentCount() { return state().currentCount; }
  static std::vector<ParticleDamageItemPtr>& _pool() { return state().pool; }

  // A number at a yard screen point; none during the catch-up or with 20 in the air.
  static ParticleDamageItemPtr Create(Point point, double value, int kind);
  static void Remove(const ParticleDamageItemPtr& item);
  static void Clear();
  // Makes the pool's numbers ahead (as many as may fly at once), so a blow that hits a crowd
  // makes none mid-battle.
  static void Warm();
};

// A loot parcel that hops out of a looted building and fades.
class ParticleLoot : public std::enable_shared_from_this<ParticleLoot> {
 public:
  // Starts a parcel (none during the catch-up); the amount is not shown by it.
  static std::shared_ptr<ParticleLoot> make(BFOUNDATION& building, double amount, int kind);
  // Makes `count` parcels with their clips ahead; a landed parcel is kept for the next.
  static void Warm(int count);
  std::shared_ptr<ResourcePackage> _resourcePackage;  // while it flies
  BuildingHandle _building;  // read only at the start
  double _r = 0;              // the sideways share drawn at launch, -1 up to 1
  void Launch();
  void Remove();

 private:
  std::shared_ptr<ResourcePackage> clip_;  // its clip, kept from flight to flight
  static std::shared_ptr<ParticleLoot> ahead();
};

// A loot parcel that the vacuum siege weapon sucks upward out of the town hall.
class ParticleVacuumLoot : public std::enable_shared_from_this<ParticleVacuumLoot> {
 public:
  static std::shared_ptr<ParticleVacuumLoot> make(BFOUNDATION& building, double amount, int kind);
  std::shared_ptr<ResourcePackage> _resourcePackage;
  BuildingHandle _building;
  Point _target;
  // Its tweens keep it alive until the flight ends; it owns no scope of its own.
  void Launch();
  void Remove();
};

}  // namespace qf
