#pragma once
// Gore bits and debris: bursts of small bits thrown from a yard screen point to random
// landing points around it, each hopping there with a tween. Gore bits leave a splat where
// they land; debris bits stamp themselves onto the ground. Both pool their bits and refuse new
// bursts while too many are in flight.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// One thrown bit: a clip whose child "mcDot" is the hopping blob. Its tweens live in its own
// scope, so a bit cleared in flight and reused starts over without the old flight landing.
class ThrownBit : public Sprite {
 public:
  using Landing = std::function<void(ThrownBit&)>;
  ThrownBit(ConstBitmapDataPtr picture, int frame);
  static std::shared_ptr<ThrownBit> make(ConstBitmapDataPtr picture, int frame);
  void init(int id, Point start, Point landing, double distance, double delay, double scale, Landing onLand);
  void Clear();
  // Makes the room of the bit's first flight's tweens.
  void keepTweenRoom() { tweens_.keepRoom(); }
  int _id = 0;
  bool _cleared = false;
  int frame() const { return frame_; }
  const SpritePtr& mcDot() const { return dot_; }
  const ConstBitmapDataPtr& picture() const { return picture_; }
  // The flight time of a throw: sqrt(distance * 0.3) * 0.2 seconds, at least 0.3.
  static double flightTime(double distance);

 private:
  // Reads and writes a coordinate of this bit or its dot; called only by the bit's own tweens.
  fx::TweenProp coordinate(DisplayObject& of, const char* name, double to);
  SpritePtr dot_;
  ConstBitmapDataPtr picture_;
  int frame_ = 0;
  Landing landing_;
  // Last member: it goes first, so no tween of the bit outlives it.
  fx::TweenScope tweens_;
};
using ThrownBitPtr = std::shared_ptr<ThrownBit>;

// What tells the twins apart.
struct ThrowKind {
  const char* name;  // "Giblets" or "Particles", for the clear failure line
  int limit;         // new bursts refused from this many bits in flight
  bool gore;         // sound and splat on landing (else a ground stamp)
};

class BitThrower {
 public:
  struct State {
    std::vector<std::pair<int, ThrownBitPtr>> bits;  // in flight, by rising id
    int count = 0;                     // the running id
    int inFlight = 0;
    std::vector<ThrownBitPtr> pool;
    // Bits made ahead, by picture frame, taken where the pool is empty.
    std::vector<std::vector<ThrownBitPtr>> ready;
  };
  // Makes a kind's bits ahead: as many of each picture as it can have in flight.
  static void Warm(State& s, const ThrowKind& kind);

  static void Create(State& s, const ThrowKind& kind, Point point, double scale, double distance, int count,
                     double heightOffset);
  static void Spawn(State& s, const ThrowKind& kind, Point start, double scale, double distance, double delay,
                    double heightOffset);
  static ThrownBitPtr PoolGet(State& s, const ThrowKind& kind, int id, Point start, Point landing,
                              double distance, double delay, double scale);
  static void PoolSet(State& s, ThrownBitPtr bit);
  static void Remove(State& s, const ThrowKind& kind, int id);
  static void Clear(State& s, const ThrowKind& kind);
};

class GIBLETS {
 public:
  GIBLETS() = delete;
  static constexpr ThrowKind kKind{"Giblets", 20, true};
  static BitThrower::State& state() { return GameContext::current().service<GibState>(); }
  static void Create(Point point, double scale, double distance, int count, double heightOffset = 0) {
    BitThrower::Create(state(), kKind, point, scale, distance, count, heightOffset);
  }
  static void Remove(int id) { BitThrower::Remove(state(), kKind, id); }
  static void Clear() { BitThrower::Clear(state(), kKind); }
  static void Warm() { BitThrower::Warm(state(), kKind); }
  static int _tmpGibCount() { return state().inFlight; }

 private:
  struct GibState : BitThrower::State {};
};

class Particles {
 public:
  Particles() = delete;
  static constexpr ThrowKind kKind{"Particles", 80, false};
  static BitThrower::State& state() { return GameContext::current().service<DebrisState>(); }
  static void Create(Point point, double scale, double distance, int count, double heightOffset = 0) {
    BitThrower::Create(state(), kKind, point, scale, distance, count, heightOffset);
  }
  static void Remove(int id) { BitThrower::Remove(state(), kKind, id); }
  static void Clear() { BitThrower::Clear(state(), kKind); }
  static void Warm() { BitThrower::Warm(state(), kKind); }
  static int _tmpParticleCount() { return state().inFlight; }
  // Stamps a landed bit onto the ground-effects bitmap (not recorded).
  static void SnapShot(double x, double y, double scale, const ThrownBit& bit);

 private:
  struct DebrisState : BitThrower::State {
    BitmapData snapWork;  // SnapShot's work bitmap, kept from landing to landing
  };
};

}  // namespace qf
