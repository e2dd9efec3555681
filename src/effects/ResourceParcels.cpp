/*
 * Flies small coloured boxes from one building's spout to another's when resources move between
 * the town hall and a building. ResourcePackages::Create picks the direction and the number, and
 * Spawn makes the parcels, puts them on the resource layer and files them by id. A parcel waits
 * out its delay, launches its tweens and, on arrival, marks the target building and has itself
 * removed by that id. Its tweens run in its own scope, and the arrival checks that the target
 * still belongs to the yard the parcel was made in.
 */
#include "effects/ResourceParcels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/random.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kParcelSide = 8;

// The parcel of each kind: a small box in the resource's colour with a darker rim.
ConstBitmapDataPtr parcelPicture(int kind) {
  static constexpr std::array<std::uint32_t, ResourcePackage::kKinds> colours = {
      0xFF8B5A2B,  // twigs
      0xFF9A9A9A,  // pebbles
      0xFFE0B040,  // putty
      0xFF40B040,  // goo
      0xFFE8E0D0,  // bone
      0xFF303030,  // coal
      0xFFE0E040,  // sulfur
      0xFFE04010,  // magma
  };
  // Made on first use and then shared by the parcels of that kind, so the pixels must not be
  // changed afterwards.
  static std::array<ConstBitmapDataPtr, ResourcePackage::kKinds> made{};
  // Kinds count from 1 and the table from 0; a kind outside the range takes the nearest end, so 0
  // gets the first colour.
  const auto i = static_cast<std::size_t>(std::clamp(kind, 1, ResourcePackage::kKinds) - 1);
  if (!made[i]) {
    // The whole square starts in the rim colour and the loops fill only 1 to 6 on both axes, which
    // leaves a rim one pixel wide.
    auto bmp = std::make_shared<BitmapData>(kParcelSide, kParcelSide, true, 0xFF000000u | 0x202020u);
    for (int y = 1; y < kParcelSide - 1; ++y)
      for (int x = 1; x < kParcelSide - 1; ++x) bmp->setPixel32(x, y, colours[i]);
    made[i] = bmp;
  }
  return made[i];
}

// A half-transparent black strip, as wide as the parcel and half as high, built once and shared.
ConstBitmapDataPtr shadowPicture() {
  static ConstBitmapDataPtr made = [] {
    auto bmp = std::make_shared<BitmapData>(kParcelSide, kParcelSide / 2, true, 0x00000000u);
    for (int y = 0; y < kParcelSide / 2; ++y)
      for (int x = 0; x < kParcelSide; ++x) bmp->setPixel32(x, y, 0x60000000u);
    return bmp;
  }();
  return made;
}

// Puts the picture's middle on its parent's origin: an 8 by 8 box lands at (-4, -4), the 8 by 4
// shadow at (-4, -2).
BitmapPtr centred(ConstBitmapDataPtr picture) {
  auto bmp = std::make_shared<Bitmap>(picture);
  bmp->setPosition(-picture->width() / 2.0, -picture->height() / 2.0);
  return bmp;
}

// A building of the loaded yard that has not been cleared since the parcel left.
bool stillThere(const BFOUNDATION* b, std::uint64_t epoch) {
  // The pointer is only compared here, never followed, as its building may be gone. The epoch test
  // comes first because a building of a newly loaded yard could sit at the same address.
  if (!b || BASE::state().yardEpoch != epoch) return false;
  for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (live == b) return true;
  return false;
}

struct Spout {
  Point point;
  double height;
};
// A building with a spout height of 0 counts as having no spout: its own spout point is passed
// over too, and parcels use a spot 20 above its origin.
Spout spoutOf(const BFOUNDATION& b) {
  if (b._spoutHeight != 0) return {b._spoutPoint, static_cast<double>(b._spoutHeight)};
  return {{0, -20}, 20};
}

fx::TweenOptions flightOptions(fx::Ease ease, double delay, fx::TweenScope* scope) {
  fx::TweenOptions o;
  o.ease = ease;
  o.delay = delay;
  o.overwrite = fx::Overwrite::None;  // the dot's and the shadow's tweens run side by side
  o.scope = scope;
  return o;
}

}  // namespace

// --- one parcel ---

ResourcePackage::ResourcePackage(Point sourcePoint, Point targetPoint, double startHeight, double endHeight,
                                 int type, int id, BFOUNDATION* target, double delay)
    : _id(id),
      _target(target),
      end_(targetPoint),
      startHeight_(startHeight),
      endHeight_(endHeight),
      delay_(delay),
      epoch_(BASE::state().yardEpoch) {
  // Hidden until launch, so a parcel waiting out its delay does not show at the spout.
  setVisible(false);
  setPosition(sourcePoint.x, sourcePoint.y);
  dot_ = std::make_shared<Clip>(kKinds);
  dot_->setName("mcDot");
  // All kinds get their frame here, so the clip can show another kind by changing frame alone.
  for (int k = 1; k <= kKinds; ++k) dot_->placeOnFrame(centred(parcelPicture(k)), k);
  dot_->gotoAndStop(std::clamp(type, 1, kKinds));
  shadow_ = std::make_shared<Sprite>();
  shadow_->setName("mcShadow");
  shadow_->addChild(centred(shadowPicture()));
  // The shadow lies on the ground, startHeight below the parcel and half as far to the right.
  shadow_->setPosition(startHeight / 2, startHeight);
  const double distance = std::hypot(targetPoint.x - sourcePoint.x, targetPoint.y - sourcePoint.y);
  // The random extra of up to 50 units spreads the arrivals of parcels on the same route: 300
  // units take from 2 to about 2.33 seconds.
  t_ = flightTime(distance, cosmeticRandom().nextDouble() * 50);
}

std::shared_ptr<ResourcePackage> ResourcePackage::make(Point sourcePoint, Point targetPoint,
                                                       double startHeight, double endHeight, int type, int id,
                                                       BFOUNDATION* target, double delay) {
  auto p = std::make_shared<ResourcePackage>(sourcePoint, targetPoint, startHeight, endHeight, type, id,
                                             target, delay);
  // Joined here and not in the constructor, because a container must already be held by a shared
  // pointer. The shadow goes in first so that the dot is drawn over it.
  p->addChild(p->shadow_);
  p->addChild(p->dot_);
  p->start();
  return p;
}

double ResourcePackage::flightTime(double distance, double extra) {
  // Speed is 150 units a second, but a short hop still takes 0.8 seconds: 60 units would need only
  // 0.4.
  return std::max(0.8, (distance + extra) / 150);
}

void ResourcePackage::start() {
  if (delay_ <= 0) return launch();
  // Held weakly, so the waiting call does not keep alive a parcel that was cleared before its
  // launch.
  std::weak_ptr<ResourcePackage> weak = std::static_pointer_cast<ResourcePackage>(shared_from_this());
  GLOBAL::tweener().delayedCall(
      delay_,
      [weak] {
        if (auto p = weak.lock()) p->launch();
      },
      &tweens_);
}

// The parcel itself glides straight to its end point; the arc comes from the dot moving up and
// down inside it while the shadow moves on its own. The tweens share the flight time t_, so the
// dot is back at 0 just as the glide ends and calls Arrived.
void ResourcePackage::launch() {
  setVisible(true);
  SOUNDS::Play(BASE::isAshdeepMainYardOrOutpost() ? "ibankfire" : "bankfire");
  auto& tw = GLOBAL::tweener();
  auto self = std::static_pointer_cast<ResourcePackage>(shared_from_this());
  std::weak_ptr<ResourcePackage> weak = self;
  const double half = t_ / 2;

  fx::TweenOptions move = flightOptions(fx::ease::sineInOut, 0, &tweens_);
  move.onComplete = [weak] {
    if (auto p = weak.lock()) p->Arrived();
  };
  tw.to(self, t_,
        {fx::prop(self, "x", &DisplayObject::x, &DisplayObject::setX, end_.x),
         fx::prop(self, "y", &DisplayObject::y, &DisplayObject::setY, end_.y)},
        move);

  // The peak grows with the flight time: 2 seconds lift the dot by 240 in the first half.
  tw.to(dot_, half, {fx::prop(dot_, "y", &DisplayObject::y, &DisplayObject::setY, -t_ * 120)},
        flightOptions(fx::ease::sineOut, 0, &tweens_));
  // The fall works on the same y as the rise and is queued now with a delay of half the flight, so
  // it needs the no-overwrite option.
  tw.to(dot_, half, {fx::prop(dot_, "y", &DisplayObject::y, &DisplayObject::setY, 0)},
        flightOptions(fx::ease::sineIn, half, &tweens_));

  // The shadow slides right and fades out while the dot climbs, then comes back into view at the
  // target's ground offset as the dot drops.
  tw.to(shadow_, half,
        {fx::prop(shadow_, "x", &DisplayObject::x, &DisplayObject::setX, startHeight_ / 2 + t_ * 100),
         fx::prop(shadow_, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0)},
        flightOptions(fx::ease::sineOut, 0, &tweens_));
  tw.to(shadow_, half,
        {fx::prop(shadow_, "x", &DisplayObject::x, &DisplayObject::setX, endHeight_ / 2),
         fx::prop(shadow_, "y", &DisplayObject::y, &DisplayObject::setY, endHeight_),
         fx::prop(shadow_, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 1)},
        flightOptions(fx::ease::sineIn, half, &tweens_));
}

void ResourcePackage::Arrived() {
  SOUNDS::Play(BASE::isAshdeepMainYardOrOutpost() ? "ibankland" : "bankland");
  // A building recycled or a yard reloaded while the parcel flew is not touched.
  if (stillThere(_target, epoch_)) _target->_hasResources = true;
  ResourcePackages::Remove(_id);
}

// --- the launcher ---

ResourcePackages::State& ResourcePackages::state() { return GameContext::current().service<State>(); }

int ResourcePackages::parcelCount(int kind, double amount, bool toBuilding) {
  struct Step {
    double above;
    int goo, other;
  };
  // Ordered from high to low, since the first limit exceeded decides. Limits are exclusive: 5000
  // falls through to the 4000 row and gives 5 parcels, or 4 for goo sent to a building; 100 or
  // less gives 1.
  static constexpr std::array<Step, 12> steps = {{{200000, 8, 12},
                                                  {100000, 7, 12},
                                                  {50000, 6, 12},
                                                  {20000, 5, 12},
                                                  {10000, 5, 9},
                                                  {5000, 4, 7},
                                                  {4000, 4, 5},
                                                  {2000, 3, 5},
                                                  {1000, 2, 4},
                                                  {400, 1, 4},
                                                  {200, 1, 3},
                                                  {100, 1, 2}}};
  const bool goo = kind == 4 && toBuilding;
  for (const Step& s : steps)
    if (amount > s.above) return goo ? s.goo : s.other;
  return 1;
}

void ResourcePackages::Create(int kind, BFOUNDATION* building, double amount, bool toBuilding) {
  if (!GLOBAL::_render() || !building) return;
  BFOUNDATION* hall = GLOBAL::townHall();
  BFOUNDATION *from = nullptr, *to = nullptr;
  if (toBuilding) {
    // Without a town hall a delivery still shows, hopping from the building to itself; a
    // collection has nowhere to go and shows nothing.
    from = hall ? hall : building;
    to = building;
  } else {
    if (!hall) return;
    from = building;
    to = hall;
  }
  int count = parcelCount(kind, amount, toBuilding);
  if (TUTORIAL::isRunning()) count = 10;
  // Counts down so that parcel 0, which has no delay and leaves first, is added last and lies over
  // the waiting ones.
  for (int index = count - 1; index >= 0; --index) Spawn(from, to, kind, index);
}

void ResourcePackages::Spawn(BFOUNDATION* from, BFOUNDATION* to, int kind, int index) {
  if (!from || !to) return;
  const Spout a = spoutOf(*from), b = spoutOf(*to);
  const Point start{from->_mc->x() + a.point.x, from->_mc->y() + a.point.y};
  const Point end{to->_mc->x() + b.point.x, to->_mc->y() + b.point.y};
  State& s = state();
  const int id = s.packageCount;
  // Parcels leave a sixth of a second apart: the last of 12 has index 11 and waits about 1.83
  // seconds.
  ResourcePackagePtr parcel =
      ResourcePackage::make(start, end, a.height, b.height, kind, id, to, index / 6.0);
  if (SpritePtr layer = MAP::_RESOURCES()) layer->addChild(parcel);
  s.packages["p" + std::to_string(id)] = parcel;
  ++s.packageCount;
}

void ResourcePackages::Remove(int id) {
  auto& packages = state().packages;
  auto it = packages.find("p" + std::to_string(id));
  // An id no longer in the map is ignored, so removing the same parcel twice does no harm.
  if (it == packages.end() || !it->second->parent()) return;
  ResourcePackagePtr parcel = it->second;  // keeps it alive through its own arrival call
  parcel->removeFromParent();
  packages.erase(it);
}

void ResourcePackages::Clear() {
  // Empties the whole layer, so loot parcels shown on it go from view as well.
  if (SpritePtr layer = MAP::_RESOURCES()) layer->removeChildren();
  state().packages.clear();
  state().packageCount = 0;
}

}  // namespace qf
