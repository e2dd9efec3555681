#include "effects/GIBLETS.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "effects/EFFECTS.hpp"
#include "effects/EffectArt.hpp"
#include "platform/core/random.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

constexpr int kLastDebrisFrame = 3;  // debris pictures 1 to 3
constexpr int kBurstRoom = 20;       // the most bits one burst throws

ThrownBitPtr madeBit(const ThrowKind& kind, int frame) {
  ThrownBitPtr bit = kind.gore ? ThrownBit::make(effect_art::giblet(), 1)
                               : ThrownBit::make(effect_art::debris(frame), frame);
  bit->keepTweenRoom();
  return bit;
}

}  // namespace

ThrownBit::ThrownBit(ConstBitmapDataPtr picture, int frame) : picture_(std::move(picture)), frame_(frame) {
  dot_ = std::make_shared<Sprite>();
  dot_->setName("mcDot");
  if (picture_) {
    auto bmp = std::make_shared<Bitmap>(picture_);
    bmp->setPosition(-picture_->width() / 2.0, -picture_->height() / 2.0);
    dot_->addChild(bmp);
  }
}

std::shared_ptr<ThrownBit> ThrownBit::make(ConstBitmapDataPtr picture, int frame) {
  auto bit = std::make_shared<ThrownBit>(std::move(picture), frame);
  bit->addChild(bit->dot_);
  return bit;
}

double ThrownBit::flightTime(double distance) { return std::max(0.3, std::sqrt(distance * 0.3) * 0.2); }

// The accessors hold the object plainly: the tween is the bit's own, and its scope (the bit's
// last member) kills it before the bit or its dot can go. So the accessors fit in the
// function objects and a throw makes no heap blocks for them.
fx::TweenProp ThrownBit::coordinate(DisplayObject& of, const char* name, double to) {
  DisplayObject* o = &of;
  if (name[0] == 'x') return {name, [o] { return o->x(); }, [o](double v) { o->setX(v); }, to};
  return {name, [o] { return o->y(); }, [o](double v) { o->setY(v); }, to};
}

void ThrownBit::init(int id, Point start, Point landing, double distance, double delay, double scale,
                     Landing onLand) {
  // A reused bit may still carry the tweens of a flight that was cleared: end them first, or
  // that flight would land this bit a second time.
  tweens_.clear();
  _id = id;
  _cleared = false;
  landing_ = std::move(onLand);
  setVisible(false);
  setPosition(start.x, start.y);
  setScale(scale);
  dot_->setY(0);
  const double t = flightTime(distance);
  auto& tw = GLOBAL::tweener();
  auto self = std::static_pointer_cast<ThrownBit>(shared_from_this());
  fx::TweenOptions move;
  move.delay = delay;
  move.ease = fx::ease::sineInOut;
  move.overwrite = fx::Overwrite::None;
  move.scope = &tweens_;
  move.onUpdate = [this] { setVisible(true); };
  move.onComplete = [this] {
    if (_cleared || !landing_) return;
    const Landing land = landing_;  // a landing may throw this bit again, which sets a new one
    land(*this);
  };
  tw.to(self, t, {coordinate(*this, "x", landing.x), coordinate(*this, "y", landing.y)}, move);
  fx::TweenOptions up;
  up.delay = delay;
  up.ease = fx::ease::sineOut;
  up.overwrite = fx::Overwrite::None;
  up.scope = &tweens_;
  const auto hop = [&](double seconds, double toY, const fx::TweenOptions& options) {
    tw.to(dot_, seconds, {coordinate(*dot_, "y", toY)}, options);
  };
  hop(t / 2, -t * 50, up);
  fx::TweenOptions down = up;
  down.delay = delay + t / 2;
  down.ease = fx::ease::sineIn;
  hop(t / 2, 0, down);
}

void ThrownBit::Clear() {
  _cleared = true;
  tweens_.clear();
}

void BitThrower::Create(State& s, const ThrowKind& kind, Point point, double scale, double distance,
                        int count, double heightOffset) {
  if (GLOBAL::_catchup() || s.inFlight >= kind.limit) return;
  Random& rnd = cosmeticRandom();
  for (int i = 0; i < count; ++i) {
    ++s.inFlight;
    double d = distance * 0.2 + rnd.nextDouble() * distance * 0.8;
    if (rnd.nextDouble() <= 0.3) d *= 1.5;
    Point start{point.x - 3 + rnd.nextDouble() * 6, point.y - 2 + rnd.nextDouble() * 4};
    Spawn(s, kind, start, scale, std::trunc(d), i / 100.0, heightOffset);
  }
}

void BitThrower::Spawn(State& s, const ThrowKind& kind, Point start, double scale, double distance,
                       double delay, double heightOffset) {
  const double a = cosmeticRandom().nextDouble() * 2 * std::numbers::pi;
  Point yard = GRID::FromISO(start.x, start.y);
  Point landing = GRID::ToISO(yard.x + std::cos(a) * distance, yard.y + std::sin(a) * distance, 0);
  landing.y += heightOffset;
  const int id = s.count;
  ThrownBitPtr bit = PoolGet(s, kind, id, start, landing, distance, delay, scale);
  SpritePtr layer = kind.gore ? MAP::_RESOURCES() : nullptr;
  if (kind.gore) {
    if (layer) layer->addChild(bit);
  } else if (auto& ground = MAP::_GROUND()) {
    ground->addChild(bit);
  }
  s.bits.emplace_back(id, std::move(bit));  // ids rise, so the list stays in order
  ++s.count;
}

ThrownBitPtr BitThrower::PoolGet(State& s, const ThrowKind& kind, int id, Point start, Point landing,
                                 double distance, double delay, double scale) {
  ThrownBitPtr bit;
  if (!s.pool.empty()) {
    bit = s.pool.back();
    s.pool.pop_back();
  } else {
    // The frame is drawn as for a new bit, then a bit made ahead with it is taken.
    const int frame = kind.gore ? 1 : static_cast<int>(cosmeticRandom().range(1, 4));
    auto& ready = s.ready;
    if (static_cast<std::size_t>(frame) < ready.size() && !ready[static_cast<std::size_t>(frame)].empty()) {
      bit = std::move(ready[static_cast<std::size_t>(frame)].back());
      ready[static_cast<std::size_t>(frame)].pop_back();
    } else {
      bit = madeBit(kind, frame);
    }
  }
  const bool gore = kind.gore;
  bit->init(id, start, landing, distance, delay, scale, [gore](ThrownBit& b) {
    if (gore) {
      SOUNDS::Play("splat5");
      GIBLETS::Remove(b._id);
    } else {
      Particles::SnapShot(b.x(), b.y(), b.scaleX(), b);
      Particles::Remove(b._id);
    }
  });
  return bit;
}

void BitThrower::Warm(State& s, const ThrowKind& kind) {
  const int lastFrame = kind.gore ? 1 : kLastDebrisFrame;
  // A burst begun just under the limit goes past it by its count.
  const auto most = static_cast<std::size_t>(kind.limit + kBurstRoom);
  s.ready.resize(static_cast<std::size_t>(lastFrame) + 1);
  for (int frame = 1; frame <= lastFrame; ++frame) {
    auto& bits = s.ready[static_cast<std::size_t>(frame)];
    bits.reserve(most);
    while (bits.size() < most) bits.push_back(madeBit(kind, frame));
  }
  s.pool.reserve(s.pool.size() + most * static_cast<std::size_t>(lastFrame));
  s.bits.reserve(most);
}

void BitThrower::PoolSet(State& s, ThrownBitPtr bit) { s.pool.push_back(std::move(bit)); }

void BitThrower::Remove(State& s, const ThrowKind& kind, int id) {
  --s.inFlight;
  auto it = std::lower_bound(s.bits.begin(), s.bits.end(), id,
                             [](const std::pair<int, ThrownBitPtr>& e, int wanted) { return e.first < wanted; });
  if (it == s.bits.end() || it->first != id) return;  // already gone
  ThrownBitPtr bit = it->second;
  if (kind.gore) EFFECTS::SplatParticle(20, bit->x(), bit->y(), 0, 0);
  bit->removeFromParent();
  bit->Clear();
  PoolSet(s, bit);
  // Found again: the splat or the removal may have changed the list.
  it = std::find_if(s.bits.begin(), s.bits.end(), [id](const auto& e) { return e.first == id; });
  if (it != s.bits.end()) s.bits.erase(it);
}

void BitThrower::Clear(State& s, const ThrowKind& kind) {
  try {
    for (auto& [id, bit] : s.bits) {
      bit->removeFromParent();
      bit->Clear();
      PoolSet(s, bit);
    }
    s.bits.clear();
    s.count = 0;
    s.inFlight = 0;
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string(kind.name) + " Clear " + e.what());
  }
}

void Particles::SnapShot(double x, double y, double scale, const ThrownBit& bit) {
  const BitmapDataPtr& ground = MAP::effectsBMD();
  if (!ground || !bit.picture()) return;
  BitmapData& work = GameContext::current().service<DebrisState>().snapWork;
  work.reuseAs(26, 26);
  const auto& pic = *bit.picture();
  Matrix m = Matrix::translation(-pic.width() / 2.0, -pic.height() / 2.0);
  m.scale(scale, scale);
  m.translate(13, 13);
  work.draw(pic, m);
  ground->copyPixels(
      work, work.rect(),
      Point{std::trunc(x + ground->width() / 2.0 - 13), std::trunc(y + ground->height() / 2.0 - 13)}, nullptr,
      {}, true);
}

}  // namespace qf
