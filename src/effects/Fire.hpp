#pragma once
// Flames over burning buildings: a small bitmap fire per flame (at most five at once), fed
// by an emitter picture, cooled by scrolling noise, coloured through a heat palette. A flame
// flares up, burns, dies down and is removed.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/sprite.hpp"
#include "platform/fx/filters.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Flame : public Sprite {
 public:
  struct Spark {
    double x = 0, y = 0, vx = 0, vy = 0;
    int life = 0;
    double clock = 0;
  };
  static constexpr int kSpread = 3, kParticleCount = 50;

  Flame(int width, int height);
  static std::shared_ptr<Flame> make(int width, int height);
  ~Flame() override;

  const ConstBitmapDataPtr& emitter() const { return emitter_; }
  void setEmitter(ConstBitmapDataPtr e) { emitter_ = std::move(e); }
  double cooling() const { return cooling_; }
  void setCooling(double c);
  double enhance() const { return enhance_; }
  void setEnhance(double e) { enhance_ = e; }
  const std::array<std::uint32_t, 256>& palette() const { return palette_; }
  int sparkLife() const { return sparkLife_; }
  int sparkThreshold() const { return sparkThreshold_; }

  void Tick();
  void Clear();

  int phase = 0;
  int width() const { return width_; }
  int height() const { return height_; }
  const BitmapDataPtr& heat() const { return greyBmd_; }
  const BitmapDataPtr& fire() const { return fire_; }
  std::vector<Spark>& sparks() { return sparks_; }
  // The default heat palette: ARGB of heat 0..255.
  static const std::array<std::uint32_t, 256>& defaultPalette();

 private:
  void scrollInto(const BitmapData& noise, BitmapData& into, const Point& offset) const;
  int width_, height_;
  ConstBitmapDataPtr emitter_;
  BitmapPtr mc_;
  BitmapDataPtr greyBmd_, coolingBmd1_, coolingBmd2_, coolingTmp1_, coolingTmp2_, fire_;
  fx::ColorMatrixFilter greyFilter_;
  fx::ConvolutionFilter spreadFilter_;
  fx::ColorMatrixFilter coolingFilter_;
  double cooling_ = 0.1, enhance_ = 1;
  Point coolingOffset1_, coolingOffset2_;
  std::array<std::uint32_t, 256> palette_{};
  std::array<std::uint32_t, 256> zeros_{};
  std::vector<Spark> sparks_;  // the spark list, in order of making
  int sparkLife_ = 50, sparkThreshold_ = 50;
};
using FlamePtr = std::shared_ptr<Flame>;

class Fire {
 public:
  Fire() = delete;
  static constexpr std::size_t kMaxFlames = 5;
  struct State {
    std::vector<FlamePtr> flames;
    std::int64_t frameNumber = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static const std::vector<FlamePtr>& flames() { return state().flames; }

  // Starts a flame in the holder fed by the emitter, which sits at `point` in the holder.
  static void Add(const std::shared_ptr<DisplayObjectContainer>& holder, ConstBitmapDataPtr emitter,
                  Point point);
  static void Remove(std::size_t index);
  static void Tick();
  static void Clear();
};

}  // namespace qf
