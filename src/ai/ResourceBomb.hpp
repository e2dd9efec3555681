#pragma once
// One launched catapult bomb and its falling particles. The bomb fixes at launch what it
// reaches (buildings under twigs and pebbles, attacking monsters under putty) and deals its
// effect once per landing particle. The particles' waits and flights run on the battle-step
// clock with their draws from the simulation stream, so where and when buildings are hit
// does not depend on the frame rate or on whether the yard is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/ResourceBombs.hpp"
#include "buildings/BuildingHandle.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "rendering/RasterData.hpp"

namespace qf {

class ResourceBomb;

class ResourceBombParticle {
 public:
  static constexpr int k_TYPE_TWIGS = 1, k_TYPE_PEBBLE = 2, k_TYPE_PUTTY = 3;

  // Creates the particle over its landing point and starts its wait and fall.
  ResourceBombParticle(const SpritePtr& mctop, const SpritePtr& mcbottom, Point at, ResourceBomb& bomb,
                       std::string id, int spread, int kind);
  ~ResourceBombParticle();
  ResourceBombParticle(const ResourceBombParticle&) = delete;
  ResourceBombParticle& operator=(const ResourceBombParticle&) = delete;

  // The particle lands: the bomb's effect, then its landing picture (twigs finish at once).
  void Hit();
  // One displayed frame of the landing animation; the last one finishes the particle.
  void Anim();
  // Pebble and putty debris stays on the ground; the picture goes.
  void clear();
  bool landed() const { return landed_; }

  Point m_position;
  ResourceBomb* m_bomb = nullptr;
  std::string m_id;
  int m_resourceId = k_TYPE_TWIGS;
  int variation = 0;
  BitmapDataPtr bmd_frame;
  int animframe = 0;
  RasterDataPtr m_rasterData;
  PointPtr m_rasterPt;
  bool m_cleared = false;

 private:
  // The landing picture's frame f of the row chosen by the variation.
  void cutLandingFrame(int frame);
  Point containerOffset_;
  bool landed_ = false, started_ = false;
  fx::TweenScope tweens_;
};

class ResourceBomb {
 public:
  // Launches: targets, containers, particles.
  ResourceBomb(Point at, const CatapultBomb& bomb, int spread);
  ~ResourceBomb();
  ResourceBomb(const ResourceBomb&) = delete;
  ResourceBomb& operator=(const ResourceBomb&) = delete;

  // One particle has landed: the bomb's effect once more on every target.
  void Damage(Point at);
  // A particle is finished: it is cleared and leaves the bomb.
  void RemoveParticle(const std::string& id);
  // True when every particle is finished.
  bool Tick() const { return particleCount == 0; }
  // At retirement: the top container leaves its layer, the bottom one stays.
  void Freeze();
  // One displayed frame: the landed particles animate.
  void Anim();
  // The bomb falls on the yard it was launched in; after the next load it has no effect.
  bool onItsYard() const;

  struct BuildingTarget {
    BuildingHandle building;
    double factor = 1;  // scales the share by factor × 0.5 + 0.5
  };

  Point position, positionFromISO;
  int size = 0;
  CatapultBomb bomb;
  int damage = 0;
  int resourceid = 1;
  std::map<std::string, std::unique_ptr<ResourceBombParticle>> particles;
  int particleCount = 0;
  int dpp = 0;
  std::vector<BuildingTarget> buildingTargets;
  std::vector<MonsterHandle> monsterTargets;
  SpritePtr mctop, mcbottom;

 private:
  void findBuildings();
  void findMonsters();
  void damageBuilding(const BuildingTarget& target) const;
  void enrage(MonsterBase& monster) const;
  std::uint64_t yardEpoch_ = 0;
  // Finished particles wait here until the bomb goes (one may finish inside its own call).
  std::vector<std::unique_ptr<ResourceBombParticle>> finished_;
};

}  // namespace qf
