/*
 * Sweeps beams over the ground and hurts the creeps near their end points. LASERS::Fire takes a
 * spare map entry or makes one, restarts the LASER in it and files it under a new key;
 * LASERS::Tick advances the beams and moves finished ones back to the spares, pictures included.
 * Within a beam's tick the end point moves first; the tower's callback, the drawing and the damage
 * follow from the new aim. In the catch-up the drawing is left out while splashes and burns go on.
 */
#include "effects/LASERS.hpp"

#include <cmath>
#include <vector>

#include "effects/EFFECTS.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/scratch.hpp"
#include "platform/fx/display_filters.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"

namespace qf {

namespace {

constexpr double kBeamDegToRad = 0.0174532925;
constexpr double kBeamRadToDeg = 57.2957795;
constexpr std::uint32_t kOrange = 0xFC9D33, kWhite = 0xF4EDDD, kRed = 0xCB270B;

// The battle's running time in milliseconds, from the step clock.
double stepTimeMs() { return static_cast<double>(StepClock::steps()) * StepClock::kStepMs; }

}  // namespace

void LASER::Fire(const std::shared_ptr<DisplayObjectContainer>& container, Point a, Point b, int height,
                 double damage, double splash, LaserTrack track) {
  _height = height;
  _damage = damage;
  _splash = splash;
  _pointA = a;
  _origin = a;
  _pointB = b;
  _trackCallbackFunction = std::move(track);
  _power = 0;
  _frameNumber = 0;
  // A beam taken from the spares keeps its pictures.
  if (!_container) _container = std::make_shared<Sprite>();
  if (!_mc) _mc = std::make_shared<Sprite>();
  if (container) container->addChild(_container);
  _distance = static_cast<int>(std::trunc(std::hypot(b.x - a.x, b.y - a.y)));
  // A target on the tower's own point has no direction to sweep from: one unit stands in.
  const double reach = std::sqrt(std::max(1, _distance));
  // atan2 gives the way from b back to a, so 180 turns it toward the target, and the beam starts
  // 150 / reach degrees short of that. At distance 100 reach is 10: it starts 15 degrees early
  // and, at 0.2 degrees a step, crosses the target after 75 steps.
  _angle = std::atan2(std::trunc(a.y - b.y), std::trunc(a.x - b.x)) * kBeamRadToDeg + 180 - 150 / reach;
  _duration = 0;
}

bool LASER::Tick(int loops) {
  // _pointB is still the end point of the tick before, or the target on the first tick, so the
  // nozzle trails the sweep by one tick.
  const double theta = std::atan2(_pointB.y - _pointA.y, _pointB.x - _pointA.x);
  const Point nozzle{_pointA.x + std::trunc(std::cos(theta) * 8), _pointA.y + std::trunc(std::sin(theta) * 8) - _height};
  // Power changes by 0.1 a tick, however many steps the tick covers, while the switch from rising
  // to falling goes by steps.
  if (_duration < kBrightSteps) {
    if (_power < 1) _power += 0.1;
  } else if (_power > 0) {
    _power -= 0.1;
  }
  if (!_mc) _mc = std::make_shared<Sprite>();
  _mc->removeChildren();
  if (_container && !_mc->parent()) _container->addChild(_mc);
  // Tested after the picture was emptied, so a finished beam reaches the spares with nothing left
  // to show.
  if (_duration > kLifeSteps) return true;

  const double reach = std::sqrt(std::max(1, _distance));
  _angle += (4 / reach) / 2 * loops;
  _duration += loops;
  const double t = stepTimeMs();
  // The length swings by up to a twentieth either way: a distance of 200 varies between 190 and
  // 210.
  const double length = _distance + std::sin((_duration / 4 + t / 1000) / 20) * _distance / 20;
  _pointB = {_pointA.x + std::cos(_angle * kBeamDegToRad) * length, _pointA.y + std::sin(_angle * kBeamDegToRad) * length};
  _trackCallbackFunction(_angle - 25);
  if (!GLOBAL::_catchup()) draw(nozzle, t);
  // All steps of one tick share one end point: 80 steps splash it 10 times and burn it 5 times.
  // Counting starts at 0, so a beam's first step already does both.
  for (int i = 0; i < loops; ++i) {
    if (_frameNumber % 8 == 0) Splash(_pointB);
    if (_frameNumber % 16 == 0) EFFECTS::Burn(_pointB.x, _pointB.y);
    ++_frameNumber;
  }
  return false;
}

void LASER::draw(Point n, double t) {
  const Point b = _pointB;
  if (!_buffer) _buffer = std::make_shared<Shape>();
  Graphics& g = _buffer->graphics();
  g.clear();
  g.beginFill(kOrange, _power / 2);
  g.drawEllipse(b.x - 8, b.y - 4, 16, 8);
  g.drawCircle(n.x, n.y, 8);
  g.endFill();
  g.beginFill(kWhite, _power / 2);
  g.drawCircle(n.x, n.y, 5);
  g.endFill();
  g.lineStyle(2 + 2 * _power, kWhite, _power);
  g.moveTo(n.x, n.y);
  g.lineTo(b.x, b.y);
  constexpr int kSegments = 29;
  for (int i = 0; i < kSegments; ++i) {
    const double from = static_cast<double>(i) / kSegments, to = static_cast<double>(i + 1) / kSegments;
    // Widths run between 2 and 4 as a sine wave, which travels from nozzle to end point as t
    // grows, one segment in about 23 ms.
    g.lineStyle(3 + std::sin(i / 3.0 - t / 70), kWhite, _power);
    g.moveTo(n.x + (b.x - n.x) * from, n.y + (b.y - n.y) * from);
    g.lineTo(n.x + (b.x - n.x) * to, n.y + (b.y - n.y) * to);
  }
  g.lineStyle();
  g.beginFill(kWhite, _power);
  g.drawEllipse(b.x - 6, b.y - 3, 12, 6);
  g.endFill();
  fx::GlowFilter glow;
  glow.color = kRed;
  glow.alpha = _power;
  glow.blurX = glow.blurY = 6;
  glow.strength = 2;
  fx::effectsOf(*_buffer).setFilter(glow);
  _mc->addChild(_buffer);
}

void LASER::Splash(Point point) const {
  Scratch<TargetInRange> kept;  // a list with its room kept from splash to splash
  TargetsInRange& found = *kept;
  if (!Targeting::getCreepsInRange(found, _splash, point, Targeting::getOldStyleTargets(-1))) return;
  // Half the damage at the centre, falling evenly to none at the rim: damage 100, splash 40 and a
  // creep at 10 give 100 * 0.5 / 40 * 30 = 37.5.
  for (const TargetInRange& hit : found)
    if (MonsterBase* m = hit.monster.get()) m->modifyHealth(-(_damage * 0.5 / _splash * (_splash - hit.dist)));
}

void LASERS::Fire(double ax, double ay, double bx, double by, double height, double damage, double splash,
                  LaserTrack track) {
  State& s = state();
  Beams::node_type entry;
  if (!s.spare.empty()) {
    entry = std::move(s.spare.back());
    s.spare.pop_back();
  } else {
    // A map node can only come out of a map, so a one-entry map is built and its node extracted.
    // From then on the node moves between _lasers and spare and changes its key without being
    // allocated again.
    Beams fresh;
    fresh.emplace("", std::make_unique<LASER>());
    entry = fresh.extract(fresh.begin());
  }
  entry.mapped()->Fire(MAP::_PROJECTILES(), {std::trunc(ax), std::trunc(ay)}, {std::trunc(bx), std::trunc(by)},
                       static_cast<int>(std::trunc(height)), damage, splash, std::move(track));
  std::string& key = entry.key();
  key.clear();
  key.push_back('l');
  key.append(std::to_string(s._laserCount));
  s._lasers.insert(std::move(entry));
  ++s._laserCount;
}

void LASERS::Tick(int loops) {
  State& s = state();
  if (s._lasers.empty()) return;
  // A splash may kill and a callback may fire again: walk a snapshot of the keys (a pass
  // within a pass takes its own).
  std::vector<std::string> own;
  std::vector<std::string>& keys = s.walk.empty() ? s.walk : own;
  // Keys sort as text, so "l10" is ticked before "l2". A beam fired during the pass is not in this
  // list.
  for (const auto& [key, beam] : s._lasers) keys.push_back(key);
  for (const std::string& key : keys) {
    auto it = s._lasers.find(key);
    if (it == s._lasers.end()) continue;
    if (!it->second->Tick(loops)) continue;
    // Looked up again, since the beam's own tick ran a callback and splashes that may have changed
    // the map.
    it = s._lasers.find(key);
    if (it == s._lasers.end()) continue;
    if (it->second->_container) it->second->_container->removeFromParent();
    s.spare.push_back(s._lasers.extract(it));
  }
  // An empty walk tells the next pass that it may use it; its room stays.
  keys.clear();
}

void LASERS::Clear() {
  State& s = state();
  for (auto& [key, beam] : s._lasers)
    if (beam->_container) beam->_container->removeFromParent();
  s._lasers.clear();
  s.spare.clear();
}

}  // namespace qf
