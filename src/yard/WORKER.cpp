/*
 * Drives the worker figure tick by tick: it steers toward the front waypoint, changes speed
 * gradually, hops where a standing building is in the way and redraws the sprite as the facing
 * changes. Target asks for a path and the answer comes back through a callback that stores the
 * waypoints Move consumes. Position lives in the clip and facing in the marker's rotation, and
 * refreshRaster turns both position and hop lift into raster coordinates. Speech bubbles run
 * beside this on two timers and a fade. Timers and tweens call back with a raw this, so they sit
 * in scopes that clear() empties.
 */
#include "yard/WORKER.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingHandle.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr double kDegToRad = 0.0174532925;
constexpr double kRadToDeg = 57.2957795;
// Offset from the figure's position to the top left corner of its picture; -26 centres the 52
// pixel wide bitmap.
constexpr double kGraphicLeft = -26, kGraphicTop = -36;
constexpr double kFadeSeconds = 0.5;

// The view offset raster points are measured from.
Point viewOffset() {
  // Without a scene the map's default offsets stand in, so raster points can still be computed.
  if (MAP* scene = MAP::instance()) return scene->offset();
  return {MAP::kOffsetX, MAP::kOffsetY};
}

struct BubbleSize {
  double text, background;
};
// Widths by character count: 4 characters give 40 and 50, 5 give 70 and 80, 12 or more give 90 and
// 100. The background is 10 wider than the text, which leaves the 5 pixel margin used in Say on
// both sides.
BubbleSize bubbleSize(std::size_t characters) {
  if (characters < 5) return {40, 50};
  if (characters < 12) return {70, 80};
  return {90, 100};
}

}  // namespace

std::shared_ptr<WORKER> WORKER::create(const DisplayObjectContainerPtr& container, Point start,
                                       double facing) {
  // start() runs only once a shared_ptr owns the figure, because weak_from_this() yields an empty
  // pointer inside the constructor.
  std::shared_ptr<WORKER> figure(new WORKER(container, start, facing));
  figure->start();
  return figure;
}

WORKER::WORKER(const DisplayObjectContainerPtr& container, Point start, double facing)
    : _timers(GLOBAL::timers()) {
  _id = GLOBAL::NextCreepID();
  _mc = std::make_shared<Sprite>();
  _mcMarker = std::make_shared<Sprite>();
  _mcMarker->setName("mcMarker");
  _mc->addChild(_mcMarker);
  setPosition(start);
  setFacing(facing);
  _targetPosition = start;
  _frameNumber = static_cast<double>(cosmeticRandom().range(0, 200));
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  _graphic = std::make_shared<BitmapData>(ashdeep ? 64 : 52, ashdeep ? 55 : 50, true, 0);
  _rasterPt = std::make_shared<Point>();
  // The raster entry gets the same point object that refreshRaster later writes to, and keeps the
  // unplaced depth until the first Tick.
  _rasterData = RasterData::create(_graphic, _rasterPt, RasterData::kUnplacedDepth);
  if (container) container->addChild(_mc);
  _showTimer = _timers.create(kShowDelayMs, 0, [this] { showBubble(); });
  _hideTimer = _timers.create(kSayMs, 0, [this] { hideBubble(); });
}

WORKER::~WORKER() = default;

void WORKER::start() {
  SPRITES::SetupSprite("worker");
  std::weak_ptr<WORKER> self = weak_from_this();
  ImageCache::GetImageWithCallBack("monsters/worker.png",
                                   ImageCache::Plain([self](const std::string&, const Picture&) {
                                     // The picture may arrive after the figure is gone, hence the
                                     // weak pointer. The forced update draws even if the facing
                                     // has not changed.
                                     if (std::shared_ptr<WORKER> figure = self.lock()) {
                                       figure->_imageLoaded = true;
                                       figure->Update(true);
                                     }
                                   }));
}

void WORKER::clear() {
  if (auto* parent = _mc->parent()) parent->removeChild(_mc);
  removeBubble();
  if (_rasterData) _rasterData->clear();
  _timers.clear();
  _tweens.clear();
}

void WORKER::Tick() {
  // Movement comes first so that the picture uses the new facing and the raster point the new
  // position.
  _frameNumber += 1;
  Move();
  if (_imageLoaded) Update();
  refreshRaster();
}

void WORKER::refreshRaster() {
  const Point off = viewOffset();
  _rasterPt->x = x() + kGraphicLeft - off.x;
  _rasterPt->y = y() + kGraphicTop + _hopOffset - off.y;
  // Depth sorts by y first and x second: at 10 down and 30 across from the offset, (10 + 5) * 1000
  // + 30 = 15030. It never drops below 2.
  _rasterData->setDepth(std::max(2.0, (y() - off.y + _middle) * 1000 + (x() - off.x)));
}

void WORKER::Target(Point point, BFOUNDATION* building) {
  _targetPosition = point;
  if (GLOBAL::_catchup()) {
    // A single waypoint at its own position keeps the figure in place, and no path is requested.
    _waypoints = {Point{x(), y()}};
    return;
  }
  Rect destination{point.x, point.y, 10, 10};
  if (building && !building->_footprint.empty())
    destination = {building->x(), building->y(), building->_footprint.front().width,
                   building->_footprint.front().height};
  _hasPath = false;
  std::weak_ptr<WORKER> self = weak_from_this();
  const int request = ++_pathRequest;
  // The handle is checked when the answer arrives, as the building may be gone by then. toBuilding
  // tells that case apart from a target that never had a building.
  const BuildingHandle job(building);
  PATHING::GetPath(
      {x(), y()}, destination,
      [self, request, point, job, toBuilding = building != nullptr](const PATHING::Waypoints& path, BFOUNDATION* b,
                                                                     bool aborted) {
        std::shared_ptr<WORKER> figure = self.lock();
        if (!figure) return;
        // A reset (a building placed or destroyed) drops every waiting request and the asker
        // has to ask again, or the figure would stand still for good.
        if (aborted && request == figure->_pathRequest && (!toBuilding || job.get())) {
          figure->Target(point, job.get());
          return;
        }
        figure->setWaypoints(path, b, aborted ? 1 : 0);
      },
      true, building);
}

void WORKER::setWaypoints(const std::vector<Point>& path, BFOUNDATION*, int tag) {
  // Dropped requests come back with a tag; the figure keeps standing without a path.
  if (tag != 0) return;
  _waypoints = path;
  _hasPath = true;
}

void WORKER::hop() {
  _jumping = true;
  _jumpingUp = true;
  fx::Tweener& tweener = GLOBAL::tweener();
  // Rise and fall animate the same value, one starting as the other ends, so neither may overwrite
  // the other. _jumping lasts for both, 0.8 seconds, and _jumpingUp for the first half.
  const fx::TweenTarget target = fx::TweenTarget::key(this);
  fx::TweenOptions rise;
  rise.ease = fx::ease::sineOut;
  rise.overwrite = fx::Overwrite::None;
  rise.scope = &_tweens;
  rise.onComplete = [this] { _jumpingUp = false; };
  tweener.to(target, kHopSeconds, {fx::prop(_hopOffset, "rise", -kHopHeight)}, rise);
  fx::TweenOptions fall;
  fall.delay = kHopSeconds;
  fall.ease = fx::ease::bounceOut;
  fall.overwrite = fx::Overwrite::None;
  fall.scope = &_tweens;
  fall.onComplete = [this] { _jumping = false; };
  tweener.to(target, kHopSeconds, {fx::prop(_hopOffset, "fall", 0)}, fall);
  if (_bubble) hideBubble();
}

void WORKER::Move() {
  if (!_waypoints.empty()) {
    _targetPosition = _waypoints.front();
    if (!_jumping) {
      // Looks under the next waypoint, not under the figure; a building with no health left causes
      // no hop.
      BFOUNDATION* under = PATHING::GetBuildingFromISO(_targetPosition);
      if (under && under->health() > 0) hop();
    }
  }
  BFOUNDATION* task = _targetTask.get();
  if (_hasPath) {
    const double distance = std::trunc(std::hypot(_targetPosition.x - x(), _targetPosition.y - y()));
    if (distance < kArriveDistance) {
      if (!_waypoints.empty()) {
        _targetPosition = _waypoints.front();
        _waypoints.erase(_waypoints.begin());
      } else {
        // The last waypoint has been used up: brake by 0.1 a tick, with the final step clamping a
        // negative speed to 0. If the figure coasts out of range, the other branch speeds it up
        // again.
        if (_speed > 0)
          _speed -= 0.1;
        else
          _speed = 0;
        if (task && !task->_hasWorker) task->HasWorker();
      }
    } else {
      // Speed climbs by 0.05 a tick, so 0 to 1 takes about 20 ticks, then hovers around the cruise
      // value.
      const double cruise = task ? 2 : 1;
      _speed += _speed < cruise ? 0.05 : -0.05;
    }
  }
  // A hop lengthens the stride without touching _speed: at 2 the figure covers 6 a tick rising and
  // 4 falling.
  double step = _speed;
  if (_jumpingUp)
    step *= 3;
  else if (_jumping)
    step *= 2;
  const double f = facing() * kDegToRad;
  setPosition({x() + std::cos(f) * step, y() + std::sin(f) * step});

  const double dx = std::trunc(_targetPosition.x - x());
  const double dy = std::trunc(_targetPosition.y - y());
  double a = std::atan2(dy, dx) * kRadToDeg;
  if (facing() - (a - 90) > 180)
    a += 360;
  else if (facing() - (a - 90) < -180)
    a -= 360;
  // Turns by a fraction of the remaining angle: 14 degrees without a task gives 14 / 5, cut to 2.
  // Gaps too small to yield a whole degree leave the facing alone.
  const double turn = std::trunc((a - facing()) / (task ? 3 : 5));
  if (turn != 0) setFacing(facing() + turn);
  if (_bubble) _bubble->setPosition(x() - 5, y() - 15);
}

void WORKER::Update(bool forced) {
  // Truncation makes bucket 0 span -12 to 12 degrees, and the others 12 degrees each. The frame
  // number alone never triggers a redraw.
  const int bucket = static_cast<int>(std::trunc(facing() / 12));
  if (!forced && bucket == _lastRotation) return;
  _lastRotation = bucket;
  SPRITES::GetSprite(_graphic.get(), "worker", "walking", facing(), static_cast<int>(_frameNumber));
}

void WORKER::Say(const std::string& text, int ms) {
  // The old hide timer must stop first, or it could close the new bubble early.
  _hideTimer.stop();
  _hideTimer.setDelay(ms);
  removeBubble();

  const BubbleSize size = bubbleSize(text::decodeUtf8(text).size());
  auto field = std::make_shared<TextField>();
  field->setName("txt");
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setWidth(size.text);
  field->setAutoSize(TextFieldAutoSize::Left);
  field->setHtmlText(text);
  // Read after the text is set, since the field's height follows its wrapped content. A box height
  // of 20 gives 37: a 31 high box plus a 6 high tail ending at the bubble's origin.
  const double backgroundHeight = field->boxHeight() + 17;
  auto background = std::make_shared<Shape>();
  background->setName("mcBG");
  // A white box with a small tail toward the worker below it.
  Graphics& g = background->graphics();
  g.beginFill(0xFFFFFF, 0.9);
  g.drawRoundRect(0, 0, size.background, backgroundHeight - 6, 10);
  g.endFill();
  g.beginFill(0xFFFFFF, 0.9);
  g.moveTo(6, backgroundHeight - 6);
  g.lineTo(14, backgroundHeight - 6);
  g.lineTo(4, backgroundHeight);
  g.endFill();
  background->setY(-backgroundHeight);
  field->setPosition(5, 5 - backgroundHeight);

  _bubble = std::make_shared<Sprite>();
  _bubble->setName("workerMessage");
  _bubble->setVisible(false);
  _bubble->addChild(background);
  _bubble->addChild(field);
  _bubble->setPosition(x() - 5, y() - 15);
  if (SpritePtr layer = MAP::_PROJECTILES()) layer->addChild(_bubble);
  _showTimer.reset();
  _showTimer.start();
}

void WORKER::showBubble() {
  if (_bubble) _bubble->setVisible(true);
  // The hide delay starts here, so the requested time counts from when the bubble becomes visible.
  _hideTimer.reset();
  _hideTimer.start();
  _showTimer.stop();
}

void WORKER::hideBubble() {
  _hideTimer.stop();
  _showTimer.stop();
  SpritePtr fading = _bubble;
  if (!fading) return;
  fx::TweenOptions fade;
  fade.ease = fx::ease::linear;
  fade.scope = &_tweens;
  std::weak_ptr<Sprite> weak = fading;
  fade.onComplete = [this, weak] {
    SpritePtr bubble = weak.lock();
    if (!bubble) return;
    if (auto* parent = bubble->parent()) parent->removeChild(bubble);
    // Say may have put up a new bubble during the fade; only the one that faded is forgotten.
    if (_bubble == bubble) _bubble = nullptr;
  };
  GLOBAL::tweener().to(fading, kFadeSeconds,
                       {fx::prop(fading, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0)}, fade);
}

void WORKER::removeBubble() {
  if (!_bubble) return;
  // Ends a running fade before the bubble is dropped at once.
  GLOBAL::tweener().killTweensOf(_bubble.get());
  if (auto* parent = _bubble->parent()) parent->removeChild(_bubble);
  _bubble = nullptr;
}

}  // namespace qf
