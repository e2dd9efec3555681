#pragma once
// Rising smoke drawn at half resolution into one canvas over the yard: short puffs over
// damaged buildings and columns over destroyed ones. The game ships with it switched off
// (`_enabled`): then every call returns at once and nothing is drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Smoke {
 public:
  Smoke() = delete;
  static constexpr int kWidth = 1500, kHeight = 800;
  static constexpr std::size_t kMaxParticles = 700, kMaxSources = 3;

  struct SmokeSystem {
    int id = 0;
    Point position;
    int life = 0, density = 0, basesize = 0;
    double expand = 0;
  };
  struct SmokeParticle {
    Point position;
    double speed = 0, wind = 0;
  };
  struct State {
    bool enabled = false;  // the fixed switch; off in the game
    bool setupCompleted = false;
    std::vector<BitmapDataPtr> puffs;  // _smokeParticleBMD, 100 once made
    BitmapDataPtr bmd;
    BitmapPtr view;
    std::vector<SmokeSystem> sources;
    std::vector<SmokeParticle> particles;
    std::int64_t frameNumber = 0;
    int sourceID = 0;
    double lastProcessTime = -1;  // none yet
  };
  static State& state() { return GameContext::current().service<State>(); }
  static bool& _enabled() { return state().enabled; }
  static const std::vector<BitmapDataPtr>& _smokeParticleBMD() { return state().puffs; }

  // The side of puff i: 5 + i / 4; the puff a particle of that speed shows.
  static int puffSide(int index) { return 5 + index / 4; }
  static int puffIndex(double speed);

  static void Setup();
  static void CreatePoof(Point point, int size, double density);
  static void CreateStream(Point point);
  static void Tick();

 private:
  static void Add(Point point, int life, int density, int size, double expand);
  static void Remove(int id);
};

}  // namespace qf
