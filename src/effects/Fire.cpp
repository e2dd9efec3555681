/*
 * Simulates small fires on a grey heat bitmap that is kept from tick to tick. Each tick a flame
 * draws its emitter into the heat, blurs it, subtracts scrolling noise, moves the rest up, adds
 * sparks and looks the result up in the palette to get the visible picture. Fire holds the list of
 * burning flames and steers each through its life by the cooling strength alone: strong cooling
 * keeps a flame small, weak cooling lets it grow.
 */
#include "effects/Fire.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/random.hpp"
#include "platform/fx/noise.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {
namespace {

// The palette's fixed rows: heat, opacity, red, green, blue; entries between run linearly.
struct Row {
  int heat, a, r, g, b;
};
constexpr Row kRows[] = {{2, 2, 127, 0, 0},         {4, 5, 204, 51, 0},       {10, 15, 238, 51, 0},
                         {50, 79, 252, 84, 0},      {100, 161, 253, 101, 0},  {149, 215, 253, 101, 0},
                         {150, 215, 253, 103, 0},   {196, 246, 254, 252, 0},  {197, 246, 254, 254, 1},
                         {209, 254, 254, 254, 54},  {210, 255, 255, 255, 60}, {230, 255, 255, 255, 149},
                         {254, 255, 255, 255, 255}, {255, 255, 255, 255, 255}};

std::uint32_t pack(double a, double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

const std::array<std::uint32_t, 256>& Flame::defaultPalette() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::size_t k = 0; k + 1 < std::size(kRows); ++k) {
      const Row &p = kRows[k], &q = kRows[k + 1];
      // Heat 30 lies halfway between the rows for 10 and 50 and gets opacity 47, red 245 and green
      // 68. Heats 0 and 1 come before the first row and stay fully transparent.
      for (int h = p.heat; h <= q.heat; ++h) {
        double f = q.heat == p.heat ? 0 : double(h - p.heat) / (q.heat - p.heat);
        t[h] =
            pack(p.a + (q.a - p.a) * f, p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f);
      }
    }
    return t;
  }();
  return table;
}

Flame::Flame(int width, int height) : width_(width), height_(height) {
  greyBmd_ = std::make_shared<BitmapData>(width, height, false, 0xFF000000u);
  coolingBmd1_ = std::make_shared<BitmapData>(width, height, false, 0xFF000000u);
  coolingBmd2_ = std::make_shared<BitmapData>(width, height, false, 0xFF000000u);
  fire_ = std::make_shared<BitmapData>(width, height, true, 0);
  greyFilter_.matrix = {0.198912, 0.586611, 0.114478, 0, 0, 0.298912, 0.586611, 0.114478, 0, 0,
                        0.298912, 0.586611, 0.114478, 0, 0, 0,        0,        0,        1, 0};
  spreadFilter_.matrixX = spreadFilter_.matrixY = 3;
  // Averages a pixel with its four neighbours. The divisor equals the sum of the weights, so the
  // blur spreads heat without adding any.
  spreadFilter_.matrix = {0, 1, 0, 1, 1, 1, 0, 1, 0};
  spreadFilter_.divisor = 5;
  Random& rnd = cosmeticRandom();
  fx::PerlinOptions o;
  o.numOctaves = 2;
  // Stitched noise tiles at its edges, so the wrap in scrollInto shows no seam.
  o.stitch = true;
  o.fractalNoise = false;
  o.grayScale = true;
  o.baseX = width * 0.1;
  o.baseY = height;
  o.randomSeed = static_cast<std::int32_t>(rnd.range(0, 1000));
  fx::perlinNoise(*coolingBmd1_, o);
  o.baseX = width * 2.0;
  o.randomSeed = static_cast<std::int32_t>(rnd.range(0, 1000));
  fx::perlinNoise(*coolingBmd2_, o);
  coolingTmp1_ = coolingBmd1_->clone();
  coolingTmp2_ = coolingBmd2_->clone();
  setCooling(0.1);
  setEnhance(1);
  palette_ = defaultPalette();
  sparks_.resize(kParticleCount);
  for (Spark& s : sparks_) {
    s.x = rnd.nextDouble() * width;
    s.y = rnd.nextDouble() * height;
    s.clock = rnd.nextDouble() * 2 * std::numbers::pi;
  }
  mc_ = std::make_shared<Bitmap>(fire_);
  // Undoes the (10, 60) shift at which Tick draws the emitter, so the emitter's corner lies on the
  // flame's origin.
  mc_->setPosition(-10, -60);
}

std::shared_ptr<Flame> Flame::make(int width, int height) {
  auto flame = std::make_shared<Flame>(width, height);
  // The picture is attached here and not in the constructor, so a flame built without make shows
  // nothing.
  flame->addChild(flame->mc_);
  return flame;
}

Flame::~Flame() = default;

void Flame::setCooling(double c) {
  cooling_ = c;
  coolingFilter_.matrix = fx::colorMatrix::scale(c, c, c, c);
}

void Flame::scrollInto(const BitmapData& noise, BitmapData& into, const Point& offset) const {
  const int w = noise.width(), h = noise.height();
  // A remainder keeps the sign of a negative offset, hence the second step: -10 with height 100
  // becomes 90, which moves the noise up by ten rows.
  const int ox = ((static_cast<int>(offset.x) % w) + w) % w, oy = ((static_cast<int>(offset.y) % h) + h) % h;
  into.markChanged();
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = noise.row(y);
    std::uint32_t* dst = into.row((y + oy) % h);
    for (int x = 0; x < w; ++x) dst[(x + ox) % w] = src[x];
  }
}

void Flame::Tick() {
  if (!greyBmd_) return;
  const IntRect rect = greyBmd_->rect();
  const int ew = emitter_ ? emitter_->width() : 0, eh = emitter_ ? emitter_->height() : 0;
  if (emitter_) {
    ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = enhance_;
    greyBmd_->draw(*emitter_, Matrix::translation(10, 60), ct);
  }
  fx::applyFilter(*greyBmd_, *greyBmd_, rect, {0, 0}, greyFilter_);
  fx::applyFilter(*greyBmd_, *greyBmd_, rect, {0, 0}, spreadFilter_);

  // Both work bitmaps are refilled from the untouched noise each tick, so the adding and scaling
  // below do not pile up.
  scrollInto(*coolingBmd1_, *coolingTmp1_, coolingOffset1_);
  scrollInto(*coolingBmd2_, *coolingTmp2_, coolingOffset2_);
  coolingOffset1_.y -= 10;
  coolingOffset2_.x += 2;
  coolingOffset2_.y -= 5;
  coolingTmp2_->draw(*coolingTmp1_, Matrix::translation(10, 60), {}, BlendMode::Add);
  // Noise of 60 takes away 48 heat at cooling 0.8, but at cooling 5 it saturates and takes
  // everything.
  fx::applyFilter(*coolingTmp2_, *coolingTmp2_, rect, {0, 0}, coolingFilter_);
  greyBmd_->draw(*coolingTmp2_, {}, {}, BlendMode::Subtract);

  greyBmd_->scroll(0, -kSpread);

  for (Spark& s : sparks_) {
    const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
    const int v =
        sx >= 0 && sy >= 0 && sx < width_ && sy < height_ ? int(greyBmd_->getPixel32(sx, sy) & 0xFF) : 0;
    s.vx = std::sin(s.clock);
    // Hotter ground lifts a spark faster: heat 200 moves it up 11 pixels, no heat only 1.
    s.vy = -v * 0.05 - 1;
    s.clock += 0.01;
    s.x += s.vx;
    s.y += s.vy;
    // Heat above the threshold refills the life; elsewhere it runs down by one a tick, so a spark
    // outlives the heat it left for a while.
    if (v > sparkThreshold_)
      s.life = sparkLife_;
    else
      --s.life;
    // Sparks wrap within the emitter's size, not the bitmap's. A wrapped spark loses its life so
    // that it stays unseen until it meets heat again.
    if (s.x > ew) {
      s.x -= ew;
      s.life = 0;
    } else if (s.x < 0) {
      s.x += ew;
      s.life = 0;
    }
    if (s.y < 0) {
      s.y += eh;
      s.life = 0;
    }
    if (s.life > 0) {
      int c = static_cast<int>(static_cast<double>(s.life) / sparkLife_ * 255);
      // Half of the life left gives 127, raised to the heat just read if that is more. The value
      // goes into the heat bitmap, so later ticks blur and lift it too.
      c = std::max(c, v);
      const int px = static_cast<int>(s.x + 10), py = static_cast<int>(s.y + 30);
      if (px >= 0 && py >= 0 && px < width_ && py < height_)
        greyBmd_->setPixel32(px, py,
                             0xFF000000u | std::uint32_t(c) << 16 | std::uint32_t(c) << 8 | std::uint32_t(c));
    }
  }
  // Only the blue channel picks the palette entry, opacity included; the other three channels map
  // to zero.
  fx::paletteMap(*fire_, *greyBmd_, rect, {0, 0}, zeros_, zeros_, palette_, zeros_);
}

void Flame::Clear() {
  if (mc_) mc_->removeFromParent();
  mc_.reset();
  for (BitmapDataPtr* b : {&greyBmd_, &coolingBmd1_, &coolingBmd2_, &coolingTmp1_, &coolingTmp2_, &fire_}) {
    if (*b) (*b)->dispose();
    b->reset();
  }
}

void Fire::Add(const std::shared_ptr<DisplayObjectContainer>& holder, ConstBitmapDataPtr emitter,
               Point point) {
  State& s = state();
  if (s.flames.size() >= kMaxFlames || !holder || !emitter) return;
  // The extra size leaves 10 pixels on each side of the emitter and 60 above it for the flames to
  // rise into.
  auto flame = Flame::make(emitter->width() + 20, emitter->height() + 60);
  holder->addChild(flame);
  flame->setEmitter(std::move(emitter));
  flame->setEnhance(5);
  flame->setCooling(5);
  flame->setPosition(point.x, point.y + 2);
  s.flames.push_back(flame);
}

void Fire::Remove(std::size_t index) {
  State& s = state();
  if (index >= s.flames.size()) return;
  // The holder still shares the flame, so dropping it from the list alone would not free its
  // bitmaps.
  s.flames[index]->Clear();
  s.flames.erase(s.flames.begin() + static_cast<std::ptrdiff_t>(index));
}

void Fire::Tick() {
  CallTrace::note("Fire.Tick");
  State& s = state();
  // Flames move on every second call only, so the step counts below stand for twice as many calls.
  if (++s.frameNumber % 2 != 0) return;
  for (std::size_t i = 0; i < s.flames.size();) {
    Flame& f = *s.flames[i];
    f.Tick();
    // Flaring up: cooling falls from 5 by 0.2 a step and drops below 0.8 after about 22 steps.
    if (f.phase == 0) {
      f.setCooling(f.cooling() - 0.2);
      if (f.cooling() < 0.8) f.phase = 1;
    } else {
      ++f.phase;
      // The flame burns evenly until phase 200, then cooling climbs by 0.02 a step until it passes
      // 5 and the flame is removed.
      if (f.phase > 200) f.setCooling(f.cooling() + 0.02);
      if (f.cooling() > 5) {
        Remove(i);
        continue;  // the flame behind moved into this place
      }
    }
    ++i;
  }
}

void Fire::Clear() {
  State& s = state();
  while (!s.flames.empty()) Remove(0);
}

}  // namespace qf
