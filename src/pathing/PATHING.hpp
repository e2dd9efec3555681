#pragma once
// Path finding as the yard's walkers ask for it: requests are taken at once and answered on
// a later frame through their callback. Until the flood search over the cost grid exists,
// a path is the straight pair [start, target origin]. Nodes of 10 by 10 flat yard units can
// carry a registered building (walls), which GetBuildingFromISO reports.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class BFOUNDATION;

class PATHING {
 public:
  PATHING() = delete;
  static constexpr int _gridWidth = 164;
  static constexpr int _gridHeight = 132;

  using Waypoints = std::vector<Point>;
  // (waypoints, building or none, aborted): aborted calls carry an empty list and no building.
  using Callback = std::function<void(const Waypoints&, BFOUNDATION*, bool)>;

  struct Request {
    Point start;
    Point target;
    Callback callback;
    bool ignoreWalls = false;
    BFOUNDATION* building = nullptr;
  };
  struct State {
    std::vector<Request> pending;
    std::map<int, BFOUNDATION*> registered;  // node key -> building
    bool resetRequested = false;
  };
  static State& state() { return GameContext::current().service<State>(); }

  // A new yard: no request waits, no building is registered.
  static void Setup();
  // The yard teardown: drops every waiting request without calling it back.
  static void Cleanup();
  // Asks for the next Tick to start over (waiting requests are then aborted).
  static void ResetCosts() { state().resetRequested = true; }
  // Once per frame: a requested reset first, then answers the requests made before this call.
  static void Tick();
  // Drops every waiting request, calling each back as aborted.
  static void Clear();
  // Always returns an empty list; the path arrives through the callback.
  static Waypoints GetPath(Point start, const Rect& target, Callback callback = {}, bool ignoreWalls = false,
                           BFOUNDATION* building = nullptr);

  // Records (or removes) the building on every node of a rectangle at a screen point with
  // a size in flat units.
  static void RegisterBuilding(const Rect& screenRect, BFOUNDATION* building, bool add);
  // The building registered on the node under a screen point, or none (also off the grid).
  static BFOUNDATION* GetBuildingFromISO(Point screen);

  // Screen <-> flat yard points (whole parts toward zero).
  static Point ToISO(Point flat, double height = 0);
  static Point FromISO(Point screen);
  // Node key of a flat point, or -1 off the grid.
  static int nodeKey(Point flat);
};

}  // namespace qf
