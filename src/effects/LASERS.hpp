#pragma once
// The laser tower's beams. A beam's end sweeps across its target in an arc over about 100
// battle steps, splashing damage along its track every 8 steps; a callback turns the
// tower's turret with it. The beams advance on the battle's two-step cadence (and by the
// simulated second in the catch-up), so a fight ends the same at any frame rate, and a
// yard load drops them with the yard.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingHandle.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;

// The turret turn of the tower that fired, reached through its handle: a tower that has
// left the yard is not called.
struct LaserTrack {
  BuildingHandle tower;
  std::function<void(BFOUNDATION& tower, double angle)> turn;
  void operator()(double angle) const {
    if (!turn) return;
    if (BFOUNDATION* t = tower.get()) turn(*t, angle);
  }
  explicit operator bool() const { return static_cast<bool>(turn); }
};

class LASER {
 public:
  static constexpr double kLifeSteps = 100;
  static constexpr double kBrightSteps = 80;

  void Fire(const std::shared_ptr<DisplayObjectContainer>& container, Point a, Point b, int height, double damage,
            double splash, LaserTrack track = {});
  // One tick of `loops` battle steps; true once the beam has finished.
  bool Tick(int loops);
  void Splash(Point point) const;

  std::shared_ptr<Sprite> _container;
  std::shared_ptr<Sprite> _mc;
  std::shared_ptr<Shape> _buffer;
  int _height = 0;
  int _distance = 0;
  double _angle = 0;
  Point _origin, _pointA, _pointB;
  double _duration = 0;
  double _power = 0;
  LaserTrack _trackCallbackFunction;
  double _damage = 0;
  double _splash = 0;
  int _frameNumber = 0;

 private:
  void draw(Point nozzle, double t);
};

class LASERS {
 public:
  LASERS() = delete;
  static constexpr int kCadenceSteps = 2;     // one run of the battle cadence
  static constexpr int kCatchupSteps = 80;    // one simulated second

  using Beams = std::map<std::string, std::unique_ptr<LASER>>;
  struct State {
    Beams _lasers;        // "l" + number
    int _laserCount = 0;  // never reset
    // Finished beams, kept with their map entries and pictures for the next ones.
    std::vector<Beams::node_type> spare;
    std::vector<std::string> walk;  // the keys of a tick's pass
  };
  static State& state() { return GameContext::current().service<State>(); }

  static void Fire(double ax, double ay, double bx, double by, double height = 0, double damage = 0,
                   double splash = 0, LaserTrack track = {});
  // Ticks every beam by `loops` steps; finished ones are dropped.
  static void Tick(int loops);
  // The yard load: beams of the old yard go with it.
  static void Clear();
  static bool empty() { return state()._lasers.empty(); }
};

}  // namespace qf
