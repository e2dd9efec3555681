/*
 * Keeps a short list of smoke sources that emit particles, moves the particles and paints them
 * into one half-size bitmap. Setup() cuts the puff pictures and puts the canvas on the top effects
 * layer; until it has succeeded once, Add() drops each request. CreatePoof() and CreateStream()
 * queue sources through Add(), and Tick() ages them, emits, erases, moves and draws. A particle's
 * speed is also its age: as it falls, puffIndex() picks a larger puff.
 */
#include "effects/Smoke.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "effects/EffectArt.hpp"
#include "platform/core/random.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

// Speed 3 gives puff 0 and speed 2 gives puff 33, so a new particle, whose speed lies between 2
// and 3, starts on one of the small puffs. Speed 0 would give 100, one past the last puff, so
// callers clamp the result or drop the particle first.
int Smoke::puffIndex(double speed) { return static_cast<int>(std::trunc(100 - (100.0 / 3) * speed)); }

void Smoke::Setup() {
  State& s = state();
  if (!s.enabled) return;
  try {
    if (!s.setupCompleted) {
      s.frameNumber = 0;
      s.sourceID = 0;
      ConstBitmapDataPtr sheet = effect_art::smokeSheet();
      s.puffs.clear();
      for (int i = 0; i < 100; ++i) {
        // The sheet holds one puff per 30-pixel cell, and o centres the cut: puff 0 is 5 wide with
        // o = 12, puff 99 is 29 wide with o = 0.
        const int w = puffSide(i), o = (30 - w) / 2;
        auto puff = std::make_shared<BitmapData>(w, w, true, 0);
        puff->copyPixels(*sheet, IntRect{30 * i + o, o, w, w}, Point{0, 0}, nullptr, {}, true);
        s.puffs.push_back(puff);
      }
      s.setupCompleted = true;
    }
    if (s.view) s.view->removeFromParent();
    s.bmd = std::make_shared<BitmapData>(kWidth, kHeight, true, 0);
    s.view = std::make_shared<Bitmap>(s.bmd);
    // Placed and scaled this way, the canvas spans -1500 to 1500 across and -800 to 800 down in
    // its parent. Add() does the reverse mapping, so the two must change together.
    s.view->setPosition(-kWidth, -kHeight);
    s.view->setScale(2);
    if (SpritePtr top = MAP::_EFFECTSTOP()) top->addChild(s.view);
    s.sources.clear();
    s.particles.clear();
  } catch (const std::exception&) {
    LOGGER::Log("err", std::string("Smoke.Setup ") + (s.setupCompleted ? "true" : "false"));
  }
}

void Smoke::CreatePoof(Point point, int size, double density) {
  if (!state().enabled || GLOBAL::_fps() < 30) return;
  Add(point, 5, static_cast<int>(std::trunc(100 * density)), size, 2);
}

void Smoke::CreateStream(Point point) {
  if (!state().enabled || GLOBAL::_fps() < 30) return;
  Add(point, 200, 4, 2, 1);
}

void Smoke::Add(Point point, int life, int density, int size, double expand) {
  State& s = state();
  if (!s.setupCompleted) return;
  SmokeSystem src;
  src.id = ++s.sourceID;
  src.position = Point{point.x / 2 + kWidth / 2.0, point.y / 2 + kHeight / 2.0};
  src.life = life;
  src.density = density;
  src.basesize = static_cast<int>(std::trunc(size * 0.5));
  src.expand = expand;
  s.sources.push_back(src);
  // The oldest source gives way to the newest; its particles already in the air live on.
  if (s.sources.size() > kMaxSources) s.sources.erase(s.sources.begin());
}

void Smoke::Remove(int id) {
  std::erase_if(state().sources, [id](const SmokeSystem& src) { return src.id == id; });
}

void Smoke::Tick() {
  CallTrace::note("Smoke.Tick");
  State& s = state();
  if (!s.enabled) return;
  // Work is done on every second call only.
  if (++s.frameNumber % 2 != 0) return;
  const std::int64_t started = GLOBAL::clock().nowMs();
  Random& rnd = cosmeticRandom();
  // The cap is tested once per pass, so a pass may end above it. While it is reached, or the frame
  // rate is low, sources neither emit nor age.
  if (s.particles.size() < kMaxParticles && GLOBAL::_fps() > 20) {
    std::vector<int> ended;
    for (SmokeSystem& src : s.sources) {
      src.life -= 1;
      // After a pass that took over 10 ms, sources age twice as fast.
      if (s.lastProcessTime > 10) src.life -= 1;
      if (src.life <= 0) {
        // Ids are collected and removed after the loop, because Remove() erases from the vector
        // being walked.
        ended.push_back(src.id);
        continue;
      }
      const double b = src.basesize;
      for (int i = 0; i < src.density; ++i) {
        double r1 = rnd.nextDouble(), r2 = rnd.nextDouble(), r3 = rnd.nextDouble(), r4 = rnd.nextDouble();
        SmokeParticle p;
        p.position = Point{src.position.x - b / 2 + r1 * b + (r2 * b - b / 2),
                           src.position.y - b / 2 + r3 * b + (r4 * b - b / 2) / 2};
        p.speed = 2 + rnd.nextDouble();
        p.wind = rnd.nextDouble() * src.expand;
        s.particles.push_back(p);
      }
      // A stream starts at life 200 and density 4, so it thins to 3, 2 and 1 at life 190, 180 and
      // 170.
      if (src.life % 10 == 0 && src.density > 1) --src.density;
    }
    for (int id : ended) Remove(id);
  }
  if (!s.particles.empty() && s.bmd) {
    BitmapData& bmd = *s.bmd;
    bmd.lock();
    // All old puffs are erased before any particle moves or is drawn, otherwise one particle's
    // erasing would cut into another's fresh puff. Position and speed are still those of the last
    // drawing, so the rectangle covers it with a pixel to spare on each side.
    for (const SmokeParticle& p : s.particles) {
      const int side = puffSide(std::clamp(puffIndex(p.speed), 0, 99)) + 2;
      bmd.fillRect(
          IntRect{static_cast<int>(p.position.x) - 1, static_cast<int>(p.position.y) - 1, side, side}, 0);
    }
    for (int step = 0; step < GLOBAL::_loops(); ++step) {
      for (SmokeParticle& p : s.particles) {
        p.position.x += p.wind * 0.25;
        p.position.y -= p.speed * 0.25;
        p.speed -= 0.01;
      }
      // Dropped particles leave no trace, since their last puff was erased above.
      std::erase_if(s.particles, [](const SmokeParticle& p) { return puffIndex(p.speed) >= 98; });
    }
    if (!GLOBAL::_catchup()) {
      for (const SmokeParticle& p : s.particles) {
        const BitmapData& puff = *s.puffs[std::clamp(puffIndex(p.speed), 0, 99)];
        bmd.copyPixels(puff, puff.rect(), Point{std::trunc(p.position.x), std::trunc(p.position.y)}, nullptr,
                       {}, true);
      }
    }
    bmd.unlock();
  }
  s.lastProcessTime = static_cast<double>(GLOBAL::clock().nowMs() - started);
}

}  // namespace qf
