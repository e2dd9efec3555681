#pragma once
// The drop ring over the attacked yard: it follows the mouse on the ground layer, shows
// whether a drop is allowed there, and on a release that was no map drag hands the drop to
// the bucket, the catapult bomb or the armed siege weapon, by its kind.
#include <memory>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

// The ring's picture: frame 1 drop allowed, 2 refused.
class DropRingArt : public Sprite {
 public:
  void draw(int size, int frame);
  int currentFrame() const { return frame_; }

 private:
  int frame_ = 1;
  int drawnSize_ = -1, drawnFrame_ = 0;
};

class DROPZONE : public Sprite {
 public:
  static constexpr int GROUND = 1;
  static constexpr int BUILDINGS = 2;
  static constexpr int MONSTERS = 3;
  static constexpr int SIEGEWEAPON_GROUND = 4;
  static constexpr int SIEGEWEAPON_BUILDINGS = 5;
  static constexpr int SIEGEWEAPON_GROUND_SPECIAL = 6;
  static constexpr int SIEGEWEAPON_GROUND_SPECIAL_RADIUS = 30;
  static constexpr std::uint32_t kTargetHighlight = 0x333399;

  static std::shared_ptr<DROPZONE> create(int size = 32, int kind = GROUND);
  ~DROPZONE() override;

  void Update(int size, int kind);
  // Each displayed frame: to the mouse on the ground layer, the frame its spot deserves.
  void Follow();
  // The mouse release over the ring.
  void Place();
  void Drop();
  void UpdateTargetBuildings(double x, double y, int size);
  void Clear();
  void Destroy();
  // Whether the kind's test allows a drop at the point.
  bool allowsDropAt(Point at) const;

  int _size = 32;
  int _dropTarget = GROUND;
  std::vector<BuildingHandle> _targetedBuildings;
  std::shared_ptr<DropRingArt> ring1;

 private:
  void construct(int size, int kind);
  void stopHearingGround();
  ListenerId releaseId_, frameId_;
  std::weak_ptr<DisplayObjectContainer> releaseGround_;  // where the release is heard
};

}  // namespace qf
