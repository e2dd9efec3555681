#include "pathing/PATHING.hpp"

#include <cmath>
#include <utility>

namespace qf {

void PATHING::Setup() {
  CallTrace::note("PATHING.Setup");
  State& s = state();
  s.pending.clear();
  s.registered.clear();
  s.resetRequested = false;
}

void PATHING::Cleanup() {
  CallTrace::note("PATHING.Cleanup");
  State& s = state();
  s.pending.clear();
  s.registered.clear();
  s.resetRequested = false;
}

void PATHING::Clear() {
  // Taken out first, so requests made from inside an abort wait for a later answer.
  std::vector<Request> dropped = std::exchange(state().pending, {});
  for (Request& r : dropped)
    if (r.callback) r.callback({}, nullptr, true);
}

void PATHING::Tick() {
  CallTrace::note("PATHING.Tick");
  State& s = state();
  if (s.resetRequested) {
    s.resetRequested = false;
    Clear();
  }
  std::vector<Request> due = std::exchange(s.pending, {});
  for (Request& r : due)
    if (r.callback) r.callback(Waypoints{r.start, r.target}, r.building, false);
}

PATHING::Waypoints PATHING::GetPath(Point start, const Rect& target, Callback callback, bool ignoreWalls,
                                    BFOUNDATION* building) {
  // A request nobody listens to is never answered.
  if (callback)
    state().pending.push_back({Point{std::trunc(start.x), std::trunc(start.y)}, Point{target.x, target.y},
                               std::move(callback), ignoreWalls, building});
  return {};
}

Point PATHING::ToISO(Point flat, double height) {
  return {std::trunc(flat.x - flat.y), std::trunc((flat.x + flat.y) * 0.5 - height)};
}

Point PATHING::FromISO(Point screen) {
  return {std::trunc(screen.x * 0.5 + screen.y), std::trunc(screen.y - screen.x * 0.5)};
}

int PATHING::nodeKey(Point flat) {
  const double nx = std::trunc(flat.x * 0.1 + _gridWidth / 2);
  const double ny = std::trunc(flat.y * 0.1 + _gridHeight / 2);
  if (!(nx >= 0 && nx < _gridWidth && ny >= 0 && ny < _gridHeight)) return -1;
  return static_cast<int>(nx) * 1000 + static_cast<int>(ny);
}

void PATHING::RegisterBuilding(const Rect& screenRect, BFOUNDATION* building, bool add) {
  const Point corner = FromISO({screenRect.x, screenRect.y});
  State& s = state();
  for (double fx = 0; fx < screenRect.width; fx += 10) {
    for (double fy = 0; fy < screenRect.height; fy += 10) {
      const int key = nodeKey({corner.x + fx, corner.y + fy});
      if (key < 0) continue;
      if (add)
        s.registered[key] = building;
      else if (auto it = s.registered.find(key); it != s.registered.end() && it->second == building)
        s.registered.erase(it);
    }
  }
}

BFOUNDATION* PATHING::GetBuildingFromISO(Point screen) {
  const int key = nodeKey(FromISO(screen));
  if (key < 0) return nullptr;
  const State& s = state();
  auto it = s.registered.find(key);
  return it == s.registered.end() ? nullptr : it->second;
}

}  // namespace qf
