#pragma once
// Resource parcels: little parcels that fly in arcs between a building's spout and the town
// hall when a harvester banks its yield or a worker starts a job. A parcel's landing marks
// its target building as holding resources, which lets the job's countdown run. Parcels are
// made only while the game renders, never during the catch-up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class BFOUNDATION;

// One parcel: the clip child "mcDot" shows resource kind k on frame k (1 to 8), "mcShadow"
// is its shadow on the ground.
class ResourcePackage : public Sprite {
 public:
  static constexpr int kKinds = 8;
  ResourcePackage(Point sourcePoint, Point targetPoint, double startHeight, double endHeight, int type,
                  int id = 0, BFOUNDATION* target = nullptr, double delay = 0);
  // Makes a parcel and starts its flight.
  static std::shared_ptr<ResourcePackage> make(Point sourcePoint, Point targetPoint, double startHeight,
                                               double endHeight, int type, int id = 0,
                                               BFOUNDATION* target = nullptr, double delay = 0);
  // The flight time for a distance and a random share below 50 pixels: at least 0.8 s.
  static double flightTime(double distance, double extra);
  // A parcel made ahead, not yet at any point (nothing drawn from the random streams).
  struct Ahead {};
  explicit ResourcePackage(Ahead);
  // A kept parcel (its children joined) made again as the constructor makes one standing at
  // `at`: its tweens ended, the same draw for its flight time.
  void reuseAt(Point at, int type);
  // The parcel's own tweens: they end when it is made again or goes.
  fx::TweenScope& tweens() { return tweens_; }

  int _id = 0;
  BFOUNDATION* _target = nullptr;  // read only while it is still a building of this yard
  const ClipPtr& mcDot() const { return dot_; }
  const SpritePtr& mcShadow() const { return shadow_; }
  double flightSeconds() const { return t_; }
  double delaySeconds() const { return delay_; }
  Point targetPoint() const { return end_; }

 private:
  void makeChildren();
  void start();
  void launch();
  void Arrived();
  ClipPtr dot_;
  SpritePtr shadow_;
  Point end_;
  double startHeight_ = 0, endHeight_ = 0, delay_ = 0, t_ = 0;
  std::uint64_t epoch_ = 0;
  fx::TweenScope tweens_;
};
using ResourcePackagePtr = std::shared_ptr<ResourcePackage>;

class ResourcePackages {
 public:
  ResourcePackages() = delete;
  struct State {
    std::map<std::string, ResourcePackagePtr> packages;  // in flight, "p" + id
    int packageCount = 0;                                // the id of the next parcel
  };
  static State& state();
  static std::map<std::string, ResourcePackagePtr>& _packages() { return state().packages; }
  static int& _packageCount() { return state().packageCount; }

  // Shows a transfer of an amount of a resource kind between a building and the town hall:
  // to the town hall, or with toBuilding from it to the building.
  static void Create(int kind, BFOUNDATION* building, double amount, bool toBuilding = false);
  // Launches one parcel from one building's spout to another's, index / 6 seconds late.
  static void Spawn(BFOUNDATION* from, BFOUNDATION* to, int kind, int index);
  static void Remove(int id);
  // Drops every parcel and everything else still on the resource layer.
  static void Clear();
  // How many parcels a transfer shows (without the tutorial's rule).
  static int parcelCount(int kind, double amount, bool toBuilding);
};

}  // namespace qf
