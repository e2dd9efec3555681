#pragma once
// One worker figure: it walks its path to a job's building with a speed ramp, hops over
// buildings on the way, tells the building when it arrives, and shows speech bubbles. Its
// picture is one frame of the worker sprite sheet, redrawn only when the facing changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "rendering/RasterData.hpp"
#include "buildings/BuildingHandle.hpp"
#include "yard/BASE.hpp"

namespace qf {

class BFOUNDATION;
class TextField;

class WORKER : public std::enable_shared_from_this<WORKER> {
 public:
  static constexpr int kShowDelayMs = 500;
  static constexpr int kSayMs = 2000;
  static constexpr double kArriveDistance = 20;
  static constexpr double kHopHeight = 40;
  static constexpr double kHopSeconds = 0.4;
  static constexpr int kNoRotation = 400;

  // Made through create: path answers and the picture arrive later and hold it weakly.
  static std::shared_ptr<WORKER> create(const DisplayObjectContainerPtr& container, Point start,
                                        double facing);
  ~WORKER();
  WORKER(const WORKER&) = delete;
  WORKER& operator=(const WORKER&) = delete;

  int _id = 0;
  double _speed = 0;
  Point _targetPosition;
  std::vector<Point> _waypoints;
  bool _hasPath = false;
  int _pathRequest = 0;  // the latest request; an older one that was aborted is not asked again
  BuildingHandle _targetTask;
  bool _jumping = false, _jumpingUp = false;
  double _frameNumber = 0;
  int _middle = 5;
  int _lastRotation = kNoRotation;
  bool _imageLoaded = false;
  double _hopOffset = 0;  // the picture's lift during a hop (negative is up)

  // The figure's clip (position) and its marker (facing, normalised to -180..180).
  const SpritePtr& mc() const { return _mc; }
  const SpritePtr& mcMarker() const { return _mcMarker; }
  double x() const { return _mc->x(); }
  double y() const { return _mc->y(); }
  void setPosition(Point p) { _mc->setPosition(p.x, p.y); }
  double facing() const { return _mcMarker->rotation(); }
  void setFacing(double degrees) { _mcMarker->setRotation(degrees); }
  const BitmapDataPtr& graphic() const { return _graphic; }
  const RasterDataPtr& rasterData() const { return _rasterData; }
  // The open speech bubble (workerMessage, with txt and mcBG), or none.
  const SpritePtr& bubble() const { return _bubble; }

  void Tick();
  // Heads for a point (and the building of its job): asks for a path, or during the
  // catch-up stands where it is.
  void Target(Point point, BFOUNDATION* building = nullptr);
  // A path answer; only tag 0 (a real answer) is taken.
  void setWaypoints(const std::vector<Point>& path, BFOUNDATION* building, int tag = 0);
  void Move();
  void Update(bool forced = false);
  void Say(const std::string& text, int ms = kSayMs);
  // Takes the figure off the yard: its clip, bubble, drawing and timers.
  void clear();

 private:
  WORKER(const DisplayObjectContainerPtr& container, Point start, double facing);
  void start();
  void hop();
  void showBubble();
  void hideBubble();
  void removeBubble();
  void refreshRaster();

  SpritePtr _mc, _mcMarker, _bubble;
  BitmapDataPtr _graphic;
  RasterDataPtr _rasterData;
  PointPtr _rasterPt;
  TimerScope _timers;
  TimerHandle _showTimer, _hideTimer;
  fx::TweenScope _tweens;
};

}  // namespace qf
